#pragma once

#include "project/Problem.h"

#include <QString>
#include <QStringList>

#include <vector>

// A project group (*.vbg): a "VBGROUP 5.0" line, then one "StartupProject=" or "Project=" line per
// project, each with a path relative to the group file's folder (written with backslashes).
class GroupFile final {
public:
    struct Entry {
        QString writtenPath; // as the line has it
        QString path;        // resolved on this machine; it may not exist
        int lineNumber = 0;  // in the group file, from 1
        bool startup = false;
    };

    // Whether the path names a group file by its extension (any letter case).
    static bool IsGroupPath(const QString &path);
    // Reads the group file's project lines, in order. False, with a problem naming givenPath, when
    // the file cannot be read or does not begin with "VBGROUP"; a line naming no project is a
    // problem and is skipped.
    static bool Read(const QString &path, const QString &givenPath, const QString &encoding,
                     std::vector<Entry> &entries, ProblemList &problems);
};
