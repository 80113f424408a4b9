// A declarations-only load (kestrune-report --tree --mode none) against universal-ctags on the same
// member files and against the floor of reading and decoding those bytes, as whole processes: each
// command once per round, in turn, and the minimum of processor time over the rounds (the least
// disturbed run of each). The floor is this program in its --floor mode: it reads each file and
// decodes it in code page 932 as a load does, and does nothing else. Projects: those of the corpus
// and a generated one of 20,000 procedures (code page 932, Japanese comments and strings).
//
//   kestrune_declarations_bench [--rounds N] [--keep DIR]   (DIR keeps the generated project)
//   kestrune_declarations_bench --floor LIST                (the floor: one file path a line)

#include "MemberList.h"
#include "ProcessRun.h"
#include "base/RegularFile.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "support/Corpus.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

double MinCpu(const QList<ProcessFigures> &runs)
{
    double least = 0;
    for (qsizetype i = 0; i < runs.size(); ++i)
        least = i == 0 ? runs[i].cpuSeconds : std::min(least, runs[i].cpuSeconds);
    return least;
}

// Reads and decodes every file named in the list; the number of characters, so that nothing is
// left undone.
int Floor(const QString &list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    qsizetype characters = 0;
    const QString encoding = QString::fromLatin1(TextCodec::kDefaultEncoding);
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const RegularFile read = RegularFile::Read(QString::fromLocal8Bit(line));
        if (read.IsRead())
            characters += TextCodec::Decode(read.bytes, encoding).size();
    }
    Print("%lld\n", static_cast<long long>(characters));
    return 0;
}

void Compare(const QString &name, const QString &projectPath, const QString &scratch, int rounds, bool haveCtags)
{
    const MemberList memberList = WriteMemberList(projectPath, scratch);
    const QStringList &members = memberList.files;
    const qint64 bytes = memberList.bytes;
    const QString &list = memberList.listFile;

    QList<QStringList> commands = {
        {KESTRUNE_REPORT_EXE, "--tree", "--mode", "none", projectPath},
        {QCoreApplication::applicationFilePath(), "--floor", list},
    };
    if (haveCtags)
        commands << QStringList{"ctags", "-f", "-", "--langmap=Basic:+.cls.frm.ctl.dsr", "-L", list};
    const auto runs = RunPaired(commands, rounds);
    const double ours = MinCpu(runs[0]);
    const double floor = MinCpu(runs[1]);
    const double ctags = haveCtags ? MinCpu(runs[2]) : 0;
    Print("%s %5lld %7.2f %9.1f %9.1f %9s %8.2f x %9s\n", qPrintable(name.leftJustified(30)),
          static_cast<long long>(members.size()), bytes / 1048576.0, ours * 1e3, floor * 1e3,
          haveCtags ? qPrintable(QString::number(ctags * 1e3, 'f', 1)) : "-", ours / std::max(floor, 1e-6),
          haveCtags ? qPrintable(QStringLiteral("%1 x").arg(ours / std::max(ctags, 1e-6), 0, 'f', 2)) : "-");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == "--floor")
        return Floor(args[1]);
    int rounds = 9;
    QString keep;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == "--keep" && i + 1 < args.size())
            keep = args[++i];
    }
    // The ctags column needs universal-ctags; without it the column says "-".
    const bool haveCtags = !QStandardPaths::findExecutable("ctags").isEmpty();
    QTemporaryDir scratch;
    Print("load average %s; %d rounds; minimum of processor time of each whole process\n", qPrintable(LoadAverage()),
          rounds);
    Print("%-30s %5s %7s %9s %9s %9s %10s %9s\n", "project", "files", "MB", "ours ms", "floor ms", "ctags ms",
          "vs floor", "vs ctags");
    QStringList projects = CorpusProjects();
    // Largest first: the small ones cost little more than starting a process.
    std::ranges::sort(projects, [](const QString &a, const QString &b) {
        qint64 sizeA = 0, sizeB = 0;
        for (const QString &file : MemberFiles(a))
            sizeA += QFileInfo(file).size();
        for (const QString &file : MemberFiles(b))
            sizeB += QFileInfo(file).size();
        return sizeA > sizeB;
    });
    // Named by the corpus folder and the file, since several projects share a file name.
    for (const QString &path : projects)
        Compare(QFileInfo(path).absoluteDir().dirName() + '/' + QFileInfo(path).fileName(), path, scratch.path(),
                rounds, haveCtags);
    SyntheticProjectSize size;
    size.procedures = 20000;
    const QString folder = keep.isEmpty() ? scratch.path() + "/generated" : QDir(keep).absolutePath();
    const QString generated = SyntheticProject::Large(size).WriteTo(folder);
    Compare(QStringLiteral("generated 20000"), generated, scratch.path(), rounds, haveCtags);
    Print("load average %s at the end\n", qPrintable(LoadAverage()));
    return 0;
}
