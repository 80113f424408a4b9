#include "base/PathTools.h"

#include "base/MemberPathResolver.h"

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
    return MemberPathResolver(projectFolder).Resolve(writtenPath);
}
