#pragma once

#include <QString>
#include <QStringList>

// Opens a member file at a line in the user's editor. The editor is a command kept in the settings,
// such as `code -g %f:%l` or `gvim +%l %f`. It is split into arguments the way a POSIX shell splits
// words, and nothing more: blanks separate arguments; in single quotes every character is itself;
// in double quotes too, except that a backslash before `"`, `\`, `$` or a backquote stands for that
// character; outside quotes a backslash makes the next character an ordinary one (a backslash at the
// very end stays). No variable, wildcard or other shell syntax means anything. Then, in each
// argument, %f becomes the file, %l the line and %% one "%"; a command without %f gets the file as
// its last argument. So a path with blanks, quotes, ";" or Japanese arrives as one argument,
// unchanged. It is started directly, never through a shell. With no command, the desktop's own
// program for the file opens it.
class EditorLauncher final {
public:
    // The command split into words (before %f and %l are filled in); false, with why not in
    // problem, when a quote is left open.
    static bool Split(const QString &command, QStringList &words, QString *problem = nullptr);
    // Why the command cannot be used, in a sentence for the user; empty when it can (or is empty).
    static QString CheckCommand(const QString &command);
    // The program and its arguments for the command; empty when the command is empty or cannot be
    // split.
    static QStringList Arguments(const QString &command, const QString &file, int line);
    // Starts it; returns why it could not be started, or an empty text.
    static QString Open(const QString &command, const QString &file, int line);
};
