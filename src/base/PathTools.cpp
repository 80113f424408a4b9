#include "base/PathTools.h"

#include <QDir>
#include <QFileInfo>

namespace {

qsizetype LastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString PathTools::GetFolder(const QString &path)
{
    const qsizetype pos = LastSeparator(path);
    if (pos < 0)
        return QString();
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

QString PathTools::ResolveMemberPath(const QString &projectFolder, const QString &writtenPath)
{
    QString relative = writtenPath;
    relative.replace(u'\\', u'/');
    const bool absolute = relative.startsWith(u'/');
    const QString joined = absolute ? QDir::cleanPath(relative) : QDir::cleanPath(projectFolder + u'/' + relative);
    if (QFileInfo::exists(joined) || IsWindowsAbsolute(writtenPath))
        return joined;

    // Walk the written components one by one, matching each without regard to case.
    QString current = absolute ? QStringLiteral("/") : projectFolder;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            current = current + QLatin1String("/..");
            continue;
        }
        const QString exact = current + u'/' + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return joined;
        current = current + u'/' + match;
    }
    return QDir::cleanPath(current);
}
