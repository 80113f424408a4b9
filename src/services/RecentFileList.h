#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class SettingsStore;

// The most recently loaded projects, newest first, shown in the menu items bound to it. An item
// without a project is hidden. The path of an item is kept beside its caption, so a path holding
// "&" loads as written.
class RecentFileList final {
public:
    static constexpr int kMaxFiles = 5;
    static constexpr const char *kSettingsKey = "RecentFiles";

    // Binds the next menu item; the first bound item shows the newest project.
    void AddMenuItem(QAction *item);
    // Puts the path first; an earlier entry of the same path moves up instead of repeating.
    void AddFile(const QString &path);
    QStringList Files() const { return mFiles; }
    // The project of a bound item (0 = the first bound), or empty.
    QString FileAt(int item) const;
    // Items stay visible but cannot be chosen while a long operation runs.
    void SetItemsEnabled(bool enabled);

    void Restore(const SettingsStore &store);
    void Save(SettingsStore &store) const;

private:
    void ShowInItems();

    QStringList mFiles;
    QList<QAction *> mItems;
    bool mEnabled = true;
};
