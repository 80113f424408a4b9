// kestrune-report --max-output: listings and reports over the bound are refused whole, with the
// size they would have had, before any of them is written; and the usage errors of file names
// and of --graph-depth.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// A project whose members have names of length characters (fill after "M" and the member's
// number), every procedure calling every other, so that call trees of long keys grow to the node
// budget.
void WriteLongNames(TempProject &project, int members, int length, QChar fill)
{
    QString vbp = "Type=Exe\n";
    QStringList procedures;
    for (int m = 0; m < members; ++m)
        procedures << QStringLiteral("P%1a").arg(m) << QStringLiteral("P%1b").arg(m);
    for (int m = 0; m < members; ++m) {
        const QString name = QStringLiteral("M%1").arg(m) + QString(length - 2, fill);
        vbp += QStringLiteral("Module=%1; m%2.bas\n").arg(name).arg(m);
        QString source;
        for (const char *suffix : {"a", "b"}) {
            source += QStringLiteral("Public Sub P%1%2()\n").arg(m).arg(suffix);
            for (const QString &callee : procedures)
                source += "  Call " + callee + "\n";
            source += "End Sub\n";
        }
        project.Write(QStringLiteral("m%1.bas").arg(m), source);
    }
    project.Write("p.vbp", vbp);
}

QString Bound(const QString &what, std::int64_t bytes, std::int64_t bound)
{
    return QStringLiteral("kestrune-report: %1 would be %2 bytes, over the bound of %3 (--max-output)\n")
        .arg(what)
        .arg(bytes)
        .arg(bound);
}

} // namespace

TEST(OutputBoundCommand, AnOutputOverTheBoundIsRefusedWholeWithTheSizeItWouldHaveHad)
{
    TempProject project;
    WriteLongNames(project, 3, 300, u'名');
    const QString vbp = project.Path("p.vbp");
    const QString txt = project.Path("r.txt");
    const QString htm = project.Path("r.htm");
    const QByteArray previous = "the report written yesterday\r\n";
    const struct {
        const char *name;
        QStringList arguments;
        QString file; // the report written; empty for a listing on standard output
        QString what; // as the message names it
    } cases[] = {
        {"tree", {"--tree"}, QString(), "the tree listing"},
        {"find", {"--find", "P1"}, QString(), "the --find listing"},
        {"text", {"--text", txt}, txt, QDir::toNativeSeparators(txt) + ": the text report"},
        {"html", {"--html", htm}, htm, QDir::toNativeSeparators(htm) + ": the HTML report"},
        {"text in UTF-8",
         {"--report-encoding", "utf-8", "--text", txt},
         txt,
         QDir::toNativeSeparators(txt) + ": the text report"},
        {"html in UTF-8",
         {"--report-encoding", "utf-8", "--html", htm},
         htm,
         QDir::toNativeSeparators(htm) + ": the HTML report"},
    };
    for (const auto &c : cases) {
        const QStringList common = QStringList{"--max-nodes", "3000"} + c.arguments + QStringList{vbp};
        // The size, from a run without a bound that matters.
        const ReportRun whole = RunReport(common);
        ASSERT_EQ(whole.status, 0) << c.name << whole.err.toStdString();
        const QByteArray written =
            c.file.isEmpty() ? whole.out.toUtf8() : project.ReadBytes(QFileInfo(c.file).fileName());
        const std::int64_t size = written.size();
        ASSERT_GT(size, 10000) << c.name;

        // Exactly at the bound: written as ever.
        const ReportRun at = RunReport(QStringList{"--max-output", QString::number(size)} + common);
        EXPECT_EQ(at.status, 0) << c.name << at.err.toStdString();
        EXPECT_EQ(c.file.isEmpty() ? at.out.toUtf8() : project.ReadBytes(QFileInfo(c.file).fileName()), written)
            << c.name;

        // One byte over: refused, and an existing report is left as it was, with nothing beside it.
        if (!c.file.isEmpty()) {
            QFile old(c.file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(previous);
        }
        const QStringList files = QDir(project.Folder()).entryList(QDir::Files);
        const ReportRun over = RunReport(QStringList{"--max-output", QString::number(size - 1)} + common);
        EXPECT_EQ(over.status, 1) << c.name;
        EXPECT_TRUE(over.err.endsWith(Bound(c.what, size, size - 1))) << c.name << ": " << over.err.toStdString();
        EXPECT_EQ(over.out, QString()) << c.name;
        if (!c.file.isEmpty())
            EXPECT_EQ(project.ReadBytes(QFileInfo(c.file).fileName()), previous) << c.name;
        EXPECT_EQ(QDir(project.Folder()).entryList(QDir::Files), files) << c.name;
        QFile::remove(c.file);
    }

    // A refused report is not made; the rest is printed and written all the same.
    const ReportRun rest = RunReport({"--max-nodes", "3000", "--max-output", "20000", "--text", txt, "--procs", "--csv",
                                      project.Path("p.csv"), vbp});
    EXPECT_EQ(rest.status, 1);
    EXPECT_FALSE(QFile::exists(txt));
    EXPECT_TRUE(QFile::exists(project.Path("p.csv")));
    EXPECT_EQ(rest.out.count(u'\n'), 6) << rest.out.toStdString();
}

TEST(OutputBoundCommand, LongNamesNoLongerMakeTensOfGigabytes)
{
    // Four members of 4,000-character names, 16 KB in all: a million call nodes whose keys run to
    // tens of thousands of characters. Printed, the tree would be tens of gigabytes.
    TempProject project;
    WriteLongNames(project, 4, 4000, u'x');
    const ReportRun run = RunReport({"--tree", "--text", project.Path("r.txt"), project.Path("p.vbp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    static const QRegularExpression refusal(
        R"(kestrune-report: the tree listing would be (\d+) bytes, over the bound of 2147483648 \(--max-output\)\n)");
    const QRegularExpressionMatch tree = refusal.match(run.err);
    ASSERT_TRUE(tree.hasMatch()) << run.err.toStdString();
    EXPECT_GT(tree.captured(1).toLongLong(), std::int64_t{10} << 30);
    EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(project.Path("r.txt")) + ": the text report would be "))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(project.Path("r.txt")));
}

