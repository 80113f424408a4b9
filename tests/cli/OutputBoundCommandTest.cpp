// kestrune-report --max-output: listings, files and reports over the bound are refused whole, with
// the size they would have had, before any of them is written, or, for --refs, whose size is known
// only as it is printed, cut with a last line that says so; a place's long line shown as an
// excerpt; and the usage errors of file names and of --graph-depth.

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

// One output of kestrune-report: a listing on standard output, or a file it writes.
struct BoundCase {
    const char *name;
    QStringList arguments; // the project file included
    QString file;          // the file written; empty for a listing on standard output
    QString what;          // as the message names it
};

// Runs the case without a bound that matters, for its size (more than least bytes); then at exactly
// that bound, which writes it as ever, and one byte under it, which refuses it with its size: an
// existing file is left as it was, with nothing beside it, and what else is printed stays.
void ExpectRefusedJustOverItsSize(const TempProject &project, const BoundCase &c, std::int64_t least)
{
    SCOPED_TRACE(c.name);
    const QString fileName = QFileInfo(c.file).fileName();
    const ReportRun whole = RunReport(c.arguments);
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    const QByteArray written = c.file.isEmpty() ? whole.out.toUtf8() : project.ReadBytes(fileName);
    const std::int64_t size = written.size();
    ASSERT_GT(size, least);

    const ReportRun at = RunReport(QStringList{"--max-output", QString::number(size)} + c.arguments);
    EXPECT_EQ(at.status, 0) << at.err.toStdString();
    EXPECT_EQ(c.file.isEmpty() ? at.out.toUtf8() : project.ReadBytes(fileName), written);
    EXPECT_EQ(at.out, whole.out);

    const QByteArray previous = "the file written yesterday\r\n";
    if (!c.file.isEmpty()) {
        QFile old(c.file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
    }
    const QStringList files = QDir(project.Folder()).entryList(QDir::Files);
    const ReportRun over = RunReport(QStringList{"--max-output", QString::number(size - 1)} + c.arguments);
    EXPECT_EQ(over.status, 1);
    EXPECT_TRUE(over.err.endsWith(Bound(c.what, size, size - 1))) << over.err.toStdString();
    EXPECT_EQ(over.out, c.file.isEmpty() ? QString() : whole.out);
    if (!c.file.isEmpty())
        EXPECT_EQ(project.ReadBytes(fileName), previous);
    EXPECT_EQ(QDir(project.Folder()).entryList(QDir::Files), files);
    if (!c.file.isEmpty())
        QFile::remove(c.file);
}

} // namespace

