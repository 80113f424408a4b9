/*
 * Tests the plain-text report on a one-form project: its exact layout, how it encodes and counts
 * lost characters, its switch and kind lines, its time stamps, which file names it accepts, and
 * that it replaces an old file completely. Each test builds a ReportFixture, loads the project,
 * writes with a source whose clock is fixed, and compares what it reads back.
 */
#include "ReportFixture.h"

#include "Version.h"
#include "report/ReportFacts.h"
#include "report/TextReport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An exe project with one form member, which LoadMain then writes and loads.
const char *kProject = "Type=Exe\nForm=Main.frm\n";

// Writes Main.frm as form frmMain with one private sub, then loads it. Passing the sub's name lets
// a test put non-ASCII text into the outline.
void LoadMain(ReportFixture &fixture, const QString &procedure = "Form_Load")
{
    fixture.WriteMember("Main.frm", "Begin VB.Form frmMain\nEnd\nPrivate Sub " + procedure + "()\nEnd Sub\n");
    fixture.Load();
}

// Builds the expected footer from Version.h, so the expected text follows the version numbers. The
// time stamp here must equal what the fixture's clock gives.
QString Footer()
{
    return QStringLiteral("Created By %1Ver%2.%3.%4\r\n2024/01/02 03:04\r\n")
        .arg(QString::fromUtf8(kestrune::kDescription))
        .arg(kestrune::kVersionMajor)
        .arg(kestrune::kVersionMinor)
        .arg(kestrune::kVersionRevision);
}

} // namespace

TEST(TextReport, WritesHeaderOutlineAndFooterByteForByte)
{
    ReportFixture fixture(kProject);
    LoadMain(fixture);
    // With only this procedure ticked, the outline below holds just it and the nodes above it, one
    // more dot for each level.
    fixture.TickOnly({"frmMain.Form_Load"});
    const QString report = fixture.Path("Demo.txt");
    const ReportResult result = TextReport::Write(report, fixture.Source());
    ASSERT_TRUE(result.Written()) << result.Message().toStdString();

    const QString rule(80, u'-');
    const QString expected = "ファイル名: Demo.vbp\r\n"
                             "パス: " +
                             QDir::toNativeSeparators(fixture.Folder()) +
                             "\r\n"
                             "更新日時: 2024/03/05 9:07:03\r\n"
                             "表示: 定数 API 定義型 列挙型 変数 \r\n"
                             "種類: \r\n" +
                             rule +
                             "\r\n"
                             ". Demo.vbp\r\n"
                             ".. ファイル\r\n"
                             "... Main.frm(frmMain)\r\n"
                             ".... Private Sub Form_Load\r\n" +
                             rule + "\r\n" + Footer();
    // Compares as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(ReportFixture::ReadText(report).toStdString(), expected.toStdString());
    // Code page 932, no byte-order mark: "ファイル名: Demo.vbp" CR LF.
    EXPECT_EQ(ReportFixture::ReadBytes(report).left(22).toHex().toStdString(),
              "837483408343838b96bc3a2044656d6f2e7662700d0a");
}

TEST(TextReport, WritesJapaneseInCodePage932AndWhatItCannotHoldAsQuestionMarks)
{
    ReportFixture fixture(kProject);
    LoadMain(fixture, "在庫を表示");
    const QString report = fixture.Path("r.txt");
    const ReportResult whole = TextReport::Write(report, fixture.Source());
    ASSERT_TRUE(whole.Written());
    // The kanji name fits code page 932, so nothing is replaced and the replacement message is
    // empty.
    EXPECT_EQ(whole.replacedCharacters, 0);
    EXPECT_TRUE(whole.ReplacedMessage().isEmpty());
    // "表示" is 95 5C: its second byte is a backslash, which must stay as it is.
    EXPECT_TRUE(ReportFixture::ReadBytes(report).contains(
        QByteArray::fromHex("2e2e2e2e205072697661746520537562208ddd8cc982f0955c8ea60d0a")));

    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    tree.Add(root, "Info", "café 😀 ① ?", ImageKey::Folder1);
    tree.SetAllChecked(true);
    // Reuses the fixture's source but points it at a hand-built tree, so the text can hold
    // characters the loader would never give.
    ReportSource source = fixture.Source();
    source.tree = &tree;
    const ReportResult lossy = TextReport::Write(report, source);
    ASSERT_TRUE(lossy.Written());
    EXPECT_TRUE(ReportFixture::ReadBytes(report).contains(QByteArray(".. caf? ? \x87\x40 ?\r\n")));
    // Said, not silent: two characters lost (é and 😀), the "?" of the text not counted.
    EXPECT_EQ(lossy.replacedCharacters, 2);
    EXPECT_EQ(
        lossy.ReplacedMessage(),
        QString::fromUtf8("2 文字をコードページ 932 で表せないため「?」にしました（UTF-8 で保存すると保たれます）"));
    // The same tree written as UTF-8 loses nothing.
    source.encoding = ReportEncoding::Utf8;
    EXPECT_EQ(TextReport::Write(report, source).replacedCharacters, 0);
}