TEST(OutputBoundCommand, UsageErrors)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; a.bas\n");
    project.Write("a.bas", "Public Sub Main()\nEnd Sub\n");
    const QString vbp = project.Path("p.vbp");
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"--text", "", vbp}, "--text needs a file"},
        {{"--html", "", vbp}, "--html needs a file"},
        {{"--csv", "", vbp}, "--csv needs a file"},
        {{"--graph", "modA.Main", "--svg", "", vbp}, "--svg needs a file"},
        {{"--max-output", "0", vbp}, "--max-output needs a positive whole number of bytes"},
        {{"--max-output", "-1", vbp}, "--max-output needs a positive whole number of bytes"},
        {{"--max-output", "2GB", vbp}, "--max-output needs a positive whole number of bytes"},
        {{vbp, "--max-output"}, "--max-output needs a positive whole number of bytes"},
        {{"--graph", "modA.Main", "--graph-depth", "0", vbp}, "--graph-depth needs a whole number from 1 to 10"},
        {{"--graph", "modA.Main", "--graph-depth", "11", vbp}, "--graph-depth needs a whole number from 1 to 10"},
    };
    for (const auto &c : cases) {
        const ReportRun run = RunReport(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kestrune-report: %1\nusage: ").arg(c.says)))
            << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    EXPECT_EQ(QDir(project.Folder()).entryList(QDir::Files), (QStringList{"a.bas", "p.vbp"}));
    // The ends of the range are taken.
    for (const char *depth : {"1", "10"})
        EXPECT_EQ(RunReport({"--graph", "modA.Main", "--graph-depth", depth, vbp}).status, 0) << depth;
}