TEST(OutputBoundCommand, AnOutputOverTheBoundIsRefusedWholeWithTheSizeItWouldHaveHad)
{
    TempProject project;
    WriteLongNames(project, 3, 300, u'名');
    const QString vbp = project.Path("p.vbp");
    const QString txt = project.Path("r.txt");
    const QString htm = project.Path("r.htm");
    const QStringList budget{"--max-nodes", "3000"};
    const BoundCase cases[] = {
        {"tree", budget + QStringList{"--tree", vbp}, QString(), "the tree listing"},
        {"find", budget + QStringList{"--find", "P1", vbp}, QString(), "the --find listing"},
        {"text", budget + QStringList{"--text", txt, vbp}, txt, QDir::toNativeSeparators(txt) + ": the text report"},
        {"html", budget + QStringList{"--html", htm, vbp}, htm, QDir::toNativeSeparators(htm) + ": the HTML report"},
        {"text in UTF-8", budget + QStringList{"--report-encoding", "utf-8", "--text", txt, vbp}, txt,
         QDir::toNativeSeparators(txt) + ": the text report"},
        {"html in UTF-8", budget + QStringList{"--report-encoding", "utf-8", "--html", htm, vbp}, htm,
         QDir::toNativeSeparators(htm) + ": the HTML report"},
    };
    // The reports' footer time is fixed: two runs a minute apart must write the same bytes.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    for (const BoundCase &c : cases)
        ExpectRefusedJustOverItsSize(project, c, 10000);
    qunsetenv("SOURCE_DATE_EPOCH");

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

namespace {

// A module of a long name: procedures in a chain (every other one unused), unused constants, and a
// constant named many times, so that every listing of the cross reference runs to kilobytes.
void WriteCrossReferenced(TempProject &project)
{
    const QString member = "M" + QString(300, u'名');
    QString source = "Attribute VB_Name = \"" + member + "\"\nPublic Const C = 1\n";
    for (int i = 0; i < 30; ++i)
        source += QStringLiteral("Public Const Unused%1 = %1\n").arg(i);
    for (int i = 0; i < 20; ++i) {
        source += QStringLiteral("Public Sub P%1()\n").arg(i);
        if (i % 2 == 0)
            source += QStringLiteral("    Call P%1\n").arg(i + 1);
        source += "    x = C + C + C\nEnd Sub\n";
    }
    project.Write("m.bas", source);
    project.Write("p.vbp", "Type=Exe\nModule=" + member + "; m.bas\n");
}

} // namespace

TEST(OutputBoundCommand, EveryListingAndFileOfTheCrossReferenceIsBoundedToo)
{
    TempProject project;
    WriteCrossReferenced(project);
    const QString vbp = project.Path("p.vbp");
    const QString member = "M" + QString(300, u'名');
    const QString csv = project.Path("p.csv");
    const QString svg = project.Path("p.svg");
    const BoundCase cases[] = {
        {"procs", {"--procs", vbp}, QString(), "the --procs listing"},
        {"xref", {"--xref", vbp}, QString(), "the --xref listing"},
        {"unused", {"--unused", vbp}, QString(), "the --unused listing"},
        {"unused-decls", {"--unused-decls", vbp}, QString(), "the --unused-decls listing"},
        {"source", {"--source", member, vbp}, QString(), "the --source listing"},
        {"graph", {"--graph", member + ".P0", "--graph-depth", "10", vbp}, QString(), "the call graph"},
        {"csv", {"--csv", csv, vbp}, csv, QDir::toNativeSeparators(csv) + ": the CSV"},
        {"csv in code page 932",
         {"--csv", csv, "--csv-encoding", "cp932", vbp},
         csv,
         QDir::toNativeSeparators(csv) + ": the CSV"},
        {"unused csv", {"--unused", "--csv", csv, vbp}, csv, QDir::toNativeSeparators(csv) + ": the CSV"},
        // The graph's text is printed too, and is smaller than its picture.
        {"svg",
         {"--graph", member + ".P0", "--svg", svg, vbp},
         svg,
         QDir::toNativeSeparators(svg) + ": the SVG picture"},
    };
    for (const BoundCase &c : cases)
        ExpectRefusedJustOverItsSize(project, c, 1000);

    // The places of a name are printed as each member file is read again: cut at the last whole
    // line within the bound, with a last line that says so.
    const QStringList refs{"--refs", member + ".C", vbp};
    const ReportRun whole = RunReport(refs);
    ASSERT_EQ(whole.status, 0);
    const std::int64_t size = whole.out.toUtf8().size();
    ASSERT_GT(size, 1000);
    const ReportRun at = RunReport(QStringList{"--max-output", QString::number(size)} + refs);
    EXPECT_EQ(at.status, 0);
    EXPECT_EQ(at.out, whole.out);
    for (const std::int64_t bound : {size - 1, size / 2, std::int64_t{1}}) {
        const ReportRun cut = RunReport(QStringList{"--max-output", QString::number(bound)} + refs);
        const QString note =
            QStringLiteral("kestrune-report: the --refs listing is cut here, at the bound of %1 bytes (--max-output)\n")
                .arg(bound);
        EXPECT_EQ(cut.status, 1) << bound;
        ASSERT_TRUE(cut.out.endsWith(note)) << bound << ": " << cut.out.right(200).toStdString();
        const QString kept = cut.out.chopped(note.size());
        EXPECT_TRUE(whole.out.startsWith(kept)) << bound;
        EXPECT_TRUE(kept.isEmpty() || kept.endsWith(u'\n')) << bound;
        EXPECT_LE(kept.toUtf8().size(), bound);
        // Nothing more would have fitted: the next line of the whole listing is over.
        const qsizetype nextEnd = whole.out.indexOf(u'\n', kept.size());
        EXPECT_GT(whole.out.left(nextEnd + 1).toUtf8().size(), bound) << bound;
        EXPECT_TRUE(cut.err.endsWith(note)) << cut.err.toStdString();
    }
}

TEST(OutputBoundCommand, APlaceOfALongLineIsShownAsAnExcerptAroundTheName)
{
    // In UTF-8, so that a character of two units can stand where an excerpt begins or ends.
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x8B"); // U+2000B
    const QString filler = QString(7, u'x');
    const struct {
        const char *name;
        QString line;      // the line that names C
        QStringList shown; // what --refs prints of it, a place each
    } cases[] = {
        {"a short line, whole", "    x = C + 1", {"    x = C + 1"}},
        {"exactly 200 characters, whole", "x = C" + QString(195, u' '), {"x = C" + QString(195, u' ')}},
        {"the name near the start", "x = C + " + QString(400, u'y'), {"x = C + " + QString(192, u'y') + "…"}},
        {"the name near the end", "x = " + QString(400, u'y') + " + C", {"…" + QString(196, u'y') + " + C"}},
        {"the name in the middle",
         "x = " + QString(400, u'y') + " + C + " + QString(400, u'z'),
         {"…" + QString(96, u'y') + " + C + " + QString(97, u'z') + "…"}},
        {"a name used twice on one long line",
         "x = C + " + QString(400, u'y') + " + C",
         {"x = C + " + QString(192, u'y') + "…", "…" + QString(196, u'y') + " + C"}},
        // Halves of a character are never printed: the excerpt keeps it whole or leaves it out.
        {"characters of two units at the cut",
         "x = " + wide.repeated(200) + " + C + " + wide.repeated(200),
         {"…" + wide.repeated(48) + " + C + " + wide.repeated(48) + "…"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempProject project;
        project.Write("p.vbp", "Type=Exe\nModule=m; m.bas\n");
        project.Write("m.bas", "Attribute VB_Name = \"m\"\nPublic Const C = 1\nSub Main()\n" + c.line + "\nEnd Sub\n",
                      "utf-8");
        const ReportRun run = RunReport({"--encoding", "utf-8", "--refs", "m.C", project.Path("p.vbp")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QString expected;
        for (const QString &shown : c.shown)
            expected += "m.bas:4:" + shown + "\n";
        EXPECT_EQ(run.out, expected);
    }

    // A line of 30,000 uses prints 30,000 short lines, not 30,000 copies of the line.
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=m; m.bas\n");
    project.Write("m.bas", "Attribute VB_Name = \"m\"\nPublic Const C = 1\nSub Main()\nx = C" +
                               QStringLiteral("+C").repeated(29999) + "\nEnd Sub\n");
    const ReportRun run = RunReport({"--refs", "m.C", project.Path("p.vbp")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count(u'\n'), 30000);
    EXPECT_LT(run.out.size(), 30000 * 220);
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
