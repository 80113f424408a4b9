// How the window loads a large project: a generated project of 20 000 procedures (by default) is
// loaded through the window's own load, offscreen, twice (the second load replaces the first
// tree, as "再読込" does). Prints the time until the tree is shown and painted, and the longest
// time the event loop went without turning during each load (the window's longest stall).
//   QT_QPA_PLATFORM=offscreen kestrune_window_load_bench [PROCEDURES]

#include "StallMeter.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "base/TextCodec.h"
#include "widgets/QtPromptBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kProceduresPerMember = 25;

void WriteCp932(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(TextCodec::Encode(text, QStringLiteral("windows-31j")));
}

// Modules of 25 procedures each. Every procedure has a few lines of body with a Japanese comment
// and calls, by bare name, none, one or two procedures elsewhere in the project (1.1 on average),
// so that call trees grow without hitting the node budget.
QString WriteProject(const QString &folder, int procedures)
{
    std::mt19937 engine(7);
    const auto below = [&engine](int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); };
    const auto name = [](int p) { return QStringLiteral("Proc%1").arg(p); };
    QString project = QStringLiteral("Type=Exe\r\nTitle=\"大きな業務システム\"\r\n");
    for (int first = 0; first < procedures; first += kProceduresPerMember) {
        const QString member = QStringLiteral("mod%1").arg(first / kProceduresPerMember);
        QString source = QStringLiteral("Attribute VB_Name = \"%1\"\r\nOption Explicit\r\n").arg(member);
        for (int p = first; p < std::min(procedures, first + kProceduresPerMember); ++p) {
            source += QStringLiteral("Public Sub %1()\r\n    ' 伝票 %2 を集計する\r\n    Dim total As Long\r\n")
                          .arg(name(p))
                          .arg(p);
            const int roll = below(10);
            const int calls = roll < 3 ? 0 : roll < 8 ? 1 : 2;
            for (int c = 0; c < calls; ++c)
                source += QStringLiteral("    Call %1\r\n").arg(name(below(procedures)));
            source += QStringLiteral("    total = total + 1\r\nEnd Sub\r\n");
        }
        WriteCp932(QDir(folder).filePath(member + ".bas"), source);
        project += QStringLiteral("Module=%1; %1.bas\r\n").arg(member);
    }
    const QString path = QDir(folder).filePath("Big.vbp");
    WriteCp932(path, project);
    return path;
}

struct LoadFigures {
    qint64 usableMs = 0;
    qint64 longestStallMs = 0;
    int progressTexts = 0;
    int nodes = 0;
};

LoadFigures LoadThroughTheWindow(frmReport &window, const QString &path)
{
    LoadFigures figures;
    QEventLoop loop;
    const auto finished = QObject::connect(&window, &frmReport::LoadFinished, &loop, &QEventLoop::quit);
    const auto texts = QObject::connect(&window, &frmReport::InfoTextShown, [&figures] { ++figures.progressTexts; });
    StallMeter stalls;
    QElapsedTimer clock;
    stalls.Start();
    clock.start();
    if (!window.LoadProject(path))
        qFatal("the load did not start");
    loop.exec();
    window.findChild<QTreeView *>("trvReport")->viewport()->repaint();
    figures.usableMs = clock.elapsed();
    figures.longestStallMs = stalls.Stop();
    QObject::disconnect(finished);
    QObject::disconnect(texts);
    figures.nodes = window.Project().tree.Count();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int procedures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    const QString project = WriteProject(folder.path(), procedures);
    std::printf("procedures %d (%d modules), written in %lld ms\n", procedures,
                (procedures + kProceduresPerMember - 1) / kProceduresPerMember,
                static_cast<long long>(clock.elapsed()));

    QtPromptBox prompts;
    frmReport window(prompts, folder.filePath(QStringLiteral("Kestrune.ini")));
    window.Start(QString());
    for (const char *round : {"first load", "reload"}) {
        const LoadFigures figures = LoadThroughTheWindow(window, project);
        std::printf("%s: %d nodes, %s; usable tree after %lld ms; longest event-loop stall %lld ms; "
                    "%d texts on the message line\n",
                    round, figures.nodes, qPrintable(window.InfoText()), static_cast<long long>(figures.usableMs),
                    static_cast<long long>(figures.longestStallMs), figures.progressTexts);
    }
    clock.restart();
    window.ExpandAll(true);
    window.findChild<QTreeView *>("trvReport")->viewport()->repaint();
    const qint64 expanded = clock.restart();
    window.ExpandAll(false);
    window.findChild<QTreeView *>("trvReport")->viewport()->repaint();
    std::printf("expand all %lld ms, collapse all %lld ms\n", static_cast<long long>(expanded),
                static_cast<long long>(clock.elapsed()));
    return 0;
}
