#pragma once

#include "project/NodeLines.h"
#include "project/Problem.h"
#include "project/ProjectTree.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// A member file as the load found it.
struct MemberFile {
    QString path; // as found on disk
    QDateTime modified;
    qint64 size = -1;
    QString readAs; // the encoding to read it in again when not the load's own (MemberSource::readAs)

    static MemberFile AsItIsNow(const QString &path);
    // Whether the file on disk is no longer the one the load read.
    bool ChangedSince() const;
};

// A member the load could not read: where its file was looked for, and the problem that says why.
struct UnreadMember {
    QString path;
    Problem problem;
};

// Where the nodes of a loaded project were read from: each member node's file, each declaration
// node's line, and the members whose files could not be read. The source pane and the command
// line's --source read the lines from there.
struct SourceMap {
    QString encoding;
    QHash<NodeIndex, MemberFile> members;
    NodeLines lines;
    QHash<NodeIndex, UnreadMember> unread;
};
