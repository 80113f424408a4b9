/*
 * Checks the path helpers on plain strings and on real files: splitting a path into folder, name,
 * base name and extension; resolving member paths written with drives, roots and server shares on
 * Windows; whether two paths name one file under POSIX or Windows rules; and the text codec's code
 * page 932 round trip, byte order marks, invalid-byte flag, line splitting and decoding in pieces.
 * The tests share no state, and the comparison test makes its own TempProject folder.
 */
#include "base/PathTools.h"
#include "base/MemberPathResolver.h"
#include "base/TextCodec.h"

#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

TEST(PathTools, SplitsWindowsAndUnixPaths)
{
    struct Case {
        // The extension is what follows the last dot of the file name alone, so "dir.d/noext" has
        // none and "mod.x.bas" keeps "mod.x" as its base name; a bare name has an empty folder,
        // while a file at the root has "/".
        const char *path, *folder, *fileName, *baseName, *extension;
    } cases[] = {
        {"C:\\Proj\\Demo.vbp", "C:\\Proj", "Demo.vbp", "Demo", "vbp"},
        {"/home/u/p/Demo.VBP", "/home/u/p", "Demo.VBP", "Demo", "VBP"},
        {"..\\Shared\\mod.x.bas", "..\\Shared", "mod.x.bas", "mod.x", "bas"},
        {"Demo.vbp", "", "Demo.vbp", "Demo", "vbp"},
        {"/Demo.vbp", "/", "Demo.vbp", "Demo", "vbp"},
        {"dir.d/noext", "dir.d", "noext", "noext", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PathTools::GetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(PathTools::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(PathTools::GetBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(PathTools::GetExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathTools, ResolvesAbsoluteMemberPathsOnWindowsAsWritten)
{
#ifndef Q_OS_WIN
    GTEST_SKIP() << "paths have no drives here; the load refuses these forms (see HostileInput)";
#else
    // A member path starting with one separator starts at the folder's drive or share, so
    // "\Shared\..\Common.bas" under C:/Proj becomes C:/Common.bas; backslashes come out as forward
    // slashes.
    struct Case {
        const char *folder, *written, *resolved;
    } cases[] = {
        {"C:/Proj", "D:\\Shared\\Common.bas", "D:/Shared/Common.bas"},
        {"C:/Proj", "\\Shared\\..\\Common.bas", "C:/Common.bas"},
        {"C:/Proj", "/Shared/Common.bas", "C:/Shared/Common.bas"},
        {"C:/Proj", "\\\\server\\share\\Common.bas", "//server/share/Common.bas"},
        {"//server/share/Proj", "\\Shared\\Common.bas", "//server/share/Shared/Common.bas"},
        {"//server/share/Proj", "..\\Lib\\Common.bas", "//server/share/Lib/Common.bas"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MemberPathResolver(c.folder).Resolve(c.written), c.resolved) << c.written;
#endif
}

#ifdef Q_OS_WIN
// The separators case expects POSIX rules to match C:\A\x.vbp and C:/A/x.vbp only where a
// backslash separates.
constexpr bool kBackslashSeparates = true;
#else
constexpr bool kBackslashSeparates = false;
#endif

TEST(PathTools, ComparesPathsAsTheFileSystemTellsThemApart)
{
    TempProject project;
    project.Write("sub/Demo.vbp", "Type=Exe\n");
    const QString folder = project.Folder();
    const QString file = folder + "/sub/Demo.vbp";
    const QString link = folder + "/link";
    // QFile::link returns false when no link was made, and the link check below is then skipped.
    const bool linked = QFile::link(folder + "/sub", link);
    using Rules = PathTools::PathRules;
    const struct {
        const char *what;
        QString a, b;
        bool posix, windows;
    } cases[] = {
        {"one path", file, file, true, true},
        {"through a dot-dot", file, folder + "/sub/../sub/./Demo.vbp", true, true},
        {"letter case of a missing file", "/p/A/x.vbp", "/p/a/X.VBP", false, true},
        {"letter case of a drive path", "C:\\A\\x.vbp", "c:\\a\\X.VBP", false, true},
        // Qt takes "\\" for a separator on Windows whatever the rules.
        {"separators", "C:\\A\\x.vbp", "C:/A/x.vbp", kBackslashSeparates, true},
        {"two files", file, folder + "/sub/Other.vbp", false, false},
        {"empty and a path", QString(), file, false, false},
    };
    // Each pair is compared under both rule sets in one run, so the expectations hold on any
    // system: letter case counts only under POSIX, and an empty path matches nothing.
    for (const auto &c : cases) {
        EXPECT_EQ(PathTools::SamePath(c.a, c.b, Rules::Posix), c.posix) << c.what;
        EXPECT_EQ(PathTools::SamePath(c.a, c.b, Rules::Windows), c.windows) << c.what;
    }
    // A file reached through a link is the file itself (QFile::link makes a shortcut file on
    // Windows, which is no link).
    if (linked && !kBackslashSeparates) {
        EXPECT_TRUE(PathTools::SamePath(link + "/Demo.vbp", file, Rules::Posix));
    }
}

TEST(TextCodec, RoundTripsCodePage932AndReplacesWhatItCannotHold)
{
    const QString japanese = QStringLiteral("あ①～髙");
    const QByteArray bytes = TextCodec::Encode(japanese);
    // Each of the four characters writes as two bytes, eight in all, and reading them as
    // windows-31j gives the same string back.
    EXPECT_EQ(bytes.toHex().toStdString(), "82a087408160fbfc");
    EXPECT_EQ(TextCodec::Decode(bytes, "windows-31j"), japanese);
    // Encode with no name writes code page 932: the emoji, two UTF-16 units, becomes a single '?',
    // and é has no code page 932 byte and also becomes '?'.
    EXPECT_EQ(TextCodec::Encode(QStringLiteral("a😀bé")), QByteArray("a?b?"));
}

TEST(TextCodec, DecodesByteOrderMarksAndFlagsInvalidBytes)
{
    // bad starts true so the check proves Decode clears it; the UTF-8 mark EF BB BF wins over the
    // code page asked for, and FF FE reads on as UTF-16 little endian, where 42 30 is U+3042.
    bool bad = true;
    EXPECT_EQ(TextCodec::Decode("\xEF\xBB\xBF\xE3\x81\x82", "windows-31j", &bad), QStringLiteral("あ"));
    EXPECT_FALSE(bad);
    EXPECT_EQ(TextCodec::Decode(QByteArray("\xFF\xFE\x42\x30", 4), "windows-31j"), QStringLiteral("あ"));
    TextCodec::Decode("\x82", "windows-31j", &bad);
    EXPECT_TRUE(bad);
}

TEST(TextCodec, SplitsLinesAtCrLfCrAndLf)
{
    EXPECT_EQ(TextCodec::SplitLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    // A final line end adds no empty line after it, so "a\r\n\r\n" gives "a" and "", and an empty
    // text gives no lines.
    EXPECT_EQ(TextCodec::SplitLines("a\r\n\r\n"), QStringList({"a", ""}));
    EXPECT_EQ(TextCodec::SplitLines("\r\r\r"), QStringList({"", "", ""}));
    EXPECT_EQ(TextCodec::SplitLines(""), QStringList());
}

TEST(TextCodec, DecodesInPiecesExactlyAsInOneCall)
{
    // A large file is handed to the converter in pieces that end after a line end; whatever the
    // size of the pieces, the text and the invalid-byte flag come out the same.
    const QByteArray japanese = TextCodec::Encode(QStringLiteral("' 合計を計算する\r\nx = \"顧客\"\n\r表\r\n"));
    const struct {
        const char *why;
        QByteArray bytes;
    } cases[] = {
        {"code page 932 lines", japanese.repeated(20)},
        {"invalid sequences", QByteArray("a\x85\x40\nb\xFF\n\x82\n").repeated(5)},
        {"a lead byte cut off at the end", japanese + "\x82"},
        {"no line end at all", QByteArray(5000, 'x')},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + QStringLiteral("あ\nい\n").toUtf8().repeated(9)},
        {"UTF-16 with a mark", QByteArray("\xFF\xFE\x42\x30\x0A\x00", 6).repeated(9)},
    };
    for (const auto &c : cases) {
        bool wholeBad = false;
        // A piece one byte longer than the input decodes it in one call, the reference for the
        // smaller pieces below.
        const QString whole = TextCodec::Decode(c.bytes, "windows-31j", &wholeBad, c.bytes.size() + 1);
        for (const qsizetype piece : {1, 2, 3, 7, 64}) {
            // bad starts opposite to the expected flag so the check proves each call sets it.
            bool bad = !wholeBad;
            EXPECT_EQ(TextCodec::Decode(c.bytes, "windows-31j", &bad, piece), whole) << c.why << " " << piece;
            EXPECT_EQ(bad, wholeBad) << c.why << " " << piece;
        }
    }
}

TEST(TextCodec, InvalidCodePage932BytesAreReportedWhereverTheyStand)
{
    const struct {
        const char *why;
        QByteArray bytes;
        bool invalid;
        QString text;
    } cases[] = {
        {"a lead byte before a quote", "abc\x82\"", true, u"abc\uFFFD\""_qs},
        {"a lead byte at the end", "ab\x82", true, "ab"},
        {"an unassigned pair", "a\x85\x40z", true, u"a\uFFFDz"_qs},
        {"a byte that is no character", "a\xA0z", true, u"a\uFFFDz"_qs},
        {"Chinese text in GBK", "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7", true, QString()},
        {"valid Japanese", "\x93\xFA\x96\x7B", false, u"日本"_qs},
        {"a control character 0x1A", "a\x1Az", false, QString()},
    };
    for (const auto &c : cases) {
        bool invalid = false;
        const QString text = TextCodec::Decode(c.bytes, "windows-31j", &invalid);
        EXPECT_EQ(invalid, c.invalid) << c.why;
        // A null text means the case checks only the flag, as the GBK and 0x1A cases do.
        if (!c.text.isNull()) {
            EXPECT_EQ(text, c.text) << c.why;
        }
        // What invalid bytes became is never a control character that a report would write as
        // some other byte.
        EXPECT_FALSE(text.contains(QChar(0x1A))) << c.why;
    }
}
