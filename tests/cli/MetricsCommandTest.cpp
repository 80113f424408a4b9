// kestrune-report --metrics and --assessment: one row per procedure with the list's safety against
// formulas, one self-contained page with every text escaped, and refusals as for the other files.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Returns "(missing)" when the file cannot be opened, so a comparison against expected contents
// fails with a visible value instead of matching an empty read.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(MetricsCommand, WritesOneRowPerProcedureWithTheListsColumnsAndTheFigures)
{
    TempProject folder;
    // A member named like a formula, and a procedure with every kind of figure.
    folder.Write("p.vbp", "Type=Exe\nModule=modA; =1+2.bas\nName=\"P\"\n");
    // The module file's name starts with "=", so the File column must carry it with a leading
    // apostrophe, as the expected rows show ('=1+2.bas), keeping a spreadsheet from reading it as
    // a formula.
    folder.Write("=1+2.bas", "Attribute VB_Name = \"modA\"\n"
                             "Public Event Changed()\n"
                             "Sub Main()\n"
                             "    ' note\n"
                             "    If a And b Then Work 1\n"
                             "End Sub\n"
                             "Sub Work(n)\n"
                             "    On Error Resume Next\n"
                             "    GoTo Done\n"
                             "Done:\n"
                             "End Sub\n");
    const QString csv = folder.Path("m.csv");
    const ReportRun run = RunReport({"--metrics", csv, "--csv-encoding", "utf-8", folder.Path("p.vbp")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The byte order mark is dropped and rows are split on CRLF, so the final empty element shows
    // the file ends with a line break.
    const QStringList lines = QString::fromUtf8(ReadAll(csv)).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
    // Main calls Work, giving Main one callee and Work one caller; Work's row shows its one
    // argument, one GoTo and one On Error Resume Next, and Main's shows its one comment line.
    EXPECT_EQ(
        lines,
        QStringList({
            "キー,プロシージャ,モジュール,スコープ,種類,ファイル,行,呼出元,呼出先,状態,宣言,要確認の理由,行数,実行行,"
            "コメント行,複雑度,複雑度2,ネスト,引数,GoTo/GoSub,On Error Resume Next",
            "modA.Main,Main,modA,PUBLIC,SUB,'=1+2.bas,3,0,1,,Sub Main(),,4,1,1,2,3,0,0,0,0",
            "modA.Work,Work,modA,PUBLIC,SUB,'=1+2.bas,7,1,0,,Sub Work(n),,5,2,0,1,1,0,1,1,1",
            "",
        }));
}

TEST(MetricsCommand, WritesTheAssessmentPageSelfContainedAndEscaped)
{
    TempProject folder;
    // Both the control's file name and the Declare's Lib string hold markup, to check that each is
    // escaped where the page quotes it.
    folder.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n"
                          "Object={00000000-0000-0000-0000-000000000001}#1.0#0; <b>x</b>.ocx\nName=\"P\"\n");
    folder.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                             "Private Declare Function F Lib \"<script>alert(1)</script>\" () As Long\n"
                             "Sub Main()\n"
                             "    x = F()\n"
                             "    GoTo Done\n"
                             "Done:\n"
                             "End Sub\n");
    const QString page = folder.Path("a.html");
    const ReportRun run = RunReport({"--assessment", page, folder.Path("p.vbp")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray bytes = ReadAll(page);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
    // No text of the project becomes markup; nothing is fetched.
    EXPECT_FALSE(bytes.contains("<script>"));
    EXPECT_FALSE(bytes.contains("<b>"));
    EXPECT_TRUE(bytes.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(bytes.contains("&lt;b&gt;x&lt;/b&gt;.ocx"));
    // Absolute http sources or links would mean the page depends on the network, and the picture
    // must be inline SVG.
    EXPECT_FALSE(bytes.contains("src=\"http"));
    EXPECT_FALSE(bytes.contains("href=\"http"));
    EXPECT_TRUE(bytes.contains("<svg"));
    // The same load writes the same page.
    const QString again = folder.Path("b.html");
    // A second run on the same project must give identical bytes, so nothing in the page varies
    // from run to run.
    ASSERT_EQ(RunReport({"--assessment", again, folder.Path("p.vbp")}).status, 0);
    EXPECT_EQ(ReadAll(again), bytes);
    // It says which reading of calls its figures rest on.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains("<p class=reading>呼出の判定: 字句解析"));
    const QString text = folder.Path("c.html");
    // With --calls text the page must name the string-matching reading instead of the lexical one.
    ASSERT_EQ(RunReport({"--assessment", text, "--calls", "text", folder.Path("p.vbp")}).status, 0);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(text)).contains("<p class=reading>呼出の判定: 文字列一致"));

    // Status 2 marks a usage error in the arguments; status 1 a refused file name, an output over
    // --max-output or a project that cannot be loaded.
    const struct {
        QStringList arguments;
        int status;
        const char *says;
    } refusals[] = {
        {{"--assessment", folder.Path("a.htm"), folder.Path("p.vbp")}, 1, "must end in .html"},
        {{"--metrics", folder.Path("m.txt"), folder.Path("p.vbp")}, 1, "must end in .csv"},
        {{"--assessment"}, 2, "--assessment needs a file"},
        {{"--metrics", ""}, 2, "--metrics needs a file"},
        {{"--max-output", "100", "--assessment", folder.Path("big.html"), folder.Path("p.vbp")}, 1, "the assessment"},
        {{"--metrics", folder.Path("m.csv"), folder.Path("missing.vbp")}, 1, "missing.vbp"},
    };
    for (const auto &refusal : refusals) {
        const ReportRun r = RunReport(refusal.arguments);
        EXPECT_EQ(r.status, refusal.status) << refusal.says;
        EXPECT_TRUE(r.err.contains(QLatin1String(refusal.says))) << r.err.toStdString();
    }
    // The page refused for the bound of 100 bytes must not have been written at all.
    EXPECT_FALSE(QFile::exists(folder.Path("big.html")));
}
