// The hostile inputs that used to grow faster than their size, in doubling series, each with the
// slope of log time (or memory) over log size: 1 is linear, 2 quadratic. Then every hostile case
// of the reliability notes run through kestrune-report, its peak memory against its input size.
//
//   kestrune_reliability_bench [--scale N] [--only TEXT]
//
// N multiplies every size (default 1); --only runs just the series whose titles hold TEXT.

#include "ProcessRun.h"
#include "base/MemberPathResolver.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "support/TempProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

// Writes through printf and flushes at once, so each figure appears as soon as it is measured,
// even when stdout is a pipe and a later series runs for a long time.
void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

// Times one call of run on the wall clock: QElapsedTimer nanoseconds divided by 1e6 give
// milliseconds. It is used for the in-process series, where the loading runs inside this process
// and no child is started.
double TimeMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Builds the options for the in-process loads: callTrees sets the Call switch and Rev is always
// off. Every other field keeps its LoadOptions default, so readCalls, readReferences and measure
// stay as LoadOptions sets them.
LoadOptions Options(bool callTrees)
{
    LoadOptions options;
    options.switches.Call = callTrees;
    options.switches.Rev = false;
    return options;
}

// What --only asks for: the series whose titles hold it (empty: every series and the table).
QString gOnly;

// One doubling series: measure(size) gives the figure; prints each and the slope.
void Series(const char *title, const char *unit, QList<double> sizes, const std::function<double(int)> &measure)
{
    // With gOnly empty, QString::contains of an empty string is true, so every series runs;
    // otherwise only titles holding the text run. For example, "--only peak" keeps the memory
    // series and drops the time series.
    if (!QString::fromUtf8(title).contains(gOnly))
        return;
    Print("%s\n", title);
    QList<double> figures;
    for (const double size : sizes) {
        // measure gets the size truncated to int and is called once per size, in order. The
        // code-model loop below depends on that order. Figures are kept in the same order as
        // sizes, so LogLogSlope pairs each size with its own figure.
        figures << measure(static_cast<int>(size));
        Print("  %10.0f  %10.1f %s\n", size, figures.back(), unit);
    }
    // If a figure doubles each time its size doubles, for example 10, 20, 40 and 80 ms, the slope
    // is 1; if it quadruples, the slope is 2.
    Print("  slope of log %s over log size: %.2f\n\n", unit, LogLogSlope(sizes, figures));
}

// Returns count sizes, starting at first times scale and doubling at each step. Doubling(40, 4, 1)
// gives 40, 80, 160 and 320; with --scale 0.5 it gives 20, 40, 80 and 160.
QList<double> Doubling(double first, int count, double scale)
{
    QList<double> sizes;
    for (int i = 0; i < count; ++i)
        sizes << first * scale * (1 << i);
    return sizes;
}

