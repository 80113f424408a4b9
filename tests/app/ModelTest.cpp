// The tree and list models over the core's project tree and procedure list.

#include "app/IconLibrary.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/TreeColours.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"
#include "project/TreeText.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/SystemColours.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

namespace {

// One colouring operation of the tree: page back (level -1, back), page text (level -2, text), or
// the two colours of one level.
struct Paint {
    // The level painted, or kPageBack or kPageText for the page colours.
    int level;
    // Used for a level and for kPageText; kPageBack ignores it.
    WinColour text;
    // Used for a level and for kPageBack; kPageText ignores it.
    WinColour back;
};
// Negative, so they never equal a node level, which counts from 0.
constexpr int kPageBack = -1;
constexpr int kPageText = -2;

QString DemoPath()
{
    // The Demo sample under the samples folder named at build time.
    return QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp");
}

// Every node's key in display order, read through the model alone.
void CollectKeys(const ProjectTreeModel &model, const QModelIndex &parent, QStringList &keys)
{
    // Parents come before their children and rows in order, the same walk VisitInDisplayOrder
    // makes over the tree.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        keys.append(model.Tree()->Key(model.NodeOf(index)));
        CollectKeys(model, index, keys);
    }
}

} // namespace

// Lets QList<Paint> be a column of test data.
Q_DECLARE_METATYPE(Paint)

class ModelTest final : public QObject {
    Q_OBJECT

private slots:
    void treeModelPassesTheTester()
    {
        LoadedProject demo = LoadProject(DemoPath(), LoadOptions());
        QVERIFY(demo.loaded);
        LoadOptions fewer;
        // Only the result is relied on: a tree with fewer nodes than the full load.
        fewer.switches = {false, false, true, true, false, false, false};
        LoadedProject other = LoadProject(DemoPath(), fewer);
        // Makes sure the swap to this tree shrinks the model rather than leaving it the same size.
        QVERIFY(other.tree.Count() < demo.tree.Count());
        ProjectTree empty;

        ProjectTreeModel model(mIcons);
        // Attached before any tree, so the tester checks every reset: empty, full, smaller, none,
        // and full again.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(&empty);
        model.SetTree(&demo.tree);
        model.SetTree(&other.tree);
        model.SetTree(nullptr);
        model.SetTree(&demo.tree);
        // The tester reports through QtTest, so any of its failures shows here.
        QVERIFY(!QTest::currentTestFailed());
    }

    void treeModelShowsTheTreeInDisplayOrder()
    {
        LoadedProject demo = LoadProject(DemoPath(), LoadOptions());
        ProjectTreeModel model(mIcons);
        model.SetTree(&demo.tree);

        QStringList keys;
        CollectKeys(model, QModelIndex(), keys);
        QStringList expected;
        VisitInDisplayOrder(demo.tree, [&](NodeIndex node) { expected.append(demo.tree.Key(node)); });
        QCOMPARE(keys, expected);
        // More than 50 keys, so the comparison covers a real tree rather than a trivial one.
        QVERIFY(keys.size() > 50);
    }

