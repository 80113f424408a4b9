/*
 * Checks the settings store against INI files on disk: how stored texts read back as switches,
 * colours, texts and lists, that a damaged or missing file reads as the fallbacks, and that a
 * write Sync cannot make is reported. Each test uses its own temporary folder, so no state passes
 * between them.
 */
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Writes raw bytes where the store will read them; the QFile closes when it leaves scope, before
// any store opens the path.
QString WriteSettingsFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("Kestrune.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

constexpr bool kBoolFallback = true;
// No case stores 0x123456, so reading it back shows the stored text was refused.
constexpr std::uint32_t kColourFallback = 0x123456u;

} // namespace

// What a stored text reads as, as a switch and as a colour: a value that does not convert to the
// type asked for reads as the fallback.
TEST(SettingsStore, StoredTextsReadAsTheirTypeOrTheFallback)
{
    const struct {
        const char *stored; // as written in the file, after "Value="
        bool boolean;
        std::uint32_t colour;
    } cases[] = {
        {"blue", kBoolFallback, kColourFallback},
        {"", kBoolFallback, kColourFallback},
        {"maybe", kBoolFallback, kColourFallback},
        {"true", true, kColourFallback},
        {"FALSE", false, kColourFallback},
        {"0", false, 0u},
        {"-1", true, 0xFFFFFFFFu}, // VB's True; a colour stored as signed 32 bits
        {"255", true, 255u},
        {"16711680", true, 0x00FF0000u},
        {"4294967296", true, kColourFallback}, // beyond 32 bits
        {"99999999999", true, kColourFallback},
        {"1.5", kBoolFallback, kColourFallback},
        {"a, b", kBoolFallback, kColourFallback}, // a list is no text
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        // A fresh folder and store per case, so no value carries over from one case to the next.
        const QString path = WriteSettingsFile(dir, QByteArray("[General]\nValue=") + c.stored + "\n");
        const SettingsStore store(path);
        EXPECT_EQ(store.ReadBool("Value", kBoolFallback), c.boolean) << c.stored;
        // A colour is taken from whole numbers that fit 32 bits, signed ones wrapping: -1 reads as
        // 0xFFFFFFFF, while 4294967296 is refused.
        EXPECT_EQ(store.ReadColour("Value", kColourFallback), c.colour) << c.stored;
    }
}

TEST(SettingsStore, TextsAndListsComeBackAsWrittenAndAListIsNoText)
{
    QTemporaryDir dir;
    {
        SettingsStore store(dir.filePath("k.ini"));
        store.WriteString("OpenPath", "/home/ユーザー/在庫");
        store.WriteBool("Dim", false);
        store.WriteColour("Color1", 0x80000005u); // a system colour reference keeps bit 31
        store.WriteStringList("RecentFiles", {"/a/x.vbp", "/b/y,z.vbp"});
        EXPECT_TRUE(store.Sync());
    }
    {
        // The store has been destroyed before these plain QSettings writes; the list under
        // SavePath is then refused by ReadString, which gives its fallback.
        QSettings raw(dir.filePath("k.ini"), QSettings::IniFormat);
        raw.setValue("SavePath", QStringList({"a", "b"}));
        raw.setValue("Windows", "C:\\VB");
    }
    const SettingsStore again(dir.filePath("k.ini"));
    EXPECT_EQ(again.ReadString("OpenPath", ""), "/home/ユーザー/在庫");
    EXPECT_EQ(again.ReadString("Windows", ""), "C:\\VB");
    EXPECT_FALSE(again.ReadBool("Dim", true));
    EXPECT_EQ(again.ReadColour("Color1", 0), 0x80000005u);
    EXPECT_EQ(again.ReadStringList("RecentFiles"), QStringList({"/a/x.vbp", "/b/y,z.vbp"}));
    EXPECT_EQ(again.ReadString("SavePath", "fallback"), "fallback");
    EXPECT_EQ(again.ReadColour("Missing", 7), 7u);
    EXPECT_TRUE(again.ReadStringList("Missing").isEmpty());
}

TEST(SettingsStore, CorruptOrUnreadableFilesGiveDefaults)
{
    QTemporaryDir dir;
    struct Case {
        const char *why;
        QString path;
    } cases[] = {
        {"binary garbage", WriteSettingsFile(dir, QByteArray("\x00\xFF[\x01=\n\x02\x03", 9).repeated(500))},
        {"a folder where the file should be", dir.filePath("folder.ini")},
        {"no file at all", dir.filePath("none.ini")},
    };
    QDir(dir.path()).mkpath("folder.ini");
    for (const Case &c : cases) {
        const SettingsStore store(c.path);
        // Every read returns the fallback it was given, whether the file is garbage, a folder or
        // missing.
        EXPECT_TRUE(store.ReadBool("Const", true)) << c.why;
        EXPECT_EQ(store.ReadColour("Color0", 42), 42u) << c.why;
        EXPECT_EQ(store.ReadString("OpenPath", "d"), "d") << c.why;
    }
}

TEST(SettingsStore, ADamagedFileIsWrittenAnewAndThatIsNoFailure)
{
    QTemporaryDir dir;
    // Garbage in the file does not stop the store from writing over it: Sync succeeds and the
    // values read back.
    const QString path = WriteSettingsFile(dir, QByteArray("\x00\xFF[\x01=\n\x02\x03", 9).repeated(50));
    {
        SettingsStore store(path);
        store.WriteBool("Dim", false);
        store.WriteColour("Color0", 0x00112233u);
        EXPECT_TRUE(store.Sync());
    }
    const SettingsStore again(path);
    EXPECT_FALSE(again.ReadBool("Dim", true));
    EXPECT_EQ(again.ReadColour("Color0", 0), 0x00112233u);
}

TEST(SettingsStore, AFailedWriteIsReported)
{
    QTemporaryDir dir;
    // A folder where the file should be: refused even to the superuser.
    QDir(dir.path()).mkpath("blocked.ini");
    SettingsStore blocked(dir.filePath("blocked.ini"));
    blocked.WriteBool("Dim", true);
    // Sync returns false because the path names a folder.
    EXPECT_FALSE(blocked.Sync());
}