// Sums the sizes of the plain files directly in folder. Subfolders are not entered, symbolic links
// are skipped, and FIFOs and devices are left out because QDir::System is not asked for. So the
// /dev/zero link and the FIFO count as nothing.
qint64 FolderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (!info.isSymLink())
            bytes += info.size();
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    double scale = 1;
    // Arguments are read in pairs, stepping by two while a value follows. A trailing word without
    // a value is ignored, and an unknown flag also swallows the word after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--scale")
            scale = std::max(0.01, QByteArray(argv[i + 1]).toDouble());
        else if (QByteArray(argv[i]) == "--only")
            gOnly = QString::fromUtf8(argv[i + 1]);
    }
    // The load average comes first, so a busy machine can be seen beside the timings that follow.
    Print("load average %s\n\n", qPrintable(LoadAverage()));

    // The measurements of whole processes come first, while this process is small: a child's peak
    // memory counts what it had before it started the program, a copy of this one.
    // A group of N projects, each App.vbp in a folder of its own: the group's keys, its references.
    const auto writeGroup = [](TempProject &project, int n, bool mesh) {
        QString group = "VBGROUP 5.0\n";
        for (int i = 0; i < n; ++i) {
            // Every project gets the same name and file name, App.vbp in its own folder p<i>, so
            // the group holds n projects that all share a name.
            QString lines = "Type=OleDll\nName=\"App\"\nModule=m; m.bas\n";
            if (mesh) {
                // With mesh, each project references all n projects, itself included, because j
                // also takes the value i. That makes n × n reference lines, for example 15,625
                // when n is 125.
                for (int j = 0; j < n; ++j)
                    lines += QStringLiteral("Reference=*\\A..\\p%1\\App.vbp\n").arg(j);
            }
            project.Write(QStringLiteral("p%1/App.vbp").arg(i), lines);
            project.Write(QStringLiteral("p%1/m.bas").arg(i), QStringLiteral("Public Sub P%1()\nEnd Sub\n").arg(i));
            group += QStringLiteral("Project=p%1\\App.vbp\n").arg(i);
        }
        project.Write("g.vbg", group);
    };
    // The sizes are 4, 8, 16 and 32 MiB names. The name is declared and also called from Y, and it
    // calls Y back, which makes a cycle of two procedures through the huge name.
    Series("one procedure name of N bytes with call trees: peak memory", "MB", Doubling(4 << 20, 4, scale), [](int n) {
        TempProject project;
        project.Write("p.vbp", "Module=m; m.bas\n");
        project.WriteBytes("m.bas", "Public Sub " + QByteArray(n, 'x') +
                                        "()\r\n  Call Y\r\nEnd Sub\r\nSub Y()\r\n  Call " + QByteArray(n, 'x') +
                                        "\r\nEnd Sub\r\n");
        // peakMb comes from the child process, so it covers the program alone and not this bench's
        // own loads.
        return RunProcess({KESTRUNE_REPORT_EXE, "--tree", project.Path("p.vbp")}).peakMb;
    });
    // Each name is public in every member, so every bare call names all N namesakes: kept as one
    // call of the set of them, the calls grow as N, not N x N. Private, each member's own.
    const auto namesakes = [](int n, const char *scope) {
        TempProject project;
        QString source;
        // The %3 marker takes the scope because QString::arg fills the lowest-numbered marker
        // first: p goes to %1, the next procedure to %2, then scope. The calls form a ring of
        // 2,000, with P1999 calling P0.
        for (int p = 0; p < 2000; ++p)
            source += QStringLiteral("%3 Sub P%1()\n  Call P%2\n  x = %1\nEnd Sub\n")
                          .arg(p)
                          .arg((p + 1) % 2000)
                          .arg(QLatin1StringView(scope));
        project.Write("m.bas", source);
        QString lines;
        // The same m.bas is listed under n module names, n0 to n<n-1>, so each of the 2,000
        // procedures exists n times.
        for (int i = 0; i < n; ++i)
            lines += QStringLiteral("Module=n%1; m.bas\n").arg(i);
        project.Write("p.vbp", lines);
        // The whole ProcessFigures is returned so each series can pick peakMb or wallSeconds. Each
        // series starts its own process, so time and memory come from separate runs.
        return RunProcess({KESTRUNE_REPORT_EXE, "--procs", "--xref", "--max-nodes", "100000", project.Path("p.vbp")});
    };
    Series("one 240 KB file of Public Subs listed under N names, with call trees: peak memory", "MB",
           Doubling(40, 4, scale), [&](int n) { return namesakes(n, "Public").peakMb; });
    Series("one 240 KB file of Public Subs listed under N names, with call trees: time", "ms", Doubling(40, 4, scale),
           [&](int n) { return namesakes(n, "Public").wallSeconds * 1000; });
    Series("one 240 KB file of Private Subs listed under N names, with call trees: time", "ms", Doubling(40, 4, scale),
           [&](int n) { return namesakes(n, "Private").wallSeconds * 1000; });

    // A module shared under N names whose bodies hold a name right after no blank ("x=P2"): every
    // name has N namesakes and none is called, so the trees get no call node.
    const auto sharedModule = [](int n) {
        TempProject project;
        QString source;
        // 1,742 procedures each hold "x=P<next>" with no blank around "=", and the last one wraps
        // to P0.
        for (int p = 0; p < 1742; ++p)
            source += QStringLiteral("Public Sub P%1()\r\nx=P%2\r\nEnd Sub\r\n").arg(p).arg((p + 1) % 1742);
        project.Write("m.bas", source);
        QString lines;
        for (int i = 0; i < n; ++i)
            lines += QStringLiteral("Module=n%1; m.bas\n").arg(i);
        project.Write("p.vbp", lines);
        return RunProcess({KESTRUNE_REPORT_EXE, "--procs", project.Path("p.vbp")});
    };
    Series("one 64 KB module of 1,742 Public Subs under N names, --procs with call trees: time", "ms",
           Doubling(80, 4, scale), [&](int n) { return sharedModule(n).wallSeconds * 1000; });
    Series("one 64 KB module of 1,742 Public Subs under N names, --procs with call trees: peak memory", "MB",
           Doubling(80, 4, scale), [&](int n) { return sharedModule(n).peakMb; });

    // The listings printed from the places of a name, with no bound that matters: they stream.
    // N uses of a constant, usesALine on each line of one body.
    const auto uses = [](int n, int usesALine) {
        TempProject project;
        // The line holds usesALine uses of K: one in "x = K" and usesALine − 1 in "+K". With n =
        // 125,000 at 1,000 a line the body has 125 lines; uses(n, n) gives a single line of n
        // uses.
        const QString line = "x = K" + QStringLiteral("+K").repeated(usesALine - 1) + "\r\n";
        QString body;
        // The reserve covers n / usesALine lines plus one, so the body does not grow piece by
        // piece while reaching millions of characters.
        body.reserve(static_cast<qsizetype>(n / usesALine + 1) * line.size());
        for (int i = 0; i < n / usesALine; ++i)
            body += line;
        project.Write("m.bas", "Attribute VB_Name = \"m\"\r\nPublic Const K = 1\r\nSub A()\r\n" + body + "End Sub\r\n");
        project.Write("p.vbp", "Module=m; m.bas\n");
        // --refs m.K lists every place where the constant K of module m is named.
        return RunProcess({KESTRUNE_REPORT_EXE, "--refs", "m.K", project.Path("p.vbp")});
    };
    Series("a name used N times (1,000 a line), --refs: time", "ms", Doubling(125000, 4, scale),
           [&](int n) { return uses(n, 1000).wallSeconds * 1000; });
    Series("a name used N times (1,000 a line), --refs: peak memory", "MB", Doubling(125000, 4, scale),
           [&](int n) { return uses(n, 1000).peakMb; });
    // The sizes run from 3,750 to 30,000 uses, all on one line.
    Series("one line of N uses of a name, --refs: time", "ms", Doubling(3750, 4, scale),
           [&](int n) { return uses(n, n).wallSeconds * 1000; });
    Series("one line of N uses of a name, --refs: peak memory", "MB", Doubling(3750, 4, scale),
           [&](int n) { return uses(n, n).peakMb; });
    // A member of N lines under a folder path of 3.8 KB, each line naming a constant: --source and
    // --refs print the path on every line.
    const auto deepMember = [](int n, const char *option, const char *key) {
        TempProject project;
        QString folder;
        // Each piece, "folder" plus its starting offset in four digits and a slash, is 11
        // characters long. 345 pieces make 3,795 characters, so one more is added, giving 3,806.
        while (folder.size() < 3800)
            folder += QStringLiteral("folder%1/").arg(folder.size(), 4, 10, QChar(u'0'));
        QString body;
        // Each "x = K\r\n" is seven characters, so n × 8 leaves room for the whole body.
        body.reserve(static_cast<qsizetype>(n) * 8);
        for (int i = 0; i < n; ++i)
            body += "x = K\r\n";
        project.Write(folder + "m.bas",
                      "Attribute VB_Name = \"m\"\r\nPublic Const K = 1\r\nSub A()\r\n" + body + "End Sub\r\n");
        // The project file names the member with backslashes. The replacement works on a copy, so
        // folder keeps the slashes used by Write above.
        project.Write("p.vbp", "Module=m; " + QString(folder).replace(u'/', u'\\') + "m.bas\n");
        return RunProcess({KESTRUNE_REPORT_EXE, option, key, project.Path("p.vbp")});
    };
    Series("a member of N lines under a 3.8 KB folder path, --source: peak memory", "MB", Doubling(12500, 4, scale),
           [&](int n) { return deepMember(n, "--source", "m").peakMb; });
    Series("a member of N lines under a 3.8 KB folder path, --refs: peak memory", "MB", Doubling(12500, 4, scale),
           [&](int n) { return deepMember(n, "--refs", "m.K").peakMb; });

    // The code model's shapes: every member read once, every use resolved, calls and references
    // both asked for (--calls code --xref --refs), as a window load under the code reading reads.
    const auto codeShape = [](const QString &module) {
        TempProject project;
        project.Write("m.bas", "Attribute VB_Name = \"m\"\r\n" + module);
        // Class c gives P and Q(x) the return type c, so chains such as o.Q(…).P.P can be resolved
        // link by link through c.
        project.Write("c.cls", "Attribute VB_Name = \"c\"\r\nPublic Function P() As c\r\nEnd Function\r\n"
                               "Public Function Q(x) As c\r\nEnd Function\r\n");
        project.Write("p.vbp", "Module=m; m.bas\nClass=c; c.cls\n");
        return RunProcess({KESTRUNE_REPORT_EXE, "--calls", "code", "--mode", "none", "--xref", "--refs", "c.P",
                           project.Path("p.vbp")});
    };
    // Each shape pairs a title with a writer that turns a size n into the text of module m.
    const QList<std::pair<const char *, std::function<QString(int)>>> shapes = {
        {"Q(Q(Q(...).P).P).P nested N deep",
         [](int n) {
             // For n = 2 this writes "x = o.Q(o.Q(1).P).P".
             return "Sub A()\r\n    Dim o As New c\r\n    x = " + QStringLiteral("o.Q(").repeated(n) + "1" +
                    QStringLiteral(").P").repeated(n) + "\r\nEnd Sub\r\n";
         }},
        {"an unbalanced ).P).P... of N links",
         [](int n) { return "Sub A()\r\n    x = o" + QStringLiteral(").P").repeated(n) + "\r\nEnd Sub\r\n"; }},
        {"one procedure with N typed locals each used",
         [](int n) {
             QString body = "Sub A()\r\n";
             // Each local takes two lines, its Dim and one use of P.
             for (int i = 0; i < n; ++i)
                 body += QStringLiteral("    Dim v%1 As c\r\n    v%1.P\r\n").arg(i);
             return body + "End Sub\r\n";
         }},
        {"a header of N parameters",
         [](int n) {
             QString parameters;
             for (int i = 0; i < n; ++i)
                 parameters += QStringLiteral("%1ByVal p%2 As c").arg(i ? ", " : "").arg(i);
             return "Sub A(" + parameters + ")\r\n    p0.P\r\nEnd Sub\r\n";
         }},
        {"With blocks nested N deep",
         [](int n) {
             // n "With o" lines, each followed by ".P", then n "End With" lines, so the blocks
             // nest n deep.
             return "Sub A()\r\n    Dim o As New c\r\n" + QStringLiteral("    With o\r\n        .P\r\n").repeated(n) +
                    QStringLiteral("    End With\r\n").repeated(n) + "End Sub\r\n";
         }},
        {"a chain of N dots",
         [](int n) {
             return "Sub A()\r\n    Dim o As New c\r\n    x = o" + QStringLiteral(".P").repeated(n) + "\r\nEnd Sub\r\n";
         }},
        {"a line of N \"[\" without \"]\"",
         [](int n) { return "Sub A()\r\n    x = " + QString(n, u'[') + "\r\nEnd Sub\r\n"; }},
        {"a line of N one-character tokens",
         [](int n) { return "Sub A()\r\n    x = " + QString(n, u'+') + "\r\nEnd Sub\r\n"; }},
        {"a name used N times (1,000 a line)",
         [](int n) {
             const QString line = "    x = o.P" + QStringLiteral(" + o.P").repeated(999) + "\r\n";
             // One use of o.P plus 999 more makes 1,000 to a line. std::max keeps at least one
             // line when a small scale brings n below 1,000.
             return "Sub A()\r\n    Dim o As New c\r\n" + line.repeated(std::max(1, n / 1000)) + "End Sub\r\n";
         }},
    };
    for (const auto &[shape, write] : shapes) {
        const QByteArray title(shape);
        // The sizes are chosen by the words in the title. "used" starts at 125,000 and "a line of"
        // at 1,000,000, both checked before the default of 5,000. The name-use shape holds "a
        // line" but not "a line of", so it gets 125,000.
        const QList<double> sizes = Doubling(title.contains("used")        ? 125000
                                             : title.contains("a line of") ? 1000000
                                                                           : 5000,
                                             4, scale);
        QList<ProcessFigures> runs;
        const QString timeTitle = QStringLiteral("code model: %1: time").arg(QString::fromUtf8(shape));
        // A shape is skipped before any process runs when neither of its two titles holds the
        // --only text.
        if (!timeTitle.contains(gOnly) && !QStringLiteral("code model: %1: peak memory").arg(shape).contains(gOnly))
            continue;
        // Each size runs once, and both series below read the same runs, so time and peak memory
        // come from the same process.
        for (const double size : sizes)
            runs << codeShape(write(static_cast<int>(size)));
        std::size_t at = 0;
        // at walks through runs in step with Series, which calls measure once per size in order.
        // It is reset to 0 before the second series reads the runs again.
        Series(timeTitle.toUtf8().constData(), "ms", sizes, [&](int) { return runs[at++].wallSeconds * 1000; });
        at = 0;
        Series(QStringLiteral("code model: %1: peak memory").arg(shape).toUtf8().constData(), "MB", sizes,
               [&](int) { return runs[at++].peakMb; });
    }
    // One module of 1,742 Public Subs listed under N names, its calls and references read as code.
    Series("one 64 KB module of 1,742 Public Subs under N names, --calls code with references: peak memory", "MB",
           Doubling(80, 4, scale), [&](int n) {
               TempProject project;
               QString module = "Attribute VB_Name = \"m\"\r\n";
               for (int i = 0; i < 1742; ++i)
                   module += QStringLiteral("Public Sub S%1()\r\n    S%2\r\nEnd Sub\r\n").arg(i).arg((i + 1) % 1742);
               project.Write("m.bas", module);
               QString vbp;
               // The same file is listed as m0 to m<n-1>, so --refs m0.S0 asks for one of n
               // namesakes.
               for (int i = 0; i < n; ++i)
                   vbp += QStringLiteral("Module=m%1; m.bas\n").arg(i);
               project.Write("p.vbp", vbp);
               return RunProcess({KESTRUNE_REPORT_EXE, "--calls", "code", "--mode", "none", "--xref", "--refs", "m0.S0",
                                  project.Path("p.vbp")})
                   .peakMb;
           });

    // The sizes are 2,000 to 16,000 projects in the group, written without reference lines.
    Series("a group of N projects: peak memory of kestrune-report --procs", "MB", Doubling(2000, 4, scale), [&](int n) {
        TempProject project;
        writeGroup(project, n, false);
        return RunProcess({KESTRUNE_REPORT_EXE, "--procs", "--mode", "none", project.Path("g.vbg")}).peakMb;
    });
    // Sized by its reference lines, N x N: linear is a slope of 1 over them.
    QList<double> meshLines;
    // With n at 125, 250, 500 and 1,000, the sizes become 15,625, 62,500, 250,000 and 1,000,000
    // reference lines.
    for (const double n : Doubling(125, 4, scale))
        meshLines << n * n;
    // Every hostile case once, through the command line with call trees: peak memory against
    // 10 times the input plus 100 MB.
    if (gOnly.isEmpty()) {
        // The table is printed only without --only. In that case the loop below runs over an empty
        // list, so no hostile case runs.
        Print("hostile cases through kestrune-report --tree --procs (call trees, default budget)\n");
        Print("  %-46s %10s %10s %10s\n", "case", "input MB", "peak MB", "limit MB");
    }
    // Each case has a name and a writer that fills a fresh TempProject with its files.
    struct Case {
        const char *name;
        std::function<void(TempProject &)> write;
    };
    const QList<Case> cases = {
        {"50 MB line in the project file and a member",
         [](TempProject &p) {
             // A title value of 50 MiB of "a" and a Dim line padded with 50 MiB of blanks.
             p.WriteBytes("p.vbp", "Title=\"" + QByteArray(50 << 20, 'a') + "\"\r\nModule=m; m.bas\r\n");
             p.WriteBytes("m.bas", "Dim " + QByteArray(50 << 20, ' ') + "x\r\n");
         }},
        {"2 MB declaration line",
         [](TempProject &p) {
             p.Write("p.vbp", "Module=m; m.bas\n");
             p.WriteBytes("m.bas", "Public Sub " + QByteArray(2 << 20, 'x') + "()\r\nEnd Sub\r\n");
         }},
        {"16 MB procedure name called from another",
         [](TempProject &p) {
             p.Write("p.vbp", "Module=m; m.bas\n");
             p.WriteBytes("m.bas", "Sub " + QByteArray(16 << 20, 'x') + "()\r\nEnd Sub\r\nSub Y()\r\n Call " +
                                       QByteArray(16 << 20, 'x') + "\r\nEnd Sub\r\n");
         }},
        {"1M \"@\" procedure name",
         [](TempProject &p) {
             p.Write("p.vbp", "Module=m; m.bas\n");
             p.WriteBytes("m.bas",
                          "Sub A" + QByteArray(1 << 20, '@') + "()\r\n Call B\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n");
         }},
        {"2.4 MB member path of \"..\\\"",
         [](TempProject &p) {
             // There are 800,000 pieces of three bytes each, 2.4 MB in all, followed by x.bas.
             p.WriteBytes("p.vbp", "Module=m; " + QByteArray("..\\").repeated(800000) + "x.bas\r\n");
         }},
        {"4,000 members in the wrong case, 4,000 missing",
         [](TempProject &p) {
             QString lines;
             for (int i = 0; i < 4000; ++i) {
                 p.Write(QStringLiteral("Mod%1.bas").arg(i), "Public Sub P()\nEnd Sub\n");
                 // Mod<i>.bas exists, but the project file names it MOD<i>.BAS; gone<i>.bas is
                 // never written.
                 lines += QStringLiteral("Module=m%1; MOD%1.BAS\nModule=g%1; gone%1.bas\n").arg(i);
             }
             p.Write("p.vbp", lines);
         }},
        // Public namesakes: every bare call names them all (one call of the set of them). Each name
        // still gets its own declarations, list items and trees.
        {"one 1 MB file of 20 procedures under 1,000 names",
         [](TempProject &p) {
             QString source;
             // Each procedure holds 50 lines of a 1,000-character string, about 50 KB, so 20 of
             // them make about 1 MB. P<i> calls P<(i+7) mod 20>.
             for (int i = 0; i < 20; ++i)
                 source += QStringLiteral("Public Sub P%1()\n  Call P%2\n").arg(i).arg((i + 7) % 20) +
                           QStringLiteral("  x = \"%1\"\n").arg(QString(1000, u'x')).repeated(50) + "End Sub\n";
             p.Write("m.bas", source);
             QString lines;
             for (int i = 0; i < 1000; ++i)
                 lines += QStringLiteral("Module=n%1; m.bas\n").arg(i);
             p.Write("p.vbp", lines);
         }},
        {"one 64 KB file of 500 procedures under 200 names",
         [](TempProject &p) {
             QString source;
             for (int i = 0; i < 500; ++i)
                 source += QStringLiteral("Public Sub P%1()\n  Call P%2\nEnd Sub\n").arg(i).arg((i + 7) % 500);
             p.Write("m.bas", source);
             QString lines;
             for (int i = 0; i < 200; ++i)
                 lines += QStringLiteral("Module=n%1; m.bas\n").arg(i);
             p.Write("p.vbp", lines);
         }},
        {"10,000 lines of one taken name",
         [](TempProject &p) {
             // One body line of 20 MiB. The project file lists this file 10,000 times under the
             // single name m.
             p.WriteBytes("big.bas", "Sub A()\r\n" + QByteArray(20 << 20, 'x') + "\r\nEnd Sub\r\n");
             QString lines;
             for (int i = 0; i < 10000; ++i)
                 lines += "Module=m; big.bas\n";
             p.Write("p.vbp", lines);
         }},
        {"FIFO, /dev/zero and a 256 MB sparse file as members",
         [](TempProject &p) {
             // The return values of mkfifo, link and resize are not checked. resize extends the
             // file to 256 MiB plus one byte without writing to it, so its blocks stay unwritten.
             mkfifo(QFile::encodeName(p.Path("fifo.bas")).constData(), 0600);
             QFile::link("/dev/zero", p.Path("zero.bas"));
             QFile sparse(p.Path("sparse.bas"));
             if (sparse.open(QIODevice::WriteOnly))
                 sparse.resize((256LL << 20) + 1);
             p.Write("p.vbp", "Module=a; fifo.bas\nModule=b; zero.bas\nModule=c; sparse.bas\n");
         }},
        {"a ring of 1,000 procedures",
         [](TempProject &p) {
             QString source;
             // The four-digit padding makes P0000 call P0001, and so on, with P0999 calling P0000
             // to close the ring.
             for (int i = 0; i < 1000; ++i)
                 source += QStringLiteral("Public Sub P%1()\n  Call P%2\nEnd Sub\n")
                               .arg(i, 4, 10, QChar(u'0'))
                               .arg((i + 1) % 1000, 4, 10, QChar(u'0'));
             p.Write("p.vbp", "Module=m; m.bas\n");
             p.Write("m.bas", source);
         }},
    };
    bool allWithin = true;
    for (const Case &c : gOnly.isEmpty() ? cases : QList<Case>{}) {
        TempProject project;
        c.write(project);
        // A sparse file counts as what it holds on disk; devices and FIFOs as nothing.
        const double inputMb =
            static_cast<double>(FolderBytes(project.Folder()) -
                                (QFileInfo(project.Path("sparse.bas")).exists() ? (256LL << 20) + 1 : 0)) /
            (1 << 20);
        // Every case runs with call trees and the default budget.
        const ProcessFigures run = RunProcess({KESTRUNE_REPORT_EXE, "--tree", "--procs", project.Path("p.vbp")});
        // The limit is 10 × input + 100 MB. For example, the 2 MB declaration case has about 2 MiB
        // of input and a limit of about 120 MB; the 50 MB case has about 100 MiB and a limit of
        // about 1,100 MB.
        const double limit = 10 * inputMb + 100;
        // A single case over its limit makes allWithin false, and with it the exit code.
        allWithin = allWithin && run.peakMb <= limit;
        Print("  %-46s %10.1f %10.1f %10.1f%s\n", c.name, inputMb, run.peakMb, limit,
              run.peakMb <= limit ? "" : "  OVER");
    }
    Series("a key of N \"@\" looked up in a tree with call trees (Find)", "ms", Doubling(125000, 4, scale), [](int n) {
        TempProject project;
        project.Write("p.vbp", "Module=m; m.bas\n");
        project.Write("m.bas", "Public Sub A@()\n  Call m.B\nEnd Sub\nPublic Sub B()\nEnd Sub\n");
        // Only Find is timed. The load happens before the timer starts, and the key holds n "@"
        // characters while the declaration holds one.
        const LoadedProject loaded = project.Load("p.vbp", Options(true));
        const QString key = "m.A" + QString(n, u'@');
        return TimeMs([&] { loaded.tree.Find(key); });
    });
    Series("a declaration named by N \"@\", loaded with call trees", "ms", Doubling(125000, 4, scale), [](int n) {
        TempProject project;
        project.Write("p.vbp", "Module=m; m.bas\n");
        project.Write("m.bas",
                      "Public Sub A" + QString(n, u'@') + "()\n  Call m.B\nEnd Sub\nPublic Sub B()\nEnd Sub\n");
        // Here the whole load is timed, reading the files included, with call trees grown.
        return TimeMs([&] { project.Load("p.vbp", Options(true)); });
    });
    Series("a member path of N \"..\\\" pieces, resolved", "ms", Doubling(100000, 4, scale), [](int n) {
        TempProject project;
        // The resolver is built outside the timer; only Resolve of n "..\" pieces followed by
        // x.bas is measured.
        MemberPathResolver resolver(project.Folder());
        const QString path = QStringLiteral("..\\").repeated(n) + "x.bas";
        return TimeMs([&] { resolver.Resolve(path); });
    });
    Series("N members in the wrong letter case and N missing, loaded", "ms", Doubling(1000, 4, scale), [](int n) {
        TempProject project;
        QString lines;
        for (int i = 0; i < n; ++i) {
            project.Write(QStringLiteral("src/Mod%1.bas").arg(i), "Public Sub P()\nEnd Sub\n");
            // The members sit in src, but the project file names them as SRC\MOD<i>.BAS, and the n
            // gone<i>.bas files are never written.
            lines += QStringLiteral("Module=m%1; SRC\\MOD%1.BAS\nModule=g%1; src\\gone%1.bas\n").arg(i);
        }
        project.Write("p.vbp", lines);
        return TimeMs([&] { project.Load("p.vbp", Options(false)); });
    });
    Series("a dispatcher naming N procedures that each call it back, with call trees (budget 200,000)", "ms",
           Doubling(12500, 4, scale), [](int n) {
               TempProject project;
               QString source = "Public Sub Dispatch(k)\n";
               for (int i = 0; i < n; ++i)
                   source += QStringLiteral("    If k = %1 Then Call Command%1\n").arg(i);
               source += "End Sub\n";
               for (int i = 0; i < n; ++i)
                   source += QStringLiteral("Public Sub Command%1()\n    Dispatch 0\nEnd Sub\n").arg(i);
               project.Write("p.vbp", "Module=m; m.bas\n");
               project.Write("m.bas", source);
               LoadOptions options = Options(true);
               // The budget of 200,000 nodes replaces the default for this load only.
               options.maxNodes = 200000;
               return TimeMs([&] { project.Load("p.vbp", options); });
           });
    Series("a group of N projects all named App.vbp, loaded", "ms", Doubling(1000, 4, scale), [&](int n) {
        TempProject project;
        writeGroup(project, n, false);
        return TimeMs([&] { project.Load("g.vbg", Options(false)); });
    });
    Series("a mesh of projects each referencing all others, by reference lines, loaded", "ms", meshLines,
           [&](int lines) {
               // The line count is turned back into projects: the square root of 15,625 is 125.
               // lround absorbs any error from the floating-point square root.
               const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(lines))));
               TempProject project;
               writeGroup(project, n, true);
               return TimeMs([&] { project.Load("g.vbg", Options(false)); });
           });

    Print("all within 10 x input + 100 MB: %s\n", allWithin ? "yes" : "no");
    // The exit code is 0 only when every hostile case stayed within its limit. The figures of the
    // series never change it, and with --only set it is always 0.
    return allWithin ? 0 : 1;
}
