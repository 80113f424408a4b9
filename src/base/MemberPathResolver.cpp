#include "base/MemberPathResolver.h"

#include "base/PathTools.h"
#include "base/Platform.h"

#include <QDir>
#include <QFileInfo>

MemberPathResolver::MemberPathResolver(QString projectFolder) : mProjectFolder(std::move(projectFolder)) {}

QString MemberPathResolver::MatchInFolder(const QString &folder, const QString &name)
{
    auto it = mFolders.find(folder);
    if (it == mFolders.end()) {
        QHash<QString, QString> byFoldedName;
        const QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        byFoldedName.reserve(entries.size());
        for (const QString &entry : entries)
            byFoldedName.insert(entry.toCaseFolded(), entry); // keeps the first of names that fold alike
        it = mFolders.insert(folder, byFoldedName);
    }
    return it->value(name.toCaseFolded());
}

QString MemberPathResolver::Resolve(const QString &writtenPath)
{
    QString relative = writtenPath;
    relative.replace(u'\\', u'/');
    if (Platform::HasDriveLetters() && PathTools::IsAbsoluteMemberPath(writtenPath)) {
        // The file system finds any letter case of a name here, so the path is taken as written.
        if (PathTools::IsWindowsAbsolute(writtenPath))
            return QDir::cleanPath(relative);
        return QDir::cleanPath(PathTools::DriveOf(mProjectFolder) + relative);
    }
    const bool absolute = relative.startsWith(u'/');
    const QString joined = absolute ? QDir::cleanPath(relative) : QDir::cleanPath(mProjectFolder + u'/' + relative);
    if (QFileInfo::exists(joined) || PathTools::IsWindowsAbsolute(writtenPath))
        return joined;

    // Walk the written components one by one, matching each without regard to case. The path
    // grows in place: a path of a million "..\" pieces stays a linear walk.
    QString current = absolute ? QStringLiteral("/") : mProjectFolder;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current += QLatin1String("/..");
            continue;
        }
        const qsizetype folderLength = current.size();
        current += u'/';
        current += part;
        if (QFileInfo::exists(current))
            continue;
        current.truncate(folderLength);
        const QString match = MatchInFolder(current, part);
        if (match.isEmpty())
            return joined;
        current += u'/';
        current += match;
    }
    return QDir::cleanPath(current);
}
