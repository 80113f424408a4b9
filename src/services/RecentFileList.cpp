/*
 * Keeps up to kMaxFiles paths, newest first, and mirrors them into the bound menu actions. Every
 * change (binding an item, adding a path, restoring, enabling) ends in ShowInItems, which gives
 * bound item i the path at index i. Restore and Save pass the list through the settings store
 * under one key.
 */
#include "services/RecentFileList.h"

#include "services/SettingsStore.h"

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
    // Removing every equal path before prepending keeps entries unique: [b, a] with AddFile(a)
    // becomes [a, b], not [a, a, b].
    mFiles.removeAll(path);
    mFiles.prepend(path);
    while (mFiles.size() > kMaxFiles)
        mFiles.removeLast();
    ShowInItems();
}

QString RecentFileList::FileAt(int item) const
{
    return item >= 0 && item < mFiles.size() ? mFiles.at(item) : QString();
}

void RecentFileList::SetItemsEnabled(bool enabled)
{
    mEnabled = enabled;
    ShowInItems();
}

void RecentFileList::Restore(const SettingsStore &store)
{
    mFiles.clear();
    // Stored entries that are empty, repeated or past kMaxFiles are dropped, so a hand-edited
    // setting cannot break the list's rules.
    for (const QString &path : store.ReadStringList(QString::fromLatin1(kSettingsKey))) {
        if (!path.isEmpty() && !mFiles.contains(path) && mFiles.size() < kMaxFiles)
            mFiles.append(path);
    }
    ShowInItems();
}

void RecentFileList::Save(SettingsStore &store) const
{
    store.WriteStringList(QString::fromLatin1(kSettingsKey), mFiles);
}

void RecentFileList::ShowInItems()
{
    for (int i = 0; i < mItems.size(); ++i) {
        QAction *item = mItems.at(i);
        // Items past the end of the list get an empty path from FileAt and so are hidden and
        // disabled; with five items and two files, items 2 to 4 are hidden.
        const QString path = FileAt(i);
        // "&" would otherwise mark a mnemonic; the number gives each entry its own key.
        QString caption = QDir::toNativeSeparators(path);
        caption.replace(u'&', QLatin1String("&&"));
        // Item 0 reads "&1 path", so Alt+1 chooses the newest.
        item->setText(path.isEmpty() ? QString() : QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setVisible(!path.isEmpty());
        item->setEnabled(mEnabled && !path.isEmpty());
    }
}
