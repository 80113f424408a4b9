// Call and caller trees the window grows as they are opened: what a node gets when it opens (the
// whole load's children), ticks that reach nodes not grown yet, reports that are the command
// line's, and a reload that grows again what was open.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/TreeNavigator.h"
#include "app/frmReport.h"
#include "load/ProjectLoad.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

namespace {

// The whole tree of the command line's load, for the mode the window shows.
LoadedProject WholeLoad(const frmReport &window)
{
    LoadOptions options;
    options.switches = window.Project().switches;
    return LoadProject(WindowFixture::DemoPath(), options);
}

// The deepest call node of a whole tree, first of its depth.
QString DeepestKey(const ProjectTree &tree)
{
    NodeIndex deepest = kNoNode;
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        if (tree.IsCallNode(node) && (deepest == kNoNode || tree.Depth(node) > tree.Depth(deepest)))
            deepest = node;
    }
    return deepest == kNoNode ? QString() : tree.Key(deepest);
}

// The nodes below the node (not itself).
qint64 CountBelow(const ProjectTree &tree, NodeIndex node)
{
    qint64 count = 0;
    for (const NodeIndex child : tree.Children(node))
        count += 1 + CountBelow(tree, child);
    return count;
}

} // namespace

class CallTreesOnDemandTest final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        mFixture = std::make_unique<WindowFixture>();
        WindowFixture::FixReportTime();
    }

    void cleanup() { mFixture.reset(); }

    void aNodeGetsItsChildrenWhenOpened_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("call trees") << "actCall";
        QTest::newRow("caller trees") << "actRev";
    }

    void aNodeGetsItsChildrenWhenOpened()
    {
        QFETCH(QString, mode);
        frmReport &window = mFixture->NewWindow();
        if (!window.Action(qPrintable(mode))->isChecked())
            QVERIFY(TriggerAction(window, qPrintable(mode)));
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const LoadedProject whole = WholeLoad(window);
        QCOMPARE(whole.cutAtNodes, 0);
        const ProjectTree &tree = window.Project().tree;
        ProjectTreeModel &model = *TreeModel(window);
        QTreeView &view = *TreeView(window);

        // Nothing is grown by the load; 全展開 opens what exists and grows nothing.
        for (NodeIndex node = 0; node < tree.Count(); ++node)
            QVERIFY(!tree.IsCallNode(node));
        const NodeIndex before = tree.Count();
        QVERIFY(TriggerAction(window, "actExpandAll"));
        QCOMPARE(tree.Count(), before);

        // Every procedure opened as a click opens it gets what the whole load gave it, in order,
        // with the same texts and images; one that calls nothing cannot be opened.
        int grown = 0;
        for (NodeIndex node = 0; node < before; ++node) {
            const NodeIndex inWhole = whole.tree.Find(tree.Key(node));
            QVERIFY(inWhole != kNoNode);
            const int expected = whole.tree.IsCallNode(inWhole) ? 0 : whole.tree.ChildCount(inWhole);
            if (tree.ChildCount(node) > 0)
                continue; // not a procedure: its children are its own
            const QModelIndex index = model.IndexOf(node);
            QCOMPARE(model.hasChildren(index), expected > 0);
            QCOMPARE(bool(model.flags(index) & Qt::ItemNeverHasChildren), expected == 0);
            if (expected == 0)
                continue;
            QCOMPARE(model.rowCount(index), 0);
            view.expand(index);
            QCOMPARE(model.rowCount(index), expected);
            for (int row = 0; row < expected; ++row) {
                const NodeIndex child = tree.Children(node)[static_cast<std::size_t>(row)];
                const NodeIndex wholeChild = whole.tree.Children(inWhole)[static_cast<std::size_t>(row)];
                QCOMPARE(tree.Key(child), whole.tree.Key(wholeChild));
                QCOMPARE(model.index(row, 0, index).data().toString(), whole.tree.Text(wholeChild));
                QCOMPARE(tree.Image(child), whole.tree.Image(wholeChild));
            }
            ++grown;
        }
        QVERIFY(grown > 0);

        // The way to the deepest node of the whole tree grows on request; at the depth limit a node
        // cannot be opened.
        const QString deepest = DeepestKey(whole.tree);
        const NodeIndex found = model.FindNode(deepest);
        QVERIFY(found != kNoNode);
        QCOMPARE(tree.Key(found), deepest);
        QCOMPARE(tree.Depth(found), whole.tree.Depth(whole.tree.Find(deepest)));
        if (tree.Depth(found) == 10)
            QVERIFY(!model.hasChildren(model.IndexOf(found)));
    }

    void reportsOfTicksInTreesNotGrownYetAreTheCommandLines()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const LoadedProject whole = WholeLoad(window);
        const ProjectTree &tree = window.Project().tree;
        ProjectTreeModel &model = *TreeModel(window);

        // A procedure unticked before it is opened (another than the deepest call node's): what it
        // then grows is unticked.
        const QString deepest = DeepestKey(whole.tree);
        QString procedure;
        for (const ProcedureItem &item : whole.procedures.Items()) {
            const QString key = whole.tree.Key(item.node);
            if (procedure.isEmpty() && whole.tree.ChildCount(item.node) > 0 && !deepest.startsWith(key + "@"))
                procedure = key;
        }
        const NodeIndex form = tree.Find(procedure);
        QVERIFY(model.hasChildren(model.IndexOf(form)));
        QVERIFY(model.setData(model.IndexOf(form), Qt::Unchecked, Qt::CheckStateRole));
        TreeView(window)->expand(model.IndexOf(form));
        QVERIFY(tree.ChildCount(form) > 0);
        for (const NodeIndex child : tree.Children(form))
            QVERIFY(!tree.Checked(child));
        // A deep call node elsewhere, unticked after growing the way to it; below it nothing is grown.
        const NodeIndex deep = model.FindNode(deepest);
        QVERIFY(model.setData(model.IndexOf(deep), Qt::Unchecked, Qt::CheckStateRole));

        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("window.txt")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }));
        mFixture->Prompts().chosenFiles = {out.Path("window.htm")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveHtmlReport(); }));
        mFixture->Prompts().chosenFiles = {out.Path("window.html")};
        QVERIFY(SaveAndWait(window, [&] { return TriggerAction(window, "actSaveWeb"); }));

        QProcess tool;
        tool.start(KESTRUNE_REPORT_EXE,
                   {"--uncheck", procedure, "--uncheck", deepest, "--text", out.Path("cli.txt"), "--html",
                    out.Path("cli.htm"), "--web", out.Path("cli.html"), WindowFixture::DemoPath()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        for (const char *extension : {"txt", "htm", "html"}) {
            const QByteArray ours = out.ReadBytes(QStringLiteral("window.%1").arg(extension));
            QVERIFY(!ours.isEmpty());
            QCOMPARE(ours, out.ReadBytes(QStringLiteral("cli.%1").arg(extension)));
        }
        // The window's own tree has grown only what was opened.
        QVERIFY(tree.Count() < whole.tree.Count());
    }

    void aLargeReportIsAskedAboutOnceItsTreesAreGrown()
    {
        // Twelve procedures that all call each other: ten levels of call trees are far beyond the
        // budget, so the report is the budget's million nodes, which is asked about; no says no.
        TempProject files;
        files.WriteClique(12);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        const NodeIndex nodes = window.Project().tree.Count();
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("r.txt")};
        mFixture->Prompts().answers = {PromptBox::kIdNo};
        QVERIFY(!SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }));
        QVERIFY(!mFixture->Prompts().messages.isEmpty());
        QVERIFY2(mFixture->Prompts().messages.last().text.startsWith("レポートは 1000000 ノード"),
                 qPrintable(mFixture->Prompts().messages.last().text));
        QVERIFY(!QFileInfo::exists(out.Path("r.txt")));
        QVERIFY(!window.Busy().IsBusy());
        // The window's own tree has not grown.
        QCOMPARE(window.Project().tree.Count(), nodes);
    }

    void aReloadGrowsWhatWasOpenAgain()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const QString deepest = DeepestKey(WholeLoad(window).tree);
        ProjectTreeModel &model = *TreeModel(window);
        QTreeView &view = *TreeView(window);
        const NodeIndex deep = model.FindNode(deepest);
        QVERIFY(deep != kNoNode);
        view.setCurrentIndex(model.IndexOf(deep));
        view.scrollTo(model.IndexOf(deep));
        QStringList open;
        for (NodeIndex at = window.Project().tree.Parent(deep); at != kNoNode; at = window.Project().tree.Parent(at)) {
            QVERIFY(view.isExpanded(model.IndexOf(at)));
            open.prepend(window.Project().tree.Key(at));
        }

        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        const ProjectTree &tree = window.Project().tree;
        QCOMPARE(tree.Key(SelectedNode(window)), deepest);
        for (const QString &key : open)
            QVERIFY2(view.isExpanded(model.IndexOf(tree.Find(key))), qPrintable(key));
    }

    void starOpensASubtreeInStepsOfBoundedSize()
    {
        // A small subtree opens whole at one press, grown as far as the whole load grew it.
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const LoadedProject whole = WholeLoad(window);
        NodeIndex largest = kNoNode;
        for (const ProcedureItem &item : whole.procedures.Items()) {
            if (largest == kNoNode || CountBelow(whole.tree, item.node) > CountBelow(whole.tree, largest))
                largest = item.node;
        }
        QVERIFY(CountBelow(whole.tree, largest) > 1);
        ProjectTreeModel &model = *TreeModel(window);
        QTreeView &view = *TreeView(window);
        const ProjectTree &tree = window.Project().tree;
        const NodeIndex top = model.FindNode(whole.tree.Key(largest));
        view.setCurrentIndex(model.IndexOf(top));
        QTest::keyClick(&view, Qt::Key_Asterisk);
        QCOMPARE(CountBelow(tree, top), CountBelow(whole.tree, largest));
        std::vector<NodeIndex> below(tree.Children(top).begin(), tree.Children(top).end());
        for (std::size_t i = 0; i < below.size(); ++i) {
            const NodeIndex node = below[i];
            QCOMPARE(view.isExpanded(model.IndexOf(node)), tree.ChildCount(node) > 0);
            below.insert(below.end(), tree.Children(node).begin(), tree.Children(node).end());
        }
        QVERIFY(!window.InfoText().startsWith("展開は"));

        // Twelve procedures that all call each other: a call tree of billions of nodes. Each press
        // opens at most the bound, the upper levels whole first, and says how many wait below the
        // nodes it left closed; the next press goes on from there.
        TempProject files;
        files.WriteClique(12);
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        const ProjectTree &clique = window.Project().tree;
        const NodeIndex first = window.Project().procedures.At(0).node;
        view.setCurrentIndex(model.IndexOf(first));
        // The message says how far the presses have come: the nodes opened so far, and the call
        // levels open whole of the ten; never the nodes still waiting, which grow with every level.
        qint64 before = clique.Count();
        qint64 openedSoFar = 0;
        int levels = 0;
        static const QRegularExpression level(
            QStringLiteral("呼出ツリーは (\\d+) 段目まで開いています \\(最深 10 段\\)"));
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(&view, Qt::Key_Asterisk);
            const qint64 grown = clique.Count() - before;
            QVERIFY2(grown > 0 && grown <= TreeNavigator::kMostOpenedAStep, qPrintable(QString::number(grown)));
            before = clique.Count();
            openedSoFar += grown;
            const QString said = window.InfoText();
            QVERIFY2(said.startsWith(QStringLiteral("展開は %L1 ノードで止めました (これまでに %L2 ノード)。")
                                         .arg(grown)
                                         .arg(openedSoFar)),
                     qPrintable(said));
            const QRegularExpressionMatch levelSaid = level.match(said);
            QVERIFY2(levelSaid.hasMatch(), qPrintable(said));
            QVERIFY(levelSaid.captured(1).toInt() >= std::max(levels, 1));
            levels = levelSaid.captured(1).toInt();
            QVERIFY(!said.contains("まだ閉じている"));
        }
        // Four levels below the procedure hold 11 + 121 + 1,331 + 14,641 nodes: open whole within
        // the first press's twenty thousand, the fifth (161,051) being opened.
        QCOMPARE(levels, 4);
        // The upper levels are open whole.
        for (const NodeIndex child : clique.Children(first)) {
            QVERIFY(view.isExpanded(model.IndexOf(child)));
            for (const NodeIndex grandchild : clique.Children(child))
                QVERIFY(view.isExpanded(model.IndexOf(grandchild)));
        }
        // 全圧縮 closes everything the presses opened, and their word goes with them.
        QVERIFY(TriggerAction(window, "actCollapseAll"));
        QCOMPARE(window.InfoText(), QString("ツリーをすべて閉じました"));
        QVERIFY(!view.isExpanded(model.IndexOf(first)));
        QVERIFY(!view.isExpanded(model.IndexOf(clique.Children(first)[0])));
    }

    // The web report of a load whose trees the node budget cuts carries every procedure's links
    // and the chosen depth: the page grows the trees whole, as the window does, where the text
    // reports stop at the budget.
    void theWebReportGrowsPastTheBudgetToTheChosenDepth()
    {
        TempProject files;
        files.WriteClique(12);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("p.html")};
        QVERIFY(SaveAndWait(window, [&] { return TriggerAction(window, "actSaveWeb"); }));
        const QString page = QString::fromUtf8(out.ReadBytes("p.html"));
        const qsizetype start = page.indexOf("id=\"data\">") + 10;
        const QJsonObject data =
            QJsonDocument::fromJson(page.mid(start, page.indexOf("</script>", start) - start).toUtf8()).object();
        QCOMPARE(data.value("depth").toInt(), 10);
        QVERIFY(data.value("frontier").toArray().isEmpty());
        QVERIFY(!data.value("nothingGrows").toBool());
        const QJsonArray links = data.value("links").toArray();
        QCOMPARE(links.size(), 12);
        for (const QJsonValue &procedure : links)
            QCOMPARE(procedure.toArray().size(), 11);
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(CallTreesOnDemandTest)
#include "CallTreesOnDemandTest.moc"
