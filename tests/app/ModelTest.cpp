// The tree and list models over the core's project tree and procedure list.

#include "app/IconLibrary.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "project/ProjectReader.h"
#include "project/TreeText.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

namespace {

QString DemoPath() {
    return QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp");
}

// Every node's key in display order, read through the model alone.
void CollectKeys(const ProjectTreeModel &model, const QModelIndex &parent, QStringList &keys) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        keys.append(model.Tree()->Key(model.NodeOf(index)));
        CollectKeys(model, index, keys);
    }
}

} // namespace

class ModelTest final : public QObject {
    Q_OBJECT

private slots:
    void treeModelPassesTheTester() {
        LoadedProject demo = ProjectReader::LoadProject(DemoPath(), LoadOptions());
        QVERIFY(demo.loaded);
        LoadOptions fewer;
        fewer.switches = {false, false, true, true, false, false, false};
        LoadedProject other = ProjectReader::LoadProject(DemoPath(), fewer);
        QVERIFY(other.tree.Count() < demo.tree.Count());
        ProjectTree empty;

        ProjectTreeModel model(mIcons);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(&empty);
        model.SetTree(&demo.tree);
        model.SetTree(&other.tree);
        model.SetTree(nullptr);
        model.SetTree(&demo.tree);
        QVERIFY(!QTest::currentTestFailed());
    }

    void treeModelShowsTheTreeInDisplayOrder() {
        LoadedProject demo = ProjectReader::LoadProject(DemoPath(), LoadOptions());
        ProjectTreeModel model(mIcons);
        model.SetTree(&demo.tree);

        QStringList keys;
        CollectKeys(model, QModelIndex(), keys);
        QStringList expected;
        VisitInDisplayOrder(demo.tree, [&](NodeIndex node) { expected.append(demo.tree.Key(node)); });
        QCOMPARE(keys, expected);
        QVERIFY(keys.size() > 50);
    }

    void treeModelData() {
        ProjectTree tree;
        const NodeIndex root = tree.Add(kNoNode, "A.vbp", "A.vbp", ImageKey::Project);
        const NodeIndex folder = tree.Add(root, "File", "ファイル", ImageKey::Folder1, ImageKey::Folder2);
        const NodeIndex member = tree.Add(folder, "modA", "modA.bas(modA)", ImageKey::Module);
        const NodeIndex proc = tree.Add(member, "modA.Main", "Public Sub Main", ImageKey::Sub);
        const NodeIndex call = tree.AddCallNode(proc, proc, true);
        tree.SetChecked(root, true);
        tree.SetForeColor(folder, 0x000000FFu);
        tree.SetBackColor(folder, 0x00FF0000u);

        ProjectTreeModel model(mIcons);
        model.SetTree(&tree);
        const QModelIndex rootIndex = model.index(0, 0);
        QCOMPARE(model.NodeOf(rootIndex), root);
        QCOMPARE(rootIndex.data().toString(), QString("A.vbp"));
        QCOMPARE(rootIndex.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!rootIndex.data(Qt::DecorationRole).value<QIcon>().isNull());
        // Not yet coloured: the view's own colours show.
        QVERIFY(!rootIndex.data(Qt::ForegroundRole).isValid());

        const QModelIndex folderIndex = model.IndexOf(folder);
        QCOMPARE(folderIndex.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QCOMPARE(folderIndex.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        QCOMPARE(folderIndex.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        const QModelIndex callIndex = model.IndexOf(call);
        QCOMPARE(callIndex.data().toString(), QString("Public Sub Main[modA]"));
        QCOMPARE(model.parent(callIndex), model.IndexOf(proc));

        QSignalSpy changed(&model, &ProjectTreeModel::CheckChanged);
        QVERIFY(model.setData(callIndex, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(tree.Checked(call));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<NodeIndex>(), call);
        // The same state again changes nothing.
        QVERIFY(model.setData(callIndex, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!model.setData(callIndex, "text", Qt::EditRole));
    }

    void wideTreeOpensInAView() {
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
        view.setUniformRowHeights(true);
        view.setModel(&model);
        model.SetTree(&tree);
        view.show();
        view.expand(model.IndexOf(root));
        view.expand(model.IndexOf(member));
        view.expand(model.IndexOf(proc));
        view.scrollToBottom();
        QCOMPARE(model.rowCount(model.IndexOf(proc)), kCalls);
        const QModelIndex last = model.index(kCalls - 1, 0, model.IndexOf(proc));
        QCOMPARE(model.NodeOf(last), tree.Count() - 1);
        QCOMPARE(model.parent(last), model.IndexOf(proc));
        QVERIFY(view.visualRect(last).isValid());
        model.SetTree(nullptr);
    }

    void listModelPassesTheTesterAndShowsColumns() {
        LoadedProject demo = ProjectReader::LoadProject(DemoPath(), LoadOptions());
        ProcedureList empty;
        ProcedureListModel model(mIcons);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetList(&empty);
        model.SetList(&demo.procedures);
        QVERIFY(!QTest::currentTestFailed());

        const QStringList headings = {"プロシージャ", "モジュール", "スコープ", "種類", ""};
        QCOMPARE(model.columnCount(), headings.size());
        for (int column = 0; column < headings.size(); ++column)
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headings.at(column));

        QCOMPARE(model.rowCount(), demo.procedures.Count());
        const ProcedureItem &first = demo.procedures.At(0);
        const QStringList expected = {first.name, first.member, first.scope, first.kind, first.line};
        for (int column = 0; column < expected.size(); ++column)
            QCOMPARE(model.index(0, column).data().toString(), expected.at(column));
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    }

    void everyImageIsDrawn() {
        for (int key = 0; key < kImageKeyCount; ++key) {
            const QIcon icon = mIcons.NodeIcon(static_cast<ImageKey>(key));
            QVERIFY2(!icon.pixmap(16, 16).toImage().isNull(),
                     qPrintable(ImageKeyName(static_cast<ImageKey>(key))));
            QVERIFY2(IsPainted(icon), qPrintable(ImageKeyName(static_cast<ImageKey>(key))));
        }
        for (const char *key : {"Html", "Text", "Open", "View", "Refresh", "Compless", "Expand"})
            QVERIFY2(IsPainted(mIcons.ToolbarIcon(key)), key);
        QVERIFY(IsPainted(mIcons.WindowIcon()));
        // A folder shows itself open while selected.
        const QIcon folder = mIcons.NodeIcon(ImageKey::Folder1, ImageKey::Folder2);
        QVERIFY(folder.pixmap(16, 16, QIcon::Normal).toImage() !=
                folder.pixmap(16, 16, QIcon::Selected).toImage());
    }

private:
    static bool IsPainted(const QIcon &icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    }

    IconLibrary mIcons;
};

QTEST_MAIN(ModelTest)
#include "ModelTest.moc"
