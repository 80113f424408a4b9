// kestrune-report --xref, --unused, --csv, --graph, --graph-depth and --svg.

#include "ReportRun.h"
#include "graph/CallGraph.h"
#include "graph/GraphRenderer.h"
#include "report/ProcedureCsv.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Builds the project that most tests here share. Main calls 処理, and nothing calls Main. Dead is
// called by nobody, and it is the only caller of Gone. This gives one used chain (Main to 処理) and
// one chain that is unused from its head.
void WriteProject(TempProject &project)
{
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    処理 \"a,b\"\nEnd Sub\n"
                              "Sub 処理(s)\nEnd Sub\n"
                              "Sub Dead()\n    Gone\nEnd Sub\n"
                              "Sub Gone()\nEnd Sub\n");
}

} // namespace

// Each --xref row is the key, how many calls reach the procedure, how many calls it makes, and its
// state. Rows come in the order the procedures appear in the module, not sorted by key.
TEST(CrossReferenceCommand, PrintsCountsAndStatesInListOrder)
{
    TempProject project;
    WriteProject(project);
    const ReportRun xref = RunReport({"--xref", project.Path("p.vbp")});
    EXPECT_EQ(xref.status, 0);
    // Gone has one caller, so it is not unused outright. That caller, Dead, is unused itself,
    // which is why Gone's state is 未使用(間接) rather than empty.
    EXPECT_EQ(xref.out, "modA.Main\t0\t1\t\n"
                        "modA.処理\t1\t0\t\n"
                        "modA.Dead\t0\t1\t未使用\n"
                        "modA.Gone\t1\t0\t未使用(間接)\n");
    // The mode changes nothing; --procs comes first, as it always has.
    const ReportRun unused = RunReport({"--mode", "none", "--procs", "--unused", project.Path("p.vbp")});
    EXPECT_EQ(unused.status, 0);
    // Only the two unused rows follow the --procs listing, whose last line is Gone's declaration.
    // Main and 処理 are left out.
    EXPECT_TRUE(unused.out.endsWith("Sub Gone()\nmodA.Dead\t0\t1\t未使用\nmodA.Gone\t1\t0\t未使用(間接)\n"))
        << unused.out.toStdString();
}

// The command line must produce the same bytes as ProcedureCsv::Write does when it is called
// directly on the same loaded project. This is checked once for each --csv-encoding value.
TEST(CrossReferenceCommand, WritesTheCsvTheCoreWrites)
{
    TempProject project;
    WriteProject(project);
    const LoadedProject loaded = project.Load("p.vbp");
    // Each command-line option value is paired with the ReportFile encoding it must select.
    for (const auto &[option, encoding] :
         {std::pair{"utf-8", ReportFile::Encoding::Utf8WithBom}, std::pair{"cp932", ReportFile::Encoding::Cp932}}) {
        const QString expectedFile = QStringLiteral("core-%1.csv").arg(option);
        const QString expectedPath = project.Path(expectedFile);
        ASSERT_TRUE(
            ProcedureCsv::Write(expectedPath, loaded.procedures, loaded.xref, {{}, nullptr, encoding}).Written());
        const QString file = QStringLiteral("cli-%1.csv").arg(option);
        const QString path = project.Path(file);
        const ReportRun run = RunReport({"--csv", path, "--csv-encoding", option, project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The files are compared as raw bytes, so the byte-order mark, the code page and the line
        // endings must all match, not just the text.
        EXPECT_EQ(project.ReadBytes(file), project.ReadBytes(expectedFile)) << option;
    }
    EXPECT_TRUE(project.ReadBytes("cli-utf-8.csv").startsWith("\xEF\xBB\xBF"));
    // Without --csv-encoding: UTF-8 with the byte-order mark.
    EXPECT_EQ(RunReport({"--csv", project.Path("plain.csv"), project.Path("p.vbp")}).status, 0);
    // With no --csv-encoding given, the output must equal the utf-8 case byte for byte.
    EXPECT_EQ(project.ReadBytes("plain.csv"), project.ReadBytes("cli-utf-8.csv"));
    // With --unused: the heading and the unused procedures only.
    EXPECT_EQ(RunReport({"--csv", project.Path("unused.csv"), "--unused", project.Path("p.vbp")}).status, 0);
    // Rows end in CRLF. SkipEmptyParts drops the empty piece after the final line break.
    const QStringList lines = QString::fromUtf8(project.ReadBytes("unused.csv")).split("\r\n", Qt::SkipEmptyParts);
    // Three lines: the heading, then Dead and Gone, the only unused procedures in WriteProject's
    // module.
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[1].startsWith("modA.Dead,") && lines[2].startsWith("modA.Gone,"))
        << lines.join('|').toStdString();
}

// Main calls Maybe only through o, declared As Object. That call names Maybe without proving that
// it reaches it, so Maybe is 要確認 and counts no caller. Inner is reached only from Maybe, so it is
// marked the same way.
TEST(CrossReferenceCommand, SaysWhyAProcedureNeedsReview)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\nClass=CView; CView.cls\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    Dim o As Object\n    o.Maybe\nEnd Sub\n");
    project.Write("CView.cls", "Attribute VB_Name = \"CView\"\n"
                               "Public Sub Maybe()\n    Inner\nEnd Sub\n"
                               "Private Sub Inner()\nEnd Sub\n");
    const QString where = QStringLiteral("型の分からないオブジェクトのメンバーとして名前が出ます (modA.bas:4)");
    const ReportRun unused = RunReport({"--calls", "code", "--unused", project.Path("p.vbp")});
    EXPECT_EQ(unused.status, 0);
    // --unused adds a fifth column holding the reason. For Inner, the reason names the 要確認
    // procedure it is called from.
    EXPECT_EQ(unused.out, "CView.Maybe\t0\t1\t要確認\t" + where +
                              "\nCView.Inner\t1\t0\t要確認\t要確認の CView.Maybe から呼ばれます\n");
    // --xref keeps its four columns.
    const ReportRun xref = RunReport({"--calls", "code", "--xref", project.Path("p.vbp")});
    EXPECT_TRUE(xref.out.contains("CView.Maybe\t0\t1\t要確認\n")) << xref.out.toStdString();
    // The list's CSV carries the reason in its last column.
    EXPECT_EQ(RunReport({"--calls", "code", "--csv", project.Path("l.csv"), project.Path("p.vbp")}).status, 0);
    const QStringList lines = QString::fromUtf8(project.ReadBytes("l.csv")).split("\r\n", Qt::SkipEmptyParts);
    // The heading plus one row each for Main, Maybe and Inner.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(",宣言,要確認の理由")) << lines[0].toStdString();
    // Main needs no review, so its reason field is empty and the row ends with a comma.
    EXPECT_TRUE(lines[1].endsWith(",Sub Main(),")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",Public Sub Maybe()," + where)) << lines[2].toStdString();
}

