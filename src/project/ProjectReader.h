#pragma once

#include "project/LoadedProject.h"

#include <QString>
#include <QStringList>

// Reads a VB6 project file (*.vbp) and its member files into a project tree and a procedure list.
// The project file is read line by line; each line is handled by itself. Every member file is
// scanned for declarations right after its node is added; at the end the expansion pass grows the
// call or caller trees, every node is ticked and the procedure bodies are dropped.
class ProjectReader final {
public:
    // Removes every double quote (a command-line path may arrive quoted).
    static QString RemoveQuotes(const QString &path);
    // Why a path cannot be loaded, or an empty string when it can: empty path, no such file,
    // another extension than "vbp" (any letter case).
    static QString CheckProjectPath(const QString &path);
    // Loads the project. When the path fails the checks or the file cannot be read, the result is
    // not loaded and holds one problem saying why.
    static LoadedProject LoadProject(const QString &path, const LoadOptions &options);

    // The member's name from its source: the last word of the first line whose first word is
    // "Begin"; empty when there is none.
    static QString ReadMemberName(const QString &path, const QString &encoding = QStringLiteral("windows-31j"));
    static QString ReadMemberName(const QStringList &lines);
    // The value of the first "Attribute VB_Name" line, quotes removed; empty when there is none.
    static QString ReadVbName(const QStringList &lines);
};
