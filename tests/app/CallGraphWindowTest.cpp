// The call-graph window on graphs that keep Graphviz busy: a layout still running is given up by a
// new depth, by closing the graph and by closing the main window, none of which waits for it; past
// its budget the window shows the plain layout in columns instead. The picture fits, zooms and
// marks the box clicked; a build without Graphviz shows the plain layout the same way.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/TempProject.h"

#include "app/frmCallGraph.h"
#include "graph/GraphLayoutJob.h"
#include "support/WindowTestMain.h"

#include <QAction>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPen>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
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

// p.vbp: modA.X with a chain of n callers above it (C1 calls X, C2 calls C1, ...), n callees
// below it (X calls D1, D1 calls D2, ...) and fan more callers F1, F2, ... of its own: laid out
// left to right, X stands in the middle.
void WriteChain(TempProject &files, int n, int fan = 0)
{
    QString text = "Attribute VB_Name = \"modA\"\nPublic Sub X()\n    D1\nEnd Sub\n";
    for (int i = 1; i <= fan; ++i)
        text += QStringLiteral("Public Sub F%1()\n    X\nEnd Sub\n").arg(i);
    for (int i = 1; i <= n; ++i) {
        text += QStringLiteral("Public Sub C%1()\n    %2\nEnd Sub\n")
                    .arg(i)
                    .arg(i == 1 ? "X" : "C" + QString::number(i - 1));
        text += QStringLiteral("Public Sub D%1()\n%2End Sub\n")
                    .arg(i)
                    .arg(i == n ? "" : QStringLiteral("    D%1\n").arg(i + 1));
    }
    files.Write("modA.bas", text);
    files.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
}

QWidget *Viewport(const frmCallGraph &graph)
{
    return graph.findChild<QWidget *>("picGraph");
}