    void treeModelData()
    {
        ProjectTree tree;
        // The root has no parent; each Add gives a key, a display text and an image.
        const NodeIndex root = tree.Add(kNoNode, "A.vbp", "A.vbp", ImageKey::Project);
        const NodeIndex folder = tree.Add(root, "File", "ファイル", ImageKey::Folder1, ImageKey::Folder2);
        const NodeIndex member = tree.Add(folder, "modA", "modA.bas(modA)", ImageKey::Module);
        const NodeIndex proc = tree.Add(member, "modA.Main", "Public Sub Main", ImageKey::Sub);
        // A call node under Main that refers to Main itself.
        const NodeIndex call = tree.AddCallNode(proc, proc, true);
        tree.SetChecked(root, true);

        ProjectTreeModel model(mIcons);
        model.SetTree(&tree);
        const QModelIndex rootIndex = model.index(0, 0);
        QCOMPARE(model.NodeOf(rootIndex), root);
        QCOMPARE(rootIndex.data().toString(), QString("A.vbp"));
        QCOMPARE(rootIndex.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!rootIndex.data(Qt::DecorationRole).value<QIcon>().isNull());
        // Not yet coloured: the view's own colours show.
        QVERIFY(!rootIndex.data(Qt::ForegroundRole).isValid());

        // Painted: the folder in the folder colour (red, so white text), the procedure in the page's.
        model.SetColours({0x00FFFFFFu, 0x00FF0000u, 0x000000FFu, 0x00FFFF00u});
        const QModelIndex folderIndex = model.IndexOf(folder);
        QCOMPARE(folderIndex.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
        QCOMPARE(folderIndex.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QCOMPARE(model.IndexOf(proc).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 255));
        // The folder was never ticked, unlike the root.
        QCOMPARE(folderIndex.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        const QModelIndex callIndex = model.IndexOf(call);
        // A call node shows the procedure's text followed by its member in brackets.
        QCOMPARE(callIndex.data().toString(), QString("Public Sub Main[modA]"));
        // A call node's parent is the procedure it sits under.
        QCOMPARE(model.parent(callIndex), model.IndexOf(proc));

        QSignalSpy changed(&model, &ProjectTreeModel::CheckChanged);
        QVERIFY(model.setData(callIndex, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(tree.Checked(call));
        // One signal, carrying the node that changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<NodeIndex>(), call);
        // The same state again changes nothing.
        QVERIFY(model.setData(callIndex, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        // Only the check state can be set; editing the text is refused.
        QVERIFY(!model.setData(callIndex, "text", Qt::EditRole));
    }

    void wideTreeOpensInAView()
    {
        // A tree with hundreds of thousands of call nodes under one procedure; the view opens it
        // through the model alone (how fast is measured by the window benchmark).
        ProjectTree tree;
        const NodeIndex root = tree.Add(kNoNode, "Big.vbp", "Big.vbp", ImageKey::Project);
        const NodeIndex member = tree.Add(root, "modBig", "modBig.bas(modBig)", ImageKey::Module);
        const NodeIndex proc = tree.Add(member, "modBig.Run", "Public Sub Run", ImageKey::Sub);
        constexpr int kCalls = 300000;
        for (int i = 0; i < kCalls; ++i)
            tree.AddCallNode(proc, proc, false);

        ProjectTreeModel model(mIcons);
        QTreeView view;
        // Uniform row heights spare the view from measuring each of the rows.
        view.setUniformRowHeights(true);
        view.setModel(&model);
        // The model is on the view before the tree arrives, so the view receives the reset.
        model.SetTree(&tree);
        view.show();
        view.expand(model.IndexOf(root));
        view.expand(model.IndexOf(member));
        view.expand(model.IndexOf(proc));
        view.scrollToBottom();
        QCOMPARE(model.rowCount(model.IndexOf(proc)), kCalls);
        const QModelIndex last = model.index(kCalls - 1, 0, model.IndexOf(proc));
        // The last call was added last: 3 nodes plus 300000 calls make Count() 300003, so its
        // index is 300002.
        QCOMPARE(model.NodeOf(last), tree.Count() - 1);
        QCOMPARE(model.parent(last), model.IndexOf(proc));
        QVERIFY(view.visualRect(last).isValid());
        // Clearing a tree this size is run too, while the view still shows it.
        model.SetTree(nullptr);
    }

    void treeColoursAreWhatPaintingEveryNodeLeaves_data()
    {
        QTest::addColumn<QList<Paint>>("paints");
        // The page colours alone, as a load sets them first.
        const Paint back{kPageBack, 0, 0x00FFFFFF};
        const Paint text{kPageText, 0x00000000, 0};
        const Paint project{0, 0x00FFFFFF, 0x00FF0000};
        const Paint folders{1, 0x00FFFFFF, 0x00C00000};
        const Paint items{2, 0x00000000, 0x00FFFF00};
        QTest::newRow("after a load") << QList<Paint>{back, text, project, folders, items};
        QTest::newRow("new page colour over the levels")
            << QList<Paint>{back, text, project, folders, items, {kPageBack, 0, 0x00404000}};
        QTest::newRow("new page text over the levels")
            << QList<Paint>{back, text, project, folders, items, {kPageText, 0x00FFFFFF, 0}};
        // The page colour painted after the levels overwrites them on every node.
        QTest::newRow("levels before the page") << QList<Paint>{project, items, back};
        // Level 2 painted twice: the later colours must replace the first.
        QTest::newRow("a level twice") << QList<Paint>{back, items, {2, 0x00FFFFFF, 0x00000000}};
        // Level 5 sits in a gap above level 3.
        QTest::newRow("deeper levels") << QList<Paint>{back, {3, 0x000000FF, 0x0000FF00}, {5, 1, 2}};
        QTest::newRow("system colours") << QList<Paint>{{kPageBack, 0, kSystemWindow}, {0, 0x8000000F, 0x80000012}};
        // Neither level -5 nor level 40 holds any node, so only the page text changes.
        QTest::newRow("no level has nodes") << QList<Paint>{text, {-5, 1, 2}, {40, 3, 4}};
    }

    void treeColoursAreWhatPaintingEveryNodeLeaves()
    {
        QFETCH(QList<Paint>, paints);
        // Levels 0 to 6, with texts holding "!" that push a node and its subtree deeper.
        ProjectTree tree;
        const NodeIndex root = tree.Add(kNoNode, "P.vbp", "P.vbp", ImageKey::Project);
        const NodeIndex file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
        tree.Add(root, "Reference", "参照設定", ImageKey::Folder1);
        tree.Add(tree.Find(u"Reference"), "x.tlb", "x.tlb(A!B)", ImageKey::Reference);
        const NodeIndex modA = tree.Add(file, "modA", "modA.bas(modA)", ImageKey::Module);
        // Its text holds a "!", so it, its procedure and the calls below it count one level deeper
        // than their place.
        const NodeIndex bang = tree.Add(file, "modB", "a!b\\modB.bas(modB)", ImageKey::Module);
        const NodeIndex main = tree.Add(modA, "modA.Main", "Public Sub Main", ImageKey::Sub);
        const NodeIndex deep = tree.Add(bang, "modB.Run", "Public Sub Run", ImageKey::Sub);
        // A call to Run under Main, and under that a call back to Main, reaching the deepest
        // nodes.
        tree.AddCallNode(tree.AddCallNode(main, deep, true), main, false);
        tree.AddCallNode(deep, main, false);

        // As the colours are documented: each operation written into every node it concerns,
        // a node's level counted in its full path.
        std::vector<WinColour> fore(static_cast<std::size_t>(tree.Count()), kSystemWindowText);
        // The colours of a node nothing paints, matching the value_or defaults below.
        std::vector<WinColour> back(static_cast<std::size_t>(tree.Count()), kSystemWindow);
        // Given the same operations in the same order, then compared level by level with the
        // painted nodes.
        TreeColours layers;
        for (const Paint &paint : paints) {
            for (NodeIndex node = 0; node < tree.Count(); ++node) {
                const auto at = static_cast<std::size_t>(node);
                if (paint.level == kPageBack) {
                    back[at] = paint.back;
                } else if (paint.level == kPageText) {
                    fore[at] = paint.text;
                } else if (tree.FullPath(node).count(u'!') == paint.level) {
                    back[at] = paint.back;
                    fore[at] = paint.text;
                }
            }
            if (paint.level == kPageBack)
                layers.SetBack(paint.back);
            else if (paint.level == kPageText)
                layers.SetFore(paint.text);
            else
                layers.SetLevel(paint.level, paint.text, paint.back);
        }
        for (NodeIndex node = 0; node < tree.Count(); ++node) {
            const auto at = static_cast<std::size_t>(node);
            // An unset level gives no value, which must mean the system colour.
            QCOMPARE(layers.Fore(tree.Level(node)).value_or(kSystemWindowText), fore[at]);
            QCOMPARE(layers.Back(tree.Level(node)).value_or(kSystemWindow), back[at]);
        }
    }

    void tickingANodeTicksItsSubtreeOnce()
    {
        LoadedProject demo = LoadProject(DemoPath(), LoadOptions());
        ProjectTree &tree = demo.tree;
        ProjectTreeModel model(mIcons);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(&tree);
        QSignalSpy checked(&model, &ProjectTreeModel::CheckChanged);
        QSignalSpy repaint(&model, &ProjectTreeModel::ManyNodesChanged);
        const NodeIndex file = tree.Find(u"File");
        // Unticking File must send one CheckChanged and one ManyNodesChanged for the whole
        // subtree, not one per node.
        model.setData(model.IndexOf(file), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(checked.count(), 1);
        QCOMPARE(repaint.count(), 1);
        int unticked = 0;
        for (NodeIndex node = 0; node < tree.Count(); ++node)
            unticked += tree.Checked(node) ? 0 : 1;
        // Collects File and every node below it; indexing rather than iterators is used because
        // the vector grows inside the loop.
        std::vector<NodeIndex> below{file};
        for (std::size_t i = 0; i < below.size(); ++i)
            below.insert(below.end(), tree.Children(below[i]).begin(), tree.Children(below[i]).end());
        // Exactly the subtree is unticked, which also holds only because every node of the load
        // starts ticked.
        QCOMPARE(unticked, int(below.size()));
        QVERIFY(tree.Checked(tree.Root()));
        // A leaf: no repaint of many nodes.
        model.setData(model.IndexOf(tree.Find(u"TYPE")), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(checked.count(), 2);
        QCOMPARE(repaint.count(), 1);
    }

    void listSortsOnceAndSelectionsFollow()
    {
        LoadedProject demo = LoadProject(DemoPath(), LoadOptions());
        ProcedureListModel model(mIcons);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.ShowProject(&demo);
        // A middle item, held by a persistent index on its scope column through every sort.
        const int item = demo.procedures.Count() / 2;
        QPersistentModelIndex kept = model.index(item, ProcedureListModel::kScope);
        for (int column : {int(ProcedureListModel::kKind), int(ProcedureListModel::kName)}) {
            for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
                model.Sort(column, order);
                QStringList texts;
                for (int row = 0; row < model.rowCount(); ++row) {
                    texts.append(model.index(row, column).data().toString());
                    // RowOf and ItemAt must stay inverse after each sort.
                    QCOMPARE(model.RowOf(model.ItemAt(row)), row);
                }
                for (int row = 1; row < texts.size(); ++row) {
                    // Neighbours compared without case, in the direction of the sort.
                    const int byCase = texts.at(row - 1).compare(texts.at(row), Qt::CaseInsensitive);
                    QVERIFY(order == Qt::AscendingOrder ? byCase <= 0 : byCase >= 0);
                }
                // The persistent index follows its item to its new row.
                QCOMPARE(kept.row(), model.RowOf(item));
                QCOMPARE(kept.column(), int(ProcedureListModel::kScope));
                QCOMPARE(kept.data().toString(), demo.procedures.At(item).scope);
            }
        }
        // Items with equal texts keep their order: sorting by kind twice the same way changes nothing.
        model.Sort(ProcedureListModel::kKind, Qt::AscendingOrder);
        std::vector<int> once;
        for (int row = 0; row < model.rowCount(); ++row)
            once.push_back(model.ItemAt(row));
        model.Sort(ProcedureListModel::kKind, Qt::AscendingOrder);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.ItemAt(row), once[static_cast<std::size_t>(row)]);
        // A new list stands in its own order.
        model.ShowProject(&demo);
        QCOMPARE(model.ItemAt(0), 0);
        QCOMPARE(model.RowOf(3), 3);
        // -1 stands for no item and maps to no row.
        QCOMPARE(model.RowOf(-1), -1);
        QVERIFY(!QTest::currentTestFailed());
    }

    void listModelPassesTheTesterAndShowsColumns()
    {
        LoadedProject demo = LoadProject(DemoPath(), LoadOptions());
        const LoadedProject empty;
        ProcedureListModel model(mIcons);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The empty project first, so the tester checks a reset from no rows to many.
        model.ShowProject(&empty);
        model.ShowProject(&demo);
        QVERIFY(!QTest::currentTestFailed());

        // The list's own columns, then the metric columns (shown when asked), empty without figures.
        const QStringList headings = {"プロシージャ",
                                      "モジュール",
                                      "スコープ",
                                      "種類",
                                      "宣言",
                                      "行",
                                      "呼出元",
                                      "呼出先",
                                      "状態",
                                      "要確認の理由",
                                      "行数",
                                      "実行行",
                                      "コメント行",
                                      "複雑度",
                                      "複雑度2",
                                      "ネスト",
                                      "引数",
                                      "GoTo/GoSub",
                                      "On Error Resume Next"};
        // 19 columns: ten of the list's own, then nine metric columns.
        QCOMPARE(model.columnCount(), headings.size());
        // Without figures from the load, a metric column's cell is empty text.
        QCOMPARE(model.index(0, ProcedureListModel::kFirstMetric).data().toString(), QString());
        for (int column = 0; column < headings.size(); ++column)
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headings.at(column));

        QCOMPARE(model.rowCount(), demo.procedures.Count());
        const ProcedureItem &first = demo.procedures.At(0);
        // The first row as the procedure list and cross reference give it for item 0.
        const QStringList expected = {first.name,
                                      first.member,
                                      first.scope,
                                      first.kind,
                                      first.line,
                                      QString::number(first.lineNumber),
                                      QString::number(demo.xref.CallerCount(0)),
                                      QString::number(demo.xref.CalleeCount(0)),
                                      CrossReference::StateText(demo.xref.State(0)),
                                      demo.xref.ReviewReason(demo.procedures, 0, true)};
        for (int column = 0; column < expected.size(); ++column)
            QCOMPARE(model.index(0, column).data().toString(), expected.at(column));
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // Only the first column carries an icon.
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());

        // The filter and a sort keep the tester content; a megabyte declaration line shows its start.
        model.SetFilter("main");
        model.Sort(ProcedureListModel::kName, Qt::DescendingOrder);
        model.SetFilter(QString());
        LoadedProject huge;
        // A declaration over a megabyte long: "Public Sub A(", 1048576 "x", then ")".
        huge.procedures.Add({"m.A", "A", "m", "PUBLIC", "SUB", "Public Sub A(" + QString(1 << 20, u'x') + ")"});
        model.ShowProject(&huge);
        // Whatever the model adds at the cut, the shown text is one character longer than
        // kMostLineShown.
        QCOMPARE(model.index(0, ProcedureListModel::kLine).data().toString().size(),
                 ProcedureListModel::kMostLineShown + 1);
        QVERIFY(!QTest::currentTestFailed());
        // huge is declared after the model and so destroyed first; the model lets go of it before
        // then.
        model.ShowProject(nullptr);
    }

    void countsSortAsNumbersAndTheUnusedCanBeShownAlone()
    {
        // Main calls 処理 and Aux; nobody calls Dead, which alone calls Gone. The declarations
        // stand on lines 2, 7, 9, 12 and 14, so that sorting their numbers as text would differ.
        TempProject files;
        files.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        files.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                                "Sub Main()\n    処理\n    Aux\n    Aux\nEnd Sub\n"
                                "Sub 処理()\nEnd Sub\n"
                                "Sub Dead()\n    Gone\nEnd Sub\n"
                                "Sub Gone()\nEnd Sub\n"
                                "Sub Aux()\nEnd Sub\n");
        const LoadedProject project = files.Load("p.vbp");
        ProcedureListModel model(mIcons);
        model.ShowProject(&project);
        const auto column = [&](int c) {
            QStringList texts;
            for (int row = 0; row < model.rowCount(); ++row)
                texts.append(model.index(row, c).data().toString());
            return texts;
        };
        // The rows stand in declaration order until a sort.
        QCOMPARE(column(ProcedureListModel::kLineNumber), QStringList({"2", "7", "9", "12", "14"}));
        // Aux is called twice from Main yet shows 1, the number of procedures that call it.
        QCOMPARE(column(ProcedureListModel::kCallers), QStringList({"0", "1", "0", "1", "1"}));
        QCOMPARE(column(ProcedureListModel::kCallees), QStringList({"2", "0", "1", "0", "0"}));
        // Dead has no caller; Gone's only caller is Dead, which is itself unused.
        QCOMPARE(column(ProcedureListModel::kState), QStringList({"", "", "未使用", "未使用(間接)", ""}));
        // The counts are right aligned, as numbers.
        QVERIFY(model.index(0, ProcedureListModel::kCallers).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

        model.Sort(ProcedureListModel::kLineNumber, Qt::DescendingOrder);
        // As text "9" would sort above "14"; here 14 comes first.
        QCOMPARE(column(ProcedureListModel::kLineNumber), QStringList({"14", "12", "9", "7", "2"}));
        model.Sort(ProcedureListModel::kCallees, Qt::DescendingOrder);
        // Main calls two, Dead one; Aux, Gone and 処理 all call none and keep the line order the
        // last sort left them in.
        QCOMPARE(column(ProcedureListModel::kName), QStringList({"Main", "Dead", "Aux", "Gone", "処理"}));

        // Only the unused, with the text filter on top; the list itself is untouched.
        model.SetUnusedOnly(true);
        QCOMPARE(column(ProcedureListModel::kName), QStringList({"Dead", "Gone"}));
        model.SetFilter("gone");
        QCOMPARE(column(ProcedureListModel::kName), QStringList({"Gone"}));
        // ShownCount counts the rows that pass both filters; ItemCount counts the whole list.
        QCOMPARE(model.ShownCount(), 1);
        QCOMPARE(model.ItemCount(), 5);
        model.SetUnusedOnly(false);
        model.SetFilter(QString());
        QCOMPARE(model.rowCount(), 5);

        // A load stopped before its cross reference: the counts stay empty.
        LoadedProject stopped;
        // Only the procedures are copied, with no cross reference, as after a load stopped early.
        stopped.procedures = project.procedures;
        model.ShowProject(&stopped);
        // Without a cross reference every count is empty rather than zero.
        QCOMPARE(column(ProcedureListModel::kCallers), QStringList({"", "", "", "", ""}));
    }

    void everyImageIsDrawn()
    {
        // Every image key up to kImageKeyCount, named on failure.
        for (int key = 0; key < kImageKeyCount; ++key) {
            const QIcon icon = mIcons.NodeIcon(static_cast<ImageKey>(key));
            QVERIFY2(!icon.pixmap(16, 16).toImage().isNull(), qPrintable(ImageKeyName(static_cast<ImageKey>(key))));
            QVERIFY2(IsPainted(icon), qPrintable(ImageKeyName(static_cast<ImageKey>(key))));
        }
        // The toolbar icons by the names the library uses for them.
        for (const char *key : {"Html", "Text", "Open", "View", "Refresh", "Compless", "Expand"})
            QVERIFY2(IsPainted(mIcons.ToolbarIcon(key)), key);
        QVERIFY(IsPainted(mIcons.WindowIcon()));
        // A folder shows itself open while selected.
        const QIcon folder = mIcons.NodeIcon(ImageKey::Folder1, ImageKey::Folder2);
        // The pixmap in the Selected mode differs from the one in the Normal mode.
        QVERIFY(folder.pixmap(16, 16, QIcon::Normal).toImage() != folder.pixmap(16, 16, QIcon::Selected).toImage());
    }

private:
    // True if any pixel of the 16 by 16 image is not fully transparent; a blank icon fails.
    static bool IsPainted(const QIcon &icon)
    {
        const QImage image = icon.pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    }

    // Shared by every test function, built once with the test object.
    IconLibrary mIcons;
};

KESTRUNE_WINDOW_TEST_MAIN(ModelTest)
#include "ModelTest.moc"
