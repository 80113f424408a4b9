/*
 * Drives kestrune-report end to end through RunReport, mostly on small projects written by
 * TempProject into a temporary folder. The tests check exit statuses (0 success, 1 a project or
 * key that cannot be used, 2 usage errors), the tab-separated tree and procedure lines, and
 * problem lines on standard error. They also cover output encoding, memory exhaustion under a
 * ulimit, --uncheck, --find and --source, and the shortening of long quoted keys. Each test builds
 * its own project and shares no state with the others.
 */
#include "ReportRun.h"
#include "base/TextCodec.h"
#include "support/Corpus.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

namespace {

} // namespace

TEST(KestruneReport, PrintsItsVersion)
{
    const ReportRun run = RunReport({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version is the last tab-separated field of a single output line.
    EXPECT_TRUE(run.out.endsWith("\t1.0.0\n")) << run.out.toStdString();
    EXPECT_EQ(run.out.count('\n'), 1);
}

TEST(KestruneReport, ExitStatusTellsUsageErrorsFromUnloadableProjects)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\n");
    // p.txt has the same content as p.vbp, so its status 1 rests on the file name alone.
    project.Write("p.txt", "Type=Exe\n");
    struct Case {
        QStringList arguments;
        int status;
    } cases[] = {
        {{project.Path("p.vbp")}, 0},
        {{project.Path("missing.vbp")}, 1},
        {{project.Path("p.txt")}, 1},
        {{}, 2},
        {{"--bogus", project.Path("p.vbp")}, 2},
        {{"--mode", "sideways", project.Path("p.vbp")}, 2},
        {{"--switches", "Const,Nope", project.Path("p.vbp")}, 2},
        {{"--encoding", "no-such-encoding", project.Path("p.vbp")}, 2},
        {{"--max-nodes", "0", project.Path("p.vbp")}, 2},
        {{"--output-encoding", "latin1", project.Path("p.vbp")}, 2},
        {{"--output-encoding"}, 2},
        {{project.Path("p.vbp"), project.Path("p.vbp")}, 2},
    };
    // A second project path counts as a usage error (2), not a load failure.
    for (const Case &c : cases)
        EXPECT_EQ(RunReport(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
}

TEST(KestruneReport, PrintsTreeProceduresAndProblems)
{
    TempProject project;
    project.Write("p.vbp", "Module=modA; a.bas\nModule=modGone; gone.bas\n");
    project.Write("a.bas", "Private Const C = 1\nPublic Sub 開始()\n  x = 1\nEnd Sub\n");
    const ReportRun run = RunReport({"--tree", "--procs", "--switches", "", "--mode", "none", project.Path("p.vbp")});
    EXPECT_EQ(run.status, 0);
    // Tree lines are depth, key, label, kind. The four fixed folders appear even when empty, and
    // the Private Const makes no node. The last line comes from --procs: key, name, parent, scope,
    // kind, declaration.
    EXPECT_EQ(run.out.toStdString(), "0\tp.vbp\tp.vbp\tPROJECT\n"
                                     "1\tInfo\t情報\tFOLDER1\n"
                                     "1\tObject\tコントロール\tFOLDER1\n"
                                     "1\tReference\t参照設定\tFOLDER1\n"
                                     "1\tFile\tファイル\tFOLDER1\n"
                                     "2\tmodA\ta.bas(modA)\tMODULE\n"
                                     "3\tmodA.開始\tPublic Sub 開始\tSUB\n"
                                     "2\tmodGone\tgone.bas(modGone)\tMODULE\n"
                                     "modA.開始\t開始\tmodA\tPUBLIC\tSUB\tPublic Sub 開始()\n");
    EXPECT_TRUE(run.err.startsWith(QDir::toNativeSeparators(project.Path("p.vbp")) + ":2: ")) << run.err.toStdString();
}

TEST(KestruneReport, TheTreeAloneIsTheTreeThatComesWithTheProcedureList)
{
    // --tree alone loads without a procedure list; the tree and the problems (a procedure named
    // twice, in one member and across a group's member of the same name) stay what they are with it.
    TempProject project;
    // Two modules share the name modA, and Twice is declared three times in a.bas and again in the
    // class.
    project.Write("p.vbp", "Module=modA; a.bas\nModule=modA; b.bas\nClass=cB; c.cls\n");
    project.Write("a.bas",
                  "Sub Twice()\nEnd Sub\nFunction Twice()\nEnd Function\nProperty Get Twice()\nEnd Property\n");
    project.Write("b.bas", "Sub Other()\nEnd Sub\n");
    project.Write("c.cls", "Private Sub Class_Initialize()\nEnd Sub\nPublic Sub Twice()\nEnd Sub\n");
    for (const char *mode : {"none", "call"}) {
        const ReportRun alone = RunReport({"--tree", "--mode", mode, project.Path("p.vbp")});
        const ReportRun withList = RunReport({"--tree", "--procs", "--mode", mode, project.Path("p.vbp")});
        EXPECT_EQ(alone.status, 0);
        // The tree is a prefix of the combined output, so the procedure list follows it and adds
        // lines without changing it.
        EXPECT_TRUE(withList.out.startsWith(alone.out)) << mode;
        EXPECT_GT(withList.out.size(), alone.out.size()) << mode;
        EXPECT_EQ(alone.err, withList.err) << mode;
        EXPECT_TRUE(alone.err.contains(u"modA.Twice")) << alone.err.toStdString();
    }
}

TEST(KestruneReport, PrintsInCodePage932WhenTold)
{
    // Japanese names, a Hangul one that code page 932 cannot hold, and a missing member, whose
    // problem goes to standard error; a tree long enough to be written in more than one piece.
    TempProject project;
    QString vbp = "Module=modA; a.bas\nModule=modGone; gone.bas\n";
    QString module = "Attribute VB_Name = \"modA\"\nPublic Sub 開始()\nEnd Sub\nPublic Sub 한글()\nEnd Sub\n";
    // Every procedure adds a tree line, and the output is compared byte for byte with the whole
    // text encoded at once, so a difference in any piece shows.
    for (int i = 0; i < 3000; ++i)
        module += QStringLiteral("Public Sub 処理%1()\nEnd Sub\n").arg(i);
    project.Write("p.vbp", vbp);
    project.Write("a.bas", module, "UTF-8");
    // QProcess is used directly so that standard output and standard error stay raw bytes instead
    // of decoded text.
    const auto run = [&](const QStringList &extra) {
        QProcess process;
        process.start(KESTRUNE_REPORT_EXE, QStringList{"--tree", "--mode", "none", "--encoding", "utf-8"} + extra +
                                               QStringList{project.Path("p.vbp")});
        process.waitForFinished(120000);
        return std::pair(process.readAllStandardOutput(), process.readAllStandardError());
    };
    const auto [utf8Out, utf8Err] = run({});
    ASSERT_TRUE(QString::fromUtf8(utf8Out).contains(QStringLiteral("Public Sub 한글")));
    // The missing modGone makes sure standard error has text to convert as well.
    ASSERT_FALSE(utf8Err.isEmpty());
    for (const QString &encoding : {QStringLiteral("cp932"), QStringLiteral("utf-8")}) {
        const auto [out, err] = run({"--output-encoding", encoding});
        const bool cp932 = encoding == QLatin1String("cp932");
        // The same text; in code page 932 with "?" for what it cannot hold.
        EXPECT_EQ(out, cp932 ? TextCodec::Encode(QString::fromUtf8(utf8Out)) : utf8Out) << encoding.toStdString();
        EXPECT_EQ(err, cp932 ? TextCodec::Encode(QString::fromUtf8(utf8Err)) : utf8Err) << encoding.toStdString();
        if (cp932)
            EXPECT_TRUE(out.contains("Public Sub ??\t")) << out.left(400).toStdString();
    }
}

TEST(KestruneReport, ReadsOtherEncodingsWhenTold)
{
    TempProject project;
    // The file is written and read as ISO-8859-1, an encoding named only by its standard label.
    project.Write("p.vbp", "Title=\"Ünïcode\"\n", "ISO-8859-1");
    const ReportRun run = RunReport({"--tree", "--encoding", "ISO-8859-1", project.Path("p.vbp")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("タイトル Ünïcode")) << run.out.toStdString();
}

TEST(KestruneReport, LoadsEveryCorpusProjectWithUniqueKeys)
{
    // The corpus is optional; with no projects the test is skipped rather than failed.
    const QStringList projects = CorpusProjects();
    if (projects.isEmpty())
        GTEST_SKIP() << "no corpus at " << KESTRUNE_CORPUS_DIR;
    for (const QString &path : projects) {
        // --max-nodes is raised to 100000 so that large corpus projects are not cut short.
        const ReportRun run = RunReport({"--tree", "--max-nodes", "100000", path});
        EXPECT_EQ(run.status, 0) << path.toStdString();
        QSet<QString> keys;
        for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts)) {
            // The second field is the key; a key seen twice fails.
            const QString key = line.section('\t', 1, 1);
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
        // The root plus the four fixed folders already make 5 keys, so more than 5 means at least
        // one member was loaded.
        EXPECT_GT(keys.size(), 5) << path.toStdString();
    }
}

// AddressSanitizer as GCC and as clang say it.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_ADDRESS_SANITIZER
#endif
#endif

// Checks that exhausting memory gives a message and status 1 instead of a crash.
TEST(KestruneReport, RunningOutOfMemorySaysSoAndExitsWithOne)
{
#if defined(KESTRUNE_ADDRESS_SANITIZER)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than a limit leaves it";
#elif !defined(Q_OS_UNIX)
    GTEST_SKIP() << "the address-space limit is set with a Unix shell's ulimit";
#else
    // A few members of 100 MB each, under a 1 GB address-space limit: reading them cannot fit.
    TempProject project;
    QString lines;
    // 100 << 20 is 104,857,600 bytes, so the eight files come to about 800 MB, which does not fit
    // once read and decoded under a limit of 1,000,000 KB.
    const QByteArray body = "Public Sub A()\r\n" + QByteArray(100 << 20, 'x') + "\r\nEnd Sub\r\n";
    for (int i = 0; i < 8; ++i) {
        project.WriteBytes(QStringLiteral("m%1.bas").arg(i), body);
        lines += QStringLiteral("Module=m%1; m%1.bas\n").arg(i);
    }
    project.Write("p.vbp", lines);
    QProcess process;
    // sh receives the executable as $0 and the project path as $1, and exec replaces the shell so
    // that the exit status is the program's own.
    process.start("sh",
                  {"-c", "ulimit -v 1000000; exec \"$0\" --procs \"$1\"", KESTRUNE_REPORT_EXE, project.Path("p.vbp")});
    ASSERT_TRUE(process.waitForFinished(120000));
    // NormalExit means the program ended by itself and not from a signal.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("out of memory"));
#endif
}

TEST(KestruneReport, UnchecksManyKeysAndSaysWhenAKeyNamesTwoNodes)
{
    TempProject project;
    project.Write("p.vbp", "Module=m; m.bas\n");
    project.Write("m.bas", "Public Sub X()\n  Call m.Y\nEnd Sub\nPublic Sub Y()\nEnd Sub\n"
                           "Public Sub X@m.Y()\nEnd Sub\nPublic Sub Z()\nEnd Sub\n");
    const QString report = project.Path("r.txt");
    // m.Z is given twice and m.None matches nothing; neither changes the exit status from 0.
    const ReportRun run = RunReport({"--calls", "text", "--uncheck", "m.X@m.Y", "--uncheck", "m.Z", "--uncheck", "m.Z",
                                     "--uncheck", "m.None", "--text", report, project.Path("p.vbp")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.contains("2 nodes have the key m.X@m.Y")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no node has the key m.None")) << run.err.toStdString();
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every checked string is ASCII, so reading the report as UTF-8 gives the same result as code
    // page 932.
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("Sub Z")) << text.toStdString();
    EXPECT_FALSE(text.contains("Sub X@m.Y")) << text.toStdString();
    EXPECT_TRUE(text.contains(".... Public Sub X\r\n")) << text.toStdString();
    // The depth-5 line for Y under X is gone, because its key was unchecked.
    EXPECT_FALSE(text.contains("..... Public Sub Y")) << text.toStdString();
}

TEST(KestruneReport, ANulInAMemberPathIsReportedInTheProblemForm)
{
    TempProject project;
    project.WriteBytes("p.vbp", QByteArray("\xEF\xBB\xBFModule=m; a") + QByteArray(1, '\0') +
                                    QByteArray("b.bas\r\nModule=n; gone.bas\r\n"));
    const ReportRun run = RunReport({"--tree", project.Path("p.vbp")});
    EXPECT_EQ(run.status, 0);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    // Problems name files in the system's own form.
    const QString file = QDir::toNativeSeparators(project.Path("p.vbp"));
    EXPECT_TRUE(lines[0].startsWith(file + ":1: ")) << run.err.toStdString();
    EXPECT_TRUE(lines[1].startsWith(file + ":2: ")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Broken filename")) << run.err.toStdString();
}

TEST(KestruneReport, FindsNodesAndPrintsSourceLines)
{
    const QString demo = QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp");
    // The query is written in full-width letters, and every match has a label containing InitApp
    // in some letter case.
    const ReportRun found = RunReport({"--find", "ＩＮＩＴＡＰＰ", demo});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    const QStringList lines = found.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    for (const QString &line : lines) {
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        EXPECT_TRUE(fields.at(2).contains("InitApp", Qt::CaseInsensitive)) << line.toStdString();
    }
    EXPECT_TRUE(lines.contains("3\tmodMain.InitApp\tPublic Sub InitApp\tSUB"));
    // In display order: the same lines as --tree prints, in the same order.
    const QStringList tree = RunReport({"--tree", demo}).out.split('\n', Qt::SkipEmptyParts);
    // Each found line must appear in the tree after the previous one, which proves that --find
    // keeps display order.
    qsizetype at = -1;
    for (const QString &line : lines) {
        const qsizetype next = tree.indexOf(line, at + 1);
        EXPECT_GT(next, at) << line.toStdString();
        at = next;
    }

    const ReportRun source = RunReport({"--source", "modMain.Main", demo});
    EXPECT_EQ(source.status, 0) << source.err.toStdString();
    EXPECT_EQ(source.out, "modMain.bas:43:Sub Main()\n"
                          "modMain.bas:44:    InitApp\n"
                          "modMain.bas:45:    frmMain.Show\n"
                          "modMain.bas:46:End Sub\n");
    // A member in a folder of its own is named with "/".
    EXPECT_TRUE(RunReport({"--source", "modUtil", demo}).out.startsWith("Common/modUtil.bas:1:"));

    // Info is a folder with no source of its own, so it is refused with status 1 just like an
    // unknown key.
    for (const char *key : {"noSuchKey", "Info"}) {
        const ReportRun refused = RunReport({"--source", key, demo});
        EXPECT_EQ(refused.status, 1) << key;
        EXPECT_TRUE(refused.out.isEmpty()) << key;
        EXPECT_TRUE(refused.err.contains(key)) << key;
    }
}

TEST(KestruneReport, AnUnknownKeyIsQuotedAsAnExcerptAndReadingsTakeAnyLetterCase)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=m; m.bas\n");
    project.Write("m.bas", "Public Sub A()\n  B\nEnd Sub\nPublic Sub B()\nEnd Sub\n");
    const QString vbp = project.Path("p.vbp");
    // A key as long as a hostile command line makes it: the message quotes its first 80 characters.
    // Windows takes at most 32,767 characters on a command line.
#ifdef Q_OS_WIN
    const QString key = "m." + QString(20000, u'K');
#else
    const QString key = "m." + QString(120000, u'K');
#endif
    // The quote is 80 characters long: "m." plus 78 K, followed by an ellipsis.
    const QString quoted = "m." + QString(78, u'K') + "…";
    const struct {
        const char *option;
        int status;
    } unknown[] = {{"--refs", 1}, {"--source", 1}, {"--graph", 1}, {"--uncheck", 0}};
    for (const auto &c : unknown) {
        const ReportRun run = RunReport({c.option, key, "--procs", vbp});
        EXPECT_EQ(run.status, c.status) << c.option;
        EXPECT_TRUE(run.err.contains("no node has the key " + quoted + "\n") ||
                    run.err.contains("no procedure has the key " + quoted + "\n"))
            << c.option << ": " << run.err.left(300).toStdString();
        // Standard error stays under 300 characters however long the key is.
        EXPECT_LT(run.err.size(), 300) << c.option;
    }

    // --mode and --calls in any letter case, as the settings take them.
    const struct {
        QStringList given;
        QStringList asWritten;
    } cases[] = {
        {{"--mode", "CALL"}, {"--mode", "call"}},   {{"--mode", "Rev"}, {"--mode", "rev"}},
        {{"--mode", "NONE"}, {"--mode", "none"}},   {{"--calls", "CODE"}, {"--calls", "code"}},
        {{"--calls", "Text"}, {"--calls", "text"}},
    };
    for (const auto &c : cases) {
        // --xref is added so that the mode and the call style affect the output being compared.
        const ReportRun given = RunReport(c.given + QStringList{"--tree", "--xref", vbp});
        const ReportRun written = RunReport(c.asWritten + QStringList{"--tree", "--xref", vbp});
        EXPECT_EQ(given.status, 0) << c.given.join(' ').toStdString() << given.err.toStdString();
        EXPECT_EQ(given.out, written.out) << c.given.join(' ').toStdString();
    }
    // A mode it does not know is still refused, quoted.
    const ReportRun bad = RunReport({"--mode", QString(1000, u'x'), vbp});
    EXPECT_EQ(bad.status, 2);
    // The unknown mode is quoted as its first 80 characters followed by an ellipsis.
    EXPECT_TRUE(bad.err.contains("unknown mode: " + QString(80, u'x') + "… (use none, call or rev)"))
        << bad.err.left(300).toStdString();
}
