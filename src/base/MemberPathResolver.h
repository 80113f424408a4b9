#pragma once

#include <QHash>
#include <QString>

// Turns member paths as written in a project file (backslashes, relative to the project folder)
// into paths on this machine, for one load. Files come from Windows, so when a component does not
// exist in the written letter case, a case-insensitive match in that folder is taken. Each folder
// is listed at most once per resolver, and names are looked up in a map of its entries by their
// case-folded names, so a project of thousands of members in the wrong letter case lists its
// folder once, not once a member.
class MemberPathResolver final {
public:
    explicit MemberPathResolver(QString projectFolder);

    // Returns the best path found, plain ("/" between pieces, no "." or ".."; climbing above the
    // root stays at the root); it may not exist. Made in one pass over the written path, whatever
    // its number of pieces.
    QString Resolve(const QString &writtenPath);

private:
    // The entry of folder whose name matches name without regard to case; empty when none does.
    QString MatchInFolder(const QString &folder, const QString &name);

    QString mProjectFolder;
    // Folder as walked → case-folded entry name → the entry's name (the first in listing order).
    QHash<QString, QHash<QString, QString>> mFolders;
};
