#pragma once

#include <QString>
#include <QStringList>

// The member files a project lists, as a declarations-only load finds them, with their size, and
// the file that names them one a line, which ctags (-L) and the floors read.
struct MemberList {
    QStringList files;
    qint64 bytes = 0;
    QString listFile;
};

// The member files a project lists, as a declarations-only load finds them.
QStringList MemberFiles(const QString &projectPath);
// Loads the project, then writes the list file into the scratch folder; stops the program when it
// cannot be written.
MemberList WriteMemberList(const QString &projectPath, const QString &scratch);
