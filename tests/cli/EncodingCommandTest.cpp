// kestrune-report --encoding and --report-encoding: projects written on other than Japanese
// Windows, and reports that hold what code page 932 cannot.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QStringDecoder>

// Each case writes a two-file project in one encoding, reads it back with the named --encoding,
// and checks that the title and the procedure reach the tree unchanged. With "auto" the tool
// judges each file, and standard error names only the files it read as something other than code
// page 932, so the windows-31j case expects nothing there.
TEST(EncodingCommand, ReadsTheEncodingNamedOrJudgesEachFile)
{
    const struct Case {
        const char *option;   // as given to --encoding
        const char *encoding; // the files' encoding
        QString title;
        QString procedure;
        // An empty string means standard error must stay empty; otherwise there is one line per
        // file, in the order p.vbp then a.bas.
        QString err; // what standard error says, with FOLDER for the project's folder
    } cases[] = {
        {"gbk", "GBK", QStringLiteral("库存管理"), QStringLiteral("显示数据"), QString()},
        {"windows-1252", "windows-1252", QStringLiteral("Gestión"), QStringLiteral("Überprüfen"), QString()},
        {"big5", "Big5", QStringLiteral("庫存管理"), QStringLiteral("顯示資料"), QString()},
        // A syllable of code page 949 that EUC-KR lacks.
        {"euc-kr", "windows-949", QStringLiteral("재고 갂"), QStringLiteral("표시"), QString()},
        {"utf-8", "UTF-8", QStringLiteral("Ünïcode"), QStringLiteral("表示"), QString()},
        {"auto", "UTF-8", QStringLiteral("中文 “é”"), QStringLiteral("显示"),
         QStringLiteral("FOLDER/p.vbp: 文字コード UTF-8 として読みました\n"
                        "FOLDER/a.bas: 文字コード UTF-8 として読みました\n")},
        {"auto", "windows-1252", QStringLiteral("Café"), QStringLiteral("Überprüfen"),
         QStringLiteral("FOLDER/p.vbp: 文字コード Windows-1252 として読みました\n"
                        "FOLDER/a.bas: 文字コード Windows-1252 として読みました\n")},
        {"auto", "windows-31j", QStringLiteral("在庫管理"), QStringLiteral("初期化"), QString()},
    };
    for (const Case &c : cases) {
        // "auto" appears in three cases, so failures are tagged with both the option and the
        // encoding to tell them apart.
        SCOPED_TRACE(std::string(c.option) + " on " + c.encoding);
        TempProject project;
        // The title is quoted inside the Title= line, so the project file itself carries the
        // non-ASCII text and not only the module.
        project.Write("p.vbp", "Type=Exe\nTitle=\"" + c.title + "\"\nModule=modA; a.bas\n", c.encoding);
        // The title in the comment too: with "auto" it makes the file invalid as code page 932.
        project.Write("a.bas", "Public Sub " + c.procedure + "()\n    ' " + c.title + "\nEnd Sub\n", c.encoding);
        // With --tree and --mode none, the output is one tab-separated line per node and no calls
        // are followed.
        const ReportRun run = RunReport({"--tree", "--mode", "none", "--encoding", c.option, project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0);
        // The tabs on both sides make the whole label field match, not a fragment of a longer one.
        EXPECT_TRUE(run.out.contains("\tタイトル " + c.title + "\t")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("\tmodA." + c.procedure + "\tPublic Sub " + c.procedure + "\t"))
            << run.out.toStdString();
        // Problems name files in the system's own form.
        EXPECT_EQ(run.err.toStdString(),
                  QDir::toNativeSeparators(QString(c.err).replace("FOLDER", project.Folder())).toStdString());
    }
}

// Writes a UTF-8 project holding characters outside code page 932, then writes text and HTML
// reports three ways: by default, with cp932 named, and with utf-8 named.
TEST(EncodingCommand, ReportsAreCodePage932UnlessUtf8IsAsked)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nTitle=\"Café 日本 €\"\nModule=modA; a.bas\n", "UTF-8");
    project.Write("a.bas", "Public Sub Überprüfen()\nEnd Sub\n", "UTF-8");
    QString err;
    // Every call writes over r.txt and r.htm, leaves this run's standard error in err and returns
    // the raw bytes of both reports, so each result must be taken before the next call.
    const auto report = [&](const QStringList &options) {
        const ReportRun run = RunReport(QStringList{"--encoding", "utf-8", "--mode", "none", "--text",
                                                    project.Path("r.txt"), "--html", project.Path("r.htm")} +
                                        options + QStringList{project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        err = run.err;
        return std::pair(project.ReadBytes("r.txt"), project.ReadBytes("r.htm"));
    };

    const auto [text932, html932] = report({});
    // Not silent: each report says how many characters became "?".
    const QString lost =
        QString::fromUtf8(" 文字をコードページ 932 で表せないため「?」にしました（UTF-8 で保存すると保たれます）\n");
    // Both report files are named, and the loss message occurs exactly twice, once for each
    // report.
    for (const char *file : {"r.txt: ", "r.htm: "})
        EXPECT_TRUE(err.contains(QString::fromUtf8(file)) && err.count(lost) == 2) << err.toStdString();
    // What 932 cannot hold is "?"; the head declares nothing, as it always has.
    EXPECT_TRUE(text932.contains("\x83\x5E\x83\x43\x83\x67\x83\x8B Caf? \x93\xFA\x96\x7B ?\r\n"));
    // The leading dots give the node's depth; Ü and ü each become one "?".
    EXPECT_TRUE(text932.contains(".... Public Sub ?berpr?fen\r\n"));
    EXPECT_TRUE(html932.contains("<HEAD>\r\n<TITLE>"));
    EXPECT_FALSE(html932.contains("charset"));

    const auto explicit932 = report({"--report-encoding", "cp932"});
    // The same but for the time of writing in the footer.
    EXPECT_EQ(explicit932.first.size(), text932.size());
    EXPECT_EQ(explicit932.second.size(), html932.size());

    const auto [text, html] = report({"--report-encoding", "utf-8"});
    // err now holds only the UTF-8 run's output, so the message's absence shows that nothing was
    // lost.
    EXPECT_FALSE(err.contains(lost)) << err.toStdString();
    for (const QByteArray &bytes : {text, html}) {
        // A fresh decoder for each file, because hasError reflects everything a decoder has
        // decoded so far.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError());
        // The UTF-8 reports start without a byte-order mark.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(decoded.contains("タイトル Café 日本 €")) << decoded.toStdString();
        EXPECT_TRUE(decoded.contains("Public Sub Überprüfen")) << decoded.toStdString();
    }
    // Only the UTF-8 HTML declares a charset, placed in the head before the title.
    EXPECT_TRUE(html.startsWith("<HTML>\r\n<HEAD>\r\n<META charset=utf-8>\r\n<TITLE>")) << html.left(80).toStdString();
    EXPECT_TRUE(text.contains("\r\n"));
}

// Unknown encoding names, an empty name and an option left without its value all end with status 2
// and the usage line. "latin1" and "UTF8" are refused by --report-encoding, which accepts the
// cp932 and utf-8 spellings used in the test above.
TEST(EncodingCommand, UnknownNamesAreUsageErrors)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\n");
    const QStringList cases[] = {
        {"--encoding", "no-such-encoding", project.Path("p.vbp")},
        {"--encoding", "", project.Path("p.vbp")},
        {"--report-encoding", "latin1", project.Path("p.vbp")},
        {"--report-encoding", "UTF8", project.Path("p.vbp")},
        {project.Path("p.vbp"), "--report-encoding"},
    };
    for (const QStringList &arguments : cases) {
        const ReportRun run = RunReport(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: kestrune-report")) << run.err.toStdString();
    }
}
