#pragma once

#include <QString>
#include <QStringList>

// Opens a member file at a line in the user's editor. The editor is a command kept in the settings,
// such as `code -g %f:%l` or `gvim +%l %f`: it is split into arguments the way a shell would split
// it, then %f and %l in each argument become the file and the line, so that a path with blanks,
// quotes, ";" or Japanese arrives as one argument, unchanged. It is started directly, never
// through a shell. With no command, the desktop's own program for the file opens it.
class EditorLauncher final {
public:
    // The program and its arguments for the command; empty when the command is empty.
    static QStringList Arguments(const QString &command, const QString &file, int line);
    // Starts it; returns why it could not be started, or an empty text.
    static QString Open(const QString &command, const QString &file, int line);
};
