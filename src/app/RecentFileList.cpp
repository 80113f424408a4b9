/*
 * Keeps the recent project paths newest first and mirrors them into the bound menu actions. Every
 * change ends in ShowInItems, which relabels each bound action from the list. Entries count as one
 * file when their PathTools::ComparisonKey matches.
 */
#include "app/RecentFileList.h"

#include "base/PathTools.h"

#include <QAction>
#include <QDir>

void RecentFileList::AddMenuItem(QAction *item)
{
    mItems.append(item);
    ShowInItems();
}

void RecentFileList::AddFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // The same file under another spelling (letter case, separators on Windows) moves up too.
    const QString key = PathTools::ComparisonKey(path);
    // Drops every earlier entry with the same key, so the prepend below leaves exactly one.
    mFiles.removeIf([&key](const QString &file) { return PathTools::ComparisonKey(file) == key; });
    mFiles.prepend(path);
    // With five files listed, a sixth added makes six, and the oldest is dropped.
    while (mFiles.size() > kMaxFiles)
        mFiles.removeLast();
    ShowInItems();
}

QString RecentFileList::FileAt(int item) const
{
    // An index past the list gives an empty path, which ShowInItems hides.
    return item >= 0 && item < mFiles.size() ? mFiles.at(item) : QString();
}

void RecentFileList::SetItemsEnabled(bool enabled)
{
    mEnabled = enabled;
    ShowInItems();
}

void RecentFileList::SetFiles(const QStringList &files)
{
    mFiles = Tidy(files);
    ShowInItems();
}

QStringList RecentFileList::Tidy(const QStringList &files)
{
    QStringList tidy;
    QStringList keys;
    for (const QString &path : files) {
        const QString key = PathTools::ComparisonKey(path);
        // The first spelling of a file wins; later repeats and entries past kMaxFiles are skipped.
        if (!path.isEmpty() && !keys.contains(key) && tidy.size() < kMaxFiles) {
            tidy.append(path);
            keys.append(key);
        }
    }
    return tidy;
}

void RecentFileList::ShowInItems()
{
    for (int i = 0; i < mItems.size(); ++i) {
        QAction *item = mItems.at(i);
        const QString path = FileAt(i);
        // "&" would otherwise mark a mnemonic; the number gives each entry its own key.
        QString caption = QDir::toNativeSeparators(path);
        caption.replace(u'&', QLatin1String("&&"));
        // Numbering starts at one, so the first item reads "&1 path".
        item->setText(path.isEmpty() ? QString() : QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setVisible(!path.isEmpty());
        item->setEnabled(mEnabled && !path.isEmpty());
    }
}
