#pragma once

#include <QString>
#include <QStringView>

// Path helpers shared by the loader, the reports and the window. Paths from project files are
// written Windows-style, so both "\" and "/" separate folders here.
class PathTools final {
public:
    // The folder part, without a trailing separator (a root stays "/").
    static QString GetFolder(const QString &path);
    // The extension without its dot; empty when the file name has none.
    static QString GetExtension(const QString &path);
    // The file name with its extension, without the folder.
    static QString GetFileName(const QString &path);
    // The file name without folder and extension.
    static QString GetBaseName(const QString &path);

    // Turns a member path as written in a project file (backslashes, relative to the project
    // folder) into a path on this machine. Files come from Windows, so when a component does not
    // exist in the written letter case, a case-insensitive match in that folder is taken. Where
    // paths have drive letters, an absolute path is taken as written, and one that starts with "\"
    // lies on the project's drive. Returns the best path found, plain and never above the root; it
    // may not exist. A load resolves all its members with one MemberPathResolver, which lists each
    // folder once.
    static QString ResolveMemberPath(const QString &projectFolder, const QString &writtenPath);
    // True for "C:\..." and "\\server\..." paths, which name a file only on Windows.
    static bool IsWindowsAbsolute(const QString &writtenPath);
    // True for every path that does not start from the project folder: the Windows forms and
    // paths that start with "\" or "/".
    static bool IsAbsoluteMemberPath(const QString &writtenPath);
    // The drive of a path with drive letters ("C:" of "C:/Proj", "//server/share" of
    // "//server/share/Proj"); empty for a path without one.
    static QString DriveOf(const QString &path);
};
