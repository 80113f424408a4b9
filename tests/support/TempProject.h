#pragma once

#include "load/LoadedProject.h"

#include <QString>
#include <QTemporaryDir>

// A VB6 project written into a temporary folder for one test. Texts are given as UTF-8 source
// strings with "\n" line ends and written in code page 932 with CR LF, as VB6 writes them.
class TempProject final {
public:
    TempProject();

    // Writes a file below the folder (folders are created); returns its full path.
    QString Write(const QString &relativePath, const QString &text, const QString &encoding = "windows-31j",
                  const QString &lineEnd = "\r\n");
    QString WriteBytes(const QString &relativePath, const QByteArray &bytes);
    // The bytes of a file below the folder, or "(missing)" when it cannot be read.
    QByteArray ReadBytes(const QString &relativePath) const;
    QString Path(const QString &relativePath) const;
    QString Folder() const { return mDir.path(); }

    // Loads the project file at relativePath with the given options (defaults: all switches, no
    // call trees).
    LoadedProject Load(const QString &relativePath, LoadOptions options = NoCallTrees()) const;
    static LoadOptions NoCallTrees();
    // No call trees; calls read as code, with references: what the code model gives.
    static LoadOptions CodeWithReferences();

    // Writes p.vbp with one module modA of n procedures P000, P001, ... each calling every other
    // one: n·(n−1) calls, all within two levels of any of them.
    void WriteClique(int n);

private:
    QTemporaryDir mDir;
};
