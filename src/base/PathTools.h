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

    // How a file system tells two paths apart: on Windows the letter case does not count and "\"
    // separates folders as "/" does; elsewhere names are compared as written.
    enum class PathRules { Posix, Windows };
    static PathRules SystemPathRules();
    // The form under which two paths that name one file compare equal: the canonical path where
    // the file exists (links followed), the absolute clean path where it does not, case-folded
    // under the Windows rules. Only for comparing, never for showing; empty for an empty path.
    static QString ComparisonKey(const QString &path, PathRules rules = SystemPathRules());
    static bool SamePath(const QString &a, const QString &b, PathRules rules = SystemPathRules());
    // True for "C:\..." and "\\server\..." paths, which name a file only on Windows.
    static bool IsWindowsAbsolute(const QString &writtenPath);
    // True for every path that does not start from the project folder: the Windows forms and
    // paths that start with "\" or "/".
    static bool IsAbsoluteMemberPath(const QString &writtenPath);
    // The drive of a path with drive letters ("C:" of "C:/Proj", "//server/share" of
    // "//server/share/Proj"); empty for a path without one.
    static QString DriveOf(const QString &path);
};
