// Loading, browsing, saving and colouring through the real window, offscreen, with the dialogs
// and questions answered by the test.

#include "PaletteDriver.h"
#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportCommands.h"
#include "app/ReportSaver.h"
#include "app/TreeNavigator.h"
#include "app/frmCallGraph.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "base/TextCodec.h"
#include "project/TreeText.h"
#include "report/ProcedureCsv.h"
#include "report/ReportFile.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/SourceView.h"
#include "widgets/SystemColours.h"
#include "widgets/frmColor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// A small project of our own: two modules that call each other, a class, a form, Japanese texts,
// and what a real project holds that the load reports as problems: a missing member file and a
// name given twice. A reference whose description holds a "!", and a member under a folder named
// with a "!", sit one level deeper than their places.
void WriteShop(TempProject &files)
{
    files.Write("Shop.vbp", "Type=Exe\n"
                            "Reference=*\\G{0}#1.0#0#..\\stdole2.tlb#OLE!Automation\n"
                            "Form=frmShop.frm\n"
                            "Module=modA; modA.bas\n"
                            "Module=modB; modB.bas\n"
                            "Class=clsCart; clsCart.cls\n"
                            "Module=modBang; bang!dir\\modBang.bas\n"
                            "Module=modGone; modGone.bas\n"
                            "Module=modA; modA.bas\n"
                            "Title=\"お店\"\n");
    // Form_Load calls Main, Main calls Calc, and Calc calls Main back, so the call tree loops.
    // modB.aardvark is called by nothing and is what the unused filter finds.
    files.Write("frmShop.frm", "VERSION 5.00\nBegin VB.Form frmShop\nEnd\n"
                               "Private Sub Form_Load()\n    ' 起動時\n    Call Main\nEnd Sub\n");
    files.Write("modA.bas", "Attribute VB_Name = \"modA\"\nPublic Const TAX = 10\n"
                            "Public Sub Main()\n    Call Calc\nEnd Sub\n");
    files.Write("modB.bas", "Attribute VB_Name = \"modB\"\n"
                            "Public Function Calc() As Long\n    Main\nEnd Function\n"
                            "Private Sub aardvark()\nEnd Sub\n");
    // clsCart.Add and clsCart.Count match a search for "ca" through the member name clsCart, not
    // through their own names.
    files.Write("clsCart.cls", "Attribute VB_Name = \"clsCart\"\nPublic Sub Add()\nEnd Sub\n"
                               "Friend Function Count() As Long\nEnd Function\n");
    // The folder name holds a "!", so modBang and its procedure are drawn one colour level deeper
    // than their places.
    files.Write("bang!dir/modBang.bas", "Attribute VB_Name = \"modBang\"\nPublic Sub Bang()\nEnd Sub\n");
}

// The keys of the list's rows, top to bottom, as the list view shows them.
QStringList ListKeys(const QTreeView &list)
{
    QStringList keys;
    // ItemAt maps a shown row to the model's item, so the keys come in whatever order the view's
    // sort and filter give.
    const auto *model = static_cast<const ProcedureListModel *>(list.model());
    for (int row = 0; row < model->rowCount(); ++row)
        keys.append(model->Item(model->ItemAt(row)).key);
    return keys;
}

// Reads through the view's model, so the texts follow the current sort and filter.
QStringList ColumnTexts(const QTreeView &list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        texts.append(list.model()->index(row, column).data().toString());
    return texts;
}

// True when each neighbouring pair is in the given order, ignoring letter case. Equal texts pass
// both ways, so an empty or one-item list is in either order. For example, ("b", "A") compares
// above zero, so it fails ascending and passes descending.
bool IsInOrder(const QStringList &texts, Qt::SortOrder order)
{
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const int byCase = texts.at(i - 1).compare(texts.at(i), Qt::CaseInsensitive);
        if (order == Qt::AscendingOrder ? byCase > 0 : byCase < 0)
            return false;
    }
    return true;
}

void ClickHeader(QTreeView &list, int column)
{
    QHeaderView *header = list.header();
    // Aims at the middle of the section. sectionViewportPosition gives the section's left edge in
    // the header's own viewport, so a scrolled header still receives the click on the right
    // column.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QString SelectedListKey(const frmReport &window)
{
    // Returns an empty text for no selection and "(several)" for more than one, so comparing with
    // a single key fails with a readable value either way.
    const QModelIndexList rows = ProcedureView(window)->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return rows.isEmpty() ? QString() : QStringLiteral("(several)");
    return ListModel(window)->Item(ListModel(window)->ItemAt(rows.first().row())).key;
}

QString ReadCp932(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Reports written with the default encoding are decoded as code page 932 here. A file that
    // cannot be opened gives an empty text, which then fails the checks that follow.
    return TextCodec::Decode(file.readAll(), QStringLiteral("windows-31j"));
}

} // namespace

class BrowseTest final : public QObject {
    Q_OBJECT

private slots:
    // Every test gets a new WindowFixture, and cleanup destroys it, so windows and queued answers
    // from one test never reach the next.
    void init()
    {
        mFixture = std::make_unique<WindowFixture>();
        WindowFixture::FixReportTime();
    }

    void cleanup() { mFixture.reset(); }

    void loadShowsProgressThenTheTree()
    {
        frmReport &window = mFixture->NewWindow();
        QStringList texts;
        connect(&window, &frmReport::InfoTextShown, this, [&](const QString &text) { texts.append(text); });
        bool hiddenWhileLoading = false;
        bool emptyWhileLoading = false;
        // WaitForLoad runs the lambda, which starts the load, and then waits for the load to end.
        // The checks inside the lambda therefore see the window while the work is still running.
        QVERIFY(WaitForLoad(window, [&] {
            QVERIFY(window.LoadProject(WindowFixture::DemoPath()));
            hiddenWhileLoading = TreeView(window)->isHidden();
            // Measured inside the lambda, because once the load ends the tree is shown and filled
            // again.
            emptyWhileLoading = TreeModel(window)->rowCount() == 0 && ProcedureView(window)->model()->rowCount() == 0;
            QVERIFY(window.Busy().IsBusy());
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }));
        QVERIFY(hiddenWhileLoading);
        QVERIFY(emptyWhileLoading);

        // "プロジェクト読込中...", then the pass over the nodes, the first of them the project
        // itself, then the outcome.
        QVERIFY(texts.size() >= 3);
        // The first text is the loading text and the last is the outcome; everything between them
        // is the pass over the tree.
        QCOMPARE(texts.first(), QString("プロジェクト読込中..."));
        QCOMPARE(texts.last(), QString("プロジェクト読込完了"));
        // The groups are the 1-based node index, the node count, and the key of that node in
        // brackets.
        const QRegularExpression progress("^ツリー作成中\\.\\.\\.   (\\d+)/(\\d+)\\((.+)\\)$");
        const QStringList steps = texts.mid(1, texts.size() - 2);
        QVERIFY(!steps.isEmpty());
        // The total is taken from the text itself, since the demo's node count is not fixed here.
        // Only the prefix, the index 1 and the root's name are asserted.
        QCOMPARE(steps.first(),
                 QStringLiteral("ツリー作成中...   1/%1(Demo.vbp)").arg(progress.match(steps.first()).captured(2)));
        const ProjectTree &tree = window.Project().tree;
        for (const QString &step : steps) {
            const QRegularExpressionMatch match = progress.match(step);
            QVERIFY2(match.hasMatch(), qPrintable(step));
            // The index is 1-based, so index 3 must name tree.Key(2). This ties each progress line
            // to the order in which the tree was built.
            const int index = match.captured(1).toInt();
            QVERIFY(index >= 1 && index <= match.captured(2).toInt());
            QCOMPARE(tree.Key(index - 1), match.captured(3));
        }

        QVERIFY(TreeView(window)->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!window.Busy().IsBusy());
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QVERIFY(!ProblemButton(window)->isVisible());
        // Every column as wide as the wider of its heading and its widest item; the declaration
        // line as wide as the room the others leave, but at least 4,500 twips, so that the counts
        // beside it stay in sight.
        QTreeView *list = ProcedureView(window);
        const QAbstractItemView *items = list; // where the hint is public
        // Converts twips to pixels at 1440 twips to the inch. At 96 dots per inch, 4500 × 96 /
        // 1440 gives 300 pixels.
        const int leastLineWidth = qRound(4500 * window.logicalDpiY() / 1440.0);
        int others = 0;
        for (int column = 0; column < ProcedureListModel::kColumnCount; ++column) {
            // Each column is fitted to the larger of the header's hint and the widest cell's hint.
            const int fitted = std::max(list->header()->sectionSizeHint(column), items->sizeHintForColumn(column));
            if (column != ProcedureListModel::kLine) {
                QCOMPARE(list->columnWidth(column), fitted);
                others += fitted;
            }
        }
        // The room is what the viewport leaves after the fitted columns. With a 900-pixel viewport
        // and 500 pixels of other columns, the line column gets min(its hint, max(300, 400)).
        const int room = list->viewport()->width() - others;
        QCOMPARE(list->columnWidth(ProcedureListModel::kLine),
                 std::min(items->sizeHintForColumn(ProcedureListModel::kLine), std::max(leastLineWidth, room)));
        // If the widest declaration were narrower than the least width, the formula above would
        // pass without the least width ever mattering.
        QVERIFY(items->sizeHintForColumn(ProcedureListModel::kLine) > leastLineWidth); // the bound was met
    }

    void cancelledLoadEndsWithItsClosingSteps_data()
    {
        QTest::addColumn<QString>("door");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close box") << "close box";
    }

