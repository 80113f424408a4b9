// The window's two pure rules: which commands are enabled, and where the tree and the list go.

#include "ValuePrinters.h"
#include "app/CommandState.h"
#include "app/ProgressThrottle.h"
#include "app/ReportLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(CommandInputs)
Q_DECLARE_METATYPE(CommandState)

namespace {

// Builds an expected state from four switches: refresh also sets csv and overview, report sets
// both text and html, and expand sets compless too. Members not named here keep CommandState's own
// defaults, and the rows that need them changed set them by hand.
CommandState Idle(bool refresh, bool report, bool expand, bool jump)
{
    CommandState state;
    state.refresh = refresh;
    state.text = report;
    state.html = report;
    state.expand = expand;
    state.compless = expand;
    state.jump = jump;
    state.csv = refresh;
    state.overview = refresh;
    // Seven panels with the last one off. Inputs leaves the switches at their defaults, so this is
    // what the rule gives for the default switches.
    state.panels = {true, true, true, true, true, true, false};
    return state;
}

// Only these five inputs vary. The other members, such as switches, selection and history, keep
// CommandInputs' defaults unless a row sets them.
CommandInputs Inputs(bool loaded, bool rootChecked, int nodes, bool callNode, bool busy = false)
{
    CommandInputs in;
    in.projectLoaded = loaded;
    in.rootChecked = rootChecked;
    in.nodeCount = nodes;
    in.selectedIsCallNode = callNode;
    in.busy = busy;
    return in;
}

} // namespace

