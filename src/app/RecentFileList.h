#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// The most recently loaded projects, newest first, shown in the menu items bound to it. An item
// without a project is hidden. The path of an item is kept beside its caption, so a path holding
// "&" loads as written.
class RecentFileList final {
public:
    static constexpr int kMaxFiles = 5;

    // Binds the next menu item; the first bound item shows the newest project.
    void AddMenuItem(QAction *item);
    // Puts the path first; an earlier entry of the same file (PathTools::SamePath) goes, so that
    // the file is listed once, as last given.
    void AddFile(const QString &path);
    QStringList Files() const { return mFiles; }
    void SetFiles(const QStringList &files);
    // The project of a bound item (0 = the first bound), or empty.
    QString FileAt(int item) const;
    // Items stay visible but cannot be chosen while a long operation runs.
    void SetItemsEnabled(bool enabled);

    // The list without empty entries and repeats of one file, at most kMaxFiles long: what a hand-edited
    // settings file may hold, made fit to show.
    static QStringList Tidy(const QStringList &files);

private:
    void ShowInItems();

    QStringList mFiles;
    QList<QAction *> mItems;
    bool mEnabled = true;
};
