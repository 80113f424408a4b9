// The main window driven as the user drives it, offscreen, with a private settings file and the
// dialogs answered by the test.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/Manual.h"
#include "app/ProjectTreeModel.h"
#include "app/ViewPanel.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "base/ApplicationInfo.h"
#include "project/ProjectReader.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/QtPromptBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

namespace {

// Where the dialogs start before any folder was used: the user's documents on Windows, the folder
// the program was started in elsewhere.
QString ExpectedFirstFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return QDir::currentPath();
#endif
}

// Separators become "-" so a whole menu or toolbar layout compares as one string list.
QStringList Captions(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *action : actions)
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Scans every node index from 0 to Count() - 1 and counts those drawn with the given image.
int CountImages(const ProjectTree &tree, ImageKey image)
{
    int count = 0;
    for (NodeIndex node = 0; node < tree.Count(); ++node)
        count += tree.Image(node) == image ? 1 : 0;
    return count;
}

} // namespace

// init builds a new WindowFixture before each test function and cleanup drops it, so windows,
// answered prompts and the settings file never carry over; mCommandLineFiles instead lives as long
// as the object because commandLine_data writes files that the commandLine rows read later.
class WindowTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }

    void cleanup() { mFixture.reset(); }

    void menusToolbarAndBarsAsLaidOut()
    {
        frmReport &window = mFixture->NewWindow();
        QCOMPARE(window.windowTitle(), window.Description());
        QCOMPARE(Captions(window.menuBar()->actions()),
                 QStringList({"ファイル(&F)", "ツリー(&T)", "表示(&V)", "ヘルプ(&H)"}));

        // The five empty captions between separators are the recent-project items, which carry no
        // text until a project has been opened.
        QCOMPARE(Captions(Menu(window, "mnuFile")->actions()),
                 QStringList({"開く(&O)", "-", "テキスト保存(&S)", "HTML保存(&H)", "Web レポート保存(&W)",
                              "一覧CSV保存(&V)", "一覧CSVをコードページ932で保存", "-", "", "", "", "", "", "-",
                              "再読込(&R)", "-", "終了(&Q)"}));
        QCOMPARE(window.Action("actOpen")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(window.Action("actSaveText")->shortcut(), QKeySequence("Ctrl+S"));
        // HTML save sits on the menu and the toolbar but has no shortcut key.
        QCOMPARE(window.Action("actSaveHtml")->shortcut(), QKeySequence());
        QCOMPARE(window.Action("actQuit")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(Captions(Menu(window, "mnuTree")->actions()),
                 QStringList({"全展開(&E)", "全圧縮(&C)", "-", "ジャンプ(&J)", "呼出関係図(&G)", "-", "参照の検索(&R)",
                              "ツリーを未使用の宣言に絞る(&U)", "-", "戻る", "進む", "-", "エディタで開く",
                              "エディタの指定..."}));
        QCOMPARE(Captions(Menu(window, "mnuView")->actions()),
                 QStringList({"定数(&C)", "API(&A)", "定義型(&T)", "列挙型(&E)", "変数(&D)", "-", "呼出ツリー作成",
                              "逆引きツリー作成", "呼出ツリーの深さ(&L)", "文字コード(&O)", "呼出の判定(&J)", "-",
                              "ソース表示", "未使用のみ表示", "未使用の宣言のみ表示", "呼出ツリーも検索", "-",
                              "プロジェクトの概要(&P)..."}));
        QCOMPARE(window.Action("actAbout")->text(), QString("バージョン情報(&A)"));
        QCOMPARE(window.Action("actGoToDefinition")->text(), QString("定義へ移動(&D)"));
        // A switch with a toolbar icon shows its check mark in the menu, not its icon.
        QVERIFY(!window.Action("actShowSource")->isIconVisibleInMenu());
        QVERIFY(window.Action("actOpen")->isIconVisibleInMenu());

        // The toolbar: keys, separators and tooltips in order; each button is its menu item.
        QStringList keys;
        QStringList tips;
        // The entry keyed "Color" stands for the colour swatches, so it is kept out of the tooltip
        // and icon checks that every other button must pass.
        for (QAction *action : ToolBar(window)->actions()) {
            keys.append(action->isSeparator() ? QStringLiteral("-") : action->property("key").toString());
            tips.append(action->isSeparator() || action->property("key") == "Color" ? QString() : action->toolTip());
            if (!action->isSeparator() && action->property("key") != "Color")
                QVERIFY(!action->icon().isNull());
        }
        QCOMPARE(keys, QStringList({"Open", "Refresh", "-", "Text", "Html", "-", "Expand", "Compless", "-", "Back",
                                    "Forward", "-", "Source", "-", "Color"}));
        // Only the first nine tips are compared, up to the separator after "Compless".
        QCOMPARE(tips.mid(0, 9), QStringList({"プロジェクトを開く", "再読込", "", "テキストで保存", "HTMLで保存", "",
                                              "ツリーをすべて開く", "ツリーをすべて閉じる", ""}));
        // The buttons are the menu's own QAction objects; index 6 counts the separators: Open 0,
        // Refresh 1, separator 2, Text 3, Html 4, separator 5, Expand 6.
        QCOMPARE(ToolBar(window)->actions().at(0), window.Action("actOpen"));
        QCOMPARE(ToolBar(window)->actions().at(6), window.Action("actExpandAll"));

        const QStringList swatches = {"ページ", "プロジェクト", "フォルダ", "モジュール"};
        // Each swatch's tooltip begins with its caption followed by "の色"; only that start is
        // fixed.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ColourSwatch(window, i)->text(), swatches.at(i));
            QVERIFY(ColourSwatch(window, i)->toolTip().startsWith(swatches.at(i) + "の色"));
        }

        QStringList panelTexts;
        // One panel per view switch, found by the same key as its action; its tooltip repeats its
        // text.
        for (const char *key : {"Const", "Api", "Type", "Enum", "Dim", "Call", "Rev"}) {
            const ViewPanel *panel = Panel(window, key);
            QVERIFY(panel);
            QCOMPARE(panel->toolTip(), panel->text());
            panelTexts.append(panel->text());
        }
        // The captions follow the key order; the gap from the right edge of "Dim" to "Call" must
        // then be wider than the one between two neighbouring panels such as "Const" and "Api".
        QCOMPARE(panelTexts, QStringList({"定数", "API", "型", "列挙", "変数", "呼出", "逆引"}));
        // The spacer stands between "変数" and "呼出".
        QVERIFY(Panel(window, "Call")->x() - Panel(window, "Dim")->geometry().right() >
                Panel(window, "Api")->x() - Panel(window, "Const")->geometry().right());

        // The columns shown at first: the metric columns wait until the heading's menu shows them.
        const QAbstractItemModel *list = ProcedureView(window)->model();
        QStringList headings;
        // Only columns not hidden in the view are collected, so the metric columns the model holds
        // do not appear here.
        for (int column = 0; column < list->columnCount(); ++column) {
            if (!ProcedureView(window)->isColumnHidden(column))
                headings.append(list->headerData(column, Qt::Horizontal).toString());
        }
        QCOMPARE(headings, QStringList({"プロシージャ", "モジュール", "スコープ", "種類", "宣言", "行", "呼出元",
                                        "呼出先", "状態", "要確認の理由"}));
    }

    void commandStateAtStartUp()
    {
        // Before any load only opening, quitting, the view switches and the about box can be used;
        // save, reload, tree and graph commands are disabled and the five recent items are hidden.
        frmReport &window = mFixture->NewWindow();
        QVERIFY(window.Action("actOpen")->isEnabled());
        QVERIFY(window.Action("actQuit")->isEnabled());
        for (const char *name : {"actSaveText", "actSaveHtml", "actSaveWeb", "actSaveCsv", "actReload", "actExpandAll",
                                 "actCollapseAll", "actJump", "actCallGraph"})
            QVERIFY2(!window.Action(name)->isEnabled(), name);
        for (const char *name : {"actRecent1", "actRecent2", "actRecent3", "actRecent4", "actRecent5"})
            QVERIFY2(!window.Action(name)->isVisible(), name);
        for (const char *name : {"actConst", "actApi", "actType", "actEnum", "actDim", "actCall", "actRev"})
            QVERIFY2(window.Action(name)->isEnabled(), name);
        QVERIFY(window.Action("actAbout")->isEnabled());
        QVERIFY(!window.IsProjectLoaded());
    }

    void loadShowsTheProject()
    {
        frmReport &window = mFixture->NewWindow();
        // The path is passed in quotes, yet the title shows it without them in native separators,
        // so the quotes are removed before loading.
        QVERIFY(LoadAndWait(window, QStringLiteral("\"%1\"").arg(WindowFixture::DemoPath())));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QVERIFY(window.IsProjectLoaded());
        QCOMPARE(window.InfoText(), QString("プロジェクト読込完了"));
        QVERIFY(!window.Busy().IsBusy());
        // A successful load moves the folder the open dialog starts in to the project's folder and
        // puts the project first in the recent list.
        QCOMPARE(window.Settings().openPath, QFileInfo(WindowFixture::DemoPath()).absolutePath());
        QCOMPARE(window.Action("actRecent1")->text(), "&1 " + QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QVERIFY(window.Action("actRecent1")->isVisible());
        // One list row per procedure, and none selected after the load.
        QCOMPARE(ProcedureView(window)->model()->rowCount(), window.Project().procedures.Count());
        QVERIFY(ProcedureView(window)->model()->rowCount() > 0);
        QVERIFY(!ProcedureView(window)->selectionModel()->hasSelection());

        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel *model = TreeModel(window);
        // After a load the root is current and expanded, "File" is expanded and "Info" stays
        // closed.
        QCOMPARE(TreeView(window)->currentIndex(), model->IndexOf(tree.Root()));
        QVERIFY(TreeView(window)->isExpanded(model->IndexOf(tree.Root())));
        QVERIFY(TreeView(window)->isExpanded(model->IndexOf(tree.Find(u"File"))));
        QVERIFY(!TreeView(window)->isExpanded(model->IndexOf(tree.Find(u"Info"))));

        for (QAction *item : {window.Action("actReload"), window.Action("actSaveText"), window.Action("actSaveHtml"),
                              window.Action("actExpandAll"), window.Action("actCollapseAll")})
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        // Jump stays disabled with the root current: it needs a call node.
        QVERIFY(!window.Action("actJump")->isEnabled());

        // Unticking the root disables both reports at once; ticking it again enables them.
        QAbstractItemModel *treeModel = TreeView(window)->model();
        // Row 0, column 0 of the tree model is the root; setData on its check state must be
        // accepted for the report actions to follow it.
        const QModelIndex root = treeModel->index(0, 0);
        QVERIFY(treeModel->setData(root, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!window.Action("actSaveText")->isEnabled());
        QVERIFY(!window.Action("actSaveHtml")->isEnabled());
        QVERIFY(window.Action("actReload")->isEnabled());
        QVERIFY(treeModel->setData(root, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(window.Action("actSaveText")->isEnabled());
        QVERIFY(window.Action("actSaveHtml")->isEnabled());
    }

    void openDialogChoosesTheProject()
    {
        frmReport &window = mFixture->NewWindow();
        // An empty file name answers the dialog as if nothing was chosen: the request is recorded
        // and nothing is loaded.
        mFixture->Prompts().chosenFiles = {QString()};
        QVERIFY(TriggerAction(window, "actOpen"));
        QCOMPARE(mFixture->Prompts().dialogs.size(), 1);
        const FileDialogRequest &asked = mFixture->Prompts().dialogs.first();
        QCOMPARE(asked.filter, QString("VBプロジェクト(*.vbp;*.vbg)|*.vbp;*.vbg"));
        QCOMPARE(asked.flags, FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist |
                                  FileDialogRequest::kFileMustExist);
        // The dialog starts in the remembered open folder with no file name filled in.
        QCOMPARE(asked.initDir, window.Settings().openPath);
        QVERIFY(asked.fileName.isEmpty());
        QCOMPARE(mFixture->Prompts().dialogModes.first(), PromptBox::FileDialogMode::Open);
        QVERIFY(!window.IsProjectLoaded());

        mFixture->Prompts().chosenFiles = {WindowFixture::DemoPath()};
        // The same action with a chosen project loads it.
        QVERIFY(WaitForLoad(window, [&] { window.Action("actOpen")->trigger(); }));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        const int nodes = window.Project().tree.Count();

        // Another file type chosen: nothing changes, nothing is said.
        TempProject other;
        // A file with another extension is refused quietly even though its content looks like a
        // project: the shown project, its tree and the status text stay, and no message is shown.
        mFixture->Prompts().chosenFiles = {other.Write("notes.txt", "Type=Exe\n")};
        QVERIFY(TriggerAction(window, "actOpen"));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QCOMPARE(window.Project().tree.Count(), nodes);
        QCOMPARE(window.InfoText(), QString("プロジェクト読込完了"));
        QVERIFY(mFixture->Prompts().messages.isEmpty());
    }

    void reloadAppliesChangedSwitches()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // The demo project must hold constants, or a count of zero after the reload would prove
        // nothing.
        const int constants = CountImages(window.Project().tree, ImageKey::Const);
        QVERIFY(constants > 0);
        // A switch acts at the next load, not on the tree shown.
        QVERIFY(TriggerAction(window, "actConst"));
        // The switch is now off, yet the constant nodes are all still there until actReload
        // rebuilds the tree.
        QCOMPARE(CountImages(window.Project().tree, ImageKey::Const), constants);
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QCOMPARE(CountImages(window.Project().tree, ImageKey::Const), 0);
    }

    void recentProjectLoads()
    {
        TempProject other;
        // Loading a second project moves the demo to the second recent slot.
        const QString second = other.Write("Second.vbp", "Type=Exe\nTitle=Second\n");
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        QVERIFY(LoadAndWait(window, second));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(second));
        // Triggering actRecent2 loads the demo again and moves it back to actRecent1.
        QVERIFY(WaitForLoad(window, [&] { window.Action("actRecent2")->trigger(); }));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QCOMPARE(window.Action("actRecent1")->text(), "&1 " + QDir::toNativeSeparators(WindowFixture::DemoPath()));
    }

    void jumpAndTheTreeMenu()
    {
        frmReport &window = mFixture->NewWindow();
        // FinishLoad takes a project built in memory, with no file read and no load in the
        // background.
        window.FinishLoad(CallProject());
        const ProjectTree &tree = window.Project().tree;
        // Nodes are found by their path: "@" separates a caller from what it calls, so "back" is
        // modA.Main reached again through modB.Calc.
        const NodeIndex main = tree.Find(u"modA.Main");
        const NodeIndex calc = tree.Find(u"modB.Calc");
        const NodeIndex toCalc = tree.Find(u"modA.Main@modB.Calc");
        const NodeIndex back = tree.Find(u"modA.Main@modB.Calc@modA.Main");
        QVERIFY(main != kNoNode && calc != kNoNode && toCalc != kNoNode && back != kNoNode);

        // A right click selects the node under the mouse and shows the Tree menu for it.
        QTreeView *view = TreeView(window);
        view->setCurrentIndex(TreeModel(window)->IndexOf(main));
        // Everything is expanded first so the deep node has a row on screen; a row inside a closed
        // node has no place to click.
        window.Navigator().ExpandAll(true);
        const QPoint onCall = view->visualRect(TreeModel(window)->IndexOf(back)).center();
        // The right click selects the row; the context-menu event sent next is what opens the Tree
        // menu.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, onCall);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onCall, view->viewport()->mapToGlobal(onCall));
        QApplication::sendEvent(view->viewport(), &rightClick);
        QTRY_COMPARE(QApplication::activePopupWidget(), Menu(window, "mnuTree"));
        QCOMPARE(SelectedNode(window), back);
        // Jump is enabled on a call node.
        QVERIFY(window.Action("actJump")->isEnabled());
        Menu(window, "mnuTree")->close();

        // The keyboard opens it for the selected node.
        window.activateWindow();
        // The key press goes to the focused view, so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view->setFocus();
        view->setCurrentIndex(TreeModel(window)->IndexOf(main));
        // Shift+F10 opens the menu for the current node rather than for a point under the mouse.
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Menu(window, "mnuTree"));
        QCOMPARE(SelectedNode(window), main);
        // Main is a declaration node with no "@", so there is nothing to jump to.
        QVERIFY(!window.Action("actJump")->isEnabled());
        Menu(window, "mnuTree")->close();
        // A keyboard context-menu event at the viewport's origin still opens the menu for the
        // selected node, not for the row under that point.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), view->viewport()->mapToGlobal(QPoint()));
        QApplication::sendEvent(view->viewport(), &menuKey);
        QTRY_COMPARE(QApplication::activePopupWidget(), Menu(window, "mnuTree"));
        QCOMPARE(SelectedNode(window), main);
        Menu(window, "mnuTree")->close();
        view->setCurrentIndex(TreeModel(window)->IndexOf(back));

        // Several levels deep, the jump goes to the declaration after the last "@".
        QVERIFY(TriggerAction(window, "actJump"));
        // After the last "@" of "back" comes "modA.Main", so the selection moves to that
        // declaration node.
        QCOMPARE(SelectedNode(window), main);
        view->setCurrentIndex(TreeModel(window)->IndexOf(toCalc));
        // The selection changed without the menu opening, so aboutToShow is emitted by hand for
        // Jump's enabled state to follow the new node.
        emit Menu(window, "mnuTree")->aboutToShow(); // the menu's state is refreshed as it opens
        QVERIFY(TriggerAction(window, "actJump"));
        QCOMPARE(SelectedNode(window), calc);
        QCOMPARE(view->currentIndex(), TreeModel(window)->IndexOf(calc));
    }

    void expandAndCollapseAll()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel *model = TreeModel(window);
        QTreeView *view = TreeView(window);
        const NodeIndex deep = tree.Find(u"modMain.Main");
        QVERIFY(deep != kNoNode);

        // With nothing selected, expanding everything selects the first node.
        view->setCurrentIndex(QModelIndex());
        // With no current index nothing is selected.
        QCOMPARE(SelectedNode(window), kNoNode);
        QVERIFY(TriggerAction(window, "actExpandAll"));
        QCOMPARE(SelectedNode(window), tree.Root());
        // Expanding all also opens nodes that start closed, such as "Info".
        QVERIFY(view->isExpanded(model->IndexOf(tree.Find(u"Info"))));
        QVERIFY(view->isExpanded(model->IndexOf(tree.Find(u"modData"))));

        // Collapsing everything keeps only the path to the selected procedure open.
        view->setCurrentIndex(model->IndexOf(deep));
        // The selection is kept, and the chain from the project through "File" to "modMain" stays
        // expanded while unrelated branches close.
        QVERIFY(TriggerAction(window, "actCollapseAll"));
        QCOMPARE(SelectedNode(window), deep);
        for (const char16_t *open : {u"Demo.vbp", u"File", u"modMain"}) {
            QVERIFY(view->isExpanded(model->IndexOf(tree.Find(open))));
        }
        for (const char16_t *closed : {u"Info", u"modData", u"Reference"}) {
            QVERIFY(!view->isExpanded(model->IndexOf(tree.Find(closed))));
        }
    }

    // Every row runs twice, once through the menu actions and once by clicking the panels. Call
    // starts on and Rev off; trace for "call unticks rev": Rev on turns Call off, then Call on
    // turns Rev off, leaving Call on and Rev off.
    void viewToggles_data()
    {
        QTest::addColumn<bool>("byPanel");
        QTest::addColumn<QStringList>("clicks");   // switch keys
        QTest::addColumn<QList<bool>>("expected"); // Const, Api, Type, Enum, Dim, Call, Rev

        for (bool byPanel : {false, true}) {
            const char *door = byPanel ? "panel" : "menu";
            QTest::addRow("%s: rev unticks call", door)
                << byPanel << QStringList{"Rev"} << QList<bool>{true, true, true, true, true, false, true};
            QTest::addRow("%s: rev twice leaves both off", door)
                << byPanel << QStringList{"Rev", "Rev"} << QList<bool>{true, true, true, true, true, false, false};
            QTest::addRow("%s: call unticks rev", door)
                << byPanel << QStringList{"Rev", "Call"} << QList<bool>{true, true, true, true, true, true, false};
            QTest::addRow("%s: call off", door)
                << byPanel << QStringList{"Call"} << QList<bool>{true, true, true, true, true, false, false};
            // Api is clicked twice and ends on again; Const and Dim end off; Call keeps its
            // starting on and Rev its starting off.
            QTest::addRow("%s: declarations", door) << byPanel << QStringList{"Const", "Dim", "Api", "Api"}
                                                    << QList<bool>{false, true, true, true, false, true, false};
        }
    }

    void viewToggles()
    {
        QFETCH(bool, byPanel);
        QFETCH(QStringList, clicks);
        QFETCH(QList<bool>, expected);
        frmReport &window = mFixture->NewWindow();
        const QStringList keys = {"Const", "Api", "Type", "Enum", "Dim", "Call", "Rev"};
        // Each key maps to the action "act" + key, so "Dim" triggers actDim.
        for (const QString &key : clicks) {
            if (byPanel)
                QTest::mouseClick(Panel(window, key), Qt::LeftButton);
            else
                window.Action(qPrintable("act" + key))->trigger();
        }
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(window.Action(qPrintable("act" + keys.at(i)))->isChecked(), expected.at(i));
            // A panel mirrors its switch: pressed when on, raised and greyed when off.
            const ViewPanel *panel = Panel(window, keys.at(i));
            QCOMPARE(panel->IsOn(), expected.at(i));
            // A sunken frame when on, raised when off.
            QCOMPARE(panel->frameShadow(), expected.at(i) ? QFrame::Sunken : QFrame::Raised);
            // The panel's text colour equals the window's disabled text colour exactly when the
            // switch is off.
            QCOMPARE(panel->palette().color(QPalette::WindowText) ==
                         window.palette().color(QPalette::Disabled, QPalette::WindowText),
                     !expected.at(i));
        }
        // The settings value follows the switches at once, with no close in between.
        const ViewSwitches switches = window.Settings().view.switches;
        QCOMPARE(QList<bool>({switches.Const, switches.Api, switches.Type, switches.Enum, switches.Dim, switches.Call,
                              switches.Rev}),
                 expected);
    }

    void callTreeDepthIsChosenKeptAndUsed()
    {
        {
            // The window starts at depth 10, the menu offers 1 to 10, and the choices exclude each
            // other: checking 2 unchecks 10.
            frmReport &window = mFixture->NewWindow();
            const QMenu *depths = Menu(window, "mnuDepth");
            QVERIFY(depths);
            QCOMPARE(depths->title(), QString("呼出ツリーの深さ(&L)"));
            QCOMPARE(Captions(depths->actions()), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
            QVERIFY(window.Action("actDepth10")->isChecked());
            QVERIFY(TriggerAction(window, "actDepth2"));
            QVERIFY(window.Action("actDepth2")->isChecked());
            QVERIFY(!window.Action("actDepth10")->isChecked());
            // Closing must be accepted before the fixture's CloseWindow; the next window then
            // reads back depth 2.
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        frmReport &window = mFixture->NewWindow();
        QVERIFY(window.Action("actDepth2")->isChecked());
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // Every node opened, the trees grow two levels deep and no deeper.
        const ProjectTree &tree = window.Project().tree;
        // The loop reads Count() on each pass, so nodes added by Grow are visited and grown in
        // turn; even so the deepest depth seen must be 2.
        int deepest = 0;
        for (NodeIndex node = 0; node < tree.Count(); ++node) {
            TreeModel(window)->Grow(node);
            deepest = std::max(deepest, tree.Depth(node));
        }
        QCOMPARE(deepest, 2);
    }

    void encodingIsChosenKeptAndUsedByTheNextLoad()
    {
        TempProject files;
        // Both files are written in GBK, so their Chinese bytes do not read back as the same text
        // under code page 932.
        files.Write("p.vbp", "Type=Exe\nTitle=\"库存管理\"\nModule=modA; a.bas\n", "GBK");
        files.Write("a.bas", "Public Sub 显示数据()\nEnd Sub\n", "GBK");
        {
            // A setting edited by hand to an encoding the menu does not offer reads as the default.
            QSettings raw(mFixture->SettingsFile(), QSettings::IniFormat);
            // An unknown name must read as the first entry, 932, which is why actEncoding932 is
            // checked below.
            raw.setValue("SourceEncoding", "no-such-encoding");
        }
        {
            frmReport &window = mFixture->NewWindow();
            const QMenu *encodings = Menu(window, "mnuEncoding");
            QVERIFY(encodings);
            QCOMPARE(encodings->title(), QString("文字コード(&O)"));
            QCOMPARE(
                Captions(encodings->actions()),
                QStringList({"932 (シフトJIS)", "自動判定", "UTF-8", "Windows-1252 (西欧)", "GBK (936 簡体字中国語)",
                             "Big5 (950 繁体字中国語)", "EUC-KR/UHC (949 韓国語)", "-", "レポートをUTF-8で保存"}));
            QVERIFY(window.Action("actEncoding932")->isChecked());
            QVERIFY(!window.Action("actReportUtf8")->isChecked());
            // Read as code page 932 the names come out as something else.
            QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
            // Read under 932 the procedure's name comes out differently, so the GBK spelling is
            // not found.
            QCOMPARE(window.Project().tree.Find(u"modA.显示数据"), kNoNode);
            QVERIFY(TriggerAction(window, "actEncodingGbk"));
            QVERIFY(TriggerAction(window, "actReportUtf8"));
            QVERIFY(window.Action("actEncodingGbk")->isChecked());
            QVERIFY(!window.Action("actEncoding932")->isChecked());
            // The choice waits for the next load.
            QCOMPARE(window.Project().tree.Find(u"modA.显示数据"), kNoNode);
            // After this close the raw settings file holds "GBK", as checked below.
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        {
            QSettings written(mFixture->SettingsFile(), QSettings::IniFormat);
            QCOMPARE(written.value("SourceEncoding").toString(), QString("GBK"));
        }
        frmReport &window = mFixture->NewWindow();
        QVERIFY(window.Action("actEncodingGbk")->isChecked());
        QVERIFY(window.Action("actReportUtf8")->isChecked());
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        // The load under GBK finds the name and reports no problems.
        QVERIFY(window.Project().tree.Find(u"modA.显示数据") != kNoNode);
        QVERIFY(window.Project().problems.isEmpty());
        // The report in UTF-8 holds the Chinese that code page 932 cannot, and says it is UTF-8.
        mFixture->Prompts().chosenFiles = {files.Path("r.htm")};
        // The chosen file name answers the save dialog.
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveHtmlReport(); }));
        const QString html = QString::fromUtf8(files.ReadBytes("r.htm"));
        // The report opens with a UTF-8 charset declaration, with lines ending in CR LF.
        QVERIFY(html.startsWith("<HTML>\r\n<HEAD>\r\n<META charset=utf-8>\r\n"));
        QVERIFY(html.contains("タイトル 库存管理"));
    }

    void resizeKeepsThreeToOne()
    {
        frmReport &window = mFixture->NewWindow();
        // The tree's place (shared with the source pane when it is shown).
        QWidget *tree = window.findChild<QSplitter *>("splTree");
        // Tree and list share the height 3 to 1: growing the window by 400 pixels adds 300 to the
        // tree and 100 to the list, which moves down by the tree's 300.
        QTreeView *list = ProcedureView(window);
        window.resize(600, 500);
        QTRY_COMPARE(window.height(), 500);
        QTRY_COMPARE(tree->height(), 3 * list->height());
        const QRect treeBefore = tree->geometry();
        const QRect listBefore = list->geometry();
        // The list starts on the row after the tree's bottom, and the tree spans the central
        // widget's whole width.
        QCOMPARE(listBefore.top(), treeBefore.bottom() + 1);
        QCOMPARE(treeBefore.width(), window.centralWidget()->width());

        window.resize(600, 900);
        QTRY_COMPARE(tree->height(), treeBefore.height() + 300);
        QCOMPARE(tree->y(), treeBefore.y());
        QCOMPARE(list->y(), listBefore.y() + 300);
        QCOMPARE(list->height(), listBefore.height() + 100);

        // Too small for the bars: the tree and the list keep their places; the next resize
        // lays them out again.
        const QRect treeTall = tree->geometry();
        // A height below the tree's top leaves no room for the bars; the geometry of the tall
        // layout stays until a resize with room lays them out again.
        window.resize(600, treeBefore.y() - 10);
        QTRY_VERIFY(window.centralWidget()->height() < treeBefore.y());
        QCOMPARE(tree->geometry(), treeTall);
        window.resize(600, 500);
        QTRY_COMPARE(tree->geometry(), treeBefore);
        QCOMPARE(list->geometry(), listBefore);

        // The cancel button is just outside the left edge.
        const QPushButton *cancel = window.findChild<QPushButton *>();
        QVERIFY(cancel);
        // The cancel button sits at x = -width, so its right edge meets the window's left edge and
        // it is not seen.
        QCOMPARE(cancel->x(), -cancel->width());
    }

    void firstStartTakesTwoThirdsOfTheScreenAndLaterStartsTheLastPlace()
    {
        {
            frmReport &window = mFixture->NewWindow();
            // Trace with an available area of 1200 by 900: the first window is 800 by 600, centred
            // on the area; the division is integer, so odd sizes round down.
            const QRect available = window.screen()->availableGeometry();
            QCOMPARE(window.geometry().size(), QSize(available.width() * 2 / 3, available.height() * 2 / 3));
            QCOMPARE(window.geometry().center(), available.center());
            // The new size is what the next window opens with.
            window.setGeometry(40, 50, 500, 400);
            QTRY_COMPARE(window.geometry().size(), QSize(500, 400));
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        frmReport &window = mFixture->NewWindow();
        QCOMPARE(window.geometry().size(), QSize(500, 400));
    }

    void settingsDefaultsOnFirstStart()
    {
        frmReport &window = mFixture->NewWindow();
        // A fresh window's switches equal an empty ViewSwitches with CallReading::Code: Call on,
        // Rev off.
        ViewSwitches defaults;
        defaults.calls = CallReading::Code;
        QCOMPARE(window.Settings().view.switches, defaults);
        QVERIFY(window.Settings().view.switches.Call && !window.Settings().view.switches.Rev);
        const QList<WinColour> colours = {0x00FFFFFFu, 0x00FF0000u, 0x00C00000u, 0x00FFFF00u};
        // Black text on the first and last colours, white on the middle two.
        const QList<WinColour> texts = {kBlack, kWhite, kWhite, kBlack};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(i)], colours.at(i));
            QCOMPARE(ReportTextColour(window, i), texts.at(i));
        }
        // The stored value has red in its lowest byte, so 0x00FF0000 paints the project swatch as
        // (0, 0, 255).
        QCOMPARE(ColourSwatch(window, 1)->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(ColourSwatch(window, 1)->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(window.Settings().openPath, ExpectedFirstFolder());
        QCOMPARE(window.Settings().reports.savePath, ExpectedFirstFolder());
    }

    void settingsRoundTrip()
    {
        {
            frmReport &window = mFixture->NewWindow();
            // Rev on turns Call off; the colours are set through Options rather than through a
            // swatch.
            QVERIFY(TriggerAction(window, "actConst"));
            QVERIFY(TriggerAction(window, "actRev"));
            window.Options().SetReportColour(0, 0x00000000u);
            window.Options().SetReportColour(3, 0x00808080u);
            QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        frmReport &window = mFixture->NewWindow();
        ViewSwitches expected;
        expected.Const = false;
        expected.Call = false;
        expected.Rev = true;
        expected.calls = CallReading::Code;
        QCOMPARE(window.Settings().view.switches, expected);
        // Colour 0 set to 0x00000000 gives white text, as does 0x00808080 for colour 3; colour 1
        // keeps its default.
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(0)], 0x00000000u);
        QCOMPARE(ReportTextColour(window, 0), kWhite);
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(3)], 0x00808080u);
        QCOMPARE(ReportTextColour(window, 3), kWhite);
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(1)], 0x00FF0000u);
        // The page colour paints the tree.
        QCOMPARE(TreeView(window)->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(TreeView(window)->palette().color(QPalette::Text), QColor(255, 255, 255));
        QCOMPARE(window.Settings().openPath, QFileInfo(WindowFixture::DemoPath()).absolutePath());
        QVERIFY(window.Action("actRecent1")->isVisible());
        QCOMPARE(window.Action("actRecent1")->text(), "&1 " + QDir::toNativeSeparators(WindowFixture::DemoPath()));
        // The last project is listed as recent but is not opened again at start.
        QVERIFY(!window.IsProjectLoaded());
    }

    void settingsThatDoNotConvertFallBack()
    {
        {
            // Each key is written by hand in a form Read must cope with.
            QSettings raw(mFixture->SettingsFile(), QSettings::IniFormat);
            raw.setValue("Color1", "blue");
            raw.setValue("Color2", "255");
            raw.setValue("Const", "maybe");
            raw.setValue("Api", "0");
            raw.setValue("Rev", "true"); // stored together with Call: both restored as stored
            raw.setValue("OpenPath", QStringList({"a", "b"}));
            raw.setValue("SavePath", "/saved/here");
        }
        frmReport &window = mFixture->NewWindow();
        // "blue" does not convert, so colour 1 keeps its default 0x00FF0000; "255" does, giving
        // 0x000000FF for colour 2, drawn with white text.
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(1)], 0x00FF0000u);
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(2)], 0x000000FFu);
        QCOMPARE(ReportTextColour(window, 2), kWhite);
        const ViewSwitches switches = window.Settings().view.switches;
        // "maybe" is not a boolean, so Const keeps its default true; "0" reads as false.
        QVERIFY(switches.Const);
        QVERIFY(!switches.Api);
        // Call was not written and keeps its default on, and Rev reads as stored; Read does not
        // apply the rule by which one of them unticks the other.
        QVERIFY(switches.Call && switches.Rev);
        // A list where a path is expected falls back to the first folder, while SavePath is read
        // as stored.
        QCOMPARE(window.Settings().openPath, ExpectedFirstFolder());
        QCOMPARE(window.Settings().reports.savePath, QString("/saved/here"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("loads");

        // The files are written here and read in commandLine, so they live in a member that
        // outlasts each row.
        const QString spaced = mCommandLineFiles.Write("my proj/Demo One.vbp", "Type=Exe\nTitle=One\n");
        const QString upper = mCommandLineFiles.Write("UPPER.VBP", "Type=Exe\n");
        const QString text = mCommandLineFiles.Write("notes.txt", "Type=Exe\n");
        QTest::newRow("quoted path with a blank") << QStringList{'"' + spaced + '"'} << true;
        // Split at the blank the path arrives as two arguments; joined with a blank it is the
        // whole path again and still loads.
        QTest::newRow("path split at its blank") << spaced.split(u' ') << true;
        QTest::newRow("extension in capitals") << QStringList{upper} << true;
        QTest::newRow("another extension") << QStringList{text} << false;
        // Any argument besides the path stops the load, as do a missing file and an empty command
        // line.
        QTest::newRow("path and another argument") << QStringList{spaced, "--verbose"} << false;
        QTest::newRow("missing file") << QStringList{mCommandLineFiles.Path("gone.vbp")} << false;
        QTest::newRow("nothing") << QStringList{} << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, loads);
        // CommandLineText turns the argument list into the text the window is given at start.
        frmReport &window = mFixture->NewWindow(frmReport::CommandLineText(arguments));
        QVERIFY(window.isVisible());
        // Loaded once the window is up, not during start-up itself.
        QVERIFY(!window.IsProjectLoaded());
        if (loads) {
            QTRY_VERIFY(window.IsProjectLoaded());
            // The title is the joined arguments with the quotes removed, in native separators.
            QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(ProjectReader::RemoveQuotes(arguments.join(u' '))));
            QCOMPARE(window.InfoText(), QString("プロジェクト読込完了"));
        } else {
            // The load a command line starts is queued once the window is up: once the queue is
            // handled, nothing was started.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(!window.Busy().IsBusy());
            QVERIFY(!window.IsProjectLoaded());
            QVERIFY(window.InfoText().isEmpty());
        }
        // No row, loaded or not, opens a dialog or shows a message.
        QVERIFY(mFixture->Prompts().dialogs.isEmpty());
        QVERIFY(mFixture->Prompts().messages.isEmpty());
    }

    void closeAndEscapeWhileBusy_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<int>("answer");
        // Three ways to close or stop, each answered Yes and No.
        for (const char *door : {"close box", "quit item", "escape"}) {
            QTest::addRow("%s, yes", door) << QString(door) << int(PromptBox::kIdYes);
            QTest::addRow("%s, no", door) << QString(door) << int(PromptBox::kIdNo);
        }
    }

    void closeAndEscapeWhileBusy()
    {
        QFETCH(QString, door);
        QFETCH(int, answer);
        frmReport &window = mFixture->NewWindow();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Begin marks the window busy; the queued answer replies to the one question that follows.
        window.Busy().Begin();
        mFixture->Prompts().answers = {answer};
        // The close box goes through the window's native handle, Quit through its action, and
        // Escape through a key on the tree view.
        if (door == "close box")
            window.windowHandle()->close();
        else if (door == "quit item")
            QVERIFY(TriggerAction(window, "actQuit"));
        else
            QTest::keyClick(TreeView(window), Qt::Key_Escape);

        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        QCOMPARE(mFixture->Prompts().messages.first().text, QString("処理中です。中止しますか？"));
        QCOMPARE(mFixture->Prompts().messages.first().style, PromptBox::kYesNo | PromptBox::kIconQuestion);
        // Either answer keeps the window open and still busy; only Yes asks the operation to stop.
        QVERIFY(window.isVisible());
        QCOMPARE(window.Busy().StopRequested(), answer == PromptBox::kIdYes);
        QVERIFY(window.Busy().IsBusy());

        // Once the operation has ended, closing closes.
        window.Busy().End();
        // After End, close is accepted without asking again: the message count stays at one.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
    }

    void theStopQuestionClosesWhenTheOperationEnds()
    {
        frmReport &window = mFixture->NewWindow();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Busy().Begin();
        // The operation ends while the question is open; Yes would come too late.
        mFixture->Prompts().whileOpen = [&] { window.Busy().End(); };
        mFixture->Prompts().answers = {PromptBox::kIdYes};
        QTest::keyClick(TreeView(window), Qt::Key_Escape);
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        // closedMessages counts questions the window closed itself; the queued Yes arrives after
        // the operation ended, so no stop is requested.
        QCOMPARE(mFixture->Prompts().closedMessages, 1);
        QVERIFY(!window.Busy().StopRequested());
        QVERIFY(!window.Busy().IsBusy());

        // A question answered while the operation runs is not closed.
        window.Busy().Begin();
        mFixture->Prompts().answers = {PromptBox::kIdYes};
        // This time the operation is still running when Yes arrives, so the window does not close
        // the question and the stop is requested.
        QTest::keyClick(TreeView(window), Qt::Key_Escape);
        QCOMPARE(mFixture->Prompts().closedMessages, 1);
        QVERIFY(window.Busy().StopRequested());
        window.Busy().End();
    }

    void idleEscapeDoesNothingAndCloseSaves()
    {
        frmReport &window = mFixture->NewWindow();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // With nothing running, Escape asks nothing and leaves the window open.
        QTest::keyClick(TreeView(window), Qt::Key_Escape);
        QVERIFY(mFixture->Prompts().messages.isEmpty());
        QVERIFY(window.isVisible());
        // Quit closes without a question, and the settings are in the file afterwards.
        QVERIFY(TriggerAction(window, "actQuit"));
        QVERIFY(!window.isVisible());
        QVERIFY(mFixture->Prompts().messages.isEmpty());
        QSettings written(mFixture->SettingsFile(), QSettings::IniFormat);
        // Colours are written as decimal numbers and switches as "true" or "false".
        QCOMPARE(written.value("Color3").toString(), QString::number(0x00FFFF00u));
        QCOMPARE(written.value("Rev").toString(), QString("false"));
    }

    void sessionEndIsNeverRefused()
    {
        frmReport &window = mFixture->NewWindow();
        window.Busy().Begin();
        // Once the session is said to be ending, close is accepted even while busy and no question
        // is shown.
        window.NoteSessionEnding();
        QVERIFY(window.close());
        QVERIFY(mFixture->Prompts().messages.isEmpty());
    }

    void busyRefusesNewLongOperations()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // Each of these is disabled by Begin, as are the four swatches.
        const QList<QAction *> refused = {window.Action("actOpen"),     window.Action("actRecent1"),
                                          window.Action("actReload"),   window.Action("actSaveText"),
                                          window.Action("actSaveHtml"), window.Action("actCallsText"),
                                          window.Action("actCallsCode")};
        window.Busy().Begin();
        for (QAction *item : refused)
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!ColourSwatch(window, i)->isEnabled());
        // A load asked for directly is refused while busy, and no dialog opens.
        QVERIFY(!window.LoadProject(WindowFixture::DemoPath()));
        QVERIFY(mFixture->Prompts().dialogs.isEmpty());
        // What does not start a long operation stays usable.
        QVERIFY(window.Action("actQuit")->isEnabled());
        QVERIFY(window.Action("actExpandAll")->isEnabled());
        // A view switch still toggles, changing the settings while the operation runs.
        QVERIFY(TriggerAction(window, "actDim"));
        QVERIFY(!window.Settings().view.switches.Dim);

        // End enables each refused command and the swatches again.
        window.Busy().End();
        for (QAction *item : refused)
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        QVERIFY(ColourSwatch(window, 0)->isEnabled());
    }

    void theProblemsWindowWrapsLongLines()
    {
        frmProblems problems;
        const QString project = QDir::tempPath() + "/p";
        // "folder/" forty times makes a message far wider than the 400-pixel window, with no blank
        // inside it to break at.
        const QString longMessage =
            QString("参照設定の形式が正しくありません: ") + QString("folder/").repeated(40) + " end";
        // Each problem is a file, a line and a message; the project folder is passed alongside the
        // list.
        problems.SetProblems({{project + "/p.vbp", 3, longMessage}, {project + "/p.vbp", 4, "short"}}, project);
        problems.resize(400, 300);
        problems.show();
        QVERIFY(QTest::qWaitForWindowExposed(&problems));
        auto *list = problems.findChild<QListWidget *>();
        // Both lines within the width, the long one over several lines of text; the whole text is
        // still the item's, and the full form its tooltip.
        const QRect longLine = list->visualItemRect(list->item(0));
        const QRect shortLine = list->visualItemRect(list->item(1));
        // The long item ends inside the viewport and is at least three times as tall as the short
        // one, so it wraps onto several lines instead of needing a horizontal scroll bar.
        QVERIFY2(longLine.right() < list->viewport()->width(), qPrintable(QString::number(longLine.width())));
        QVERIFY2(longLine.height() >= 3 * shortLine.height(),
                 qPrintable(QStringLiteral("%1 %2").arg(longLine.height()).arg(shortLine.height())));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // Lines and ToolTips both keep the message to its end, so wrapping cuts nothing off.
        QVERIFY(problems.Lines().constFirst().endsWith(" end"));
        QVERIFY(problems.ToolTips().constFirst().endsWith(" end"));
        // Wider, the long line takes fewer lines.
        problems.resize(800, 300);
        // At 800 pixels wide the same item needs fewer text lines, so its rectangle becomes
        // shorter.
        QTRY_VERIFY(list->visualItemRect(list->item(0)).height() < longLine.height());
    }

    void aboutBox()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(TriggerAction(window, "actAbout"));
        // The about box goes through the prompt double, which counts it and keeps its title.
        QCOMPARE(mFixture->Prompts().aboutBoxes, 1);
        QCOMPARE(mFixture->Prompts().aboutTitle, QString("Kestrune"));
        // The licences of the libraries are found from the build tree as beside an installed
        // program, and named by their whole path with the button that shows them.
        const QString notices = QtPromptBox::NoticesPath();
        // NoticesPath must name a readable file whose text mentions Qt.
        QVERIFY(!notices.isEmpty());
        QFile file(notices);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Qt"));
        const QString about = QtPromptBox::AboutText(ApplicationInfo::Current());
        // The about text names the notices file by its full native path next to the button's
        // caption.
        QVERIFY2(about.contains(QStringLiteral("「ライブラリのライセンス...」で表示します (%1)")
                                    .arg(QDir::toNativeSeparators(notices))),
                 qPrintable(about));
    }

    void manualOpensInTheBrowserInTheWindowsLanguage()
    {
        // The build tree's program finds the source tree's manual and opens it rendered, with its
        // pictures found from wherever the page was written: in the window's language, rendered
        // beside the window (nothing is opened before the window has gone on) and once a run.
        frmReport &window = mFixture->NewWindow();
        // Each press gives a language and the page, title and total render count it must produce.
        // Trace: the first "ja" press renders once (1), the second reuses it (1); the first "en"
        // press renders again (2), the second reuses it (2).
        const struct {
            const char *language;
            const char *page;
            const char *title;
            int renders;
        } presses[] = {
            {"ja", "window.ja.html", "<title>Kestrune: ウィンドウ</title>", 1},
            {"ja", "window.ja.html", "<title>Kestrune: ウィンドウ</title>", 1},
            {"en", "window.html", "<title>Kestrune: The window</title>", 2},
            {"en", "window.html", "<title>Kestrune: The window</title>", 2},
        };
        QList<QUrl> &opened = mFixture->Prompts().pagesOpened;
        for (const auto &press : presses) {
            // SetLanguage switches the window's language, which picks the manual page.
            window.SetLanguage(press.language);
            const qsizetype before = opened.size();
            const int rendersBefore = window.ManualPages().RenderCount();
            // When the press needs a new render, the page is not yet opened as the trigger
            // returns; QTRY_COMPARE then waits for it.
            QVERIFY(TriggerAction(window, "actManual"));
            // A render runs beside the window: the press returns before the page is there.
            if (press.renders > rendersBefore)
                QCOMPARE(opened.size(), before);
            QTRY_COMPARE(opened.size(), before + 1);
            QCOMPARE(window.ManualPages().RenderCount(), press.renders);
            const QString path = opened.last().toLocalFile();
            QCOMPARE(QFileInfo(path).fileName(), QString(press.page));
            QFile page(path);
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(page.readAll());
            QVERIFY2(html.contains(press.title), qPrintable(path));
            // Pictures point into the manual folder as file URLs, so a page written into a cache
            // folder still finds them.
            QVERIFY(
                html.contains("<img src=\"" + QUrl::fromLocalFile(Manual::Folder() + "/window.png").toString() + "\""));
        }
        // The window is set back to "ja", the first-start language.
        window.SetLanguage("ja");

        // Nothing to render: said, nothing opened.
        QTemporaryDir empty;
        // A folder with no pages renders nothing and yields an empty path.
        QVERIFY(Manual::Render(empty.path(), empty.path()).isEmpty());
    }

    void aJapaneseSentenceWrappedInThePageIsNotSplitByABlank()
    {
        // A browser shows a line break in a paragraph as a blank: between two wide characters the
        // break is taken out; before a Latin word, in code and in a table it stays.
        QTemporaryDir folder;
        // Checked: lines broken between wide characters in a paragraph join, and the indented
        // continuation of a list item joins its item; two separate items stay apart, and lines
        // inside the fenced block keep their break.
        QFile page(folder.filePath("window.ja.md"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("# ウィンドウ\n\n長い文は途中で\n折り返してあります。英語は\nそのままです (`kestrune`\n"
                   "も)。\n\n- 項目の文も\n  続きます。\n- 次の項目\n\n```\n行の\n終わり\n```\n");
        page.close();
        QTemporaryDir cache;
        // Render takes the source folder, a cache folder and a language, and returns the path of
        // the first page.
        const QString first = Manual::Render(folder.path(), cache.path(), "ja");
        QFile html(first);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        for (const char *joined : {"長い文は途中で折り返してあります。英語はそのままです", "項目の文も続きます。"})
            QVERIFY2(text.contains(QString::fromUtf8(joined)), joined);
        QVERIFY(!text.contains("続きます。次の項目"));
        QVERIFY(!text.contains("行の終わり"));
    }

    void manualAsThePackagesCarryIt()
    {
        // The pages the packages carry, with the pictures they show, in a folder of their own:
        // every page is reached from the first, every link leads to a page and a heading that are
        // there, every picture is found, and a link to a document left out is plain text.
        QFile list(Manual::Folder() + "/manual-pages.txt");
        // manual-pages.txt lists the shipped pages one per line; blank lines and lines starting
        // with "#" are skipped.
        QVERIFY(list.open(QIODevice::ReadOnly));
        QStringList pages;
        for (const QByteArray &line : list.readAll().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                pages.append(QString::fromUtf8(line.trimmed()));
        }
        QTemporaryDir shipped;
        // Only picture links whose name is lower-case letters, digits and hyphens ending in ".png"
        // are collected.
        static const QRegularExpression picture("\\]\\(([a-z0-9-]+\\.png)\\)");
        // A user's page names the programs as installed, never a path of the build or the sources.
        static const QRegularExpression developerPath("build/src/|build/tests/|scripts/");
        for (const QString &name : pages) {
            // Each page is copied into a folder of its own, so a link or picture it needs that the
            // list does not carry fails below.
            QVERIFY2(QFile::copy(Manual::Folder() + '/' + name, shipped.filePath(name)), qPrintable(name));
            QFile text(Manual::Folder() + '/' + name);
            QVERIFY(text.open(QIODevice::ReadOnly));
            const QString markdown = QString::fromUtf8(text.readAll());
            const QRegularExpressionMatch path = developerPath.match(markdown);
            // On failure the message shows about a hundred characters starting forty before the
            // match.
            QVERIFY2(!path.hasMatch(), qPrintable(name + ": " + markdown.mid(path.capturedStart() - 40, 100)));
            for (auto it = picture.globalMatch(markdown); it.hasNext();) {
                const QString png = it.next().captured(1);
                // A picture shown by several pages is copied once.
                if (!QFileInfo::exists(shipped.filePath(png)))
                    QVERIFY2(QFile::copy(Manual::Folder() + '/' + png, shipped.filePath(png)), qPrintable(png));
            }
        }
        // Both languages: every page is reached from the first page of one of them.
        QTemporaryDir cache;
        const QString first = Manual::Render(shipped.path(), cache.path(), "en");
        QVERIFY(!first.isEmpty());
        const QString firstJapanese = Manual::Render(shipped.path(), cache.path(), "ja");
        // Rendering "ja" into the same cache returns the Japanese first page.
        QCOMPARE(QFileInfo(firstJapanese).fileName(), QString("window.ja.html"));
        const QDir rendered = QFileInfo(first).dir();
        QStringList expected;
        // completeBaseName drops only the last suffix: "window.ja.md" becomes "window.ja.html".
        for (const QString &name : pages)
            expected.append(QFileInfo(name).completeBaseName() + ".html");
        expected.sort();
        // The rendered folder holds exactly one HTML file per listed page and nothing else.
        QCOMPARE(rendered.entryList(QDir::Files, QDir::Name), expected);

        // Group 1 is the target before any "#", group 2 the anchor after it.
        static const QRegularExpression href("<a href=\"([^\"#]*)(?:#([^\"]*))?\"");
        static const QRegularExpression source("<img src=\"([^\"]*)\"");
        int links = 0;
        for (const QString &name : expected) {
            QFile file(rendered.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            // No rendered link may still point to a ".md" file.
            QVERIFY2(!html.contains(".md\"") && !html.contains(".md#"), qPrintable(name));
            // Each page is titled and opens with a link to every page of its language.
            QVERIFY2(html.contains("<title>Kestrune: "), qPrintable(name));
            for (const QString &other : expected) {
                // Two pages share a language when both or neither end in ".ja.html".
                if (other.endsWith(".ja.html") == name.endsWith(".ja.html"))
                    QVERIFY2(html.contains("<a href=\"" + other + "\">"), qPrintable(name + " to " + other));
            }
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch link = it.next();
                // Links starting with "http" leave the manual and are not followed.
                if (link.captured(1).startsWith("http"))
                    continue;
                // An empty target means an anchor on the same page.
                const QString target = link.captured(1).isEmpty() ? name : link.captured(1);
                QFile to(rendered.filePath(target));
                QVERIFY2(to.open(QIODevice::ReadOnly), qPrintable(name + ": " + link.captured()));
                // An anchor must exist as a named anchor in the target page.
                if (!link.captured(2).isEmpty())
                    QVERIFY2(QString::fromUtf8(to.readAll()).contains("<a name=\"" + link.captured(2) + "\">"),
                             qPrintable(name + ": " + link.captured()));
                ++links;
            }
            for (auto it = source.globalMatch(html); it.hasNext();) {
                const QString src = it.next().captured(1);
                // Image sources are file URLs; each must name an existing local file.
                QVERIFY2(QFileInfo::exists(QUrl(src).toLocalFile()), qPrintable(name + ": " + src));
            }
        }
        // More than 20 internal links must have been checked, so a render with few or no links
        // cannot pass.
        QVERIFY(links > 20);
        // window.md links to how to build Kestrune, which no package carries.
        for (const auto &[page, words] : {std::pair(first, "Once the package is installed"),
                                          std::pair(firstJapanese, "パッケージをインストールすると")}) {
            // Neither first page may link to "building.", and each must still hold its sentence
            // about the installed package.
            QFile window(page);
            QVERIFY(window.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(window.readAll());
            QVERIFY(!html.contains("building."));
            QVERIFY2(html.contains(QString::fromUtf8(words)), qPrintable(page));
        }
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
    TempProject mCommandLineFiles;
};

KESTRUNE_WINDOW_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