bool WithinViewport(const frmCallGraph &graph)
{
    return QRectF(Viewport(graph)->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(graph.PictureRect());
}

void CtrlWheel(const frmCallGraph &graph, QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QWidget *viewport = Viewport(graph);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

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
        if (!GraphRenderer::IsAvailable())
            QSKIP("built without Graphviz: nothing is laid out in a child");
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

        // A step that waited for Graphviz on this graph would take minutes: the test's own time
        // limit catches that; here the state right after each step is what counts.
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
#ifdef Q_OS_UNIX
        // The child given up is gone, not left running.
        QVERIFY(!ProcessExists(child));
#endif
        if (how == "close graph") {
            // Nothing of the layout given up comes back to show the window again: whatever the
            // stopped job had queued is handled, and the window stays closed.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(!graph->isVisible());
            QVERIFY(!graph->LayingOut());
        }
    }

    void thePlainLayoutStandsInPastItsBudgetOrWithoutGraphviz()
    {
        // A build without Graphviz shows the plain layout at once, and says why.
        const bool withGraphviz = GraphRenderer::IsAvailable();
        TempProject files;
        files.WriteClique(4);
        const LoadedProject project = files.Load("p.vbp");
        frmCallGraph graph(mFixture->Prompts());
        QSignalSpy shown(&graph, &frmCallGraph::GraphShown);
        QSignalSpy chosen(&graph, &frmCallGraph::ProcedureChosen);
        graph.SetLayoutBudget(0);
        graph.ShowGraph(project, project.procedures.IndexOf(QStringLiteral("modA.P000")));
        QVERIFY(shown.wait(10000));
        QCOMPARE(graph.TookTooLong(), withGraphviz);
        QVERIFY(!graph.LayingOut());
        QVERIFY(graph.isVisible());
        QVERIFY(graph.Svg().contains("without Graphviz"));
        const QString title = graph.findChild<QLabel *>()->text();
        QVERIFY2(title.contains(withGraphviz
                                    ? QStringLiteral("配置に時間がかかりすぎるため、簡易な配置で表示しています")
                                    : QStringLiteral("Graphviz なしで作られたため、簡易な配置で表示しています")),
                 qPrintable(title));
        // The plain picture's boxes are found and clicked like Graphviz's.
        QCOMPARE(graph.BoxIds().size(), 4);
        for (const QString &id : graph.BoxIds())
            QVERIFY2(!graph.BoxRect(id).isEmpty(), qPrintable(id));
        const QString last = graph.BoxIds().last();
        QTest::mouseClick(graph.findChild<QWidget *>("picGraph"), Qt::LeftButton, {},
                          graph.BoxRect(last).center().toPoint());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), CallGraph::ProcedureOfId(last));
        if (!withGraphviz)
            return;

        // With time enough, Graphviz's own picture again, and no note.
        graph.SetLayoutBudget(60000);
        graph.SetDepth(1);
        QVERIFY(shown.wait(60000));
        QVERIFY(!graph.TookTooLong());
        QVERIFY(!graph.Svg().contains("without Graphviz"));
        QVERIFY(graph.Svg().contains("class=\"node\""));
        QVERIFY(!graph.findChild<QLabel *>()->text().contains(QStringLiteral("簡易な配置")));
    }

    void aNewPictureIsFittedAroundItsProcedure_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<int>("fan");
        QTest::addColumn<bool>("fits");
        QTest::newRow("three boxes: all of it") << 1 << 0 << true;
        QTest::newRow("51 boxes, 21 in a row: X in the middle") << 10 << 30 << false;
    }

    void aNewPictureIsFittedAroundItsProcedure()
    {
        QFETCH(int, chain);
        QFETCH(int, fan);
        QFETCH(bool, fits);
        TempProject files;
        WriteChain(files, chain, fan);
        const LoadedProject project = files.Load("p.vbp");
        frmCallGraph graph(mFixture->Prompts());
        QSignalSpy shown(&graph, &frmCallGraph::GraphShown);
        graph.SetDepth(chain);
        graph.ShowGraph(project, project.procedures.IndexOf(QStringLiteral("modA.X")));
        QVERIFY(shown.wait(60000));
        const int boxes = 2 * chain + fan + 1;
        QCOMPARE(graph.BoxIds().size(), boxes);
        QVERIFY2(graph.windowTitle().contains("modA.X") &&
                     graph.windowTitle().contains(QStringLiteral("(%1 個)").arg(boxes)),
                 qPrintable(graph.windowTitle()));
        const QString x = QStringLiteral("p%1").arg(project.procedures.IndexOf(QStringLiteral("modA.X")));
        if (fits) {
            QVERIFY(WithinViewport(graph));
            QVERIFY(graph.Zoom() >= frmCallGraph::kReadableZoom && graph.Zoom() <= 1.0);
        } else {
            // Too large to read whole: as small as reads, X in the middle of the viewport.
            QCOMPARE(graph.Zoom(), frmCallGraph::kReadableZoom);
            const QSizeF picture = graph.PictureRect().size();
            const QSize viewport = Viewport(graph)->size();
            QVERIFY(picture.width() > viewport.width() && picture.height() > viewport.height());
            const QPointF middle = QRectF(Viewport(graph)->rect()).center();
            const QPointF seen = graph.BoxRect(x).center();
            QVERIFY2(std::abs(seen.x() - middle.x()) <= 2 && std::abs(seen.y() - middle.y()) <= 2,
                     qPrintable(QStringLiteral("%1,%2 in %3x%4")
                                    .arg(seen.x())
                                    .arg(seen.y())
                                    .arg(viewport.width())
                                    .arg(viewport.height())));
            // 全体表示 shows all of it, however small.
            QVERIFY(graph.findChild<QAction *>("actWhole")->isEnabled());
            graph.findChild<QAction *>("actWhole")->trigger();
            QVERIFY(graph.Zoom() < frmCallGraph::kReadableZoom);
            QVERIFY(WithinViewport(graph));
            QVERIFY(
                graph.findChild<QLabel *>()->text().contains(QStringLiteral("%1%").arg(qRound(graph.Zoom() * 100))));
        }
    }

    void zoomKeepsWhatIsUnderThePointerAndMarksTheClickedBox()
    {
        TempProject files;
        WriteChain(files, 3);
        const LoadedProject project = files.Load("p.vbp");
        frmCallGraph graph(mFixture->Prompts());
        QSignalSpy shown(&graph, &frmCallGraph::GraphShown);
        QSignalSpy chosen(&graph, &frmCallGraph::ProcedureChosen);
        graph.SetDepth(3);
        graph.ShowGraph(project, project.procedures.IndexOf(QStringLiteral("modA.X")));
        QVERIFY(shown.wait(60000));
        const QString c1 = QStringLiteral("p%1").arg(project.procedures.IndexOf(QStringLiteral("modA.C1")));

        // Ctrl+wheel over a box zooms in a step with the box still under the pointer (a picture
        // larger than the window: a smaller one stays in the window's middle).
        graph.SetZoom(2.0);
        QVERIFY(!WithinViewport(graph));
        const qreal before = graph.Zoom();
        const QPointF pointer = graph.BoxRect(c1).center();
        const QPointF seenBefore = graph.BoxRect(c1).center();
        CtrlWheel(graph, pointer, 120);
        QCOMPARE(graph.Zoom(), before * frmCallGraph::kZoomStep);
        const QPointF seenAfter = graph.BoxRect(c1).center();
        QVERIFY2((seenAfter - seenBefore).manhattanLength() <= 3, qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                                                                 .arg(seenBefore.x())
                                                                                 .arg(seenBefore.y())
                                                                                 .arg(seenAfter.x())
                                                                                 .arg(seenAfter.y())));
        CtrlWheel(graph, graph.BoxRect(c1).center(), -120);
        QCOMPARE(graph.Zoom(), before);
        // The wheel alone scrolls and leaves the size.
        CtrlWheel(graph, graph.BoxRect(c1).center(), -120, Qt::NoModifier);
        QCOMPARE(graph.Zoom(), before);

        // The keys, wherever the focus is in the window; none goes past its bounds.
        graph.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&graph));
        QTest::keyClick(&graph, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(graph.Zoom(), before * frmCallGraph::kZoomStep);
        QTest::keyClick(&graph, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&graph, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(graph.Zoom(), before / frmCallGraph::kZoomStep);
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(&graph, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(graph.Zoom(), frmCallGraph::kMostZoom);
        QVERIFY(!graph.findChild<QAction *>("actZoomIn")->isEnabled());
        QTest::keyClick(&graph, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(WithinViewport(graph));

        // The clicked box is marked; the others are not.
        const QRectF box = graph.BoxRect(c1);
        const QPoint inside = (box.topLeft() + QPointF(4, 4)).toPoint();
        const auto colourAt = [&graph](QPoint at) { return Viewport(graph)->grab().toImage().pixelColor(at); };
        QCOMPARE(colourAt(inside), QColor(Qt::white));
        QTest::mouseClick(Viewport(graph), Qt::LeftButton, {}, box.center().toPoint());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(graph.MarkedBox(), c1);
        QVERIFY(colourAt(inside) != QColor(Qt::white));
        const QString x = QStringLiteral("p%1").arg(project.procedures.IndexOf(QStringLiteral("modA.X")));
        QCOMPARE(colourAt((graph.BoxRect(x).topLeft() + QPointF(4, 4)).toPoint()), QColor(Qt::white));
        // A new picture starts unmarked.
        graph.SetDepth(2);
        QVERIFY(shown.wait(60000));
        QCOMPARE(graph.MarkedBox(), QString());
    }

    void everyLabelFitsItsBox_data()
    {
        QTest::addColumn<int>("budget");
        QTest::newRow("Graphviz's layout") << 60000;
        QTest::newRow("the plain layout") << 0;
    }

    void everyLabelFitsItsBox()
    {
        // Japanese names, long and short: Graphviz sizes the boxes by its own guess at the text, the
        // window draws it in its own font.
        QFETCH(int, budget);
        TempProject files;
        files.Write("modA.bas", QStringLiteral("Attribute VB_Name = \"modA\"\nPublic Sub 集計()\n    明細\n    "
                                               "得意先別の売上明細を月ごとに集計して書き出す\nEnd Sub\n"
                                               "Public Sub 明細()\nEnd Sub\n"
                                               "Public Sub 得意先別の売上明細を月ごとに集計して書き出す()\nEnd Sub\n"));
        files.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        const LoadedProject project = files.Load("p.vbp");
        frmCallGraph graph(mFixture->Prompts());
        // A large font, as a user's settings may give the window.
        QFont large = graph.font();
        large.setPixelSize(40);
        graph.setFont(large);
        QSignalSpy shown(&graph, &frmCallGraph::GraphShown);
        graph.SetLayoutBudget(budget);
        graph.ShowGraph(project, project.procedures.IndexOf(QStringLiteral("modA.集計")));
        QVERIFY(shown.wait(60000));
        const QList<QGraphicsItem *> items = graph.findChild<QGraphicsView *>()->scene()->items();
        QStringList labels;
        for (QGraphicsItem *item : items) {
            const auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item);
            if (!text)
                continue;
            labels << text->text();
            const bool inABox = std::any_of(items.begin(), items.end(), [text](QGraphicsItem *other) {
                const auto *box = qgraphicsitem_cast<QGraphicsRectItem *>(other);
                return box && box->pen().style() != Qt::NoPen && box->rect().contains(text->sceneBoundingRect());
            });
            QVERIFY2(inABox, qPrintable(text->text()));
        }
        QStringList expected = {"modA.集計", "modA.明細", "modA.得意先別の売上明細を月ごとに集計して書き出す"};
        labels.sort();
        expected.sort();
        QCOMPARE(labels, expected);
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(CallGraphWindowTest)
#include "CallGraphWindowTest.moc"
