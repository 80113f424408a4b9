// Where a declaration is named, as the window shows it: the references panel below the source,
// go to definition from a name in the source, the unused declarations in the list and the tree,
// and the source of the selection a reload restores.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "report/ProcedureCsv.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Two modules: a constant named in code and in a comment and a string only, an API nothing calls,
// a variable used, a Private variable of another member never named, an Enum named only through a
// member, a Type named only in an As clause.
void WriteDeclarations(TempProject &files)
{
    files.Write("d.vbp", "Type=Exe\nModule=modA; a.bas\nModule=modB; b.bas\n");
    files.Write("a.bas", "Attribute VB_Name = \"modA\"\n"
                         "Public Const USED_C = 1\n"
                         "Public Const UNUSED_C = 2\n"
                         "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                         "Public gCount As Long\n"
                         "Public Enum Colour\n    Red\nEnd Enum\n"
                         "Public Type Point\n    X As Long\nEnd Type\n"
                         "Public Sub Main()\n    Dim p As Point\n    gCount = USED_C + Red\n    Helper\nEnd Sub\n");
    files.Write("b.bas", "Attribute VB_Name = \"modB\"\n"
                         "Private mSpare As Long\n"
                         "Public Sub Helper()\n    ' UNUSED_C in a comment\n    MsgBox \"UNUSED_C\"\nEnd Sub\n");
}

const ProjectTree &Tree(const frmReport &window)
{
    return window.Project().tree;
}

void Select(frmReport &window, const QString &key)
{
    TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(Tree(window).Find(key)));
}

QString SelectedKey(const frmReport &window)
{
    const NodeIndex node = SelectedNode(window);
    return node == kNoNode ? QString() : Tree(window).Key(node);
}

// The references panel's rows: "member (count)" for a member, "  line: [procedure] text" for a place.
QStringList PanelRows(const frmReport &window)
{
    const auto *list = window.findChild<QTreeWidget *>("lstReferences");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *member = list->topLevelItem(i);
        rows.append(member->text(0));
        for (int j = 0; j < member->childCount(); ++j)
            rows.append(QStringLiteral("  %1: [%2] %3")
                            .arg(member->child(j)->text(0), member->child(j)->text(1), member->child(j)->text(2)));
    }
    return rows;
}

// Puts the source view's cursor on the first place of the line (as numbered) where the text stands.
bool PutCursor(SourceView &source, int line, const QString &text)
{
    const QTextBlock block = source.document()->findBlockByNumber(line - source.FirstLine());
    const qsizetype column = block.text().indexOf(text);
    if (column < 0)
        return false;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(column) + 1);
    source.setTextCursor(cursor);
    return true;
}

// The keys of the nodes the tree view can show, in tree order.
QStringList ShownKeys(const frmReport &window)
{
    const ProjectTreeModel &model = *TreeModel(window);
    QStringList keys;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            keys.append(Tree(window).Key(model.NodeOf(index)));
            walk(index);
        }
    };
    walk(QModelIndex());
    return keys;
}

QStringList ListKeys(const frmReport &window)
{
    const ProcedureListModel &model = *ListModel(window);
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.Item(model.ItemAt(row)).key);
    return keys;
}

} // namespace

class ReferencesWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }

    void cleanup() { mFixture.reset(); }

    void findReferencesListsThePlacesByMemberAndShowsEach()
    {
        frmReport *opened = mFixture->NewWindowWith(WindowFixture::DemoPath());
        QVERIFY(opened);
        frmReport &window = *opened;
        QCOMPARE(window.Action("actFindReferences")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
        QVERIFY(Menu(window, "mnuTree")->actions().contains(window.Action("actFindReferences")));
        QVERIFY(Menu(window, "mnuList")->actions().contains(window.Action("actFindReferences")));
        auto *panel = window.findChild<QWidget *>("pnlReferences");
        QVERIFY(!panel->isVisible());

        Select(window, "modMain.gAppName");
        QVERIFY(TriggerAction(window, "actFindReferences"));
        // The source pane opens with the panel below its lines.
        QVERIFY(panel->isVisible());
        QCOMPARE(window.findChild<QLabel *>("lblReferences")->text(), QString("参照 6 件  modMain.gAppName"));
        QCOMPARE(PanelRows(window), QStringList({
                                        "frmMain.frm (2)",
                                        "  163: [frmMain.Form_Load] Me.Caption = gAppName & \" - 在庫一覧\"",
                                        "  175: [frmMain.Form_QueryUnload] Select Case MsgBox(\"変更を保存しますか?\", "
                                        "vbYesNoCancel + vbQuestion, gAppName)",
                                        "modMain.bas (4)",
                                        "  53: [modMain.InitApp] gAppName = App.Title",
                                        "  54: [modMain.InitApp] If Len(gAppName) = 0 Then gAppName = \"在庫管理デモ\"",
                                        "  54: [modMain.InitApp] If Len(gAppName) = 0 Then gAppName = \"在庫管理デモ\"",
                                        "  88: [modMain.Warn] MsgBox Message, vbExclamation, gAppName",
                                    }));

        // A click shows the place: its member's lines, the line marked, the name selected.
        auto *list = window.findChild<QTreeWidget *>("lstReferences");
        QTreeWidgetItem *second = list->topLevelItem(1)->child(2);
        list->setCurrentItem(second);
        const auto *source = window.findChild<SourceView *>();
        QCOMPARE(source->FirstLine(), 1);
        QCOMPARE(source->MarkedLine(), 54);
        QCOMPARE(source->textCursor().selectedText(), QString("gAppName"));
        QCOMPARE(source->textCursor().positionInBlock(), QString("    If Len(gAppName) = 0 Then gAppName").size());
        QVERIFY(window.findChild<QLabel *>("lblSourceFile")->text().endsWith("modMain.bas"));

        // Enter opens the editor at that line.
        TempProject out;
        const QString record = out.Path("args.txt");
        mFixture->Prompts().textAnswers = {
            QStringLiteral("\"%1\" \"%2\" %f %l").arg(KESTRUNE_ARGUMENT_RECORDER, record)};
        QVERIFY(TriggerAction(window, "actChooseEditor"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        const auto written = [&record] {
            QFile recorded(record);
            return recorded.open(QIODevice::ReadOnly) ? QString::fromUtf8(recorded.readAll()) : QString();
        };
        const QString member = QFileInfo(WindowFixture::DemoPath()).absolutePath() + "/modMain.bas";
        QTRY_COMPARE(written(), member + "\n54\n");

        // A procedure's references are its calls; a node no code can name has none to find.
        Select(window, "modMain.InitApp");
        QVERIFY(TriggerAction(window, "actFindReferences"));
        QVERIFY(window.findChild<QLabel *>("lblReferences")->text().startsWith("参照 "));
        QVERIFY(PanelRows(window).first().startsWith("frmMain.frm"));
        Select(window, "Info");
        const QStringList before = PanelRows(window);
        QVERIFY(TriggerAction(window, "actFindReferences"));
        QCOMPARE(window.InfoText(), QString("参照を検索できるのは宣言とプロシージャです"));
        QCOMPARE(PanelRows(window), before);

        // The close button empties and hides the panel; a new project never shows the old places.
        window.findChild<QToolButton *>("btnCloseReferences")->click();
        QVERIFY(!panel->isVisible());
        Select(window, "modMain.gAppName");
        QVERIFY(TriggerAction(window, "actFindReferences"));
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        QVERIFY(!panel->isVisible());
        QVERIFY(PanelRows(window).isEmpty());
    }

    void goToDefinitionSelectsTheDeclarationAsAStepOfTheHistory()
    {
        frmReport *opened = mFixture->NewWindowWith(WindowFixture::DemoPath());
        QVERIFY(opened);
        frmReport &window = *opened;
        QVERIFY(TriggerAction(window, "actShowSource"));
        auto *source = window.findChild<SourceView *>();
        QCOMPARE(window.Action("actGoToDefinition")->shortcut(), QKeySequence(Qt::Key_F12));
        QVERIFY(source->actions().contains(window.Action("actGoToDefinition")));
        QVERIFY(Menu(window, "mnuSource")->actions().contains(window.Action("actGoToDefinition")));

        // F12 on a name in the member's lines.
        Select(window, "modMain");
        QVERIFY(PutCursor(*source, 53, "gAppName"));
        QVERIFY(TriggerAction(window, "actGoToDefinition"));
        QCOMPARE(SelectedKey(window), QString("modMain.gAppName"));
        QVERIFY(TriggerAction(window, "actBack"));
        QCOMPARE(SelectedKey(window), QString("modMain"));

        // Ctrl+click on a name qualified by its module, in another member: the procedure it calls.
        Select(window, "frmMain.Form_Load");
        QCOMPARE(source->FirstLine(), 160);
        QVERIFY(PutCursor(*source, 162, "InitApp")); // modMain.InitApp
        const QPoint at = source->cursorRect().center() + QPoint(1, 0);
        QTest::mouseClick(source->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(SelectedKey(window), QString("modMain.InitApp"));

        // Shift+F12 with the cursor on a name lists that name's places, not the selected node's.
        Select(window, "modMain");
        QVERIFY(PutCursor(*source, 88, "gAppName"));
        source->setFocus();
        QVERIFY(TriggerAction(window, "actFindReferences"));
        QVERIFY(window.findChild<QLabel *>("lblReferences")->text().endsWith("modMain.gAppName"));

        // A name that stands for nothing of the project is said, and nothing moves.
        QVERIFY(PutCursor(*source, 88, "MsgBox"));
        QVERIFY(TriggerAction(window, "actGoToDefinition"));
        QCOMPARE(window.InfoText(), QString("定義が見つかりません: MsgBox"));
        QCOMPARE(SelectedKey(window), QString("modMain"));
    }

    void theUnusedDeclarationsShowInTheListAndTheTree()
    {
        TempProject files;
        WriteDeclarations(files);
        frmReport *opened = mFixture->NewWindowWith(files.Path("d.vbp"));
        QVERIFY(opened);
        frmReport &window = *opened;
        QVERIFY(Menu(window, "mnuView")->actions().contains(window.Action("actUnusedDeclarations")));
        const QStringList unused = {"modA.UNUSED_C", "modA.GetTickCount", "modB.mSpare"};

        QVERIFY(TriggerAction(window, "actUnusedDeclarations"));
        QCOMPARE(ListKeys(window), unused);
        const QAbstractItemModel &list = *ListModel(window);
        QCOMPARE(list.index(0, ProcedureListModel::kState).data().toString(), QString("未使用"));
        QCOMPARE(list.index(0, ProcedureListModel::kKind).data().toString(), QString("CONST"));
        QCOMPARE(list.index(2, ProcedureListModel::kScope).data().toString(), QString("PRIVATE"));
        QCOMPARE(window.findChild<QLabel *>("Matches")->text(), QString("未使用の宣言 3 件"));
        // The headings name declarations while the list shows them.
        QCOMPARE(list.headerData(ProcedureListModel::kName, Qt::Horizontal).toString(), QString("宣言"));
        // The CSV holds procedures: with the declarations shown it is the procedure list, whole.
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("list.csv")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveProcedureCsv(); }));
        QCOMPARE(window.InfoText(), QString("一覧CSV保存しました"));
        QVERIFY(ProcedureCsv::Write(out.Path("all.csv"), window.Project().procedures, window.Project().xref,
                                    {{}, nullptr, ProcedureCsv::kDefaultEncoding})
                    .Written());
        QCOMPARE(out.ReadBytes("list.csv"), out.ReadBytes("all.csv"));
        // A row chosen is the declaration's node in the tree.
        ProcedureView(window)->setCurrentIndex(list.index(1, 0));
        QCOMPARE(SelectedKey(window), QString("modA.GetTickCount"));
        // And the declaration selected in the tree is its row.
        window.Navigator().SelectNode(Tree(window).Find(u"modB.mSpare"));
        QCOMPARE(ProcedureView(window)->currentIndex().row(), 2);
        // The unused procedures take the list's place again, and the other way round.
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QVERIFY(!window.Action("actUnusedDeclarations")->isChecked());
        QVERIFY(!ListKeys(window).contains("modA.UNUSED_C"));
        QCOMPARE(list.headerData(ProcedureListModel::kName, Qt::Horizontal).toString(), QString("プロシージャ"));
        QVERIFY(TriggerAction(window, "actUnusedDeclarations"));
        QVERIFY(!window.Action("actUnusedOnly")->isChecked());
        QCOMPARE(ListKeys(window), unused);
        // The choice holds for the project loaded next.
        QVERIFY(LoadAndWait(window, files.Path("d.vbp")));
        QCOMPARE(ListKeys(window), unused);

        // The tree: the unused declarations and the branches above them, and nothing else.
        QVERIFY(TriggerAction(window, "actTreeUnusedDeclarations"));
        QCOMPARE(ShownKeys(window),
                 QStringList({"d.vbp", "File", "modA", "modA.UNUSED_C", "modA.GetTickCount", "modB", "modB.mSpare"}));
        QVERIFY(TreeView(window)->isExpanded(TreeModel(window)->IndexOf(Tree(window).Find(u"modB"))));
        // Finding in the tree passes the nodes out of sight.
        auto *find = window.findChild<QLineEdit *>("txtFind");
        find->setText("Main");
        find->setFocus();
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(window.InfoText(), QString("見つかりません: Main"));
        find->setText("mod");
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(find, Qt::Key_F3);
            QVERIFY2(ShownKeys(window).contains(SelectedKey(window)), qPrintable(SelectedKey(window)));
        }
        find->clear();
        // A jump to a node out of sight (a procedure chosen in the list) shows the whole tree again.
        QVERIFY(TriggerAction(window, "actUnusedDeclarations"));
        const int mainRow = ListKeys(window).indexOf("modA.Main");
        QVERIFY(mainRow >= 0);
        ProcedureView(window)->setCurrentIndex(ProcedureView(window)->model()->index(mainRow, 0));
        QCOMPARE(SelectedKey(window), QString("modA.Main"));
        QVERIFY(!window.Action("actTreeUnusedDeclarations")->isChecked());
        // Narrowed again while modA.Main is selected, it stays narrowed; 戻る goes to the node before
        // the jump, in sight, and 進む to modA.Main again, which widens it.
        QVERIFY(TriggerAction(window, "actTreeUnusedDeclarations"));
        QVERIFY(window.Action("actTreeUnusedDeclarations")->isChecked());
        QVERIFY(TriggerAction(window, "actBack"));
        QVERIFY(window.Action("actTreeUnusedDeclarations")->isChecked());
        QVERIFY(ShownKeys(window).contains(SelectedKey(window)));
        QVERIFY(TriggerAction(window, "actForward"));
        QCOMPARE(SelectedKey(window), QString("modA.Main"));
        QVERIFY(!window.Action("actTreeUnusedDeclarations")->isChecked());
        QVERIFY(TriggerAction(window, "actTreeUnusedDeclarations"));
        Select(window, "modB.mSpare");
        QVERIFY(TriggerAction(window, "actTreeUnusedDeclarations"));
        QVERIFY(ShownKeys(window).contains("modA.Main"));
        QCOMPARE(SelectedKey(window), QString("modB.mSpare"));
    }

    void aReloadShowsTheSourceOfTheSelectionItRestores()
    {
        frmReport *opened = mFixture->NewWindowWith(WindowFixture::DemoPath());
        QVERIFY(opened);
        frmReport &window = *opened;
        QVERIFY(TriggerAction(window, "actShowSource"));
        Select(window, "modMain.Main");
        const auto *source = window.findChild<SourceView *>();
        QVERIFY(source->toPlainText().startsWith("Sub Main()"));
        QVERIFY(WaitForLoad(window, [&] { QVERIFY(TriggerAction(window, "actReload")); }));
        QCOMPARE(SelectedKey(window), QString("modMain.Main"));
        QCOMPARE(source->FirstLine(), 43);
        QVERIFY(source->toPlainText().startsWith("Sub Main()"));
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(ReferencesWindowTest)
#include "ReferencesWindowTest.moc"