TEST(TextReport, NamesTheSwitchesThatAreOnAndTheKindOfTree)
{
    ReportFixture fixture(kProject);
    LoadMain(fixture);
    struct Case {
        ViewSwitches switches;
        const char *shown, *kind;
    } cases[] = {
        {{true, true, true, true, true, true, false}, "表示: 定数 API 定義型 列挙型 変数 ", "種類: 呼出"},
        {{false, true, false, true, false, false, true}, "表示: API 列挙型 ", "種類: 逆引"},
        {{false, false, false, false, false, true, true}, "表示: ", "種類: 逆引"},
        {{true, false, false, false, false, false, false}, "表示: 定数 ", "種類: "},
    };
    const QString report = fixture.Path("r.txt");
    for (const Case &c : cases) {
        ReportSource source = fixture.Source();
        source.switches = c.switches;
        ASSERT_TRUE(TextReport::Write(report, source).Written());
        const QStringList lines = ReportFixture::ReadText(report).split("\r\n");
        EXPECT_EQ(lines.at(3), c.shown);
        EXPECT_EQ(lines.at(4), c.kind);
    }
}

TEST(TextReport, FormatsTheTimeStamps)
{
    const QDate day(2024, 3, 5);
    struct Case {
        QTime time;
        const char *modified, *writtenAt;
    } cases[] = {
        {QTime(9, 7, 3), "2024/03/05 9:07:03", "2024/03/05 09:07"},
        {QTime(23, 59, 59, 999), "2024/03/05 23:59:59", "2024/03/05 23:59"},
        {QTime(0, 0, 0), "2024/03/05", "2024/03/05 00:00"},
        {QTime(0, 0, 0, 500), "2024/03/05", "2024/03/05 00:00"},
        {QTime(0, 0, 1), "2024/03/05 0:00:01", "2024/03/05 00:00"},
        {QTime(12, 0, 0), "2024/03/05 12:00:00", "2024/03/05 12:00"},
    };
    for (const Case &c : cases) {
        // The modified time drops milliseconds and has an hour with no leading zero. At exact
        // midnight, even with 500 ms, it shows only the date. The written-at time pads the hour
        // and cuts off the seconds, with no rounding: 23:59:59.999 stays 23:59.
        EXPECT_EQ(ReportFacts::ModifiedTimeText(QDateTime(day, c.time)), c.modified);
        EXPECT_EQ(ReportFacts::WrittenAtText(QDateTime(day, c.time)), c.writtenAt);
    }
    // An invalid date-time gives an empty text.
    EXPECT_EQ(ReportFacts::ModifiedTimeText(QDateTime()), "");
}

TEST(TextReport, AcceptsOnlyTheTxtExtensionInAnyLetterCase)
{
    ReportFixture fixture(kProject);
    LoadMain(fixture);
    struct Case {
        const char *name;
        bool written;
    } cases[] = {
        {"a.txt", true},  {"b.TXT", true},      {"c.Txt", true},  {"d", false},
        {"e.log", false}, {"f.txt.bak", false}, {"g.htm", false}, {"h.", false},
    };
    for (const Case &c : cases) {
        const ReportResult result = TextReport::Write(fixture.Path(c.name), fixture.Source());
        // The extension check ignores letter case. A refused name, even "h." or "f.txt.bak",
        // leaves no file behind.
        EXPECT_EQ(result.status, c.written ? ReportResult::Status::Written : ReportResult::Status::Refused) << c.name;
        EXPECT_EQ(QFile::exists(fixture.Path(c.name)), c.written) << c.name;
    }
}

TEST(TextReport, ReplacesAnExistingReportWhole)
{
    ReportFixture fixture(kProject);
    LoadMain(fixture);
    const QString report = fixture.Path("r.txt");
    QFile old(report);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the report and filled with a byte the report never writes, so
    // any leftover tail would show up.
    old.write(QByteArray(100000, '\x01'));
    old.close();
    ASSERT_TRUE(TextReport::Write(report, fixture.Source()).Written());
    const QByteArray bytes = ReportFixture::ReadBytes(report);
    EXPECT_FALSE(bytes.contains('\x01'));
    // The file ends with the footer's stamp, so nothing of the old content follows it.
    EXPECT_TRUE(bytes.endsWith("2024/01/02 03:04\r\n"));
}
