/*
 * Writes HTML reports through ReportFixture and checks them line by line: the whole file for a
 * one-procedure project, how lists nest for different ticked sets, how the four colours are
 * painted, how markup is escaped compared with the text report, and which file extensions are
 * accepted. The helpers below build the expected fragments. TreeSection cuts out the part between
 * the two horizontal rules, so the nesting checks do not depend on the header or the footer.
 */
#include "ReportFixture.h"

#include "Version.h"
#include "report/HtmlReport.h"
#include "report/TextReport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The six lines of a folder bar (default colours) or an item bar.
QStringList FolderBar(const QString &text)
{
    // The default folder bar is dark blue with white text, and its text follows one leading space.
    return {"<TABLE width=100%>", "<TR bgcolor=#0000C0>", "<TD>", "<FONT color=#FFFFFF>", ' ' + text, "</TABLE>"};
}

QStringList ItemBar(const QString &text)
{
    // The default item bar is cyan with black text.
    return {"<TABLE width=100%>", "<TR bgcolor=#00FFFF>", "<TD>", "<FONT color=#000000>", ' ' + text, "</TABLE>"};
}

QString ListItem(const QString &text)
{
    // A declaration or call entry is a single list item line in black.
    return "<LI><FONT color=#000000> " + text;
}

// The lines between the header's closing rule and the footer's opening rule.
QStringList TreeSection(const QString &report)
{
    // Lines are split on CRLF, which is what the writer ends each line with.
    const QStringList lines = ReportFixture::ReadText(report).split("\r\n");
    const qsizetype first = lines.indexOf("<HR>");
    const qsizetype last = lines.lastIndexOf("<HR>");
    // The first rule closes the header and the last rule opens the footer. When nothing below the
    // project is written, the rules are adjacent (for example at 23 and 24), and mid(24, 0)
    // returns an empty list.
    return lines.mid(first + 1, last - first - 1);
}

} // namespace

TEST(HtmlReport, WritesHeaderTreeAndFooterByteForByte)
{
    ReportFixture fixture("Type=Exe\nForm=Main.frm\n");
    fixture.WriteMember("Main.frm", "Begin VB.Form frmMain\nEnd\nPrivate Sub Form_Load()\nEnd Sub\n");
    // Call trees are not built, but the Call switch is set, so the header's kind row reads 呼出.
    LoadOptions options = TempProject::NoCallTrees();
    options.switches.Call = true;
    fixture.Load(options);
    // Only the procedure is ticked, yet the expected tree also shows the folder and module bars
    // above it.
    fixture.TickOnly({"frmMain.Form_Load"});
    const QString report = fixture.Path("Demo.htm");
    const ReportResult result = HtmlReport::Write(report, fixture.Source());
    ASSERT_TRUE(result.Written()) << result.Message().toStdString();

    const QStringList expected = QStringList{"<HTML>",
                                             "<HEAD>",
                                             "<TITLE>. Demo.vbp</TITLE>",
                                             "</HEAD>",
                                             "<BODY bgcolor=#FFFFFF text=#000000>",
                                             "<TABLE width=100% bgcolor=#0000FF>",
                                             "<TR>",
                                             "<TD><FONT color=#FFFFFF>ファイル名 ",
                                             "<TD><FONT color=#FFFFFF>Demo.vbp",
                                             "<TR>",
                                             "<TD><FONT color=#FFFFFF>パス ",
                                             "<TD><FONT color=#FFFFFF>" + QDir::toNativeSeparators(fixture.Folder()),
                                             "<TR>",
                                             "<TD><FONT color=#FFFFFF>更新日時 ",
                                             "<TD><FONT color=#FFFFFF>2024/03/05 9:07:03",
                                             "<TR>",
                                             "<TD><FONT color=#FFFFFF>表示: ",
                                             "<TD><FONT color=#FFFFFF>定数 API 定義型 列挙型 変数 ",
                                             "<TR>",
                                             "<TD><FONT color=white>種類: ",
                                             "<TD><FONT color=white>呼出",
                                             "</TABLE>",
                                             "<HR>",
                                             "<UL>"} +
                                 FolderBar("ファイル") + QStringList{"<UL>"} + ItemBar("Main.frm(frmMain)") +
                                 QStringList{"<UL>",
                                             ListItem("Private Sub Form_Load"),
                                             "</UL>",
                                             "</UL>",
                                             "</UL>",
                                             "<HR>",
                                             QStringLiteral("Created By \"%1\" Ver%2.%3.%4<BR>")
                                                 .arg(QString::fromUtf8(kestrune::kDescription))
                                                 .arg(kestrune::kVersionMajor)
                                                 .arg(kestrune::kVersionMinor)
                                                 .arg(kestrune::kVersionRevision),
                                             "2024/01/02 03:04<BR>",
                                             "<BR>",
                                             "</BODY>",
                                             "</HTML>"};
    // The whole file is compared as one string, with CRLF after every line including the last.
    EXPECT_EQ(ReportFixture::ReadText(report).toStdString(), (expected.join("\r\n") + "\r\n").toStdString());
    // The file is read as raw bytes, so a byte-order mark would show up before <HTML>.
    EXPECT_TRUE(ReportFixture::ReadBytes(report).startsWith("<HTML>\r\n")); // no byte-order mark
}

