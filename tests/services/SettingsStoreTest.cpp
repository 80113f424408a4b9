/*
 * Checks that SettingsStore reads a value as its fallback when the stored text does not convert,
 * or when the file is corrupt, missing or a folder. It also checks that written values come back
 * after the store is reopened, and that Sync returns false when the path cannot be written. Each
 * test makes its own temporary directory, so no test sees another's file.
 */
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes the bytes verbatim as Kestrune.ini inside dir and returns that path, so a test can hand
// the store text its own writer would never produce. The QFile closes when the function returns,
// which flushes the bytes before any store opens the file.
QString WriteSettingsFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("Kestrune.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(SettingsStore, BadValuesReadAsTheirDefaultsAndGoodOnesAreKept)
{
    QTemporaryDir dir;
    // In the file, OpenPath holds C:\\VB, which the INI format unescapes to C:\VB. The comma in
    // SavePath makes QSettings read it as a two-item list rather than as text.
    const QString path = WriteSettingsFile(dir, "[General]\n"
                                                "OpenPath=C:\\\\VB\n"
                                                "Const=false\n"
                                                "Api=maybe\n"
                                                "Type=0\n"
                                                "Enum=\n"
                                                "Color0=255\n"
                                                "Color1=blue\n"
                                                "Color2=-1\n"
                                                "Color3=99999999999\n"
                                                "SavePath=a, b\n");
    const SettingsStore store(path);
    EXPECT_EQ(store.ReadString("OpenPath", "x"), "C:\\VB");
    EXPECT_EQ(store.ReadString("SavePath", "fallback"), "fallback"); // a list is no text
    EXPECT_FALSE(store.ReadBool("Const", true));
    // "maybe" is neither true nor false, so it reads as whichever fallback is passed; the next
    // line proves this with the opposite fallback.
    EXPECT_TRUE(store.ReadBool("Api", true));
    EXPECT_FALSE(store.ReadBool("Api", false));
    EXPECT_FALSE(store.ReadBool("Type", true));
    EXPECT_TRUE(store.ReadBool("Enum", true));
    // Colours: "blue" is no number, and 99999999999 needs more than 32 bits, so both read as 7.
    // "-1" reads as 0xFFFFFFFF, with every bit set.
    EXPECT_EQ(store.ReadColour("Color0", 7), 255u);
    EXPECT_EQ(store.ReadColour("Color1", 7), 7u);
    EXPECT_EQ(store.ReadColour("Color2", 7), 0xFFFFFFFFu);
    EXPECT_EQ(store.ReadColour("Color3", 7), 7u);
    EXPECT_EQ(store.ReadColour("Missing", 7), 7u);
}

// Every case must give all three fallbacks. The binary case passes an explicit length of 9 because
// the literal starts with a NUL; repeated 500 times it makes 4500 bytes.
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
    // dir.filePath only names the path. The folder is created here, after the cases array is built
    // but before any store opens it.
    QDir(dir.path()).mkpath("folder.ini");
    for (const Case &c : cases) {
        const SettingsStore store(c.path);
        EXPECT_TRUE(store.ReadBool("Const", true)) << c.why;
        EXPECT_EQ(store.ReadColour("Color0", 42), 42u) << c.why;
        EXPECT_EQ(store.ReadString("OpenPath", "d"), "d") << c.why;
    }
}

// The inner block destroys the writing store before a second store reopens the same file.
// 0x80000005 has bit 31 set, so the read-back shows the top bit survives.
TEST(SettingsStore, WrittenValuesComeBackAndAFailedWriteIsReported)
{
    QTemporaryDir dir;
    {
        SettingsStore store(dir.filePath("k.ini"));
        store.WriteString("OpenPath", "/home/ユーザー");
        store.WriteBool("Dim", false);
        store.WriteColour("Color1", 0x80000005u);
        EXPECT_TRUE(store.Sync());
    }
    const SettingsStore again(dir.filePath("k.ini"));
    EXPECT_EQ(again.ReadString("OpenPath", ""), "/home/ユーザー");
    EXPECT_FALSE(again.ReadBool("Dim", true));
    EXPECT_EQ(again.ReadColour("Color1", 0), 0x80000005u);

    // A directory sits where the file should be, so Sync must report the failed write.
    QDir(dir.path()).mkpath("blocked.ini");
    SettingsStore blocked(dir.filePath("blocked.ini"));
    blocked.WriteBool("Dim", true);
    EXPECT_FALSE(blocked.Sync());
}