    void cancelledLoadEndsWithItsClosingSteps()
    {
        QFETCH(QString, door);
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The load waits for a free worker until the stop has been asked for, so the stop is
        // found before the first line of the project file.
        QThreadPool *pool = QThreadPool::globalInstance();
        // The pool's thread count is kept so that the ScopeExit can restore it for later tests.
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore gate;
        // This task blocks on acquire, holding the pool's only thread until the gate is released.
        pool->start([&gate] { gate.acquire(); });
        // However the test ends, a failed check included, the gate opens and the pool is as it was.
        const ScopeExit reopen([&] {
            // If a check failed before the lambda's own release, this release frees the pool
            // thread. waitForDone then waits for the gate task and for the loader's work.
            gate.release();
            pool->waitForDone();
            pool->setMaxThreadCount(threads);
        });
        // Stopping a load asks for confirmation. The single Yes queued here answers it, and the
        // message count below shows that nothing else was asked.
        mFixture->Prompts().answers = {PromptBox::kIdYes};
        const bool finished = WaitForLoad(window, [&] {
            QVERIFY(window.LoadProject(files.Path("Shop.vbp")));
            // Escape and the close box must both become a stop request rather than closing the
            // window, which the visibility check right after confirms.
            if (door == "escape")
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.windowHandle()->close();
            QVERIFY(window.isVisible());
            QVERIFY(window.Busy().StopRequested());
            // Only now can the loader's work take the pool thread, so it meets the stop before
            // reading the project file.
            gate.release();
        });
        QVERIFY(finished);
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        QCOMPARE(mFixture->Prompts().messages.first().text, QString("処理中です。中止しますか？"));

        // Shown, coloured, ticked, with the project in the caption and the recent list.
        QCOMPARE(window.InfoText(), QString("プロジェクト読込は中止されました"));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(files.Path("Shop.vbp")));
        QVERIFY(window.IsProjectLoaded());
        QCOMPARE(window.Action("actRecent1")->text(), "&1 " + QDir::toNativeSeparators(files.Path("Shop.vbp")));
        QVERIFY(TreeView(window)->isVisible());
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(!QGuiApplication::overrideCursor());
        const ProjectTree &tree = window.Project().tree;
        QCOMPARE(tree.Count(), 5); // no line was read: the project and its four folders
        for (NodeIndex node = 0; node < tree.Count(); ++node)
            QVERIFY(tree.Checked(node));
        // The root takes label 1's colours and a folder takes label 2's, the same as after a
        // finished load.
        QCOMPARE(TreeModel(window)->BackColor(tree.Root()),
                 window.Settings().view.colours[static_cast<std::size_t>(1)]);
        QCOMPARE(TreeModel(window)->BackColor(tree.Find(u"File")),
                 window.Settings().view.colours[static_cast<std::size_t>(2)]);
        // After a cancelled load the selection goes to the root, as it does after a finished one.
        QCOMPARE(TreeView(window)->currentIndex(), TreeModel(window)->IndexOf(tree.Root()));
        // The commands are usable again, and the window closes once nothing runs.
        QVERIFY(window.Action("actReload")->isEnabled());
        // The job has ended, so close must succeed without asking again; the message count above
        // stays at one.
        QVERIFY(window.close());
    }

    void problemsAreCountedAndListed()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        // The message line keeps its own text; the problems are counted beside it.
        QCOMPARE(window.InfoText(), QString("プロジェクト読込完了"));
        QToolButton *button = ProblemButton(window);
        QVERIFY(button->isVisible());
        // Lines are read from the problem window even while it is hidden; it is only shown further
        // down.
        const QStringList lines = ProblemWindow(window)->Lines();
        QCOMPARE(button->text(), QStringLiteral("問題 %1件").arg(lines.size()));
        QCOMPARE(lines.size(), 2);
        // Files relative to the project's folder; the full path in each line's tooltip.
        QVERIFY2(lines.at(0).startsWith("Shop.vbp:8: ") && lines.at(0).contains("modGone.bas"),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith("Shop.vbp:9: ") && lines.at(1).contains("modA"), qPrintable(lines.at(1)));
        const QStringList tips = ProblemWindow(window)->ToolTips();
        QVERIFY2(tips.at(0).startsWith(QDir::toNativeSeparators(files.Path("Shop.vbp")) + ":8: "),
                 qPrintable(tips.at(0)));

        // The list opens beside the window without blocking it.
        QVERIFY(!ProblemWindow(window)->isVisible());
        // A real click on the count button, so the button's own handler opens the list.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(ProblemWindow(window)->isVisible());
        QVERIFY(!ProblemWindow(window)->isModal());
        QVERIFY(!QApplication::activeModalWidget());

        // The list stays open across loads and shows the problems of the newest one.
        files.Write("modGone.bas", "Attribute VB_Name = \"modGone\"\n");
        // With modGone.bas written, only the repeated modA remains, and the list that is still
        // open shows just that one line.
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        QVERIFY(ProblemWindow(window)->isVisible());
        QCOMPARE(ProblemWindow(window)->Lines().size(), 1);
        // A load without problems hides the count; the open list is empty.
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        QVERIFY(!button->isVisible());
        QVERIFY(ProblemWindow(window)->isVisible());
        QVERIFY(ProblemWindow(window)->Lines().isEmpty());
    }

    void encodingNotesAreCountedApartFromProblems()
    {
        TempProject files;
        files.Write("p.vbp", "Type=Exe\nModule=modU; u.bas\nModule=modGone; gone.bas\n");
        // The member is written in UTF-8 and the encoding is set to detect. The detection is
        // counted as a note, kept apart from the one problem for the missing gone.bas.
        files.Write("u.bas", "Attribute VB_Name = \"modU\"\nPublic Sub 显示()\n    ' 中文 é\nEnd Sub\n", "UTF-8");
        frmReport &window = mFixture->NewWindow();
        QVERIFY(TriggerAction(window, "actEncodingAuto"));
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        QCOMPARE(ProblemButton(window)->text(), QStringLiteral("問題 1件、注記 1件"));
        const QStringList lines = ProblemWindow(window)->Lines();
        QCOMPARE(lines.size(), 2);
        // Without the missing member only the note is left.
        files.Write("gone.bas", "Attribute VB_Name = \"modGone\"\n");
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        QCOMPARE(ProblemButton(window)->text(), QStringLiteral("注記 1件"));
        // The encoding choice is set back to code page 932 before the test ends.
        QVERIFY(TriggerAction(window, "actEncoding932"));
    }

    void unreadableProjectLeavesThePreviousOne()
    {
        TempProject files;
        // The length is given because a QByteArray built from a char pointer alone stops at the
        // first NUL: 8 letters, 3 NULs and 2 control bytes make 13.
        const QString broken = files.WriteBytes("Broken.vbp", QByteArray("Type=Exe\0\0\0\x01\x02", 13));
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const int nodes = window.Project().tree.Count();
        const int procedures = ProcedureView(window)->model()->rowCount();
        // LoadAndWait reports that the load ended, not that it succeeded, so it is true for this
        // failed load too.
        QVERIFY(LoadAndWait(window, broken));
        // The title, tree and list are still the demo's, and Busy has ended.
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(WindowFixture::DemoPath()));
        QCOMPARE(window.Project().tree.Count(), nodes);
        QCOMPARE(ProcedureView(window)->model()->rowCount(), procedures);
        QVERIFY(TreeView(window)->isVisible());
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(!window.InfoText().isEmpty());
        QCOMPARE(ProblemWindow(window)->Lines().size(), 1);
        // The problem is listed against the file that failed, not the project shown.
        QVERIFY2(ProblemWindow(window)->Lines().constFirst().startsWith("Broken.vbp"),
                 qPrintable(ProblemWindow(window)->Lines().constFirst()));
        // The failed file is not added to the recent list; the demo stays first.
        QCOMPARE(window.Action("actRecent1")->text(), "&1 " + QDir::toNativeSeparators(WindowFixture::DemoPath()));
    }

    void treeColoursFollowTheLevels()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel &model = *TreeModel(window);
        struct Expected {
            const char16_t *key;
            int label; // whose colours the node shows
        };
        // Levels 0, 1 and 2 take the project, folder and item colours; deeper nodes the page
        // colours. A "!" in a node's text, or in an ancestor's, pushes it one level deeper.
        const Expected expected[] = {
            {u"Shop.vbp", 1},          {u"Info", 2},     {u"TITLE", 3},       {u"File", 2},    {u"modA", 3},
            {u"modA.Main", 0},         {u"modA.TAX", 0}, {u"stdole2.tlb", 0}, {u"modBang", 0}, {u"modBang.Bang", 0},
            {u"frmShop.Form_Load", 0},
        };
        // The labels pick the colour pairs: 0 is the page, 1 the project, 2 a folder, 3 an item.
        // stdole2.tlb would be a level-2 item, but its description holds "!", so it is pushed to
        // level 3 and gets the page colours. modBang is pushed the same way by its folder's name.
        for (const Expected &e : expected) {
            const NodeIndex node = tree.Find(e.key);
            QVERIFY2(node != kNoNode, qPrintable(QString::fromUtf16(e.key)));
            // ReportTextColour gives the text colour paired with a label. The model's values and
            // the brushes the view draws must both match the settings.
            QCOMPARE(model.ForeColor(node), ReportTextColour(window, e.label));
            QCOMPARE(model.BackColor(node), window.Settings().view.colours[static_cast<std::size_t>(e.label)]);
            // What the view draws.
            const QModelIndex index = model.IndexOf(node);
            QCOMPARE(index.data(Qt::BackgroundRole).value<QBrush>().color(),
                     ToQColor(window.Settings().view.colours[static_cast<std::size_t>(e.label)]));
            QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(),
                     ToQColor(ReportTextColour(window, e.label)));
        }

        // A page colour that is a system colour reference: the nodes keep the reference, what is
        // drawn is the system's colour, on the nodes and on the tree's own background alike.
        window.Options().SetReportColour(0, kSystemWindow);
        // Label 0, the page colour, is now a system colour reference. The model keeps the
        // reference while the brush resolves it, and the root, on label 1, is unaffected.
        const NodeIndex main = tree.Find(u"modA.Main");
        QCOMPARE(model.BackColor(main), kSystemWindow);
        QCOMPARE(model.IndexOf(main).data(Qt::BackgroundRole).value<QBrush>().color(), ToQColor(kSystemWindow));
        QCOMPARE(TreeView(window)->palette().color(QPalette::Base), ToQColor(kSystemWindow));
        QCOMPARE(model.BackColor(tree.Root()), window.Settings().view.colours[static_cast<std::size_t>(1)]);
    }

    void selectionShowsTheKeyAndTheProcedure()
    {
        frmReport &window = mFixture->NewWindow();
        // FinishLoad takes a project built in memory by CallProject, so no file or worker thread
        // is involved and the checks can run at once.
        window.FinishLoad(CallProject());
        const ProjectTree &tree = window.Project().tree;
        QTreeView *view = TreeView(window);
        // ExpandAll opens every branch, which grows the call nodes that the cases below look up.
        window.Navigator().ExpandAll(true);
        // The list sorted the other way round first: the selection finds the row wherever it is.
        ClickHeader(*ProcedureView(window), ProcedureListModel::kName);

        // The list is sorted in reverse first, so finding a row cannot depend on its position.
        struct Case {
            const char16_t *node;
            const char16_t *listKey; // empty: no item selected
        };
        // A call node selects the procedure it finally calls, which is the key after its last "@".
        // The project, the folder, the member, the constant and modA.Name/Get select no row.
        const Case cases[] = {
            {u"modB.Calc", u"modB.Calc"},
            {u"modA.Main@modB.Calc", u"modB.Calc"},
            {u"modA.Main@modB.Calc@modA.Main", u"modA.Main"},
            {u"Calls.vbp", u""},
            {u"File", u""},
            {u"modA", u""},
            {u"modA.LIMIT", u""},
            {u"modA.Name/Get", u""},
            {u"modA.Main", u"modA.Main"},
        };
        for (const Case &c : cases) {
            const NodeIndex node = tree.Find(c.node);
            QVERIFY2(node != kNoNode, qPrintable(QString::fromUtf16(c.node)));
            view->setCurrentIndex(TreeModel(window)->IndexOf(node));
            // The message line shows the key of the selected node.
            QCOMPARE(window.InfoText(), QString::fromUtf16(c.node));
            QCOMPARE(SelectedListKey(window), QString::fromUtf16(c.listKey));
            if (!QString::fromUtf16(c.listKey).isEmpty()) {
                const QModelIndex current = ProcedureView(window)->currentIndex();
                // The selected row must be scrolled into view, even when the sort has moved it.
                QVERIFY(
                    ProcedureView(window)->viewport()->rect().intersects(ProcedureView(window)->visualRect(current)));
            }
        }

        // While busy, a click in the tree leaves the list and the message line alone.
        window.Busy().Begin();
        // Busy is begun by hand, without any job. The list keeps modA.Main, the last case's
        // selection, which shows that the tree's handler checks the busy state.
        window.SetInfoText("busy");
        view->setCurrentIndex(TreeModel(window)->IndexOf(tree.Find(u"modB.Calc")));
        QCOMPARE(window.InfoText(), QString("busy"));
        QCOMPARE(SelectedListKey(window), QString("modA.Main"));
        window.Busy().End();
    }

    void selectionScrollsALongListToTheItem()
    {
        TempProject files;
        QString module = "Attribute VB_Name = \"modMany\"\n";
        // arg(i, 3, 10, '0') pads the number, so 7 gives Proc007 and the last procedure is Proc399
        // at row 399.
        for (int i = 0; i < 400; ++i)
            module += QStringLiteral("Public Sub Proc%1()\nEnd Sub\n").arg(i, 3, 10, QLatin1Char('0'));
        files.Write("modMany.bas", module);
        files.Write("Many.vbp", "Type=Exe\nModule=modMany; modMany.bas\n");
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Many.vbp")));
        window.Navigator().ExpandAll(true);
        const NodeIndex last = window.Project().tree.Find(u"modMany.Proc399");
        QVERIFY(last != kNoNode);
        QTreeView *list = ProcedureView(window);
        // Before the selection, row 399 lies below the visible part of the list.
        QVERIFY(!list->viewport()->rect().intersects(list->visualRect(list->model()->index(399, 0))));
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(last));
        QCOMPARE(SelectedListKey(window), QString("modMany.Proc399"));
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    }

    void aReloadShowsWhatWasOpenAndSelected()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        QTreeView *view = TreeView(window);
        // The tree is looked up on every call, because a reload replaces it and indexes taken
        // earlier would point into the old tree.
        const auto indexOf = [&](const char16_t *key) {
            return TreeModel(window)->IndexOf(window.Project().tree.Find(key));
        };
        // The open and selected state set here is what the reload must bring back, matched by node
        // key.
        view->expand(indexOf(u"Info"));
        view->expand(indexOf(u"modA"));
        view->expand(indexOf(u"modA.Main"));
        view->collapse(indexOf(u"Reference"));
        view->setCurrentIndex(indexOf(u"modB.aardvark"));
        // modB.aardvark goes away; the rest comes back as it was.
        files.Write("modB.bas",
                    "Attribute VB_Name = \"modB\"\nPublic Function Calc() As Long\n    Main\nEnd Function\n");
        // The reload goes through the action, as a user's would.
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        QVERIFY(view->isExpanded(indexOf(u"Info")));
        QVERIFY(view->isExpanded(indexOf(u"modA.Main")));
        QVERIFY(view->isExpanded(indexOf(u"File")));                  // a parent of an open node is shown open
        QCOMPARE(SelectedNode(window), window.Project().tree.Root()); // the selected node is gone
        view->setCurrentIndex(indexOf(u"modA.TAX"));
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        // A selected node that survives the reload is selected again, found by its key.
        QCOMPARE(window.Project().tree.Key(SelectedNode(window)), QString("modA.TAX"));

        // Another project starts as a load does.
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // Loading a different file does not reuse the saved view state, even for a key such as
        // Info that exists in both projects.
        QVERIFY(!view->isExpanded(TreeModel(window)->IndexOf(window.Project().tree.Find(u"Info"))));
        QCOMPARE(SelectedNode(window), window.Project().tree.Root());
    }

    void aFailedReloadKeepsTheProjectAsItWasViewed()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        const ProjectTree &tree = window.Project().tree;
        QTreeView *view = TreeView(window);
        view->expand(TreeModel(window)->IndexOf(tree.Find(u"modA")));
        view->collapse(TreeModel(window)->IndexOf(tree.Find(u"Reference")));
        TreeNavigator &navigator = window.Navigator();
        // Two steps of history, modB.Calc and then modA.Main, with the selection on modA.Main.
        navigator.GoToNode(tree.Find(u"modB.Calc"));
        navigator.GoToNode(tree.Find(u"modA.Main"));
        // The open keys and the selection are recorded so they can be compared after the failed
        // reload.
        const TreeNavigator::ViewState before = navigator.CaptureViewState();
        QVERIFY(before.expanded.contains("modA"));
        // The whole tree rendered as text; equal text before and after shows the tree was not
        // touched.
        const QString lines = FormatTreeLines(tree);

        // The project file is no project any more: the reload fails before it reads a member.
        files.WriteBytes("Shop.vbp", QByteArray("Type=Exe\0\0\0\x01\x02", 13));
        // The same 13 bytes as in unreadableProjectLeavesThePreviousOne, written over the project
        // file.
        QVERIFY(WaitForLoad(window, [&] { QVERIFY(TriggerAction(window, "actReload")); }));
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(files.Path("Shop.vbp")));
        QCOMPARE(FormatTreeLines(window.Project().tree), lines);
        const TreeNavigator::ViewState after = navigator.CaptureViewState();
        QCOMPARE(after.expanded, before.expanded);
        QCOMPARE(after.selected, QString("modA.Main"));
        QCOMPARE(SelectedListKey(window), QString("modA.Main"));
        // The browse history holds as before.
        QVERIFY(TriggerAction(window, "actBack"));
        // Back from modA.Main leads to modB.Calc, so the history from before the failed reload is
        // intact.
        QCOMPARE(window.Project().tree.Key(SelectedNode(window)), QString("modB.Calc"));
        // The problem names the file that failed.
        QCOMPARE(ProblemWindow(window)->Lines().size(), 1);
        // The problem names Shop.vbp, the file whose reload failed.
        QVERIFY2(ProblemWindow(window)->Lines().constFirst().startsWith("Shop.vbp"),
                 qPrintable(ProblemWindow(window)->Lines().constFirst()));
        QVERIFY(ProblemButton(window)->isVisible());
        QVERIFY(!window.Busy().IsBusy());
    }

    void aSaveThatThrowsIsAFailureAndTheWindowGoesOn()
    {
        // The pointer is null if the demo failed to load, which the next line checks.
        frmReport *window = mFixture->NewWindowWith(WindowFixture::DemoPath());
        QVERIFY(window);
        QTemporaryDir folder;
        const QString path = folder.filePath("Demo.txt");
        // A command built in the test. Its writer throws, so Save takes its failure path without
        // any real disk error. The other fields are the dialog filter, the extension, the two
        // message texts and a flag.
        const ReportCommands::Command throwing{
            "テキスト(*.txt)|*.txt",
            "txt",
            "保存中",
            "保存しました",
            false,
            [](const QString &, const std::atomic<bool> *, WriteProgress *) -> ReportResult {
                throw std::runtime_error("disk on fire");
            }};
        mFixture->Prompts().chosenFiles = {path};
        // The save fails and its one message holds the exception's text, while the file is never
        // created.
        QVERIFY(!SaveAndWait(*window, [&] { return window->Reports().Save(throwing); }));
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        QVERIFY2(mFixture->Prompts().messages.constFirst().text.contains("disk on fire"),
                 qPrintable(mFixture->Prompts().messages.constFirst().text));
        QVERIFY(!QFile::exists(path));
        // The window is as it was before the save, and the next save writes its report.
        QVERIFY(!window->Busy().IsBusy());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The message line is back to the load's outcome, not the command's saving text.
        QCOMPARE(window->InfoText(), QString("プロジェクト読込完了"));
        mFixture->Prompts().chosenFiles = {path};
        // The same window, with the same path chosen, then saves a real text report.
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveTextReport(); }));
        QVERIFY(QFile::exists(path));
    }

    void aProcedureChosenInTheListIsShownInTheTreeAndJumpsCanBeRetraced()
    {
        frmReport &window = mFixture->NewWindow();
        window.FinishLoad(CallProject());
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const ProjectTree &tree = window.Project().tree;
        QTreeView *view = TreeView(window);
        QTreeView *list = ProcedureView(window);
        const NodeIndex main = tree.Find(u"modA.Main");
        const NodeIndex calc = tree.Find(u"modB.Calc");
        const NodeIndex call = tree.Find(u"modA.Main@modB.Calc");
        QVERIFY(!window.Action("actBack")->isEnabled());

        // A click on a row selects its procedure in the tree, its branches opened.
        const int calcRow = ListModel(window)->RowOf(window.Project().procedures.IndexOf("modB.Calc"));
        // RowOf maps a procedure's index to its shown row, because the list's order is not the
        // procedures' order.
        const QModelIndex calcIndex = list->model()->index(calcRow, 0);
        // A real mouse click at the row's centre, so it is the list's click handler that moves the
        // tree.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(calcIndex).center());
        QCOMPARE(SelectedNode(window), calc);
        QVERIFY(view->isExpanded(TreeModel(window)->IndexOf(tree.Find(u"modB"))));
        QCOMPARE(window.InfoText(), QString("modB.Calc"));

        // A jump from a call node.
        view->setCurrentIndex(TreeModel(window)->IndexOf(call));
        // Jump goes from a call node to the declaration of the procedure it calls.
        QVERIFY(TriggerAction(window, "actJump"));
        QCOMPARE(SelectedNode(window), calc);

        // Back: to the call node the jump left, then to where the list click came from (the
        // project, selected after the load); forward again.
        QVERIFY(window.Action("actBack")->isEnabled());
        // Alt+Left is Back, sent to the tree. The history so far is the root, Calc from the list
        // click, the call node from the selection, and Calc again from the jump.
        QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(SelectedNode(window), call);
        QVERIFY(TriggerAction(window, "actBack"));
        QCOMPARE(SelectedNode(window), calc);
        // The third Back reaches the root, the first step, so Back turns off.
        QVERIFY(TriggerAction(window, "actBack"));
        QCOMPARE(SelectedNode(window), tree.Root());
        QVERIFY(!window.Action("actBack")->isEnabled());
        QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(SelectedNode(window), calc);
        QVERIFY(window.Action("actForward")->isEnabled());

        // Going somewhere new drops the steps ahead.
        view->setCurrentIndex(TreeModel(window)->IndexOf(tree.Find(u"modA.Main@modB.Calc@modA.Main")));
        // Selecting the deeper call node and jumping to Main adds new steps while Forward has one
        // ahead, which drops that step.
        QVERIFY(TriggerAction(window, "actJump"));
        QCOMPARE(SelectedNode(window), main);
        QVERIFY(!window.Action("actForward")->isEnabled());
        QVERIFY(ToolBar(window)->actions().contains(window.Action("actBack")));
        QVERIFY(ToolBar(window)->actions().contains(window.Action("actForward")));
    }

    // Back and forward return to the line the source was read at, and the history outlives a
    // reload, less the steps whose nodes the reload has not got.
    void theHistoryKeepsTheSourceLineAndOutlivesAReload()
    {
        TempProject files;
        // 120 body lines make each procedure taller than the source pane, so scrolling by 30 or 50
        // lines has room. With withFirst false, First is left out and Second moves up the file.
        const auto write = [&](bool withFirst) {
            QString body;
            for (int i = 0; i < 120; ++i)
                body += QStringLiteral("    total = total + %1\n").arg(i);
            files.Write("h.vbp", "Type=Exe\nModule=modA; modA.bas\n");
            files.Write("modA.bas", "Attribute VB_Name = \"modA\"\n" +
                                        (withFirst ? "Public Sub First()\n" + body + "End Sub\n" : QString()) +
                                        "Public Sub Second()\n" + body + "End Sub\n");
        };
        write(true);
        frmReport &window = mFixture->NewWindow();
        // The pane may already be on from the settings, and the action toggles it, so it is
        // triggered only when it is unchecked.
        if (!window.Action("actShowSource")->isChecked())
            QVERIFY(TriggerAction(window, "actShowSource"));
        QVERIFY(LoadAndWait(window, files.Path("h.vbp")));
        SourceView *source = window.findChild<SourceView *>();
        QTreeView *list = ProcedureView(window);
        // Clicks the procedure's row, then tells whether the tree followed to the same key.
        const auto choose = [&](const QString &key) {
            const int row = ListModel(window)->RowOf(window.Project().procedures.IndexOf(key));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 0)).center());
            return window.Project().tree.Key(SelectedNode(window)) == key;
        };
        const auto selectedKey = [&] { return window.Project().tree.Key(SelectedNode(window)); };

        QVERIFY(choose("modA.First"));
        source->verticalScrollBar()->setValue(30);
        const int readAt = source->TopLine();
        // TopLine counts file lines: the procedure's first line plus the 30 lines scrolled.
        QCOMPARE(readAt, source->FirstLine() + 30);
        QVERIFY(choose("modA.Second"));
        source->verticalScrollBar()->setValue(50);
        const int secondAt = source->TopLine();
        QVERIFY(TriggerAction(window, "actBack"));
        QCOMPARE(selectedKey(), QString("modA.First"));
        QCOMPARE(source->TopLine(), readAt);
        QVERIFY(TriggerAction(window, "actForward"));
        QCOMPARE(selectedKey(), QString("modA.Second"));
        QCOMPARE(source->TopLine(), secondAt);

        // A reload keeps the steps.
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        // After the reload the selection is still Second, and Back still finds First's line.
        QCOMPARE(selectedKey(), QString("modA.Second"));
        QVERIFY(TriggerAction(window, "actBack"));
        QCOMPARE(selectedKey(), QString("modA.First"));
        QCOMPARE(source->TopLine(), readAt);

        // A step whose node the reload has not got is dropped: the history stands on the step
        // before it, and forward leads past it.
        write(false);
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        // The position was on First's step, which has now gone, and nothing came before it. So
        // Back is off, Forward reaches Second, and nothing lies beyond it.
        QVERIFY(!window.Action("actBack")->isEnabled());
        QVERIFY(TriggerAction(window, "actForward"));
        QCOMPARE(selectedKey(), QString("modA.Second"));
        QVERIFY(!window.Action("actForward")->isEnabled());
    }

    // The list's columns are fitted to rows that come after a load that showed none.
    void theListsColumnsAreFittedWhenRowsArrive()
    {
        TempProject files;
        files.Write("c.vbp", "Type=Exe\nModule=modLongMemberNameForTheColumn; m.bas\n");
        files.Write("m.bas",
                    "Attribute VB_Name = \"modLongMemberNameForTheColumn\"\n"
                    "Public Function AProcedureNameFarWiderThanTheHeadingOfItsColumn() As Long\nEnd Function\n");
        frmReport &window = mFixture->NewWindow();
        auto *field = window.findChild<QLineEdit *>("txtFind");
        // A find text that matches nothing makes the load show no rows, so the columns are first
        // fitted to an empty list.
        field->setText("no such name anywhere");
        QVERIFY(LoadAndWait(window, files.Path("c.vbp")));
        QCOMPARE(ListModel(window)->rowCount(), 0);
        // Clearing the field brings the one row back, and its columns must then be fitted again.
        field->clear();
        QCOMPARE(ListModel(window)->rowCount(), 1);
        QTreeView *list = ProcedureView(window);
        for (const int column : {ProcedureListModel::kName, ProcedureListModel::kMember}) {
            const QString text = list->model()->index(0, column).data().toString();
            // Each column must be at least as wide as its text in the list's font.
            const int needed = list->fontMetrics().horizontalAdvance(text);
            QVERIFY2(list->header()->sectionSize(column) >= needed,
                     qPrintable(
                         QStringLiteral("%1: %2 < %3").arg(text).arg(list->header()->sectionSize(column)).arg(needed)));
        }
    }

    void theFindFieldFiltersTheListAndFindsInTheTree()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit *find = window.findChild<QLineEdit *>("txtFind");
        QLabel *matches = window.findChild<QLabel *>("Matches");
        QVERIFY(find && matches);
        const int all = ProcedureView(window)->model()->rowCount();

        // Ctrl+F goes to the field; typing filters the list, letter case and width aside.
        QTest::keyClick(TreeView(window), Qt::Key_F, Qt::ControlModifier);
        // Ctrl+F, sent to the tree, must move the focus to the find field.
        QVERIFY(find->hasFocus());
        QTest::keyClicks(find, "ca");
        // Matching runs over the whole key, member included, and the rows keep their scan order.
        QCOMPARE(ListKeys(*ProcedureView(window)), QStringList({"modB.Calc", "clsCart.Add", "clsCart.Count"}));
        find->setText("ＣＡＬ"); // full-width letters find the same
        QCOMPARE(ListKeys(*ProcedureView(window)), QStringList({"modB.Calc"}));
        QVERIFY(matches->isVisible());
        // The count shows the rows shown over all procedures.
        QCOMPARE(matches->text(), QStringLiteral("一致 1/%1件").arg(all));
        find->setText("modb");
        // "modb" also matches modBang.Bang, because matching is on a substring of the key.
        QCOMPARE(ListKeys(*ProcedureView(window)), QStringList({"modB.Calc", "modB.aardvark", "modBang.Bang"}));
        // Sorting works on what is shown (the first click sorts descending).
        ClickHeader(*ProcedureView(window), ProcedureListModel::kName);
        // Descending by name, ignoring case: Calc, then Bang, then aardvark.
        QCOMPARE(ListKeys(*ProcedureView(window)), QStringList({"modB.Calc", "modBang.Bang", "modB.aardvark"}));

        // Enter finds the next node whose text holds it among the nodes that exist: no call tree
        // has been opened, so the procedure itself.
        find->setText("calc");
        // The tree is collapsed and the root selected, so Enter searches forward from the root.
        TreeView(window)->collapseAll();
        const ProjectTree &tree = window.Project().tree;
        const NodeIndex nodesBefore = tree.Count();
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(tree.Root()));
        find->setFocus();
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(tree.Key(SelectedNode(window)), QString("modB.Calc"));
        // No node was added: without the call-tree option, Enter only looks among the nodes that
        // already exist.
        QCOMPARE(tree.Count(), nodesBefore);

        // With 呼出ツリーも検索, the call trees not opened yet are searched too, growing only the way
        // to what is found, opening only its branches; F3 goes on, Shift+F3 goes back; past the end
        // the search goes round.
        QVERIFY(Menu(window, "mnuView")->actions().contains(window.Action("actFindInCallTrees")));
        // This turns on the search that reaches into call trees not grown yet.
        QVERIFY(TriggerAction(window, "actFindInCallTrees"));
        TreeView(window)->collapseAll();
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(tree.Root()));
        find->setFocus();
        QTest::keyClick(find, Qt::Key_Return);
        // Where the text lies is worked out beside the window first; the search then goes on. The
        // form comes first in the sorted folder, and its Form_Load calls Main, which calls Calc.
        QTRY_COMPARE(tree.Key(SelectedNode(window)), QString("frmShop.Form_Load@modA.Main@modB.Calc"));
        // Busy has ended once the selection has moved, so the work done beside the window is
        // finished.
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(TreeView(window)->isExpanded(TreeModel(window)->IndexOf(tree.Find(u"frmShop.Form_Load@modA.Main"))));
        // Only the branches on the way to the node found are opened; modB and Info stay closed.
        QVERIFY(!TreeView(window)->isExpanded(TreeModel(window)->IndexOf(tree.Find(u"modB"))));
        QVERIFY(!TreeView(window)->isExpanded(TreeModel(window)->IndexOf(tree.Find(u"Info"))));
        // F3 goes through every node whose text holds it until it comes round to the first.
        const NodeIndex first = SelectedNode(window);
        QStringList found;
        // At most 1000 presses. The loop ends once a press comes back to the first node found, so
        // a search that never wraps fails here instead of hanging.
        for (int i = 0; i < 1000 && (found.isEmpty() || SelectedNode(window) != first); ++i) {
            QTest::keyClick(find, Qt::Key_F3);
            QVERIFY(tree.Text(SelectedNode(window)).contains("Calc"));
            found << tree.Key(SelectedNode(window));
        }
        // The last press landed on the first node again, and the message line says the search
        // wrapped.
        QCOMPARE(found.last(), tree.Key(first));
        QCOMPARE(window.InfoText(), QString("先頭から検索しました"));
        QCOMPARE(found.removeDuplicates(), 0); // each node once in a round
        QVERIFY(found.contains("modA.Main@modB.Calc") && found.contains("modB.Calc"));
        // Shift+F3 goes back.
        QTest::keyClick(find, Qt::Key_F3, Qt::ShiftModifier);
        // Shift+F3 from the first node goes to the node before it in the round, which is the
        // second-to-last one recorded.
        QCOMPARE(tree.Key(SelectedNode(window)), found.at(found.size() - 2));

        // Wrapping round and finding nothing are said in the message line (among the nodes that exist).
        QVERIFY(TriggerAction(window, "actFindInCallTrees"));
        // The trigger above turned the call-tree search off again, so TAX is only sought among
        // existing nodes.
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(tree.Find(u"modB.Calc")));
        find->setText("TAX");
        QTest::keyClick(find, Qt::Key_Return);
        // From modB.Calc, the search finds modA.TAX only by wrapping past the end, and the message
        // says so.
        QCOMPARE(tree.Key(SelectedNode(window)), QString("modA.TAX"));
        QCOMPARE(window.InfoText(), QString("先頭から検索しました"));
        find->setText("どこにもない");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(window.InfoText(), QString("見つかりません: どこにもない"));
        // Finding nothing leaves the selection where it was.
        QCOMPARE(tree.Key(SelectedNode(window)), QString("modA.TAX"));

        // Esc empties the field, and the list shows everything again.
        QTest::keyClick(find, Qt::Key_Escape);
        // Escape, sent to the field, empties it.
        QVERIFY(find->text().isEmpty());
        QCOMPARE(ProcedureView(window)->model()->rowCount(), all);
        QVERIFY(!matches->isVisible());
    }

    void theSourcePaneShowsTheSelectedNodeAndTheEditorOpensIt()
    {
        TempProject out;
        {
            frmReport &window = mFixture->NewWindow();
            QWidget *pane = window.findChild<QWidget *>("pnlSource");
            QVERIFY(pane && !pane->isVisible());
            QVERIFY(ToolBar(window)->actions().contains(window.Action("actShowSource")));
            // The pane starts hidden; showing it here is what the closing window saves to the
            // settings.
            QVERIFY(TriggerAction(window, "actShowSource"));
            QVERIFY(pane->isVisible());
            QVERIFY(window.close());
        }
        // The first window is gone; the new one reads the settings it saved on closing.
        mFixture->CloseWindow();
        frmReport &window = mFixture->NewWindow();
        QVERIFY(window.findChild<QWidget *>("pnlSource")->isVisible());
        QVERIFY(window.Action("actShowSource")->isChecked());
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const SourceView *source = window.findChild<SourceView *>();
        const QLabel *file = window.findChild<QLabel *>("lblSourceFile");
        const auto select = [&](const char16_t *key) {
            TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(TreeModel(window)->FindNode(key)));
        };

        select(u"modMain.Main");
        // 43 is the demo's line for modMain.Main. The pane holds only that procedure, from its Sub
        // line to End Sub, and marks the first line.
        QCOMPARE(source->FirstLine(), 43);
        QCOMPARE(source->MarkedLine(), 43);
        QVERIFY(source->toPlainText().startsWith("Sub Main()"));
        QVERIFY(source->toPlainText().endsWith("End Sub"));
        QVERIFY(file->text().endsWith("modMain.bas"));
        select(u"frmMain.Form_Load@modMain.InitApp");
        // A call node shows the source of the procedure it calls.
        QVERIFY(source->toPlainText().startsWith("Public Sub InitApp"));
        select(u"modMain");
        QCOMPARE(source->FirstLine(), 1);
        QCOMPARE(source->MarkedLine(), 0);
        QVERIFY(source->toPlainText().startsWith("Attribute VB_Name"));
        select(u"Info");
        // A node with no source empties the pane and the file label, and the editor command is
        // off.
        QVERIFY(source->toPlainText().isEmpty());
        QVERIFY(file->text().isEmpty());
        QVERIFY(!window.Action("actOpenInEditor")->isEnabled());

        // The editor: chosen once, then opened at the declaration's line.
        const QString record = out.Path("args.txt");
        // The editor command runs a recorder program with a record path. %f and %l become the
        // member's file and its declaration line, which the recorder writes one per line, as the
        // expected text below shows.
        mFixture->Prompts().textAnswers = {
            QStringLiteral("\"%1\" \"%2\" %f %l").arg(KESTRUNE_ARGUMENT_RECORDER, record)};
        QVERIFY(TriggerAction(window, "actChooseEditor"));
        select(u"modMain.Main");
        QVERIFY(window.Action("actOpenInEditor")->isEnabled());
        QCOMPARE(window.Action("actOpenInEditor")->shortcut(), QKeySequence("Ctrl+E"));
        QVERIFY(TriggerAction(window, "actOpenInEditor"));
        const auto written = [&record] {
            QFile recorded(record);
            return recorded.open(QIODevice::ReadOnly) ? QString::fromUtf8(recorded.readAll()) : QString();
        };
        const QString member = QFileInfo(WindowFixture::DemoPath()).absolutePath() + "/modMain.bas";
        QTRY_COMPARE(written(), member + "\n43\n");
        // An editor that cannot be started is said.
        mFixture->Prompts().textAnswers = {QStringLiteral("/no/such/editor %f")};
        // A program that cannot be started gives one message that names it.
        QVERIFY(TriggerAction(window, "actChooseEditor"));
        QVERIFY(TriggerAction(window, "actOpenInEditor"));
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        QVERIFY(mFixture->Prompts().messages.first().text.contains("/no/such/editor"));
    }

    void theListCountsCallsShowsTheUnusedAndIsSavedAsCsv()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        const LoadedProject &project = window.Project();
        const int all = project.procedures.Count();
        QLabel *matches = window.findChild<QLabel *>("Matches");
        const int calc = project.procedures.IndexOf(QStringLiteral("modB.Calc"));
        // Calc has one caller, Main, shown in the callers column of its row.
        QCOMPARE(ProcedureView(window)
                     ->model()
                     ->index(ListModel(window)->RowOf(calc), ProcedureListModel::kCallers)
                     .data()
                     .toString(),
                 QString("1"));

        // Only the unused, counted in the status bar; the find field narrows them further.
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        // With only the unused shown, aardvark is listed. Main and Form_Load are not, since
        // something calls each of them.
        const QStringList unused = ListKeys(*ProcedureView(window));
        QVERIFY(unused.contains("modB.aardvark"));
        QVERIFY(!unused.contains("modA.Main") && !unused.contains("frmShop.Form_Load"));
        // The rows shown are exactly the procedures that the cross-reference counts as unused.
        QCOMPARE(unused.size(), project.xref.UnusedCount());
        QVERIFY(matches->isVisible());
        QCOMPARE(matches->text(), QStringLiteral("未使用 %1/%2件").arg(unused.size()).arg(all));
        window.findChild<QLineEdit *>("txtFind")->setText("aard");
        QCOMPARE(ListKeys(*ProcedureView(window)), QStringList({"modB.aardvark"}));
        // With a find text, the label switches to the match count, still counted against all
        // procedures.
        QCOMPARE(matches->text(), QStringLiteral("一致 1/%1件").arg(all));
        window.findChild<QLineEdit *>("txtFind")->clear();
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QCOMPARE(ProcedureView(window)->model()->rowCount(), all);
        QVERIFY(!matches->isVisible());

        // The list as CSV: what the core writes, in UTF-8 or, when chosen, code page 932; a name
        // without an extension gets ".csv".
        TempProject out;
        for (const bool cp932 : {false, true}) {
            // The action toggles, so it is triggered only when its state differs from the wanted
            // encoding.
            if (window.Action("actCsvCp932")->isChecked() != cp932)
                QVERIFY(TriggerAction(window, "actCsvCp932"));
            const QString name = cp932 ? "list932" : "list";
            // The name has no extension, so the save must add ".csv".
            mFixture->Prompts().chosenFiles = {out.Path(name)};
            QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveProcedureCsv(); }));
            QCOMPARE(mFixture->Prompts().dialogs.last().filter, QString("CSV(*.csv)|*.csv"));
            QCOMPARE(window.InfoText(), QString("一覧CSV保存しました"));
            const QString expected = out.Path(name + "-expected.csv");
            // The same procedures and cross-reference written straight through ProcedureCsv; the
            // window's file must match it byte for byte.
            QVERIFY(
                ProcedureCsv::Write(expected, project.procedures, project.xref,
                                    {{}, nullptr, cp932 ? ReportFile::Encoding::Cp932 : ProcedureCsv::kDefaultEncoding})
                    .Written());
            QCOMPARE(out.ReadBytes(name + ".csv"), out.ReadBytes(name + "-expected.csv"));
        }
        // The loop ends on code page 932, so the choice is left checked.
        QVERIFY(window.Action("actCsvCp932")->isChecked());
        // Refused for another extension, as the reports are.
        mFixture->Prompts().chosenFiles = {out.Path("list.txt")};
        // A ".txt" name is refused with a message naming ".csv", and no file is written.
        QVERIFY(!SaveAndWait(window, [&] { return window.Reports().SaveProcedureCsv(); }));
        QVERIFY(mFixture->Prompts().messages.last().text.contains(".csv"));
        QVERIFY(!QFileInfo::exists(out.Path("list.txt")));
    }

    void aFilteredListIsSavedAsItShows_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("unusedOnly");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("unused only") << "" << true << false;
        QTest::newRow("find text") << "ar" << false << false;
        QTest::newRow("find text and unused only") << "ar" << true << false;
        QTest::newRow("sorted by name, filtered") << "ar" << false << true;
        // A find text that matches nothing saves the heading alone.
        QTest::newRow("a find text nothing matches") << "no such name" << false << false;
        QTest::newRow("sorted by name") << "" << false << true;
        QTest::newRow("no filter") << "" << false << false;
    }

    void aFilteredListIsSavedAsItShows()
    {
        QFETCH(QString, find);
        QFETCH(bool, unusedOnly);
        QFETCH(bool, sorted);
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        const LoadedProject &project = window.Project();
        if (sorted)
            ClickHeader(*ProcedureView(window), ProcedureListModel::kName);
        // The sort comes before the filter, so the filtered rows must keep the sorted order.
        window.findChild<QLineEdit *>("txtFind")->setText(find);
        if (unusedOnly)
            QVERIFY(TriggerAction(window, "actUnusedOnly"));
        const QStringList shown = ListKeys(*ProcedureView(window));
        const bool filtered = unusedOnly || !find.isEmpty();
        // A filter must really hide rows, or a filtered save could not be told apart from a full
        // one.
        QVERIFY(!filtered || shown.size() < project.procedures.Count());

        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("list.csv")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveProcedureCsv(); }));
        // The heading, then the rows shown, in the order the list shows them.
        QStringList lines = QString::fromUtf8(out.ReadBytes("list.csv")).split("\r\n");
        // Lines end with CRLF, so splitting leaves an empty last piece; the first line is the
        // heading.
        QCOMPARE(lines.takeLast(), QString());
        QVERIFY(lines.takeFirst().contains(ProcedureCsv::Headings().constFirst()));
        QStringList written;
        // The first field of each line is the key, compared with the shown keys in their order.
        for (const QString &line : lines)
            written.append(line.section(u',', 0, 0));
        QCOMPARE(written, shown);
        // A filtered save reports the number of rows it wrote instead of the plain saved text.
        QCOMPARE(window.InfoText(), filtered ? QStringLiteral("%1 行（絞り込み中）を保存しました").arg(shown.size())
                                             : QStringLiteral("一覧CSV保存しました"));
        // Unfiltered and unsorted, the file is the whole list as the command line writes it.
        if (!filtered && !sorted) {
            // The whole list, unsorted, must be byte-identical to what ProcedureCsv::Write
            // produces.
            QVERIFY(ProcedureCsv::Write(out.Path("all.csv"), project.procedures, project.xref,
                                        {{}, nullptr, ProcedureCsv::kDefaultEncoding})
                        .Written());
            QCOMPARE(out.ReadBytes("list.csv"), out.ReadBytes("all.csv"));
        }
    }

    void theCallGraphWindowDrawsChoosesAndSaves()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        const ProjectTree &tree = window.Project().tree;
        const ProcedureList &procedures = window.Project().procedures;
        const auto select = [&](const char16_t *key) {
            TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(TreeModel(window)->FindNode(key)));
        };
        // Only a node that stands for a procedure has a graph.
        select(u"modA.TAX");
        // A constant stands for no procedure, so the graph command is off for it.
        QVERIFY(!window.Action("actCallGraph")->isEnabled());
        select(u"frmShop.Form_Load@modA.Main");
        // A call node counts: it stands for the procedure it calls.
        QVERIFY(window.Action("actCallGraph")->isEnabled());

        QVERIFY(TriggerAction(window, "actCallGraph"));
        auto *graph = window.findChild<frmCallGraph *>("frmCallGraph");
        QVERIFY(graph);
        QSignalSpy shown(graph, &frmCallGraph::GraphShown);
        QVERIFY(shown.count() == 1 || shown.wait(20000));
        QVERIFY(graph->isVisible());
        // Main, its caller and its callee (which calls Main back).
        const QString main = QStringLiteral("p%1").arg(procedures.IndexOf(QStringLiteral("modA.Main")));
        // Boxes are named "p" followed by the procedure's index, so the expected ids are built the
        // same way.
        const QString calc = QStringLiteral("p%1").arg(procedures.IndexOf(QStringLiteral("modB.Calc")));
        const QString load = QStringLiteral("p%1").arg(procedures.IndexOf(QStringLiteral("frmShop.Form_Load")));
        const QStringList boxes = graph->BoxIds();
        QCOMPARE(QSet<QString>(boxes.begin(), boxes.end()), QSet<QString>({main, calc, load}));
        // The edge runs from Calc to Main because Calc calls Main back.
        QVERIFY(graph->Dot().contains(calc + " -> " + main));

        // A click on Calc's box selects its declaration in the tree, a step that can be retraced.
        QWidget *picture = graph->findChild<QWidget *>("picGraph");
        const QRectF box = graph->BoxRect(calc);
        QVERIFY(!box.isEmpty());
        // A real click at the centre of Calc's box, in the picture's own coordinates.
        QTest::mouseClick(picture, Qt::LeftButton, {}, box.center().toPoint());
        QCOMPARE(tree.Key(SelectedNode(window)), QString("modB.Calc"));
        QVERIFY(window.Action("actBack")->isEnabled());

        // One level deeper, and back; never below one. The buttons are named apart from the zoom.
        QCOMPARE(graph->findChild<QLabel *>("lblDepth")->text(), QString("段数"));
        graph->findChild<QToolButton *>("cmdDeeper")->click();
        // One press takes the depth from 2 to 3, and the graph is drawn again.
        QCOMPARE(graph->Depth(), 3);
        QVERIFY(shown.wait(20000));
        // Five presses from 3 stop at 1, and the button turns off there.
        for (int i = 0; i < 5; ++i)
            graph->findChild<QToolButton *>("cmdShallower")->click();
        QCOMPARE(graph->Depth(), 1);
        QVERIFY(!graph->findChild<QToolButton *>("cmdShallower")->isEnabled());
        QVERIFY(shown.wait(20000));

        // Saved as SVG, DOT or PNG, by the extension; anything else is refused.
        TempProject out;
        // SaveAs returns an empty text on success and an error text otherwise.
        QCOMPARE(graph->SaveAs(out.Path("g.svg")), QString());
        QVERIFY(out.ReadBytes("g.svg").contains("<svg"));
        QCOMPARE(graph->SaveAs(out.Path("g.dot")), QString());
        // The DOT file is the graph's DOT text exactly.
        QCOMPARE(QString::fromUtf8(out.ReadBytes("g.dot")), graph->Dot());
        QCOMPARE(graph->SaveAs(out.Path("g.png")), QString());
        // A PNG file begins with the standard PNG signature.
        QVERIFY(out.ReadBytes("g.png").startsWith("\x89PNG"));
        // An unknown extension is refused and nothing is written.
        QVERIFY(!graph->SaveAs(out.Path("g.txt")).isEmpty());
        QVERIFY(!QFileInfo::exists(out.Path("g.txt")));

        // A reload lets go of the old project: the graph closes.
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        // A reload, even of the same file, closes the graph.
        QVERIFY(!graph->isVisible());
    }

    void tickGoesDownNeverUp()
    {
        frmReport &window = mFixture->NewWindow();
        window.FinishLoad(CallProject());
        const ProjectTree &tree = window.Project().tree;
        QAbstractItemModel *model = TreeView(window)->model();
        const NodeIndex member = tree.Find(u"modA");
        const NodeIndex folder = tree.Find(u"File");
        const auto subtree = [&tree](NodeIndex top) {
            // Collects the subtree breadth first. An index is used instead of iterators because
            // inserting can reallocate the vector.
            std::vector<NodeIndex> nodes{top};
            for (std::size_t i = 0; i < nodes.size(); ++i)
                nodes.insert(nodes.end(), tree.Children(nodes[i]).begin(), tree.Children(nodes[i]).end());
            return nodes;
        };
        const std::vector<NodeIndex> below = subtree(member);
        QVERIFY(below.size() >= 5); // declarations and call nodes under them

        // Unticking modA unticks everything under it, but neither its folder nor the other
        // member's procedures.
        QVERIFY(model->setData(TreeModel(window)->IndexOf(member), Qt::Unchecked, Qt::CheckStateRole));
        for (NodeIndex node : below)
            QVERIFY2(!tree.Checked(node), qPrintable(tree.Key(node)));
        QVERIFY(tree.Checked(folder));
        QVERIFY(tree.Checked(tree.Find(u"modB.Calc")));
        QVERIFY(model->setData(TreeModel(window)->IndexOf(member), Qt::Checked, Qt::CheckStateRole));
        for (NodeIndex node : below)
            QVERIFY(tree.Checked(node));

        // Unticking every child of a node leaves the node ticked.
        for (NodeIndex child : tree.Children(folder))
            QVERIFY(model->setData(TreeModel(window)->IndexOf(child), Qt::Unchecked, Qt::CheckStateRole));
        // Unticking each child of File leaves File and the root ticked.
        QVERIFY(tree.Checked(folder));
        QVERIFY(tree.Checked(tree.Root()));

        // The reports follow the root's tick.
        QVERIFY(model->setData(TreeModel(window)->IndexOf(tree.Root()), Qt::Unchecked, Qt::CheckStateRole));
        // Unticking the root unticks every node and turns the text report off; ticking it again
        // turns the reports back on.
        for (NodeIndex node = 0; node < tree.Count(); ++node)
            QVERIFY(!tree.Checked(node));
        QVERIFY(!window.Action("actSaveText")->isEnabled());
        QVERIFY(model->setData(TreeModel(window)->IndexOf(tree.Root()), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(window.Action("actSaveHtml")->isEnabled());
    }

    void headerClicksSortOnceFlippingEveryTime()
    {
        TempProject files;
        WriteShop(files);
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        QTreeView &list = *ProcedureView(window);
        const QStringList scanOrder = ListKeys(list);
        QVERIFY(scanOrder.size() >= 6);
        // The kind column must not already be sorted either way, or the first click's order would
        // prove nothing.
        QVERIFY(!IsInOrder(ColumnTexts(list, ProcedureListModel::kKind), Qt::AscendingOrder) ||
                !IsInOrder(ColumnTexts(list, ProcedureListModel::kKind), Qt::DescendingOrder));

        // Every click reverses the direction of the one before, whichever the column.
        const struct {
            int column;
            Qt::SortOrder order;
        } clicks[] = {
            {ProcedureListModel::kKind, Qt::DescendingOrder},
            {ProcedureListModel::kKind, Qt::AscendingOrder},
            {ProcedureListModel::kName, Qt::DescendingOrder},
            {ProcedureListModel::kScope, Qt::AscendingOrder},
        };
        // The expected orders run descending, ascending, descending, ascending. Each click flips
        // the last direction, even when it moves to another column.
        for (const auto &click : clicks) {
            ClickHeader(list, click.column);
            const QStringList texts = ColumnTexts(list, click.column);
            QVERIFY2(IsInOrder(texts, click.order), qPrintable(texts.join(", ")));
            QCOMPARE(list.header()->sortIndicatorSection(), click.column);
            QCOMPARE(list.header()->sortIndicatorOrder(), click.order);
        }
        // Letter case does not count: "aardvark" comes before "Add", so last when descending.
        ClickHeader(list, ProcedureListModel::kName);
        // The fifth click flips the last ascending order to descending, so aardvark comes last.
        QCOMPARE(ColumnTexts(list, ProcedureListModel::kName).last(), QString("aardvark"));

        // The next load fills the list in scan order again.
        QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
        // A new load drops the sort: the rows are back in scan order and the indicator is hidden.
        QCOMPARE(ListKeys(list), scanOrder);
        QVERIFY(!list.header()->isSortIndicatorShown());
    }

    void webReportIsTheCommandLines()
    {
        frmReport &window = mFixture->NewWindow();
        // There is no project yet, so the web report is off.
        QVERIFY(!window.Action("actSaveWeb")->isEnabled());
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("Demo.html")};
        QVERIFY(SaveAndWait(window, [&] { return TriggerAction(window, "actSaveWeb"); }));
        const FileDialogRequest &asked = mFixture->Prompts().dialogs.last();
        QCOMPARE(asked.filter, QString("Web レポート(*.html)|*.html"));
        QCOMPARE(asked.fileName, QString("Demo.html"));
        QCOMPARE(window.InfoText(), QString("Web レポート保存しました"));

        QProcess tool;
        // The command-line report tool runs on the same project, and the window's file must match
        // its output byte for byte.
        tool.start(KESTRUNE_REPORT_EXE, {"--web", out.Path("cli.html"), WindowFixture::DemoPath()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(out.ReadBytes("Demo.html"), out.ReadBytes("cli.html"));

        // Enabled with the HTML report: not when nothing is ticked.
        QAbstractItemModel *treeModel = TreeView(window)->model();
        // Row 0 is the root; unticking it turns both HTML reports off.
        QVERIFY(treeModel->setData(treeModel->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!window.Action("actSaveHtml")->isEnabled());
        QVERIFY(!window.Action("actSaveWeb")->isEnabled());
    }

    void aReportSaysWhatCodePage932CouldNotHold()
    {
        TempProject project;
        // A byte-order mark makes the file UTF-8 whatever the encoding chosen.
        project.WriteBytes("p.vbp", "\xEF\xBB\xBFType=Exe\nTitle=\"Heind\xC3\xB6rfer\"\nModule=modA; a.bas\n");
        // After the byte-order mark the title holds an ö in UTF-8. Code page 932 cannot hold it,
        // so the text report writes "?" and the message counts one character.
        project.Write("a.bas", "Attribute VB_Name = \"modA\"\nSub Main()\nEnd Sub\n");
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, project.Path("p.vbp")));
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("r.txt")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }));
        QVERIFY(out.ReadBytes("r.txt").contains("Heind?rfer"));
        QCOMPARE(window.InfoText(),
                 QString("テキスト保存しました 1 文字をコードページ 932 で表せないため「?」にしました（UTF-8 "
                         "で保存すると保たれます）"));
    }

    void saveCommands_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("text") << false;
        QTest::newRow("html") << true;
    }

    void saveCommands()
    {
        QFETCH(bool, html);
        // Used both for the name the dialog suggests and for the extension the save adds.
        const QString extension = html ? "htm" : "txt";
        const auto save = [&](frmReport &w) {
            return SaveAndWait(w, [&] { return html ? w.Reports().SaveHtmlReport() : w.Reports().SaveTextReport(); });
        };
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const QString savedFrom = window.Settings().reports.savePath;
        const QString loaded = window.InfoText();

        // The dialog as set up, then cancelled: nothing changes.
        mFixture->Prompts().chosenFiles = {QString()};
        // An empty chosen file is a cancelled dialog: the save fails and nothing else changes.
        QVERIFY(!save(window));
        QCOMPARE(mFixture->Prompts().dialogs.size(), 1);
        const FileDialogRequest &asked = mFixture->Prompts().dialogs.first();
        QCOMPARE(asked.filter, html ? QString("HTML コードページ932(*.htm)|*.htm|HTML UTF-8(*.htm)|*.htm")
                                    : QString("テキスト コードページ932(*.txt)|*.txt|テキスト UTF-8(*.txt)|*.txt"));
        QCOMPARE(asked.flags, FileDialogRequest::kOverwritePrompt | FileDialogRequest::kHideReadOnly |
                                  FileDialogRequest::kPathMustExist);
        // The first dialog of the session opens in the project's folder, suggesting the project's
        // base name.
        QCOMPARE(asked.initDir, QFileInfo(WindowFixture::DemoPath()).absolutePath());
        QCOMPARE(asked.fileName, "Demo." + extension);
        QCOMPARE(mFixture->Prompts().dialogModes.first(), PromptBox::FileDialogMode::Save);
        QCOMPARE(window.InfoText(), loaded);

        // Another extension ("html" too, for the HTML report): refused, and the message names the
        // one accepted.
        TempProject out;
        // "Demo.html" is refused for the HTML report too, whose extension is "htm".
        for (const QString &name : {QString("Demo.log"), QString("Demo.html")}) {
            mFixture->Prompts().chosenFiles = {out.Path(name)};
            QVERIFY(!save(window));
            QVERIFY(!QFileInfo::exists(out.Path(name)));
            // The message names the accepted extension and the refused path.
            QVERIFY(mFixture->Prompts().messages.last().text.contains("." + extension));
            QVERIFY(mFixture->Prompts().messages.last().text.contains(out.Path(name)));
        }
        QCOMPARE(mFixture->Prompts().messages.size(), 2);
        // Refused saves leave the kept folder and the message line as they were.
        QCOMPARE(window.Settings().reports.savePath, savedFrom);
        QCOMPARE(window.InfoText(), loaded);
        mFixture->Prompts().messages.clear();

        // A name without an extension gets the report's.
        QCOMPARE(mFixture->Prompts().dialogs.last().defaultSuffix, extension);
        // A bare name gets the report's extension added.
        mFixture->Prompts().chosenFiles = {out.Path("Plain")};
        QVERIFY(save(window));
        QVERIFY(QFileInfo::exists(out.Path("Plain." + extension)));

        // Written, in capitals too; the next dialog starts in its folder.
        QStringList texts;
        connect(&window, &frmReport::InfoTextShown, this, [&](const QString &text) { texts.append(text); });
        // An upper-case extension must be accepted, and its folder becomes the kept folder.
        const QString report = out.Path("sub/Report." + extension.toUpper());
        QDir().mkpath(out.Path("sub"));
        mFixture->Prompts().chosenFiles = {report};
        // Info is unticked, so the report must leave out its text.
        TreeView(window)->model()->setData(TreeModel(window)->IndexOf(window.Project().tree.Find(u"Info")),
                                           Qt::Unchecked, Qt::CheckStateRole);
        // Three texts in order: preparing, saving and saved. The first comes from growing the call
        // trees whole before writing.
        QVERIFY(save(window));
        // The call trees, grown as they are opened, are grown whole for the report first.
        QCOMPARE(texts, html ? QStringList({"レポートを準備中...", "HTML保存中...", "HTML保存しました"})
                             : QStringList({"レポートを準備中...", "テキスト保存中...", "テキスト保存しました"}));
        QCOMPARE(window.Settings().reports.savePath, out.Path("sub"));
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The default encoding is code page 932, so the file is decoded that way.
        const QString written = ReadCp932(report);
        QVERIFY(written.contains("Demo.vbp"));
        QVERIFY(written.contains(window.Project().tree.Text(window.Project().tree.Find(u"modMain"))));
        QVERIFY(!written.contains("情報")); // unticked
        mFixture->Prompts().chosenFiles = {QString()};
        // Cancelled, just to see which folder the next dialog opened in.
        save(window);
        QCOMPARE(mFixture->Prompts().dialogs.last().initDir, out.Path("sub"));

        // A failed write says which file and why, and leaves the window as it was.
        window.SetInfoText("before");
        texts.clear();
        // The folder does not exist, so the write fails.
        const QString nowhere = out.Path("no such folder/Demo." + extension);
        mFixture->Prompts().chosenFiles = {nowhere};
        QVERIFY(!save(window));
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        QVERIFY(mFixture->Prompts().messages.first().text.contains(QDir::toNativeSeparators(nowhere)));
        // A single OK box with the exclamation icon, naming the file in native separators.
        QCOMPARE(mFixture->Prompts().messages.first().style, PromptBox::kOk | PromptBox::kIconExclamation);
        QCOMPARE(window.InfoText(), QString("before"));
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(window.Settings().reports.savePath, out.Path("sub"));
        // The window is left as it was, and the command stays usable.
        QVERIFY(window.Action(html ? "actSaveHtml" : "actSaveText")->isEnabled());
    }

    // The kept folder is used only once a report was saved in the session: before, the dialog
    // opens beside the project, whatever folder an earlier session kept.
    void theFirstSaveDialogOfASessionOpensInTheProjectsFolder()
    {
        {
            // A folder kept by an earlier session goes into the settings file before any window
            // reads it. Closing the block destroys the QSettings object, which writes the file.
            QSettings raw(mFixture->SettingsFile(), QSettings::IniFormat);
            raw.setValue("SavePath", QDir::currentPath());
        }
        TempProject files;
        WriteShop(files);
        TempProject out;
        QDir().mkpath(out.Path("reports"));
        // Cancels a save and returns the folder its dialog opened in. A save that went ahead
        // returns "(saved)" instead, so the comparison fails clearly.
        const auto firstDialogIn = [&](frmReport &window) {
            mFixture->Prompts().chosenFiles = {QString()};
            if (SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }))
                return QStringLiteral("(saved)");
            return mFixture->Prompts().dialogs.last().initDir;
        };
        {
            frmReport &window = mFixture->NewWindow();
            QVERIFY(LoadAndWait(window, files.Path("Shop.vbp")));
            // The kept folder is ignored at first: the dialog opens beside the project.
            QCOMPARE(firstDialogIn(window), QFileInfo(files.Path("Shop.vbp")).absolutePath());
            mFixture->Prompts().chosenFiles = {out.Path("reports/Shop.txt")};
            QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }));
            // After a save in this session, the dialog opens in the folder saved to.
            QCOMPARE(firstDialogIn(window), out.Path("reports"));
            // Another project in the same session: the folder last saved to.
            QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
            QCOMPARE(firstDialogIn(window), out.Path("reports"));
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        frmReport &window = mFixture->NewWindow();
        QCOMPARE(window.Settings().reports.savePath, out.Path("reports"));
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // A new session ignores the kept folder again until it saves.
        QCOMPARE(firstDialogIn(window), QFileInfo(WindowFixture::DemoPath()).absolutePath());
    }

    void theSaveDialogOffersTheReportEncoding_data() { saveCommands_data(); }

    void theSaveDialogOffersTheReportEncoding()
    {
        QFETCH(bool, html);
        // chosenFilters picks the filter answered in the dialog; an empty list leaves the dialog's
        // own choice.
        const auto save = [&](frmReport &w, const QString &path, QList<int> filter) {
            mFixture->Prompts().chosenFiles = {path};
            mFixture->Prompts().chosenFilters = filter;
            return SaveAndWait(w, [&] { return html ? w.Reports().SaveHtmlReport() : w.Reports().SaveTextReport(); });
        };
        const QString extension = html ? "htm" : "txt";
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        TempProject out;
        QAction &utf8 = *window.Action("actReportUtf8");

        // The menu's choice, as written before the dialog offered it.
        QVERIFY(save(window, out.Path("932-menu." + extension), {}));
        // The menu switches to UTF-8; the two files written by the menu choice must differ.
        QVERIFY(TriggerAction(window, "actReportUtf8"));
        QVERIFY(save(window, out.Path("utf8-menu." + extension), {}));
        QVERIFY(out.ReadBytes("932-menu." + extension) != out.ReadBytes("utf8-menu." + extension));

        // The dialog offers both, the setting's first; what is chosen there is written, and the
        // menu's check item follows it.
        const QString type = html ? "HTML" : "テキスト";
        QCOMPARE(mFixture->Prompts().dialogs.last().filter,
                 QStringLiteral("%1 コードページ932(*.%2)|*.%2|%1 UTF-8(*.%2)|*.%2").arg(type, extension));
        // The dialog opened on UTF-8, the setting at that point.
        QCOMPARE(mFixture->Prompts().dialogs.last().filterIndex, int(ReportCommands::kUtf8Filter));
        QVERIFY(save(window, out.Path("932-dialog." + extension), {ReportCommands::kCodePage932Filter}));
        // Choosing code page 932 in the dialog unticks the UTF-8 item, and the file equals the one
        // from the menu's code page 932 choice.
        QVERIFY(!utf8.isChecked());
        QCOMPARE(out.ReadBytes("932-dialog." + extension), out.ReadBytes("932-menu." + extension));
        // dialogs.last() is the dialog just shown, which opened on UTF-8 because the choice only
        // changed once it was answered.
        QCOMPARE(mFixture->Prompts().dialogs.last().filterIndex, int(ReportCommands::kUtf8Filter));
        QVERIFY(save(window, out.Path("utf8-dialog." + extension), {ReportCommands::kUtf8Filter}));
        QVERIFY(utf8.isChecked());
        QCOMPARE(out.ReadBytes("utf8-dialog." + extension), out.ReadBytes("utf8-menu." + extension));
        // A cancelled dialog changes nothing.
        QVERIFY(!save(window, QString(), {ReportCommands::kCodePage932Filter}));
        // A cancelled dialog does not change the choice, even though a filter was picked in it.
        QVERIFY(utf8.isChecked());
        mFixture->Prompts().chosenFilters.clear();
        // The choice is kept with the settings.
        QVERIFY(window.close());
        mFixture->CloseWindow();
        // A new window reads the UTF-8 choice back from the settings.
        QVERIFY(mFixture->NewWindow().Action("actReportUtf8")->isChecked());
    }

    void aVeryLargeReportIsAskedAboutFirst()
    {
        frmReport &window = mFixture->NewWindow();
        LoadedProject project = CallProject();
        ProjectTree &tree = project.tree;
        const NodeIndex main = tree.Find(u"modA.Main");
        // The loop stops once the tree has 200,002 nodes, the count the question must state.
        while (tree.Count() <= 200001)
            tree.AddCallNode(main, tree.Find(u"modB.Calc"), false);
        tree.SetAllChecked(true);
        window.FinishLoad(std::move(project));

        mFixture->Prompts().answers = {PromptBox::kIdNo};
        // No ends the save before any file dialog.
        QVERIFY(!window.Reports().SaveTextReport());
        QCOMPARE(mFixture->Prompts().messages.size(), 1);
        // It counts nodes, not lines (a node's text can run over several lines).
        QVERIFY(mFixture->Prompts().messages.first().text.contains(QString::number(200002) + " ノード"));
        QVERIFY(mFixture->Prompts().messages.first().text.contains("呼出ツリーの深さ"));
        QVERIFY(mFixture->Prompts().dialogs.isEmpty());

        // Going on leads to the save dialog, and the report has the size the question said.
        TempProject out;
        mFixture->Prompts().answers = {PromptBox::kIdYes};
        mFixture->Prompts().chosenFiles = {out.Path("big.txt")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveTextReport(); }));
        QCOMPARE(mFixture->Prompts().dialogs.size(), 1);
        // Two messages: the question, then the closing message with the size.
        QCOMPARE(mFixture->Prompts().messages.size(), 2);
        // SizeText of the real file's size, so the message must state the size actually written.
        const QString size = ReportSaver::SizeText(QFileInfo(out.Path("big.txt")).size());
        QVERIFY2(mFixture->Prompts().messages.last().text.contains(size),
                 qPrintable(mFixture->Prompts().messages.last().text));
    }

    void aReportOverTheBoundIsRefusedBeforeAnythingIsAsked()
    {
        frmReport &window = mFixture->NewWindow();
        LoadedProject project = CallProject();
        ProjectTree &tree = project.tree;
        // A procedure of a long text called so often that either report would be over 2 GB: few
        // lines, so that only the bytes tell.
        const NodeIndex calc = tree.Find(u"modB.Calc");
        // A 100,000-character text called 12,000 times is about 1.2 billion characters, over the
        // bound in either encoding. Each call still adds few lines.
        const NodeIndex huge = tree.Add(tree.Parent(calc), "modB.Huge", QString(100000, u'長'), ImageKey::Sub);
        for (int i = 0; i < 12000; ++i)
            tree.AddCallNode(calc, huge, false);
        tree.SetAllChecked(true);
        window.FinishLoad(std::move(project));
        TempProject out;
        for (const bool html : {false, true}) {
            mFixture->Prompts().messages.clear();
            mFixture->Prompts().chosenFiles = {out.Path(html ? "r.htm" : "r.txt")};
            // Both reports are refused before any file dialog or save begins.
            QVERIFY(!(html ? window.Reports().SaveHtmlReport() : window.Reports().SaveTextReport()));
            QCOMPARE(mFixture->Prompts().messages.size(), 1);
            const QString text = mFixture->Prompts().messages.first().text;
            QVERIFY2(text.contains(ReportSaver::SizeText(ReportFile::kDefaultMaxBytes)), qPrintable(text));
            // The byte count in brackets must be above the bound the message states.
            QVERIFY2(QRegularExpression(R"(\((\d+) バイト\))").match(text).captured(1).toLongLong() >
                         ReportFile::kDefaultMaxBytes,
                     qPrintable(text));
            QCOMPARE(mFixture->Prompts().messages.first().style, PromptBox::kOk | PromptBox::kIconExclamation);
            QVERIFY(mFixture->Prompts().dialogs.isEmpty());
            QVERIFY(!window.Busy().IsBusy());
            // Nothing is written to the output folder.
            QVERIFY(QDir(out.Folder()).isEmpty());
        }
    }

    void sizesAreShownAsWindowsShowsThem()
    {
        // 1536 bytes is 1536 / 1024 = 1.5 KB. 100 × 1024 − 1 is just under 100 KB and is shown
        // rounded as 100. 3 << 50 is 3 PB.
        const struct {
            qint64 bytes;
            const char *shown;
        } cases[] = {
            {0, "0 バイト"},
            {1023, "1023 バイト"},
            {1024, "約 1 KB"},
            {1536, "約 1.5 KB"},
            {100 * 1024 - 1, "約 100 KB"},
            {340 * 1024 * 1024, "約 340 MB"},
            {qint64{2} << 30, "約 2 GB"},
            {qint64(1.3 * (qint64{1} << 30)), "約 1.3 GB"},
            {qint64{3} << 50, "約 3 PB"},
        };
        for (const auto &c : cases)
            QCOMPARE(ReportSaver::SizeText(c.bytes), QString::fromUtf8(c.shown));
    }

    void cancelledColourChangesNothing()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const QList<WinColour> before = Colours(window);
        const QStringList nodeColours = NodeColours(window);
        // VisitPalette opens the picker with the first function and acts in it with the second.
        // Escape closes it without a choice.
        const PaletteVisit visit = VisitPalette(
            *ColourPicker(window), [&] { window.Options().ChooseColor(2); },
            [](frmColor &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
        // The palette opened and was closed by the test's own actions.
        QVERIFY(visit.opened && visit.closedByActions);
        QCOMPARE(Colours(window), before);
        QCOMPARE(NodeColours(window), nodeColours);
    }

    void blackItemsGetWhiteTextInTreeAndReport()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        // A real click on the label opens the palette under it.
        QLabel *items = ColourSwatch(window, 3);
        const PaletteVisit visit = VisitPalette(
            *ColourPicker(window), [&] { QTest::mouseClick(items, Qt::LeftButton); },
            [](frmColor &picker) {
                // The cell that must make the item colour black, as checked next.
                QTest::mouseClick(&picker, Qt::LeftButton, {}, CellCentre({1, 6}));
            });
        QVERIFY(visit.opened && visit.closedByActions);
        // The palette opens at the label's bottom-left corner in screen coordinates.
        QCOMPARE(visit.position, items->mapToGlobal(QPoint(0, items->height())));
        QCOMPARE(window.Settings().view.colours[static_cast<std::size_t>(3)], kBlack);
        // On a black background the paired text colour is white.
        QCOMPARE(ReportTextColour(window, 3), kWhite);
        const ProjectTree &tree = window.Project().tree;
        const NodeIndex member = tree.Find(u"modMain");
        QCOMPARE(TreeModel(window)->BackColor(member), kBlack);
        QCOMPARE(TreeModel(window)->ForeColor(member), kWhite);
        QCOMPARE(TreeModel(window)->BackColor(tree.Find(u"File")),
                 window.Settings().view.colours[static_cast<std::size_t>(2)]);

        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("Demo.htm")};
        QVERIFY(SaveAndWait(window, [&] { return window.Reports().SaveHtmlReport(); }));
        const QString html = ReadCp932(out.Path("Demo.htm"));
        // The HTML report uses the same pair: a black row with white text.
        QVERIFY(html.contains("<TR bgcolor=#000000>"));
        QVERIFY(html.contains("<FONT color=#FFFFFF>"));

        // Stored when the window closes.
        QVERIFY(window.close());
        QSettings written(mFixture->SettingsFile(), QSettings::IniFormat);
        // Black is stored as 0 under Color3 when the window closes.
        QCOMPARE(written.value("Color3").toUInt(), 0u);
    }

    void pageColourRepaintsEveryLevelAndTheWindow()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        const PaletteVisit visit = VisitPalette(
            *ColourPicker(window), [&] { window.Options().ChooseColor(0); },
            [](frmColor &picker) {
                QTest::mouseClick(&picker, Qt::LeftButton, {}, CellCentre({6, 6}));
            });
        QVERIFY(visit.closedByActions);
        const WinColour page = window.Settings().view.colours[static_cast<std::size_t>(0)];
        QCOMPARE(page, WinColour(0x00404000));
        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel &model = *TreeModel(window);
        const NodeIndex declaration = tree.Find(u"modMain.Main");
        QCOMPARE(model.BackColor(declaration), page);
        // On the new page colour, a declaration gets white text.
        QCOMPARE(model.ForeColor(declaration), kWhite);
        QCOMPARE(model.BackColor(tree.Root()), window.Settings().view.colours[static_cast<std::size_t>(1)]);
        QCOMPARE(model.BackColor(tree.Find(u"Info")), window.Settings().view.colours[static_cast<std::size_t>(2)]);
        QCOMPARE(model.BackColor(tree.Find(u"modMain")), window.Settings().view.colours[static_cast<std::size_t>(3)]);
        QCOMPARE(model.ForeColor(tree.Find(u"modMain")), ReportTextColour(window, 3));
        // The tree's own background and text follow the page colour too.
        QCOMPARE(TreeView(window)->palette().color(QPalette::Base), ToQColor(page));
        QCOMPARE(TreeView(window)->palette().color(QPalette::Text), ToQColor(kWhite));
        // The central widget's first direct child is painted with the page colour as well.
        QCOMPARE(window.centralWidget()
                     ->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                     ->palette()
                     .color(QPalette::Window),
                 ToQColor(page));
    }

    void noColourChangeWhileBusy()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Busy is begun by hand, so neither the swatch click nor ChooseColor may open the picker.
        window.Busy().Begin();
        const PaletteVisit visit = VisitPalette(
            *ColourPicker(window),
            [&] {
                QTest::mouseClick(ColourSwatch(window, 1), Qt::LeftButton);
                window.Options().ChooseColor(1);
            },
            [](frmColor &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
        QVERIFY(!visit.opened);
        window.Busy().End();
    }

    void realProjectsLoadThroughTheWindow()
    {
        const QDir corpus(QStringLiteral(KESTRUNE_CORPUS_DIR));
        // The real projects are optional; without them the test is skipped.
        if (!corpus.exists())
            QSKIP("no corpus of real projects beside the repository");
        QStringList projects;
        for (const QString &folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir dir(corpus.filePath(folder));
            // Both spellings of the extension are listed, for file systems that tell case apart.
            for (const QString &file : dir.entryList({"*.vbp", "*.VBP"}, QDir::Files))
                projects.append(dir.filePath(file));
        }
        QVERIFY(!projects.isEmpty());
        frmReport &window = mFixture->NewWindow();
        for (const QString &project : projects) {
            // Every real project must load, show the finished text, and have every node ticked.
            QVERIFY2(LoadAndWait(window, project), qPrintable(project));
            QCOMPARE(window.InfoText(), QString("プロジェクト読込完了"));
            const ProjectTree &tree = window.Project().tree;
            QVERIFY(tree.Count() >= 5);
            for (NodeIndex node = 0; node < tree.Count(); ++node)
                QVERIFY(tree.Checked(node));
            QVERIFY(!tree.HasTags());
            // The problem count is shown exactly when the load found problems.
            QCOMPARE(ProblemButton(window)->isVisible(), !window.Project().problems.isEmpty());
        }
    }

private:
    // The four labels' background and text colours, eight entries in all, to compare before and
    // after.
    static QList<WinColour> Colours(const frmReport &window)
    {
        QList<WinColour> colours;
        for (int i = 0; i < 4; ++i)
            colours << window.Settings().view.colours[static_cast<std::size_t>(i)] << ReportTextColour(window, i);
        return colours;
    }

    // Each node's text and background colour as one "fore/back" text, so the whole tree is
    // compared in one go.
    static QStringList NodeColours(const frmReport &window)
    {
        QStringList colours;
        const ProjectTree &tree = window.Project().tree;
        for (NodeIndex node = 0; node < tree.Count(); ++node)
            colours << QStringLiteral("%1/%2")
                           .arg(TreeModel(window)->ForeColor(node))
                           .arg(TreeModel(window)->BackColor(node));
        return colours;
    }

    // Created in init and reset in cleanup, so it exists only while a test runs.
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(BrowseTest)
#include "BrowseTest.moc"