// The project node is never written, so a folder sits in one list, an item in two, a declaration
// in three and a call entry in four. When the next entry is higher up, the expected output closes
// lists down to one level above it and then opens a new list for it.
TEST(HtmlReport, OpensAndClosesListsSoThatAnEntryOfLevelDSitsInDMinusOneLists)
{
    ReportFixture fixture("Type=Exe\n");
    fixture.Load();
    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex info = tree.Add(root, "Info", "情報", ImageKey::Folder1);
    tree.Add(info, "T", "タイトル x", ImageKey::InfoItem);
    const NodeIndex file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
    const NodeIndex m1 = tree.Add(file, "m1", "a.bas(m1)", ImageKey::Module);
    const NodeIndex p = tree.Add(m1, "m1.P", "Public Sub P", ImageKey::Sub);
    const NodeIndex q = tree.Add(m1, "m1.Q", "Public Sub Q", ImageKey::Sub);
    tree.AddCallNode(p, q, false);
    tree.Add(file, "m2", "b.bas(m2)", ImageKey::Module);
    const NodeIndex ref = tree.Add(root, "Reference", "参照設定", ImageKey::Folder1);
    tree.Add(ref, "r.tlb", "r.tlb(R)", ImageKey::Reference);
    ReportSource source = fixture.Source();
    // The hand-built tree replaces the loaded one, while the fixture still supplies the header
    // data.
    source.tree = &tree;

    const QStringList folderInfo = FolderBar("情報"), folderFile = FolderBar("ファイル");
    const QStringList itemA = ItemBar("a.bas(m1)");
    struct Case {
        const char *what;
        QStringList ticked;
        QStringList section;
    } cases[] = {
        {"only the project node: the two rules meet", {}, {}},
        {"a single folder", {"Info"}, QStringList{"<UL>"} + folderInfo + QStringList{"</UL>"}},
        {"a folder and one of its items",
         {"Info", "T"},
         QStringList{"<UL>"} + folderInfo + QStringList{"<UL>"} + ItemBar("タイトル x") +
             QStringList{"</UL>", "</UL>"}},
        {"two folders side by side, then down to a declaration",
         {"Info", "m1.Q"},
         QStringList{"<UL>"} + folderInfo + folderFile + QStringList{"<UL>"} + itemA +
             QStringList{"<UL>", ListItem("Public Sub Q"), "</UL>", "</UL>", "</UL>"}},
        {"from a declaration back to the next folder",
         {"m1.Q", "Reference"},
         QStringList{"<UL>"} + folderFile + QStringList{"<UL>"} + itemA +
             QStringList{"<UL>", ListItem("Public Sub Q"), "</UL>", "</UL>", "</UL>", "<UL>"} + FolderBar("参照設定") +
             QStringList{"</UL>"}},
        {"from a call entry back to the next item",
         {"m1.P@m1.Q", "m2"},
         QStringList{"<UL>"} + folderFile + QStringList{"<UL>"} + itemA +
             QStringList{"<UL>", ListItem("Public Sub P"), "<UL>", ListItem("Public Sub Q"), "</UL>", "</UL>", "</UL>",
                         "<UL>"} +
             ItemBar("b.bas(m2)") + QStringList{"</UL>", "</UL>"}},
    };
    const QString report = fixture.Path("r.htm");
    for (const Case &c : cases) {
        // All ticks are cleared so that each case stands alone. The same report path is
        // overwritten on every pass.
        tree.SetAllChecked(false);
        for (const QString &key : c.ticked)
            tree.SetChecked(tree.Find(key), true);
        ASSERT_TRUE(HtmlReport::Write(report, source).Written());
        // Joining with LF makes a failure print the expected section and the actual section line
        // by line.
        EXPECT_EQ(TreeSection(report).join(u'\n').toStdString(), c.section.join(u'\n').toStdString()) << c.what;
    }
}

