/*
 * Splits paths at either separator into folder, file name, base name and extension, tells written
 * absolute member paths apart, and builds the keys that path comparison uses. A key is the
 * canonical path when the file exists and the cleaned absolute path otherwise; under the Windows
 * rules "\" becomes "/" first and the key is case-folded, so SamePath only compares two keys.
 */
#include "base/PathTools.h"

#include "base/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace {

qsizetype LastSeparator(const QString &path)
{
    // The later of the two separators; -1 when the path has neither.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString PathTools::DriveOf(const QString &path)
{
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        return path.left(2);
    if (!path.startsWith(QLatin1String("//")))
        return QString();
    const qsizetype server = path.indexOf(u'/', 2);
    // "//srv/share/Proj": server is 5, share is 11, so the drive is "//srv/share"; without a slash
    // after the share the whole path is the drive.
    const qsizetype share = server < 0 ? -1 : path.indexOf(u'/', server + 1);
    return share < 0 ? path : path.left(share);
}

QString PathTools::GetFolder(const QString &path)
{
    const qsizetype pos = LastSeparator(path);
    if (pos < 0)
        return QString();
    // A separator at 0 is the root, which stays "/" rather than becoming empty.
    if (pos == 0)
        return path.left(1);
    return path.left(pos);
}

QString PathTools::GetFileName(const QString &path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString PathTools::GetExtension(const QString &path)
{
    const QString name = GetFileName(path);
    // The dot is searched in the file name alone, so "a.b/c" has no extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString PathTools::GetBaseName(const QString &path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool PathTools::IsWindowsAbsolute(const QString &writtenPath)
{
    if (writtenPath.size() >= 2 && writtenPath.at(1) == u':' && writtenPath.at(0).isLetter())
        return true;
    return writtenPath.startsWith(QLatin1String("\\\\"));
}

bool PathTools::IsAbsoluteMemberPath(const QString &writtenPath)
{
    return IsWindowsAbsolute(writtenPath) || writtenPath.startsWith(u'\\') || writtenPath.startsWith(u'/');
}

PathTools::PathRules PathTools::SystemPathRules()
{
    return Platform::NamesIgnoreCase() ? PathRules::Windows : PathRules::Posix;
}

QString PathTools::ComparisonKey(const QString &path, PathRules rules)
{
    if (path.isEmpty())
        return QString();
    QString written = path;
    if (rules == PathRules::Windows)
        written.replace(u'\\', u'/');
    const QFileInfo file(written);
    QString key = file.exists() ? file.canonicalFilePath() : QString();
    // The canonical path can be empty even for an existing file, so the cleaned absolute path
    // stands in.
    if (key.isEmpty())
        key = QDir::cleanPath(file.absoluteFilePath());
    return rules == PathRules::Windows ? key.toCaseFolded() : key;
}

bool PathTools::SamePath(const QString &a, const QString &b, PathRules rules)
{
    return ComparisonKey(a, rules) == ComparisonKey(b, rules);
}
