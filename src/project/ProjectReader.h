#pragma once

#include "base/SourceText.h"
#include "project/LoadProgress.h"
#include "project/Problem.h"
#include "project/ProjectTree.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// A member file that was found and read, handed on so that its declarations can be scanned.
struct MemberSource {
    NodeIndex node;                                  // the member's node
    QString kind;                                    // the upper-case kind word of its line: "MODULE", "FORM", ...
    const std::shared_ptr<const SourceText> &source; // shared by every member that lists the same file
    QString path;                                    // the file as found
    QDateTime modified;                              // the file's stamp and size when it was read
    qint64 size = 0;
    QString readAs; // under "auto", the project's encoding it took when the detector was unsure; else empty
};

struct SourceFile;

// The files one load read, by the path they were read at: each member file as decoded (or why it
// could not be), each project file's lines and the problems reading it gave. A later load in the
// same encoding takes them instead of reading the disk again; the window does when only the reading
// of calls changes, so that what it shows comes from the same text.
struct ReadFiles {
    QString encoding;
    QHash<QString, std::shared_ptr<const SourceFile>> members;
    struct ProjectFileRead {
        QStringList lines;
        ProblemList problems;
    };
    QHash<QString, ProjectFileRead> projects;

    // The text read for the member file at that path (as read); null when none was read there.
    std::shared_ptr<const SourceText> MemberText(const QString &path) const;
    // Puts a member file's text as an editor holds it in place of what was read at that path, so
    // that a later load reusing these files reads the editor's text, not the disk.
    void PutMemberText(const QString &path, QString text);
};

// Where the reader puts what it finds.
struct ProjectReadTarget {
    ProjectTree &tree;
    ProblemList &problems;
    QStringList &sourceFiles; // every member file that was read, in order
};

// What the reader is told and tells while it runs.
struct ProjectReadHooks {
    QString encoding = QStringLiteral("windows-31j");
    // What begins every key of the project's nodes: empty for a project alone, the project's own
    // prefix in a group, so that keys stay unique across the group.
    QString keyPrefix;
    const std::atomic<bool> *stop = nullptr;            // polled before every line
    std::function<void(const LoadProgress &)> progress; // told of every line
    std::function<void(const MemberSource &)> onMember; // called right after each member file is read
    // Called for a member whose file could not be read (its node stays, without children): the
    // member's node, the file where it was looked for (as written when it was not looked for), and
    // the problem that says why.
    std::function<void(NodeIndex member, const QString &path, const Problem &problem)> onUnreadMember;
    // Member files taken from an earlier load instead of the disk (when its encoding is this one),
    // and where the files this load reads are recorded; null for neither.
    const ReadFiles *reuse = nullptr;
    ReadFiles *record = nullptr;
    // False when nothing holds a member's text once onMember has returned (a declarations-only
    // load): a file is then kept for another line that names it only from that line on, so that
    // each text can go after its member, and no file is read more than twice.
    bool keepSources = true;
};

// Reads a VB6 project file (*.vbp) into a project tree: the root, its four folders, and a node for
// each line that names a property, a control, a reference or a member file. Each line is handled by
// itself; each member file is read (as text, within a size limit) right after its node is added,
// once per load however many lines name it.
class ProjectReader final {
public:
    // The project file that a "Reference=*\A..." line (or, for a control project, an
    // "Object=*\A..." line) names, as written; empty for any other line.
    static QString ReferencedProject(const QString &line);
    // Removes every double quote (a command-line path may arrive quoted).
    static QString RemoveQuotes(const QString &path);
    // Why a path cannot be loaded, or an empty string when it can: empty path, no such file,
    // another extension than "vbp" (any letter case).
    static QString CheckProjectPath(const QString &path);

    // What ReadProjectFile reads, for the words of its problems.
    enum class FileKind { Project, Group };

    // Reads and decodes the project file (or group file) at path. False, with a problem naming
    // givenPath, when it cannot be read or is no text.
    static bool ReadProjectFile(const QString &path, const QString &givenPath, const QString &encoding,
                                QStringList &lines, ProblemList &problems, FileKind kind = FileKind::Project);
    // The same, taking the lines from reuse when it read that file in that encoding, and recording
    // them in record; either may be null.
    static bool ReadProjectFile(const QString &path, const QString &givenPath, const QString &encoding,
                                QStringList &lines, ProblemList &problems, const ReadFiles *reuse, ReadFiles *record);
    // Adds the root, the four folders and the nodes of the lines to an empty tree; the "File"
    // folder ends up sorted. False when the stop request ended it early.
    static bool ReadProjectLines(const QString &projectPath, const QStringList &lines, const ProjectReadTarget &target,
                                 const ProjectReadHooks &hooks);

    // The member's name from its source: the last word of the first line whose first word is
    // "Begin"; empty when there is none.
    static QString ReadMemberName(const QString &path, const QString &encoding = QStringLiteral("windows-31j"));
    static QString ReadMemberName(const QStringList &lines);
    static QString ReadMemberName(const SourceText &source);
    // The value of the first "Attribute VB_Name" line, quotes removed; empty when there is none.
    static QString ReadVbName(const QStringList &lines);
    static QString ReadVbName(const SourceText &source);
};