TEST(HtmlReport, PaintsWithTheFourColoursAndTheirTextColours)
{
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
    fixture.WriteMember("a.bas", "Public Sub Go()\nEnd Sub\n");
    fixture.Load();
    ReportSource source = fixture.Source();
    // Index 0 paints the page, 1 the header table, 2 the folder bars and 3 the item bars.
    // 0x000080FF has red in its low byte, so it is written as #FF8000.
    source.colours = {0x00000000, 0x00FFFFFF, 0x000080FF, 0x00000000};
    const QString report = fixture.Path("r.htm");
    ASSERT_TRUE(HtmlReport::Write(report, source).Written());
    const QStringList lines = ReportFixture::ReadText(report).split("\r\n");
    // The header text turns black on the white header, but the row for 種類 keeps the literal
    // "white".
    for (const char *line : {"<BODY bgcolor=#000000 text=#FFFFFF>", "<TABLE width=100% bgcolor=#FFFFFF>",
                             "<TD><FONT color=#000000>ファイル名 ", "<TD><FONT color=white>種類: ",
                             "<TR bgcolor=#FF8000>", "<TR bgcolor=#000000>", "<LI><FONT color=#FFFFFF> Public Sub Go"})
        EXPECT_TRUE(lines.contains(line)) << line;
    // Orange (sum 383) takes white text, the black item bars too.
    const qsizetype folderBar = lines.indexOf("<TR bgcolor=#FF8000>");
    // The colour to check is two lines below the bar's TR line: TR, then TD, then FONT.
    EXPECT_EQ(lines.at(folderBar + 2), "<FONT color=#FFFFFF>");
    const qsizetype itemBar = lines.indexOf("<TR bgcolor=#000000>");
    EXPECT_EQ(lines.at(itemBar + 2), "<FONT color=#FFFFFF>");
}

TEST(HtmlReport, EscapesMarkupInTextsWhileTheTextReportKeepsThem)
{
#ifdef Q_OS_WIN
    // "<" and ">" cannot stand in a Windows file name.
    const QString folder = "a&c", htmlFolder = "a&amp;c";
#else
    // The folder name carries all three markup characters, so the path line shows each one
    // escaped.
    const QString folder = "a<b>&c", htmlFolder = "a&lt;b&gt;&amp;c";
#endif
    // The ampersand in the file name and the markup in the title both appear in the HTML header
    // and the tree.
    ReportFixture fixture("Type=Exe\nTitle=\"<b>x</b> & y\"\n", folder + "/R&D.vbp");
    fixture.Load();
    const QString html = fixture.Path("r.htm");
    const QString text = fixture.Path("r.txt");
    ASSERT_TRUE(HtmlReport::Write(html, fixture.Source()).Written());
    ASSERT_TRUE(TextReport::Write(text, fixture.Source()).Written());

    const QStringList htmlLines = ReportFixture::ReadText(html).split("\r\n");
    EXPECT_EQ(htmlLines.at(2), "<TITLE>. R&amp;D.vbp</TITLE>");
    EXPECT_EQ(htmlLines.at(8), "<TD><FONT color=#FFFFFF>R&amp;D.vbp");
    EXPECT_TRUE(htmlLines.at(11).endsWith(QDir::separator() + htmlFolder)) << htmlLines.at(11).toStdString();
    // The title info item is written as an item bar, with its text after one space.
    EXPECT_TRUE(htmlLines.contains(" タイトル &lt;b&gt;x&lt;/b&gt; &amp; y"));

    const QStringList textLines = ReportFixture::ReadText(text).split("\r\n");
    EXPECT_EQ(textLines.at(0), "ファイル名: R&D.vbp");
    EXPECT_TRUE(textLines.at(1).endsWith(QDir::separator() + folder));
    // The text report writes the same item raw, with dots in front of it.
    EXPECT_TRUE(textLines.contains("... タイトル <b>x</b> & y"));
}

TEST(HtmlReport, AcceptsOnlyTheHtmExtensionInAnyLetterCase)
{
    ReportFixture fixture("Type=Exe\n");
    fixture.Load();
    // Each of these names is refused before any file is made, including ".html".
    for (const char *name : {"a.html", "b.txt", "c"}) {
        EXPECT_EQ(HtmlReport::Write(fixture.Path(name), fixture.Source()).status, ReportResult::Status::Refused)
            << name;
        EXPECT_FALSE(QFile::exists(fixture.Path(name))) << name;
    }
    // The extension check ignores letter case, so ".HTM" is written.
    EXPECT_TRUE(HtmlReport::Write(fixture.Path("d.HTM"), fixture.Source()).Written());
}