// For every depth, the printed DOT text must equal what CallGraph::Build gives for the same root
// and depth on the same loaded project.
TEST(CrossReferenceCommand, PrintsTheGraphAndWritesItsPicture)
{
    TempProject project;
    WriteProject(project);
    const LoadedProject loaded = project.Load("p.vbp");
    const int main = loaded.procedures.IndexOf("modA.Main");
    for (const int depth : {1, 2, 10}) {
        const ReportRun run =
            RunReport({"--graph", "modA.Main", "--graph-depth", QString::number(depth), project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, CallGraph::Build(loaded.procedures, loaded.xref.Relation(), main, depth).ToDot());
    }
    const QString svg = project.Path("main.svg");
    const ReportRun picture = RunReport({"--graph", "modA.Main", "--svg", svg, project.Path("p.vbp")});
    // When there is no Graphviz, --svg fails with status 1 and a message naming Graphviz. The test
    // then stops, because no picture can be checked.
    if (!GraphRenderer::IsAvailable()) {
        EXPECT_EQ(picture.status, 1);
        EXPECT_TRUE(picture.err.contains("Graphviz")) << picture.err.toStdString();
        GTEST_SKIP() << "built without Graphviz";
    }
    EXPECT_EQ(picture.status, 0) << picture.err.toStdString();
    const QByteArray bytes = project.ReadBytes("main.svg");
    EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(40).toStdString();
    // The node label keeps the Japanese key as characters inside the SVG text element.
    EXPECT_TRUE(bytes.contains(">modA.処理</text>"));
}

// Status 2 is for options that are wrong in themselves: a bad pairing, range, number, file name or
// encoding. Status 1 is for options that are well formed but fail against the project or the file
// system.
TEST(CrossReferenceCommand, RefusesWhatItCannotDo)
{
    TempProject project;
    WriteProject(project);
    const QString vbp = project.Path("p.vbp");
    const struct {
        QStringList arguments;
        int status;
        const char *says;
    } cases[] = {
        {{"--svg", project.Path("a.svg"), vbp}, 2, "--svg and --graph-depth go with --graph"},
        {{"--graph-depth", "3", vbp}, 2, "--svg and --graph-depth go with --graph"},
        {{"--graph", "modA.Main", "--graph-depth", "-1", vbp}, 2, "--graph-depth needs"},
        // The call-graph window's range, 1 to 10.
        {{"--graph", "modA.Main", "--graph-depth", "0", vbp}, 2, "--graph-depth needs a whole number from 1 to 10"},
        {{"--graph", "modA.Main", "--graph-depth", "11", vbp}, 2, "--graph-depth needs a whole number from 1 to 10"},
        // An empty file name is no file.
        {{"--graph", "modA.Main", "--svg", "", vbp}, 2, "--svg needs a file"},
        {{"--csv", "", vbp}, 2, "--csv needs a file"},
        {{"--graph", "modA.Main", "--graph-depth", "x", vbp}, 2, "--graph-depth needs"},
        {{"--csv", project.Path("a.csv"), "--csv-encoding", "latin1", vbp}, 2, "--csv-encoding needs"},
        {{"--csv", project.Path("a.txt"), vbp}, 1, "must end in .csv"},
        {{"--graph", "modA.Main", "--svg", project.Path("a.png"), vbp}, 1, "must end in .svg"},
        {{"--graph", "modA.Nobody", vbp}, 1, "no procedure has the key modA.Nobody"},
        {{"--csv", project.Path("modA.bas"), vbp}, 1, "must end in .csv"},
        {{"--csv", project.Path("no/such/folder/a.csv"), vbp}, 1, "a.csv"},
    };
    // Each case checks the exit status and a fragment of the error text, not the whole message.
    for (const auto &c : cases) {
        const ReportRun run = RunReport(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    // The a.csv case was refused for its --csv-encoding value before anything was written. So no
    // file may be left behind at that path.
    EXPECT_FALSE(QFile::exists(project.Path("a.csv")));
}

// In Main, Setup is a prefix of the called SetupAll, and Done occurs only inside a MsgBox string
// literal. The two rules count these differently.
TEST(CrossReferenceCommand, CallsAreReadAsCodeUnlessAskedToReadThemByTheTextRule)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    SetupAll\n    MsgBox \"Done\"\nEnd Sub\n"
                              "Sub Setup()\nEnd Sub\n"
                              "Sub SetupAll()\nEnd Sub\n"
                              "Sub Done()\nEnd Sub\n");
    // By the text rule, Main makes three calls. Setup is found inside SetupAll, and Done is found
    // inside the string literal, so each of them gains a caller.
    const QString asText = "modA.Main\t0\t3\t\n"
                           "modA.Setup\t1\t0\t\n"
                           "modA.SetupAll\t1\t0\t\n"
                           "modA.Done\t1\t0\t\n";
    // By the code rule, Main makes only the SetupAll call, so Setup and Done are left with no
    // callers and are unused.
    const QString asCode = "modA.Main\t0\t1\t\n"
                           "modA.Setup\t0\t0\t未使用\n"
                           "modA.SetupAll\t1\t0\t\n"
                           "modA.Done\t0\t0\t未使用\n"; // a message's text calls nothing by name
    const struct {
        QStringList options;
        QString out;
    } cases[] = {
        {{}, asCode},
        {{"--calls", "text"}, asText},
        {{"--calls", "code"}, asCode},
    };
    // The first case passes no --calls option, so it shows that reading calls as code is the
    // default.
    for (const auto &c : cases) {
        const ReportRun run = RunReport(c.options + QStringList{"--xref", project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.options.join(' ').toStdString();
    }

    // The text report, written as UTF-8, carries a note about how calls were judged, on a line of
    // its own ending in CRLF.
    const ReportRun report = RunReport(
        {"--calls", "code", "--report-encoding", "utf-8", "--text", project.Path("r.txt"), project.Path("p.vbp")});
    EXPECT_EQ(report.status, 0) << report.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(project.ReadBytes("r.txt")).contains("\r\n※ 呼出は字句解析で判定しています。\r\n"));

    // A --calls value other than text or code is a usage error, so the status is 2.
    const ReportRun bad = RunReport({"--calls", "words", "--xref", project.Path("p.vbp")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("--calls needs text or code")) << bad.err.toStdString();
}

TEST(CrossReferenceCommand, AClassVariableNamedOnlyLateBoundNeedsReview)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\nClass=CData; CData.cls\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    Dim o As Object\n    o.Count = 3\n    Dim d As New CData\n"
                              "    n = d.Total\nEnd Sub\n");
    project.Write("CData.cls", "Attribute VB_Name = \"CData\"\n"
                               "Public Count As Long\nPublic Total As Long\nPublic Unread As Long\n");
    // Only the late-bound place names Count: marked so in --refs, and Count is to review.
    EXPECT_EQ(RunReport({"--calls", "code", "--refs", "CData.Count", project.Path("p.vbp")}).out,
              "modA.bas:4:    o.Count = 3\t遅延バインド\n");
    // Total is read through d, declared As New CData, whose type is known. So its place carries no
    // late-bound mark, and Total is absent from the unused list below.
    EXPECT_EQ(RunReport({"--calls", "code", "--refs", "CData.Total", project.Path("p.vbp")}).out,
              "modA.bas:6:    n = d.Total\n");
    // Unread is never named anywhere and is listed with no state. Count is named only late-bound,
    // so it gets 要確認 and the place as its reason.
    EXPECT_EQ(RunReport({"--calls", "code", "--unused-decls", project.Path("p.vbp")}).out,
              "CData.Count\tPUBLIC\tCData.cls:2\t要確認\t型の分からないオブジェクトのメンバーとして名前が出ます "
              "(modA.bas:4)\n"
              "CData.Unread\tPUBLIC\tCData.cls:4\n");
}

// 上限 is declared Public in modA. It is read there unqualified and in modB through modA. A comment
// on the first reading names it again.
TEST(CrossReferenceCommand, PrintsReferencesAndUnusedDeclarations)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; sub/modA.bas\nModule=modB; modB.bas\n");
    project.Write("sub/modA.bas", "Attribute VB_Name = \"modA\"\n"
                                  "Public Const 上限 = 10\n"
                                  "Private Const UNUSED_ONE = 1\n"
                                  "Sub Main()\n    x = 上限 ' 上限\nEnd Sub\n");
    project.Write("modB.bas", "Attribute VB_Name = \"modB\"\n"
                              "Private mLast As Long\n"
                              "Sub Use()\n    y = modA.上限 + 1: Main\nEnd Sub\n");
    const ReportRun refs = RunReport({"--refs", "modA.上限", project.Path("p.vbp")});
    EXPECT_EQ(refs.status, 0);
    // Each place is one source line, printed once with its file path and line number, even when
    // the key appears twice on that line.
    EXPECT_EQ(refs.out, "sub/modA.bas:5:    x = 上限 ' 上限\n"
                        "modB.bas:4:    y = modA.上限 + 1: Main\n");
    const ReportRun procedure = RunReport({"--refs", "modA.Main", project.Path("p.vbp")});
    EXPECT_EQ(procedure.out, "modB.bas:4:    y = modA.上限 + 1: Main\n");
    // --refs-in: the same places with the procedure each stands in.
    const ReportRun within = RunReport({"--refs-in", "modA.上限", project.Path("p.vbp")});
    EXPECT_EQ(within.status, 0);
    // The second column is the key of the procedure that encloses the place.
    EXPECT_EQ(within.out, "sub/modA.bas:5\tmodA.Main\t    x = 上限 ' 上限\n"
                          "modB.bas:4\tmodB.Use\t    y = modA.上限 + 1: Main\n");
    // A place among the member's own declarations stands in no procedure.
    TempProject declared;
    // B's declaration reads A, so A is referenced from outside any procedure.
    declared.Write("d.vbp", "Type=Exe\nModule=modD; d.bas\n");
    declared.Write("d.bas", "Attribute VB_Name = \"modD\"\nPrivate Const A = 1\nPrivate Const B = A + 1\n"
                            "Sub Main()\n    x = A + B\nEnd Sub\n");
    // That declaration's place has an empty procedure column, shown by the two tabs in a row.
    EXPECT_EQ(RunReport({"--refs-in", "modD.A", declared.Path("d.vbp")}).out,
              "d.bas:3\t\tPrivate Const B = A + 1\nd.bas:5\tmodD.Main\t    x = A + B\n");
    const ReportRun unused = RunReport({"--unused-decls", project.Path("p.vbp")});
    EXPECT_EQ(unused.status, 0);
    // Each unused declaration row gives the key, the kind of declaration and the place where it is
    // declared.
    EXPECT_EQ(unused.out, "modA.UNUSED_ONE\tCONST\tsub/modA.bas:3\nmodB.mLast\tPRIVATE\tmodB.bas:2\n");
    // An unknown member and a bare module name are both refused. Each run gives status 1, prints
    // nothing on standard output and names the key in the error.
    for (const char *key : {"modA.Nothing", "modA"}) {
        const ReportRun refused = RunReport({"--refs", key, project.Path("p.vbp")});
        EXPECT_EQ(refused.status, 1) << key;
        EXPECT_TRUE(refused.out.isEmpty()) << key;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(key))) << refused.err.toStdString();
    }
}
