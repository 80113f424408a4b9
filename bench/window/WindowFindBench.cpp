// How quickly the window helps one find one's way in a large project, offscreen: a generated
// project of 20 000 procedures (by default) with its call trees, plus one member of about a
// megabyte. Prints, as medians and worst cases of several rounds:
//   - the list filtered as a word is typed, one keystroke at a time;
//   - find next (Enter) for a text found far down the tree, and for one found nowhere (every node
//     read once);
//   - the source pane showing the megabyte member;
//   - the call-graph window of the busiest procedure: the longest event-loop stall until it is
//     shown (the layout runs on a worker).
//   QT_QPA_PLATFORM=offscreen kestrune_window_find_bench [PROCEDURES]

#include "StallMeter.h"
#include "analysis/CrossReference.h"
#include "app/ProjectTreeModel.h"
#include "app/frmCallGraph.h"
#include "app/frmReport.h"
#include "support/SyntheticProject.h"
#include "widgets/QtPromptBox.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

// The generated project and a module of about a megabyte beside it.
QString WriteProject(const QString &folder, int procedures)
{
    SyntheticProjectSize size;
    size.procedures = procedures;
    size.seed = 11;
    SyntheticProject project = SyntheticProject::Large(size);
    QString big = QStringLiteral("Attribute VB_Name = \"modBig\"\nPublic Sub Big()\n");
    while (big.size() < 1000000)
        big += QStringLiteral("    total = total + 1 ' 伝票を一枚ずつ数える\n");
    big += QStringLiteral("End Sub\n");
    project.files.append({QStringLiteral("modBig.bas"), big});
    project.files[0].second += QStringLiteral("Module=modBig; modBig.bas\n");
    return project.WriteTo(folder);
}

struct Times {
    std::vector<qint64> us;
    void Add(qint64 t) { us.push_back(t); }
    QString Text() const
    {
        std::vector<qint64> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return QStringLiteral("-");
        return QStringLiteral("median %1 ms, worst %2 ms")
            .arg(sorted[sorted.size() / 2] / 1000.0, 0, 'f', 1)
            .arg(sorted.back() / 1000.0, 0, 'f', 1);
    }
};

void Settle()
{
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int procedures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    QTemporaryDir folder;
    const QString path = WriteProject(folder.path(), procedures);

    QtPromptBox prompts;
    frmReport window(prompts, folder.filePath(QStringLiteral("Kestrune.ini")));
    window.Start(QString());
    window.show();
    {
        QEventLoop loop;
        QObject::connect(&window, &frmReport::LoadFinished, &loop, &QEventLoop::quit);
        if (!window.LoadProject(path))
            qFatal("the load did not start");
        loop.exec();
    }
    const LoadedProject &project = window.Project();
    std::printf("procedures %d, tree nodes %d\n", project.procedures.Count(), project.tree.Count());
    auto *find = window.findChild<QLineEdit *>(QStringLiteral("txtFind"));
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("trvReport"));
    auto *model = static_cast<ProjectTreeModel *>(tree->model());
    QElapsedTimer clock;

    // Typing into the find field filters the list at every keystroke.
    Times typing;
    // The last generated procedure (the big member's comes after it).
    const QString word = project.procedures.At(project.procedures.Count() - 2).name;
    for (int round = 0; round < kRounds; ++round) {
        find->clear();
        Settle();
        for (qsizetype i = 1; i <= word.size(); ++i) {
            clock.start();
            find->setText(word.left(i));
            Settle();
            typing.Add(clock.nsecsElapsed() / 1000);
        }
    }
    std::printf("filter per keystroke (\"%s\", %lld keys x %d): %s\n", qPrintable(word),
                static_cast<long long>(word.size()), kRounds, qPrintable(typing.Text()));

    // Find next from the root: a text far down the tree, and one that is nowhere.
    for (const QString &text : {word, QStringLiteral("どこにもない")}) {
        Times next;
        find->setText(text);
        for (int round = 0; round < kRounds; ++round) {
            tree->setCurrentIndex(model->IndexOf(project.tree.Root()));
            tree->collapseAll();
            Settle();
            clock.start();
            emit find->returnPressed();
            tree->viewport()->repaint();
            next.Add(clock.nsecsElapsed() / 1000);
        }
        std::printf("find next \"%s\" over %d nodes: %s\n", qPrintable(text), project.tree.Count(),
                    qPrintable(next.Text()));
    }
    find->clear();

    // The source pane shows the megabyte member.
    window.Action("actShowSource")->trigger();
    Times source;
    Times sourceWhole;
    Times sourceStall;
    const NodeIndex big = project.tree.Find(u"modBig");
    auto *view = window.findChild<SourceView *>();
    for (int round = 0; round < kRounds; ++round) {
        tree->setCurrentIndex(model->IndexOf(project.tree.Root()));
        Settle();
        StallMeter stalls;
        stalls.Start();
        clock.start();
        tree->setCurrentIndex(model->IndexOf(big));
        window.repaint();
        source.Add(clock.nsecsElapsed() / 1000);
        // The rest of the lines come in pieces while the window goes on.
        while (view->IsFilling())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sourceWhole.Add(clock.nsecsElapsed() / 1000);
        sourceStall.Add(stalls.Stop() * 1000);
    }
    std::printf("source pane, a %lld-byte member of %d lines: shown after %s; whole after %s; longest stall %s\n",
                static_cast<long long>(QFile(folder.filePath(QStringLiteral("modBig.bas"))).size()), view->blockCount(),
                qPrintable(source.Text()), qPrintable(sourceWhole.Text()), qPrintable(sourceStall.Text()));
    window.Action("actShowSource")->trigger();

    // The call graph of the procedure with the most callers and callees.
    int busiest = 0;
    for (int i = 0; i < project.procedures.Count(); ++i) {
        const auto calls = [&](int p) { return project.xref.CallerCount(p) + project.xref.CalleeCount(p); };
        if (calls(i) > calls(busiest))
            busiest = i;
    }
    Times stall;
    Times shownAfter;
    int boxes = 0;
    for (int round = 0; round < kRounds; ++round) {
        tree->setCurrentIndex(model->IndexOf(project.procedures.At(busiest).node));
        Settle();
        StallMeter stalls;
        QEventLoop loop;
        stalls.Start();
        clock.start();
        window.Action("actCallGraph")->trigger();
        auto *graph = window.findChild<frmCallGraph *>(QStringLiteral("frmCallGraph"));
        const auto shown = QObject::connect(graph, &frmCallGraph::GraphShown, &loop, &QEventLoop::quit);
        loop.exec();
        graph->repaint();
        shownAfter.Add(clock.nsecsElapsed() / 1000);
        stall.Add(stalls.Stop() * 1000);
        boxes = static_cast<int>(graph->BoxIds().size());
        QObject::disconnect(shown);
        graph->close();
    }
    std::printf("call graph of %s (%d boxes): shown after %s; longest stall %s\n",
                qPrintable(project.procedures.At(busiest).key), boxes, qPrintable(shownAfter.Text()),
                qPrintable(stall.Text()));
    return 0;
}
