#pragma once

#include "load/LoadedProject.h"
#include "report/ReportSource.h"
#include "support/TempProject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A small project loaded from a temporary folder, ready to be reported: the project file's
// last-modified time is fixed (2024/03/05 9:07:03 local time) and so is the clock
// (2024/01/02 03:04).
class ReportFixture final {
public:
    // project.vbp holds the given text; members are written with WriteMember before Load.
    explicit ReportFixture(const QString &projectText, const QString &projectName = "Demo.vbp");

    void WriteMember(const QString &name, const QString &text) { mFolder.Write(name, text); }
    // Loads the project (no call trees) and fixes its time stamp.
    void Load(LoadOptions options = TempProject::NoCallTrees());

    LoadedProject &Project() { return mProject; }
    ProjectTree &Tree() { return mProject.tree; }
    ReportSource Source() const;
    // Unticks every node, then ticks the nodes with the given keys (the project node stays ticked).
    void TickOnly(const QStringList &keys);

    QString Path(const QString &name) const { return mFolder.Path(name); }
    QString Folder() const { return mFolder.Folder(); }

    static QDateTime FixedClock();
    static QByteArray ReadBytes(const QString &path);
    // The file decoded from code page 932.
    static QString ReadText(const QString &path);

private:
    TempProject mFolder;
    QString mProjectName;
    LoadedProject mProject;
};
