// What the window keeps between sessions, and the recent projects in the File menu.

#include "app/WindowSettings.h"
#include "ValuePrinters.h"
#include "app/RecentFileList.h"
#include "base/SettingsStore.h"
#include "support/WindowTestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Each test function gets its own temporary folder, so a settings file written by one never
// reaches the next; File() names the settings file inside it.
class WindowSettingsTest final : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function; assigning a new QTemporaryDir deletes the
    // previous one, which removes its folder and everything written there.
    void init() { mDir = std::make_unique<QTemporaryDir>(); }

    void everySettingComesBack()
    {
        // Every field is moved off its default before the round trip, so a field that Write or
        // Read skipped would make the whole-value comparison fail.
        WindowSettings written = WindowSettings::Defaults();
        written.openPath = "/projects/在庫";
        written.reports.savePath = "/reports";
        written.view.switches.Const = false;
        written.view.switches.Call = false;
        written.view.switches.Rev = true;
        written.view.switches.calls = CallReading::Code;
        written.view.colours = {0x00000000u, 0x80000005u, 0x00123456u, 0x00FFFF00u};
        written.view.callDepth = 3;
        // The comma inside "/b/y,z.vbp" checks that the list is stored and read back without being
        // split at commas.
        written.recentFiles = {"/a/x.vbp", "/b/y,z.vbp"};
        // The explicit length of 10 keeps the embedded zero byte; without it the QByteArray would
        // end at the first "\x00" and the blob would not come back whole.
        written.geometry = QByteArray("\x01\xd9\xd0\xcb\x00place", 10);
        written.source.showSource = true;
        written.source.editorCommand = "code -g \"%f:%l\"";
        written.reports.csvInCodePage932 = true;
        written.view.sourceEncoding = "UTF-8";
        written.reports.reportInUtf8 = true;
        written.language = "en";
        {
            // The store lives only in this block and Sync must succeed, so the file is complete on
            // disk before a second store on the same file reads it.
            SettingsStore store(File());
            written.Write(store);
            QVERIFY(store.Sync());
        }
        // The whole value: a setting added later is compared too.
        QCOMPARE(WindowSettings::Read(SettingsStore(File())), written);
        // The keys a settings file of the earlier versions holds.
        QSettings raw(File(), QSettings::IniFormat);
        for (const char *key : {"OpenPath", "SavePath", "Const", "Api", "Type", "Enum", "Dim", "Call", "Rev", "Color0",
                                "Color1", "Color2", "Color3", "RecentFiles"})
            QVERIFY2(raw.contains(key), key);
        // The call reading is stored as the word "code", not as a number.
        QCOMPARE(raw.value("CallReading").toString(), QString("code"));
    }

    // A fresh folder holds no settings file, so Read must give the same value as Defaults(): an
    // empty WindowSettings plus the first folder for both paths and CallReading::Code.
    void firstStartDefaults()
    {
        WindowSettings defaults;
        defaults.openPath = defaults.reports.savePath = WindowSettings::FirstFolder();
        defaults.view.switches.calls = CallReading::Code;
#ifdef Q_OS_WIN
        QCOMPARE(defaults.openPath, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#else
        QCOMPARE(defaults.openPath, QDir::currentPath());
#endif
        QCOMPARE(WindowSettings::Read(SettingsStore(File())), defaults);
        QCOMPARE(defaults, WindowSettings::Defaults());
        QCOMPARE(defaults.language, QString("ja"));
    }

    // Seven adds into five items: "/p/1.vbp" falls off once "/p/6&7.vbp" arrives, and the repeated
    // "/p/3.vbp" moves to the front instead of taking a second place, leaving 3, 6&7, 5, 4, 2.
    void recentListOrderAndItems()
    {
        QList<QAction *> items;
        RecentFileList recent;
        for (int i = 0; i < 5; ++i) {
            items.append(new QAction(this));
            recent.AddMenuItem(items.last());
        }
        QVERIFY(!items[0]->isVisible());

        for (const char *path : {"/p/1.vbp", "/p/2.vbp", "/p/3.vbp", "/p/4.vbp", "/p/5.vbp", "/p/6&7.vbp", "/p/3.vbp"})
            recent.AddFile(path);
        QCOMPARE(recent.Files(), QStringList({"/p/3.vbp", "/p/6&7.vbp", "/p/5.vbp", "/p/4.vbp", "/p/2.vbp"}));
        QCOMPARE(recent.FileAt(1), QString("/p/6&7.vbp"));
        // Captions number from 1, so index 1 shows "&2 "; the "&" in the path is doubled so the
        // menu shows it rather than taking it as a shortcut marker.
        QCOMPARE(items[1]->text(), "&2 " + QDir::toNativeSeparators("/p/6&&7.vbp"));
        QVERIFY(items[4]->isVisible() && items[4]->isEnabled());

        recent.SetItemsEnabled(false);
        QVERIFY(items[0]->isVisible() && !items[0]->isEnabled());
        recent.SetItemsEnabled(true);
        QVERIFY(items[0]->isEnabled());

        SettingsStore store(File());
        WindowSettings settings = WindowSettings::Defaults();
        settings.recentFiles = recent.Files();
        settings.Write(store);
        QCOMPARE(WindowSettings::Read(store).recentFiles, recent.Files());
        // The actions are parented to the test object, which outlives each test function, so they
        // are deleted here rather than left to pile up.
        qDeleteAll(items);
    }

    void recentListHoldsAFileOnceWhateverItsSpelling()
    {
        QTemporaryDir other;
        // The file and the "sub" folder are made on disk, so "./sub/../x.vbp" names an existing
        // path that resolves to the same file.
        const QString file = mDir->filePath("x.vbp");
        QFile(file).open(QIODevice::WriteOnly);
        QDir(mDir->path()).mkdir("sub");
        RecentFileList recent;
        recent.AddFile(file);
        recent.AddFile(other.filePath("x.vbp"));
        // The same file through "." and "..": it moves up as given last, and is listed once.
        const QString roundabout = mDir->filePath("./sub/../x.vbp");
        recent.AddFile(roundabout);
        QCOMPARE(recent.Files(), QStringList({roundabout, other.filePath("x.vbp")}));
        // Tidy keeps the first spelling of a file it meets and drops the later one, while the same
        // name in another folder stays.
        QCOMPARE(RecentFileList::Tidy({file, roundabout, other.filePath("x.vbp")}),
                 QStringList({file, other.filePath("x.vbp")}));
    }

    void recentListRestoreDropsBadEntries()
    {
        SettingsStore store(File());
        // Trace: the empty entry and the second "/a.vbp" are dropped, leaving six, and the cap of
        // five then drops "/f.vbp".
        store.WriteStringList("RecentFiles",
                              {"/a.vbp", "", "/a.vbp", "/b.vbp", "/c.vbp", "/d.vbp", "/e.vbp", "/f.vbp"});
        QCOMPARE(WindowSettings::Read(store).recentFiles,
                 QStringList({"/a.vbp", "/b.vbp", "/c.vbp", "/d.vbp", "/e.vbp"}));
    }

private:
    QString File() const
    {
        return mDir->filePath("Kestrune.ini");
    }
    std::unique_ptr<QTemporaryDir> mDir;
};

KESTRUNE_WINDOW_TEST_MAIN(WindowSettingsTest)
#include "WindowSettingsTest.moc"
