// What call trees grown on demand cost the window, offscreen, on a generated project of 20 000
// procedures (by default): loads without call trees and with them take turns, several rounds, and
// the benchmark prints the medians of the paired ratios of the time until the tree is usable and
// of the heap the shown project holds (glibc's count of bytes in use, after the previous project
// has gone); then how long opening a node takes, from its click until it is painted with its
// children: a sample of procedures and every level of a chain of nodes that open, one below another.
//   QT_QPA_PLATFORM=offscreen kestrune_window_grow_bench [PROCEDURES] [ROUNDS]

#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/SyntheticProject.h"
#include "widgets/QtPromptBox.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeView>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Figures {
    double ms = 0;
    double heapBytes = 0;
};

double HeapInUse()
{
    // The previous project is dropped on a worker; it has gone once the pool is idle.
    QThreadPool::globalInstance()->waitForDone();
    malloc_trim(0);
    return static_cast<double>(mallinfo2().uordblks);
}

Figures Load(frmReport &window, const QString &path, bool callTrees, double emptyHeap)
{
    QAction *call = window.Action("actCall");
    if (call->isChecked() != callTrees)
        call->trigger();
    QEventLoop loop;
    const auto finished = QObject::connect(&window, &frmReport::LoadFinished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    if (!window.LoadProject(path))
        qFatal("the load did not start");
    loop.exec();
    window.findChild<QTreeView *>("trvReport")->viewport()->repaint();
    Figures figures;
    figures.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(finished);
    figures.heapBytes = HeapInUse() - emptyHeap;
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one.empty() ? "unknown" : one;
}

// Opens the node as a click does and paints it; the milliseconds it took.
double OpenAndPaint(QTreeView &view, const ProjectTreeModel &model, NodeIndex node)
{
    QElapsedTimer clock;
    clock.start();
    view.expand(model.IndexOf(node));
    view.viewport()->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int procedures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir folder;
    SyntheticProjectSize size;
    size.style = SyntheticProjectSize::Style::FewCalls;
    size.procedures = procedures;
    size.seed = 7;
    const QString project = SyntheticProject::Large(size).WriteTo(folder.path());
    std::printf("procedures %d, %d rounds, load average at the start %s\n", procedures, rounds, LoadAverage().c_str());

    QtPromptBox prompts;
    frmReport window(prompts, folder.filePath(QStringLiteral("Kestrune.ini")));
    window.Start(QString());
    const double emptyHeap = HeapInUse();
    std::vector<double> timeRatios, heapRatios, noneMs, callMs, noneHeap, callHeap;
    for (int round = 0; round < rounds; ++round) {
        const Figures none = Load(window, project, false, emptyHeap);
        const Figures call = Load(window, project, true, emptyHeap);
        noneMs.push_back(none.ms);
        callMs.push_back(call.ms);
        noneHeap.push_back(none.heapBytes);
        callHeap.push_back(call.heapBytes);
        timeRatios.push_back(call.ms / none.ms);
        heapRatios.push_back(call.heapBytes / none.heapBytes);
    }
    std::printf("load until usable: no call trees %.0f ms, call trees %.0f ms; ratio %.2f (goal at most 1.2)\n",
                Median(noneMs), Median(callMs), Median(timeRatios));
    std::printf("heap of the shown project: no call trees %.1f MB, call trees %.1f MB; ratio %.2f (goal at most "
                "1.2)\n",
                Median(noneHeap) / 1048576, Median(callHeap) / 1048576, Median(heapRatios));

    // The project as loaded last, with call trees: open a sample of procedures, then the deepest
    // chain of first children to the depth limit.
    auto &view = *window.findChild<QTreeView *>("trvReport");
    auto &model = *static_cast<ProjectTreeModel *>(view.model());
    const ProjectTree &tree = window.Project().tree;
    std::vector<NodeIndex> procedureNodes;
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        if (model.Growth() && model.Growth()->CanGrow(tree, node))
            procedureNodes.push_back(node);
    }
    std::vector<double> opened;
    const std::size_t step = std::max<std::size_t>(1, procedureNodes.size() / 500);
    for (std::size_t i = 0; i < procedureNodes.size(); i += step) {
        // Its branch open first, so that the node is in sight when it opens.
        view.expand(model.IndexOf(tree.Parent(procedureNodes[i])));
        opened.push_back(OpenAndPaint(view, model, procedureNodes[i]));
    }
    // Chains of nodes that open, one below another, from the first procedures: each node opened in
    // turn down to the depth limit or a leaf.
    std::vector<double> chain;
    std::size_t longest = 0;
    for (std::size_t start = 0; start < std::min<std::size_t>(procedureNodes.size(), 200); ++start) {
        std::size_t length = 0;
        for (NodeIndex at = procedureNodes[start]; at != kNoNode; ++length) {
            view.scrollTo(model.IndexOf(at));
            chain.push_back(OpenAndPaint(view, model, at));
            const ChildRange children = tree.Children(at);
            const auto next = std::find_if(children.begin(), children.end(),
                                           [&](NodeIndex child) { return model.Growth()->CanGrow(tree, child); });
            at = next == children.end() ? kNoNode : *next;
        }
        longest = std::max(longest, length);
    }
    const double worst = std::max(opened.empty() ? 0 : *std::max_element(opened.begin(), opened.end()),
                                  chain.empty() ? 0 : *std::max_element(chain.begin(), chain.end()));
    std::printf("opening a node: %zu procedures median %.2f ms; %zu nodes down chains up to %zu levels deep median "
                "%.2f ms; worst %.2f ms (goal under 50)\n",
                opened.size(), Median(opened), chain.size(), longest, Median(chain), worst);
    std::printf("load average at the end %s\n", LoadAverage().c_str());
    return 0;
}
