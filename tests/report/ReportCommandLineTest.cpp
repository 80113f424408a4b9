/*
 * Runs the report program as a child process on a small two-member project written to a temporary
 * folder, then checks its exit status, its standard error and the text and HTML reports it writes.
 * RunReport sets SOURCE_DATE_EPOCH in the child's environment, so the time printed in a report is
 * fixed. It also sets the project folder as the working directory, so the project name and
 * relative report paths resolve there. The fixture class appends the mode switch and the project
 * name to each call and reads the reports back decoded. Tests that rewrite a member do so before
 * starting the program, which reads the files from disk itself.
 */
#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// What one run leaves to check: the exit code and everything the program wrote to standard error.
struct CommandRun {
    // -1 is only the default; RunReport always fills it from exitCode().
    int status = -1;
    QString err;
};

// Starts the program with the given arguments and waits up to 120000 ms (two minutes) for it. The
// wait's result is not checked: a run is judged only by the exit code and error text returned.
CommandRun RunReport(const QStringList &arguments, const QString &folder, const QString &sourceDateEpoch = "1700000000")
{
    QProcess process;
    // Copies the test's own environment and only adds or replaces SOURCE_DATE_EPOCH, from which
    // the program takes the time it prints. Passing a value that is not a number exercises its
    // fallback to the clock.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SOURCE_DATE_EPOCH", sourceDateEpoch);
    process.setProcessEnvironment(environment);
    // Relative paths in the arguments, the project name and the report files alike, resolve
    // against the fixture folder.
    process.setWorkingDirectory(folder);
    process.start(KESTRUNE_REPORT_EXE, arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

class ReportCommandLine : public testing::Test {
protected:
    // Both members must exist before Load, which loads the project in this process and pins the
    // project file's modification time; the child process later reads the same files.
    ReportCommandLine() : mFixture("Type=Exe\nModule=modA; a.bas\nModule=modB; b.bas\n")
    {
        mFixture.WriteMember("a.bas", "Public Sub Go()\nEnd Sub\n");
        mFixture.WriteMember("b.bas", "Public Sub Stop()\nEnd Sub\n");
        mFixture.Load();
    }

    // Appends --mode none and the project name after the test's own arguments, so every run made
    // through here names Demo.vbp last. The list is taken by value, so the caller's copy is left
    // unchanged.
    CommandRun Report(QStringList arguments, const QString &sourceDateEpoch = "1700000000")
    {
        arguments << "--mode"
                  << "none"
                  << "Demo.vbp";
        return RunReport(arguments, mFixture.Folder(), sourceDateEpoch);
    }
    // The report is read back decoded from code page 932; Exists looks in the same fixture folder.
    QString Text(const QString &name) const { return ReportFixture::ReadText(mFixture.Path(name)); }
    bool Exists(const QString &name) const { return QFile::exists(mFixture.Path(name)); }

    ReportFixture mFixture;
};

} // namespace

TEST_F(ReportCommandLine, WritesBothReportsWithTheAbsoluteProjectPathAndTheFixedTime)
{
    const CommandRun run = Report({"--text", "r.txt", "--html", "r.htm"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList text = Text("r.txt").split("\r\n");
    EXPECT_EQ(text.at(1), "パス: " + QDir::toNativeSeparators(mFixture.Folder()));
    EXPECT_EQ(text.at(4), "種類: ");
    EXPECT_TRUE(text.contains(".... Public Sub Stop"));
    // SOURCE_DATE_EPOCH 1700000000 is 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(text.at(text.size() - 2), "2023/11/14 22:13");
    // The HTML report ends with the same time, a blank break line and the closing tags, every line
    // CRLF-terminated.
    EXPECT_TRUE(Text("r.htm").endsWith("2023/11/14 22:13<BR>\r\n<BR>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(ReportCommandLine, UnticksSubtreesAndGoesOnPastKeysThatDoNotExist)
{
    // Info and modA are node keys, and unticking one drops its whole subtree, procedure Go
    // included. modZ matches no node: the run still exits 0 and only names modZ on standard error.
    const CommandRun run = Report({"--uncheck", "Info", "--uncheck", "modA", "--uncheck", "modZ", "--text", "r.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.contains("modZ")) << run.err.toStdString();
    const QString text = Text("r.txt");
    // 情報 is the text of the Info folder's line, so its absence shows the subtree is gone.
    EXPECT_FALSE(text.contains("情報"));
    EXPECT_FALSE(text.contains("a.bas"));
    // The remaining member and its procedure keep their levels and stay on consecutive lines.
    EXPECT_TRUE(text.contains("... b.bas(modB)\r\n.... Public Sub Stop\r\n"));
}

TEST_F(ReportCommandLine, ACutReportNamesTheProceduresWhoseTreesWereCut)
{
    // Main calls Alpha and Beta, Alpha calls Gamma, Beta calls Delta: the budget lets a few call
    // nodes in, level by level.
    mFixture.WriteMember("a.bas", "Public Sub Main()\n Call Alpha\n Call Beta\nEnd Sub\n"
                                  "Public Sub Alpha()\n Call Gamma\nEnd Sub\nPublic Sub Beta()\n Call Delta\nEnd Sub\n"
                                  "Public Sub Gamma()\nEnd Sub\nPublic Sub Delta()\nEnd Sub\n");
    // The test counts the lines of a --tree run without call trees and treats that count as the
    // nodes the report needs before any call node. Each budget below is that count plus the call
    // nodes a case lets in.
    QProcess tree;
    tree.setWorkingDirectory(mFixture.Folder());
    tree.start(KESTRUNE_REPORT_EXE, {"--tree", "--mode", "none", "Demo.vbp"});
    ASSERT_TRUE(tree.waitForFinished(60000));
    const int plain = static_cast<int>(tree.readAllStandardOutput().count('\n'));
    const struct {
        int callNodes; // the call nodes the budget lets in
        const char *cut;
    } cases[] = {
        {2, "modA.Main, modA.Alpha, modA.Beta"}, // Main's two calls, then Alpha's call cut
        {3, "modA.Main, modA.Beta"},             // Beta's call cut
        {4, "modA.Main"},                        // the first level whole, Main's second level cut
        {6, nullptr},                            // whole
    };
    for (const auto &c : cases) {
        // If --tree printed 10 lines, for instance, the first case runs with --max-nodes 12 and
        // the last with 16.
        const QString budget = QString::number(plain + c.callNodes);
        const CommandRun run =
            RunReport({"--calls", "text", "--max-nodes", budget, "--text", "r.txt", "--html", "r.htm", "Demo.vbp"},
                      mFixture.Folder());
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList text = Text("r.txt").split("\r\n");
        const QString html = Text("r.htm");
        // A whole report holds the stem 打ち切 nowhere, neither as a note nor elsewhere.
        if (!c.cut) {
            EXPECT_FALSE(text.join('\n').contains("打ち切")) << budget.toStdString();
            continue;
        }
        // The count of cut procedures comes from the comma-separated list: the first case has two
        // commas, so it says 3 件 and then the three names.
        const QString named = QStringLiteral("※ 打ち切られたツリー (%1 件): %2")
                                  .arg(QString::fromLatin1(c.cut).count(u',') + 1)
                                  .arg(QString::fromLatin1(c.cut));
        EXPECT_EQ(text.at(5), "※ 呼出ツリーはノード数の上限 " + budget + " で打ち切られています。");
        EXPECT_EQ(text.at(6), named) << text.at(6).toStdString();
        // The HTML report carries the same second note, followed by a break.
        EXPECT_TRUE(html.contains(named + "<BR>")) << budget.toStdString();
    }
}

TEST_F(ReportCommandLine, PaintsTheHtmlReportWithTheColoursGiven)
{
    // The list mixes forms the parser must take: &H hex with and without a trailing &, and plain
    // decimal (16777215 becomes #FFFFFF). The low byte becomes the first pair of the HTML colour,
    // so &H000080FF is written as #FF8000.
    const CommandRun run = Report({"--colors", "&H00000000,16777215,&H000080FF,&H00FFFF00&", "--html", "r.htm"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString html = Text("r.htm");
    EXPECT_TRUE(html.contains("<BODY bgcolor=#000000 text=#FFFFFF>"));
    EXPECT_TRUE(html.contains("<TABLE width=100% bgcolor=#FFFFFF>"));
    EXPECT_TRUE(html.contains("<TR bgcolor=#FF8000>"));
}

TEST_F(ReportCommandLine, RefusesBadColoursAndOtherExtensionsBeforeWritingAnything)
{
    // said is a part of the expected error text. A path without an extension is answered with the
    // extension expected, and a .txt path given to --html with .htm.
    struct Case {
        QStringList arguments;
        int status;
        const char *said;
    } cases[] = {
        {{"--colors", "1,2,3", "--text", "r.txt"}, 2, "four colours"},
        {{"--colors", "&HZZ,0,0,0", "--text", "r.txt"}, 2, "&HZZ"},
        {{"--colors", "&H80000005,0,0,0", "--text", "r.txt"}, 2, "system colour"},
        {{"--text", "r.log"}, 1, "r.log"},
        {{"--text", "r"}, 1, ".txt"},
        {{"--html", "r.html"}, 1, "r.html"},
        {{"--text", "r.txt", "--html", "r.txt"}, 1, ".htm"},
    };
    // Status 2 marks a bad --colors value and status 1 a report path with the wrong extension.
    // Either way no file may exist afterwards, so both checks must come before anything is
    // written.
    for (const Case &c : cases) {
        const CommandRun run = Report(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(Exists("r.txt") || Exists("r.log") || Exists("r") || Exists("r.html"));
    }
    // Extensions are matched without regard to case: R.TXT and R.HTM are accepted and written
    // under those names.
    EXPECT_EQ(Report({"--text", "R.TXT", "--html", "R.HTM"}).status, 0);
    EXPECT_TRUE(Exists("R.TXT") && Exists("R.HTM"));
}

TEST_F(ReportCommandLine, SaysWhichReportCouldNotBeWrittenAndWritesTheOther)
{
    // The folder missing/ does not exist, so the text report fails. The HTML report is still
    // written, and the status is 1.
    const CommandRun run = Report({"--text", "missing/r.txt", "--html", "r.htm"});
    EXPECT_EQ(run.status, 1);
    // The failed path is named with native separators.
    EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators("missing/r.txt"))) << run.err.toStdString();
    EXPECT_TRUE(Exists("r.htm"));
}

TEST_F(ReportCommandLine, FallsBackToTheClockWhenSourceDateEpochIsNotANumber)
{
    // "yesterday" is not a number: the program warns, naming the variable, and uses the current
    // time instead.
    const CommandRun run = Report({"--text", "r.txt"}, "yesterday");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.contains("SOURCE_DATE_EPOCH")) << run.err.toStdString();
    const QStringList text = Text("r.txt").split("\r\n");
    // The printed local time must lie within two minutes of now, in either direction, which allows
    // for the run and a minute boundary.
    const QDateTime written = QDateTime::fromString(text.at(text.size() - 2), "yyyy/MM/dd HH:mm");
    EXPECT_LE(std::abs(written.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(ReportCommandLine, ACutLoadSaysSoInTheReportAndTheDepthIsChecked)
{
    // Go calls Stop and Stop calls Go, so the call trees recurse until the depth of 3 or the
    // budget of 12 nodes stops them. Here the budget cuts first.
    mFixture.WriteMember("a.bas", "Public Sub Go()\n Call Stop\nEnd Sub\n");
    mFixture.WriteMember("b.bas", "Public Sub Stop()\n Call Go\nEnd Sub\n");
    const CommandRun cut = RunReport(
        {"--calls", "text", "--max-nodes", "12", "--depth", "3", "--text", "r.txt", "Demo.vbp"}, mFixture.Folder());
    EXPECT_EQ(cut.status, 0) << cut.err.toStdString();
    EXPECT_EQ(Text("r.txt").split("\r\n").at(5), "※ 呼出ツリーはノード数の上限 12 で打ち切られています。");
    // A depth of 0, 11 or a non-number is refused with status 2. The run above shows that 3 is
    // accepted.
    for (const char *depth : {"0", "11", "x"})
        EXPECT_EQ(RunReport({"--depth", depth, "Demo.vbp"}, mFixture.Folder()).status, 2) << depth;
}
