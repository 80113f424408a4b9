// The services behind the window: the settings store, the recent projects, the dialog filters and
// the about text.

#include "app/RecentFileList.h"
#include "app/WindowSettings.h"
#include "base/ApplicationInfo.h"
#include "base/SettingsStore.h"
#include "widgets/QtPromptBox.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs each private slot as a test. File() always names Kestrune.ini inside the temporary
// folder that init made for the current test.
class WindowServicesTest final : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function. Replacing mDir deletes the previous folder, so
    // each test starts with no settings file.
    void init() { mDir = std::make_unique<QTemporaryDir>(); }

    // The inner scope ends the writing store before the reading store opens the file, so the
    // reader sees what was synced.
    void settingsRoundTrip()
    {
        {
            SettingsStore store(File());
            store.WriteString("OpenPath", "/projects/在庫");
            store.WriteBool("Const", false);
            store.WriteColour("Color0", 0x00C00000u);
            store.WriteColour("Color1", 0x80000005u); // a system colour reference keeps bit 31
            // The second path contains a comma. It must come back as one list item, not be split
            // in two.
            store.WriteStringList("RecentFiles", {"/a/x.vbp", "/b/y,z.vbp"});
            QVERIFY(store.Sync());
        }
        const SettingsStore store(File());
        QCOMPARE(store.ReadString("OpenPath", "none"), QString("/projects/在庫"));
        QCOMPARE(store.ReadBool("Const", true), false);
        QCOMPARE(store.ReadColour("Color0", 0), 0x00C00000u);
        QCOMPARE(store.ReadColour("Color1", 0), 0x80000005u);
        QCOMPARE(store.ReadStringList("RecentFiles"), QStringList({"/a/x.vbp", "/b/y,z.vbp"}));
    }

    void settingsDefaultsWhenMissing()
    {
        const SettingsStore store(File());
        QCOMPARE(store.ReadString("OpenPath", "/here"), QString("/here"));
        QCOMPARE(store.ReadBool("Rev", false), false);
        QCOMPARE(store.ReadBool("Call", true), true);
        QCOMPARE(store.ReadColour("Color3", 0x00FFFF00u), 0x00FFFF00u);
        QVERIFY(store.ReadStringList("RecentFiles").isEmpty());
    }

    // Each row gives the stored text, then the expected ReadBool result with fallback true, then
    // the expected ReadColour result with fallback 0x123456. For example, "4294967296" is 2^32,
    // one past the largest quint32, so it falls back. "-1" reads as true and as 0xFFFFFFFF.
    // "FALSE" shows the bool text is matched without regard to case.
    void settingsValuesThatDoNotConvert_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<quint32>("colour");

        // Fallbacks are true and 0x123456: a value that does not convert reads as the fallback.
        QTest::newRow("word") << "blue" << true << 0x123456u;
        QTest::newRow("empty") << "" << true << 0x123456u;
        QTest::newRow("true") << "true" << true << 0x123456u;
        QTest::newRow("FALSE") << "FALSE" << false << 0x123456u;
        QTest::newRow("zero") << "0" << false << 0u;
        QTest::newRow("vb true") << "-1" << true << 0xFFFFFFFFu;
        QTest::newRow("colour") << "16711680" << true << 0x00FF0000u;
        QTest::newRow("too large") << "4294967296" << true << 0x123456u;
        QTest::newRow("fraction") << "1.5" << true << 0x123456u;
    }

    void settingsValuesThatDoNotConvert()
    {
        QFETCH(QString, stored);
        QFETCH(bool, boolean);
        QFETCH(quint32, colour);
        {
            // QSettings writes the text directly, bypassing SettingsStore's own conversion. Its
            // scope closes before the store reads, so the value is flushed first.
            QSettings raw(File(), QSettings::IniFormat);
            raw.setValue("Value", stored);
        }
        const SettingsStore store(File());
        QCOMPARE(store.ReadBool("Value", true), boolean);
        QCOMPARE(store.ReadColour("Value", 0x123456u), colour);
    }

    // A list stored where a string is expected reads as the fallback.
    void settingsListIsNoString()
    {
        {
            QSettings raw(File(), QSettings::IniFormat);
            raw.setValue("OpenPath", QStringList({"a", "b"}));
        }
        QCOMPARE(SettingsStore(File()).ReadString("OpenPath", "/fallback"), QString("/fallback"));
    }

    // The folder gets owner read and execute rights but no write right. The test skips when the
    // folder is still writable, as it is for an account with rights to write anywhere.
    void settingsUnwritableFile()
    {
        QVERIFY(QDir(mDir->path()).mkdir("locked"));
        QFile::setPermissions(mDir->filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(mDir->filePath("locked")).isWritable())
            QSKIP("running with rights that write anywhere");
        SettingsStore store(mDir->filePath("locked/Kestrune.ini"));
        store.WriteBool("Const", false);
        QVERIFY(!store.Sync());
    }

    // Five actions serve as the menu slots. Before any file is added, the slots stay hidden.
    void recentListOrderAndItems()
    {
        QList<QAction *> items;
        RecentFileList recent;
        for (int i = 0; i < 5; ++i) {
            items.append(new QAction(this));
            recent.AddMenuItem(items.last());
        }
        QVERIFY(!items[0]->isVisible());

        // The seven paths trace as follows. After the first six, the list holds 6&7, 5, 4, 3, 2
        // (newest first), and 1 has dropped out because only five fit. Adding 3 again moves it to
        // the front instead of adding a duplicate.
        for (const char *path : {"/p/1.vbp", "/p/2.vbp", "/p/3.vbp", "/p/4.vbp", "/p/5.vbp", "/p/6&7.vbp", "/p/3.vbp"})
            recent.AddFile(path);
        QCOMPARE(recent.Files(), QStringList({"/p/3.vbp", "/p/6&7.vbp", "/p/5.vbp", "/p/4.vbp", "/p/2.vbp"}));
        QCOMPARE(recent.FileAt(1), QString("/p/6&7.vbp"));
        // Slot text starts with an "&2 " mnemonic, and the ampersand inside the path is doubled so
        // the menu shows it literally.
        QCOMPARE(items[1]->text(), "&2 " + QDir::toNativeSeparators("/p/6&&7.vbp"));
        QVERIFY(items[4]->isVisible() && items[4]->isEnabled());

        // Disabling keeps the slots visible and only greys them out.
        recent.SetItemsEnabled(false);
        QVERIFY(items[0]->isVisible() && !items[0]->isEnabled());
        recent.SetItemsEnabled(true);
        QVERIFY(items[0]->isEnabled());

        // The recent list must also survive a WindowSettings write and read through the store.
        SettingsStore store(File());
        WindowSettings settings = WindowSettings::Defaults();
        settings.recentFiles = recent.Files();
        settings.Write(store);
        QCOMPARE(WindowSettings::Read(store).recentFiles, recent.Files());
        qDeleteAll(items);
    }

    // Read drops the empty entry and the second /a.vbp, which leaves six paths (a to f). It then
    // keeps the first five, so /f.vbp is lost.
    void recentListRestoreDropsBadEntries()
    {
        SettingsStore store(File());
        store.WriteStringList("RecentFiles",
                              {"/a.vbp", "", "/a.vbp", "/b.vbp", "/c.vbp", "/d.vbp", "/e.vbp", "/f.vbp"});
        QCOMPARE(WindowSettings::Read(store).recentFiles,
                 QStringList({"/a.vbp", "/b.vbp", "/c.vbp", "/d.vbp", "/e.vbp"}));
    }

    // A VB filter alternates description|pattern. Each pair becomes "description (patterns)" with
    // ";" turned into a space. An empty description leaves just the pattern, and an empty filter
    // yields no entries.
    void dialogFilters_data()
    {
        QTest::addColumn<QString>("vb");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("project") << "VBプロジェクト(*.vbp)|*.vbp" << QStringList{"VBプロジェクト(*.vbp) (*.vbp)"};
        QTest::newRow("two pairs") << "テキスト(*.txt)|*.txt|すべて|*.*"
                                   << QStringList{"テキスト(*.txt) (*.txt)", "すべて (*.*)"};
        QTest::newRow("several patterns") << "HTML|*.htm;*.html" << QStringList{"HTML (*.htm *.html)"};
        QTest::newRow("no description") << "|*.txt" << QStringList{"*.txt"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void dialogFilters()
    {
        QFETCH(QString, vb);
        QFETCH(QStringList, qt);
        QCOMPARE(QtPromptBox::QtFiltersFromVbFilter(vb), qt);
    }

    // The about text must contain the product name, the comments and the major.minor.revision
    // version.
    void aboutText()
    {
        const QString text = QtPromptBox::AboutText(ApplicationInfo::Current());
        const ApplicationInfo info = ApplicationInfo::Current();
        QVERIFY(text.contains("Kestrune"));
        QVERIFY(text.contains(info.comments));
        QVERIFY(text.contains(QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision)));
    }

private:
    QString File() const { return mDir->filePath("Kestrune.ini"); }
    std::unique_ptr<QTemporaryDir> mDir;
};

QTEST_MAIN(WindowServicesTest)
#include "WindowServicesTest.moc"
