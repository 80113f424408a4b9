// What opening a whole subtree costs the window, offscreen, on a generated project of 12 000
// procedures (by default) shown with its caller trees: the "*" key on the procedure with the most
// callers, pressed several times, each press one step; then 全圧縮, and the window closed and
// freed. Prints, per step, the nodes the tree holds, the longest time the event loop could not
// turn, and glibc's heap in use; then the same for 全圧縮 and the close.
//   QT_QPA_PLATFORM=offscreen kestrune_window_expand_bench [PROCEDURES] [PRESSES] [qt]
// With "qt" the presses call Qt's own QTreeView::expandRecursively instead (the whole subtree at
// once, as "*" did before it was bounded): give it a small project.

#include "StallMeter.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/SyntheticProject.h"
#include "widgets/QtPromptBox.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

double HeapMb()
{
    malloc_trim(0);
    return static_cast<double>(mallinfo2().uordblks) / 1048576;
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one.empty() ? "unknown" : one;
}

// Runs the step from the event loop and returns the longest stall it caused, in milliseconds.
qint64 Stall(const std::function<void()> &step)
{
    StallMeter meter;
    QEventLoop loop;
    meter.Start();
    QTimer::singleShot(0, &loop, [&] {
        step();
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return meter.Stop();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int procedures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12000;
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool qtOwn = argc > 3 && std::strcmp(argv[3], "qt") == 0;
    QTemporaryDir folder;
    SyntheticProjectSize size;
    size.procedures = procedures;
    size.seed = 5;
    const QString project = SyntheticProject::Large(size).WriteTo(folder.path());
    std::printf("procedures %d, %d presses%s, load average at the start %s\n", procedures, presses,
                qtOwn ? " of Qt's own expandRecursively" : " of *", LoadAverage().c_str());

    QtPromptBox prompts;
    auto window = std::make_unique<frmReport>(prompts, folder.filePath(QStringLiteral("Kestrune.ini")));
    window->Start(QString());
    window->Action("actRev")->trigger();
    QEventLoop loading;
    QObject::connect(window.get(), &frmReport::LoadFinished, &loading, &QEventLoop::quit);
    if (!window->LoadProject(project))
        qFatal("the load did not start");
    loading.exec();

    auto &view = *window->findChild<QTreeView *>("trvReport");
    auto &model = *static_cast<ProjectTreeModel *>(view.model());
    const ProjectTree &tree = window->Project().tree;
    NodeIndex busiest = kNoNode;
    int most = -1;
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        const int count =
            model.Growth() && model.Growth()->CanGrow(tree, node) ? model.Growth()->GrowCount(tree, node) : -1;
        if (count > most) {
            most = count;
            busiest = node;
        }
    }
    if (busiest == kNoNode)
        qFatal("no procedure has callers");
    view.scrollTo(model.IndexOf(busiest));
    view.setCurrentIndex(model.IndexOf(busiest));
    std::printf("the busiest procedure has %d callers; the tree holds %lld nodes, heap %.1f MB\n", most,
                static_cast<long long>(tree.Count()), HeapMb());
    for (int press = 1; press <= presses; ++press) {
        const qint64 ms = Stall([&] {
            if (qtOwn) {
                view.expandRecursively(view.currentIndex());
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
                QApplication::sendEvent(&view, &key);
            }
            view.viewport()->repaint();
        });
        std::printf("press %d: the tree holds %lld nodes; longest stall %lld ms; heap %.1f MB\n", press,
                    static_cast<long long>(tree.Count()), static_cast<long long>(ms), HeapMb());
    }
    const qint64 collapse = Stall([&] {
        window->Action("actCollapseAll")->trigger();
        view.viewport()->repaint();
    });
    std::printf("全圧縮: longest stall %lld ms\n", static_cast<long long>(collapse));
    const qint64 expand = Stall([&] {
        window->Action("actExpandAll")->trigger();
        view.viewport()->repaint();
    });
    std::printf("全展開: longest stall %lld ms\n", static_cast<long long>(expand));
    QElapsedTimer clock;
    clock.start();
    window->close();
    const qint64 closed = clock.elapsed();
    window.reset();
    std::printf("close: %lld ms until the window has gone, %lld ms until it is freed\n", static_cast<long long>(closed),
                static_cast<long long>(clock.elapsed()));
    std::printf("load average at the end %s\n", LoadAverage().c_str());
    return 0;
}
