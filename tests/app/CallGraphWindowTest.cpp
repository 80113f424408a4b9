// The call-graph window on graphs that keep Graphviz busy: a layout still running is given up by a
// new depth, by closing the graph and by closing the main window, none of which waits for it; past
// its budget the window shows the plain layout in columns instead.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/TempProject.h"

#ifndef KESTRUNE_NO_CALL_GRAPH_WINDOW
#include "app/frmCallGraph.h"
#include "graph/GraphLayoutJob.h"
#endif

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

#ifdef Q_OS_UNIX
// Whether a process of that id is still there (a child not yet reaped counts).
bool ProcessExists(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}
#endif

// Generous: a close that waited for Graphviz on these graphs would take minutes.
constexpr qint64 kPromptlyMs = 5000;

} // namespace

class CallGraphWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }

    void cleanup() { mFixture.reset(); }

    void aRunningLayoutIsGivenUpAtOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a new depth") << "deeper";
        QTest::newRow("the graph window closed") << "close graph";
        QTest::newRow("the main window closed") << "close main";
    }

    void aRunningLayoutIsGivenUpAtOnce()
    {
#ifdef KESTRUNE_NO_CALL_GRAPH_WINDOW
        QSKIP("built without Graphviz or Qt SVG");
#else
        QFETCH(QString, how);
        TempProject files;
        files.WriteClique(100);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        const ProjectTree &tree = window.Project().tree;
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(tree.Find(u"modA.P000")));
        QVERIFY(TriggerAction(window, "actCallGraph"));
        QPointer<frmCallGraph> graph = window.findChild<frmCallGraph *>("frmCallGraph");
        QVERIFY(graph);
        // Shown once laid out, or once the budget has passed; then one level deeper is laid out.
        QSignalSpy shown(graph, &frmCallGraph::GraphShown);
        QVERIFY(shown.wait(60000));
        QVERIFY(graph->isVisible());
        graph->findChild<QToolButton *>("cmdDeeper")->click();
        QVERIFY(graph->LayingOut());
        const qint64 child = graph->findChild<GraphLayoutJob *>()->ProcessId();
        QVERIFY(child > 0);

        QElapsedTimer clock;
        clock.start();
        if (how == "deeper") {
            graph->findChild<QToolButton *>("cmdDeeper")->click();
            QCOMPARE(graph->Depth(), 4);
            // The layout of the new depth runs in a child of its own.
            QVERIFY(graph->LayingOut());
            QVERIFY(graph->findChild<GraphLayoutJob *>()->ProcessId() != child);
        } else if (how == "close graph") {
            graph->close();
            QVERIFY(!graph->LayingOut());
        } else {
            window.close();
            mFixture->CloseWindow();
            QVERIFY(!graph);
        }
        QVERIFY2(clock.elapsed() < kPromptlyMs, qPrintable(QString::number(clock.elapsed())));
#ifdef Q_OS_UNIX
        // The child given up is gone, not left running.
        QVERIFY(!ProcessExists(child));
#endif
        if (how == "close graph") {
            // Nothing of the layout given up comes back to show the window again.
            QTest::qWait(100);
            QVERIFY(!graph->isVisible());
        }
#endif
    }

    void pastItsBudgetThePlainLayoutStandsIn()
    {
#ifdef KESTRUNE_NO_CALL_GRAPH_WINDOW
        QSKIP("built without Graphviz or Qt SVG");
#else
        TempProject files;
        files.WriteClique(4);
        const LoadedProject project = files.Load("p.vbp");
        frmCallGraph graph(mFixture->Prompts());
        QSignalSpy shown(&graph, &frmCallGraph::GraphShown);
        QSignalSpy chosen(&graph, &frmCallGraph::ProcedureChosen);
        graph.SetLayoutBudget(0);
        graph.ShowGraph(project, project.procedures.IndexOf(QStringLiteral("modA.P000")));
        QVERIFY(shown.wait(10000));
        QVERIFY(graph.TookTooLong());
        QVERIFY(!graph.LayingOut());
        QVERIFY(graph.isVisible());
        QVERIFY(graph.Svg().contains("without Graphviz"));
        const QString title = graph.findChild<QLabel *>()->text();
        QVERIFY2(title.contains(QStringLiteral("簡易な配置")), qPrintable(title));
        // The plain picture's boxes are found and clicked like Graphviz's.
        QCOMPARE(graph.BoxIds().size(), 4);
        for (const QString &id : graph.BoxIds())
            QVERIFY2(!graph.BoxRect(id).isEmpty(), qPrintable(id));
        const QString last = graph.BoxIds().last();
        QTest::mouseClick(graph.findChild<QWidget *>("picGraph"), Qt::LeftButton, {},
                          graph.BoxRect(last).center().toPoint());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), CallGraph::ProcedureOfId(last));

        // With time enough, Graphviz's own picture again, and no note.
        graph.SetLayoutBudget(60000);
        graph.SetDepth(1);
        QVERIFY(shown.wait(60000));
        QVERIFY(!graph.TookTooLong());
        QVERIFY(!graph.Svg().contains("without Graphviz"));
        QVERIFY(graph.Svg().contains("class=\"node\""));
        QVERIFY(!graph.findChild<QLabel *>()->text().contains(QStringLiteral("簡易な配置")));
#endif
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

QTEST_MAIN(CallGraphWindowTest)
#include "CallGraphWindowTest.moc"