// Needs no QApplication, since both rules are plain functions of their inputs.
class RulesTest final : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs one set of inputs with the whole expected state, and commandState compares
    // the two as values.
    void commandState_data()
    {
        QTest::addColumn<CommandInputs>("inputs");
        QTest::addColumn<CommandState>("expected");

        QTest::newRow("start-up, nothing loaded") << Inputs(false, false, 0, false) << Idle(false, false, false, false);
        QTest::newRow("loaded, root ticked") << Inputs(true, true, 40, false) << Idle(true, true, true, false);
        QTest::newRow("loaded, root unticked") << Inputs(true, false, 40, false) << Idle(true, false, true, false);
        // A single node can still be reported, but there is nothing to expand under it. With 0
        // nodes, the next row shows that even the report goes.
        QTest::newRow("loaded, only the root") << Inputs(true, true, 1, false) << Idle(true, true, false, false);
        // A loaded caption with an empty tree cannot make a report.
        QTest::newRow("loaded, empty tree") << Inputs(true, true, 0, false) << Idle(true, false, false, false);
        // Differs from the "loaded, root ticked" row only in the selection, so jump is the only
        // member that changes.
        QTest::newRow("call node selected") << Inputs(true, true, 40, true) << Idle(true, true, true, true);
        // A tree without a loaded caption can still be expanded.
        QTest::newRow("tree, no caption") << Inputs(false, true, 5, false) << Idle(false, false, true, false);

        // Busy turns off refresh and the reports even though a project is loaded, while expand and
        // jump stay on, and it also closes open, recent, colours and calls.
        CommandState busy = Idle(false, false, true, true);
        busy.open = false;
        busy.recent = false;
        busy.colours = false;
        busy.calls = false;
        QTest::newRow("busy refuses new long operations") << Inputs(true, true, 40, true, true) << busy;

        CommandInputs switches = Inputs(false, false, 0, false);
        // The panels copy the switches one for one, whatever the rest of the inputs.
        switches.switches = {false, true, false, true, false, false, true};
        CommandState panels = Idle(false, false, false, false);
        panels.panels = {false, true, false, true, false, false, true};
        QTest::newRow("panels follow the switches") << switches << panels;

        // A procedure read from a member selected, with a step back in the history.
        CommandInputs procedure = Inputs(true, true, 40, false);
        // The editor and the call graph both need a procedure selected that has source; back and
        // forward follow the history flags alone.
        procedure.selectedHasSource = true;
        procedure.selectedIsProcedure = true;
        procedure.canGoBack = true;
        procedure.canGoForward = true;
        CommandState usable = Idle(true, true, true, false);
        usable.editor = true;
        usable.callGraph = true;
        usable.back = true;
        usable.forward = true;
        QTest::newRow("procedure selected, history both ways") << procedure << usable;
        // Busy: no editor and no graph, which read the project; the history still moves.
        procedure.busy = true;
        CommandState busyBrowsing = Idle(false, false, true, false);
        busyBrowsing.open = busyBrowsing.recent = busyBrowsing.colours = busyBrowsing.calls = false;
        busyBrowsing.back = true;
        busyBrowsing.forward = true;
        QTest::newRow("procedure selected while busy") << procedure << busyBrowsing;
    }

    void commandState()
    {
        QFETCH(CommandInputs, inputs);
        QFETCH(CommandState, expected);
        // The whole value: a member added later is compared too.
        QCOMPARE(ComputeCommandState(inputs), expected);
    }

    void layout_data()
    {
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("quarter");

        // quarter is (clientHeight - top - bottom) / 4: 1000 - 50 - 30 = 920, which gives 230, so
        // the tree is 690 tall and the list 230.
        QTest::newRow("divides evenly") << 1000 << 50 << 30 << true << 230;
        // 923 / 4 is still 230; the 3 leftover pixels stay unused under the list instead of
        // stretching either part.
        QTest::newRow("remainder stays below the list") << 1003 << 50 << 30 << true << 230;
        // Exactly 0 pixels left: both parts are still placed, with zero height.
        QTest::newRow("no room left") << 80 << 50 << 30 << true << 0;
        // (1000 - 750 - 300) / 4 truncates toward zero to -12: nothing can be placed.
        QTest::newRow("too small") << 1000 << 750 << 300 << false << -12;
        // 79 - 80 = -1, and -1 / 4 truncates to 0, so one missing pixel still counts as placed.
        QTest::newRow("one pixel short") << 79 << 50 << 30 << true << 0;
        // -4 / 4 = -1 is the first negative quarter, and a negative quarter places neither part.
        QTest::newRow("four short") << 76 << 50 << 30 << false << -1;
    }

    void layout()
    {
        QFETCH(int, clientHeight);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(bool, placed);
        QFETCH(int, quarter);

        const ReportLayout layout = ReportLayout::Compute(640, clientHeight, top, bottom, 87);
        // cancelLeft is minus the last argument, whatever the heights.
        QCOMPARE(layout.cancelLeft, -87);
        QCOMPARE(layout.tree.has_value(), placed);
        QCOMPARE(layout.list.has_value(), placed);
        if (!placed)
            return;
        // Full width from top, three quarters tall, with the list straight under it at the same
        // width.
        QCOMPARE(*layout.tree, QRect(0, top, 640, 3 * quarter));
        QCOMPARE(*layout.list, QRect(0, top + 3 * quarter, 640, quarter));
    }

    void layoutGrowsThreeToOne()
    {
        // 400 more pixels: the tree grows by 300, the list moves down by 300 and grows by 100.
        const ReportLayout before = ReportLayout::Compute(500, 600, 50, 20, 80);
        // 530 / 4 = 132 and 930 / 4 = 232, both with remainder 2, so the quarter grows by exactly
        // 100.
        const ReportLayout after = ReportLayout::Compute(500, 1000, 50, 20, 80);
        QCOMPARE(after.tree->height() - before.tree->height(), 300);
        QCOMPARE(after.list->top() - before.list->top(), 300);
        QCOMPARE(after.list->height() - before.list->height(), 100);
    }

    void progressIsThrottled()
    {
        // The first report at once, then one per interval: at most 25 a second.
        ProgressThrottle throttle(40);
        // The interval counts from the last report let through, not from the last call. After 5,
        // the value 44 is only 39 ms later and is refused, while 45 is due. After 200, the value
        // 240 is due.
        const QList<qint64> times = {5, 6, 44, 45, 46, 200, 239, 240, 1000};
        const QList<bool> due = {true, false, false, true, false, true, false, true, true};
        for (int i = 0; i < times.size(); ++i)
            QVERIFY2(throttle.DueAt(times.at(i)) == due.at(i), qPrintable(QString::number(times.at(i))));
        int let = 0;
        // Default interval, called once per millisecond from 0: the first call is due at once, and
        // 25 calls are let through in the second.
        ProgressThrottle second;
        for (qint64 ms = 0; ms < 1000; ++ms)
            let += second.DueAt(ms) ? 1 : 0;
        QCOMPARE(let, 25);
    }
};

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(RulesTest)
#include "RulesTest.moc"
