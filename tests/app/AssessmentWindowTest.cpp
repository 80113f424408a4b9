// The metrics in the window: the procedure list's metric columns (hidden, shown from the heading's
// menu, sorted by value, in the list CSV only when shown) and the overview window "プロジェクトの
// 概要" (its tables and charts, a row leading to its place, a reload and the language followed).

#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProcedureListModel.h"
#include "app/frmAssessment.h"
#include "app/frmReport.h"
#include "report/ProcedureCsv.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"

#include "widgets/BarChart.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Procedures of different complexities (one of two digits), a form with two controls, and a GoTo.
void WriteProject(TempProject &files)
{
    // The Name line gives "Measured", which the overview's size table shows in its first column.
    files.Write("p.vbp", "Type=Exe\nForm=frmA.frm\nModule=modA; modA.bas\nName=\"Measured\"\n");
    // The form holds two TextBox controls. They become the "2" in the controls table and in the
    // size table's column 8.
    files.Write("frmA.frm", "VERSION 5.00\nBegin VB.Form frmA\n   Begin VB.TextBox Text1\n   End\n"
                            "   Begin VB.TextBox Text2\n   End\nEnd\nAttribute VB_Name = \"frmA\"\n"
                            "Private Sub Form_Load()\n    Text1.Text = \"\"\nEnd Sub\n");
    files.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                            "Sub Main()\n    If a Then b = 1\n    Small\n    Tangled 1\nEnd Sub\n"
                            "Sub Small()\nEnd Sub\n"
                            "Sub Tangled(n)\n    For i = 1 To n\n        If i And 1 Then GoTo Skip\n"
                            "        Select Case i\n        Case 1\n        Case 2\n        Case 3\n        Case 4\n"
                            "        Case 5\n        Case 6\n        Case 7\n        Case 8\n        Case 9\n"
                            "        End Select\n"
                            "Skip:\n    Next\nEnd Sub\n");
}

// A file that cannot be opened reads as "(missing)" rather than as nothing, so an unwritten file
// never compares equal to an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Reads the shown text of one column row by row in the model's order, so after a click on a
// heading it follows the sort.
QStringList Column(const frmReport &window, int column)
{
    QStringList texts;
    const ProcedureListModel *model = ListModel(window);
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// findItems matches the first column exactly and at every level of the table. The first hit is
// returned, or null when there is none.
QTreeWidgetItem *RowNamed(QTreeWidget *table, const QString &text)
{
    const QList<QTreeWidgetItem *> found = table->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// init builds a new WindowFixture before each slot runs, and cleanup destroys it afterwards, so
// each test starts with its own windows and prompt answers.
class AssessmentWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }
    void cleanup() { mFixture.reset(); }

    void metricColumnsAreHiddenUntilShownSortByValueAndGoIntoTheCsvOnlyWhenShown()
    {
        TempProject files;
        WriteProject(files);
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        QTreeView *list = ProcedureView(*window);
        // Complexity is the fourth metric column, kFirstMetric + 3, which matches the menu's
        // fourth action "複雑度".
        const int complexity = ProcedureListModel::kFirstMetric + 3;
        for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric)
            QVERIFY(list->isColumnHidden(ProcedureListModel::kFirstMetric + metric));

        // Nothing shown: the list's CSV is what it always was.
        TempProject out;
        // The fixture answers the next save dialog with this path, so SaveProcedureCsv writes
        // there without a prompt.
        mFixture->Prompts().chosenFiles = {out.Path("plain.csv")};
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveProcedureCsv(); }));
        // The yardstick is written by ProcedureCsv::Write straight from the loaded project's
        // procedures and xref, without going through the window, in the default encoding. The
        // saved file must match it byte for byte.
        QVERIFY(ProcedureCsv::Write(out.Path("expected.csv"), window->Project().procedures, window->Project().xref,
                                    {{}, nullptr, ProcedureCsv::kDefaultEncoding})
                    .Written());
        QCOMPARE(ReadAll(out.Path("plain.csv")), ReadAll(out.Path("expected.csv")));

        // The heading's right click offers every metric, none ticked; one ticked shows its column.
        QHeaderView *header = list->header();
        // Emitting the header's signal stands in for a right click on the heading at (4, 4).
        emit header->customContextMenuRequested(QPoint(4, 4));
        auto *menu = list->findChild<QMenu *>("mnuListColumns");
        QVERIFY(menu);
        // The menu becomes visible only once events have run, so the check polls.
        QTRY_VERIFY(menu->isVisible());
        // Every metric, none ticked, then all of them at once, shown or hidden.
        QCOMPARE(menu->actions().size(), ProcedureListModel::MetricCount() + 3);
        QCOMPARE(menu->actions().at(3)->text(), QString("複雑度"));
        for (const QAction *action : menu->actions())
            QVERIFY(!action->isChecked());
        QCOMPARE(menu->actions().at(ProcedureListModel::MetricCount() + 1)->text(), QString("すべて表示"));
        QCOMPARE(menu->actions().at(ProcedureListModel::MetricCount() + 2)->text(), QString("すべて隠す"));
        // With MetricCount + 3 actions and the two bulk actions at MetricCount + 1 and + 2, one
        // action at index MetricCount lies between them and the metrics. Show all and hide all are
        // each checked over every metric column.
        menu->actions().at(ProcedureListModel::MetricCount() + 1)->trigger();
        for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric)
            QVERIFY(!list->isColumnHidden(ProcedureListModel::kFirstMetric + metric));
        menu->actions().at(ProcedureListModel::MetricCount() + 2)->trigger();
        for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric)
            QVERIFY(list->isColumnHidden(ProcedureListModel::kFirstMetric + metric));
        // Triggering the complexity action shows its column; triggering the same action again
        // further down hides it.
        menu->actions().at(3)->trigger();
        menu->close();
        QVERIFY(!list->isColumnHidden(complexity));
        QCOMPARE(ListModel(*window)->headerData(complexity, Qt::Horizontal).toString(), QString("複雑度"));

        // A click on its heading sorts by value (12 after 2, not before it); again, the other way.
        // The heading keeps room for the arrow beside it.
        emit header->sectionClicked(complexity);
        // sectionSizeHint is the width the heading asks for, so a smaller section would cut its
        // text or the arrow beside it.
        QVERIFY2(header->sectionSize(complexity) >= header->sectionSizeHint(complexity),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(header->sectionSize(complexity))
                                .arg(header->sectionSizeHint(complexity))));
        // The first click puts the highest value first: Tangled (12), Main (2), then the two at 1.
        // A text sort would have placed "12" below "2" in this order.
        QCOMPARE(Column(*window, ProcedureListModel::kName), QStringList({"Tangled", "Main", "Form_Load", "Small"}));
        QCOMPARE(Column(*window, complexity), QStringList({"12", "2", "1", "1"}));
        emit header->sectionClicked(complexity);
        // The second click turns the order round, lowest first.
        QCOMPARE(Column(*window, complexity), QStringList({"1", "1", "2", "12"}));

        // The CSV carries the shown column after the list's own, in the heading's words, and its
        // rows in the order the list shows them.
        mFixture->Prompts().chosenFiles = {out.Path("shown.csv")};
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveProcedureCsv(); }));
        // The CSV's lines end in "\r\n", so splitting on it gives one entry per line.
        const QStringList lines = QString::fromUtf8(ReadAll(out.Path("shown.csv"))).split(QStringLiteral("\r\n"));
        // The heading row ends with the list's last two headings and then the shown metric's
        // heading, in the list's language.
        QVERIFY2(lines.first().endsWith(QStringLiteral(",宣言,要確認の理由,複雑度")), qPrintable(lines.first()));
        QVERIFY2(lines.filter(QStringLiteral("modA.Tangled,")).value(0).endsWith(QStringLiteral(",12")),
                 qPrintable(lines.join(u'\n')));
        QStringList keys;
        for (const QString &line : lines.mid(1, 4))
            keys << line.section(u',', 0, 0);
        QCOMPARE(keys, QStringList({"frmA.Form_Load", "modA.Small", "modA.Main", "modA.Tangled"}));

        // Hidden again from the menu and in the list's own order again: the CSV is the plain one.
        menu->actions().at(3)->trigger();
        QVERIFY(list->isColumnHidden(complexity));
        // Loading the project again puts the list back in its own order. With the column hidden
        // again as well, the new CSV must equal the plain one.
        QVERIFY(LoadAndWait(*window, files.Path("p.vbp")));
        mFixture->Prompts().chosenFiles = {out.Path("again.csv")};
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveProcedureCsv(); }));
        QCOMPARE(ReadAll(out.Path("again.csv")), ReadAll(out.Path("expected.csv")));
    }

    void theOverviewShowsTheAssessmentAndEachRowLeadsToItsPlace()
    {
        TempProject files;
        WriteProject(files);
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        // The overview opens through the action "actAssessment", and Overview returns that window.
        QVERIFY(TriggerAction(*window, "actAssessment"));
        frmAssessment *overview = window->Overview();
        QVERIFY(overview);
        QVERIFY(overview->isVisible());
        QCOMPARE(overview->windowTitle(), QString("プロジェクトの概要"));

        auto *sizes = overview->findChild<QTreeWidget *>("tblSizes");
        QVERIFY(sizes);
        // The size table has one row for the single loaded project.
        QCOMPARE(sizes->topLevelItemCount(), 1);
        QCOMPARE(sizes->topLevelItem(0)->text(0), QString("Measured"));
        QCOMPARE(sizes->topLevelItem(0)->text(8), QString("2")); // the two text boxes

        auto *controls = overview->findChild<QTreeWidget *>("tblControls");
        QVERIFY(controls);
        QCOMPARE(controls->topLevelItem(0)->text(0), QString("VB.TextBox"));
        QCOMPARE(controls->topLevelItem(0)->text(1), QString("2"));

        // The GoTo row's place: a click selects the procedure it stands in.
        auto *constructs = overview->findChild<QTreeWidget *>("tblConstructs");
        QVERIFY(constructs);
        // Each construct row holds one child per place where the construct occurs, labelled with
        // file and line.
        QTreeWidgetItem *gotoRow = RowNamed(constructs, "GoTo");
        QVERIFY(gotoRow);
        QCOMPARE(gotoRow->text(1), QString("1"));
        QCOMPARE(gotoRow->childCount(), 1);
        QVERIFY(gotoRow->child(0)->text(0).startsWith(QStringLiteral("modA.bas:11")));
        emit constructs->itemClicked(gotoRow->child(0), 0);
        QCOMPARE(window->Project().tree.Key(SelectedNode(*window)), QString("modA.Tangled"));
        // A control's place: its form.
        emit controls->itemClicked(controls->topLevelItem(0)->child(0), 0);
        QCOMPARE(window->Project().tree.Key(SelectedNode(*window)), QString("frmA"));

        // The charts are there, with a bar for each of the members; no control library: said.
        auto *members = overview->findChild<BarChart *>("chtMembers");
        QVERIFY(members);
        // The project has two members, frmA and modA, so the members chart has two rows.
        QCOMPARE(members->Rows().size(), std::size_t{2});
        QVERIFY(overview->findChild<BarChart *>("chtComplexity"));
        QVERIFY(overview->findChild<BarChart *>("chtComponents"));
        QVERIFY(overview->findChild<BarChart *>("chtComponents")->Rows().empty());
        // Figures are set to the right.
        QCOMPARE(sizes->topLevelItem(0)->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter));
        // The name column, column 0, is not right aligned.
        QCOMPARE(sizes->topLevelItem(0)->textAlignment(0) & Qt::AlignRight, 0);

        // A reload of another project shows its assessment; English texts when asked.
        TempProject other;
        other.Write("q.vbp", "Type=Exe\nModule=modB; modB.bas\nName=\"Other\"\n");
        other.Write("modB.bas", "Attribute VB_Name = \"modB\"\nSub Main()\nEnd Sub\n");
        QVERIFY(LoadAndWait(*window, other.Path("q.vbp")));
        // The table is looked up again after the reload rather than reusing the earlier pointer.
        sizes = overview->findChild<QTreeWidget *>("tblSizes");
        QCOMPARE(sizes->topLevelItem(0)->text(0), QString("Other"));
        window->SetLanguage("en");
        // The retranslated title arrives through events, so QTRY_COMPARE polls for it.
        QTRY_COMPARE(overview->windowTitle(), QString("Project Overview"));
        auto *tabs = overview->findChild<QTabWidget *>("tabAssessment");
        QCOMPARE(tabs->tabText(0), QString("Size"));
        // In English, the fifth row of the constructs table reads "Variables without a type".
        QCOMPARE(overview->findChild<QTreeWidget *>("tblConstructs")->topLevelItem(4)->text(0),
                 QString("Variables without a type"));
    }

    // The declaration line's column takes the room the other columns leave, up to its widest
    // line, and gives it back when the window narrows or more columns come.
    void theDeclarationColumnFillsTheListsWidth()
    {
        TempProject files;
        files.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        files.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                                "Public Function Long(ByVal first As String, ByVal second As String, "
                                "ByVal third As String, ByVal fourth As Long) As String\nEnd Function\n"
                                "Sub Short()\nEnd Sub\n");
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        QTreeView *list = ProcedureView(*window);
        QHeaderView *header = list->header();
        const int line = ProcedureListModel::kLine;
        // Sums the widths of every visible section except the declaration line's. That is the room
        // the line column cannot take.
        const auto others = [&] {
            int width = 0;
            for (int c = 0; c < header->count(); ++c) {
                if (c != line && !header->isSectionHidden(c))
                    width += header->sectionSize(c);
            }
            return width;
        };
        // sizeHintForColumn is public in QAbstractItemView, and the call through it still runs the
        // tree view's override. whole is the width the widest declaration line needs.
        const int whole = static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(line);
        // The check means the column fills all the room when the room is below whole, and stops at
        // whole when there is more. For example, with whole 900 and room 1200 the column must be
        // exactly 900; with room 600 it may stay wider than 600, but never above 900.
        for (const int width : {2400, 1500}) {
            window->resize(width, window->height());
            // The viewport must have a width before the room can be measured.
            QTRY_COMPARE(list->viewport()->width() > 0, true);
            // Lets the header finish fitting its sections to the new width before the sizes are
            // read.
            QCoreApplication::processEvents();
            const int room = list->viewport()->width() - others();
            QVERIFY2(
                header->sectionSize(line) == std::min(whole, std::max(room, header->sectionSize(line))),
                qPrintable(QStringLiteral("%1 of %2, room %3").arg(header->sectionSize(line)).arg(whole).arg(room)));
            if (room >= whole)
                QCOMPARE(header->sectionSize(line), whole);
        }
        // A narrow window: the line is cut where the room ends, and no column is pushed out of sight
        // by more than the line's least width.
        window->resize(700, window->height());
        QCoreApplication::processEvents();
        // At 700 pixels the room is less than the widest line needs, so the column is cut below
        // whole.
        QVERIFY(header->sectionSize(line) < whole);
        const int before = header->sectionSize(line);
        window->resize(1500, window->height());
        QCoreApplication::processEvents();
        // Widening the window again gives the line column back some of its width.
        QVERIFY(header->sectionSize(line) > before);
    }

    void theOverviewFitsTheScreenAndNamesItsReading()
    {
        // Forty members and a class with a Property: tall charts, and figures that change with the
        // reading of calls.
        TempProject files;
        // Forty modules, each with one procedure, are added to the project line by line; clsA is
        // the class with the Property.
        QString vbp = "Type=Exe\nClass=clsA; clsA.cls\n";
        for (int m = 0; m < 40; ++m) {
            vbp += QStringLiteral("Module=modMember%1; m%1.bas\n").arg(m);
            files.Write(QStringLiteral("m%1.bas").arg(m),
                        QStringLiteral("Attribute VB_Name = \"modMember%1\"\nSub P%1()\nEnd Sub\n").arg(m));
        }
        files.Write("p.vbp", vbp);
        files.Write("clsA.cls", "VERSION 1.0 CLASS\nAttribute VB_Name = \"clsA\"\n"
                                "Public Property Get Value() As Long\n    Value = 1\nEnd Property\n");
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        QVERIFY(TriggerAction(*window, "actAssessment"));
        frmAssessment *overview = window->Overview();
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        // availableGeometry leaves out the screen's reserved areas, and frameGeometry includes the
        // title bar, so the whole window must fit in what is left.
        const QRect room = overview->screen()->availableGeometry();
        QVERIFY2(room.contains(overview->frameGeometry()), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                                          .arg(overview->frameGeometry().width())
                                                                          .arg(overview->frameGeometry().height())
                                                                          .arg(room.width())
                                                                          .arg(room.height())));
        // Tabs are never cut: the bar scrolls instead.
        auto *tabs = overview->findChild<QTabWidget *>("tabAssessment");
        QCOMPARE(tabs->elideMode(), Qt::ElideNone);
        QVERIFY(tabs->usesScrollButtons());

        auto *reading = overview->findChild<QLabel *>("lblReading");
        // The label names the current reading of calls, "字句解析" (lexical analysis) at first and
        // "文字列一致" (string matching) after the switch.
        QVERIFY(reading->text().contains("字句解析"));
        auto *sizes = overview->findChild<QTreeWidget *>("tblSizes");
        // Column 5 of the size table changes with the reading, so its first value is kept for
        // comparison.
        const QString byCode = sizes->topLevelItem(0)->text(5);
        // actCallsText reloads the project with calls read by text matching; WaitForLoad returns
        // once that load is done.
        QVERIFY(WaitForLoad(*window, [&] { window->Action("actCallsText")->trigger(); }));
        QVERIFY(reading->text().contains("文字列一致"));
        // The overview's tables are looked up again after the reload.
        sizes = overview->findChild<QTreeWidget *>("tblSizes");
        // For this project, the text reading gives column 5 exactly one less than the reading by
        // code.
        QCOMPARE(sizes->topLevelItem(0)->text(5).toInt(), byCode.toInt() - 1);
    }

    void aRowChosenBringsTheMainWindowForward()
    {
        TempProject files;
        WriteProject(files);
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        QVERIFY(TriggerAction(*window, "actAssessment"));
        frmAssessment *overview = window->Overview();
        // The overview must become the active window before the click shows that the main window
        // comes forward.
        QVERIFY(QTest::qWaitForWindowActive(overview));
        // Not kept over the main window, which can come forward over it.
        QVERIFY(overview->parentWidget() == nullptr);
        auto *controls = overview->findChild<QTreeWidget *>("tblControls");
        emit controls->itemClicked(controls->topLevelItem(0)->child(0), 0);
        QCOMPARE(window->Project().tree.Key(SelectedNode(*window)), QString("frmA"));
        // Activation is asynchronous, so the check polls until the main window is active.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // It closes with the main window.
        QVERIFY(window->close());
        // Closing the main window must return true and hide the overview with it.
        QVERIFY(!overview->isVisible());
    }

    void theHistogramShowsEveryBandReadably()
    {
        // Three hundred simple procedures and one of a complexity over 50: the single one still
        // has its bar, and every label stands whole beside its bar, on the same line.
        TempProject files;
        QString module = "Attribute VB_Name = \"modA\"\n";
        for (int p = 0; p < 300; ++p)
            module += QStringLiteral("Sub S%1()\nEnd Sub\n").arg(p);
        module += "Sub Knot(n)\n";
        for (int i = 0; i < 55; ++i)
            module += QStringLiteral("    If n = %1 Then n = 0\n").arg(i);
        module += "End Sub\n";
        files.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        files.Write("modA.bas", module);
        frmReport *window = mFixture->NewWindowWith(files.Path("p.vbp"));
        QVERIFY(window);
        QVERIFY(TriggerAction(*window, "actAssessment"));
        auto *tabs = window->Overview()->findChild<QTabWidget *>("tabAssessment");
        // The histogram sits on the last tab, and it has to be exposed before its rows have
        // geometry.
        tabs->setCurrentIndex(tabs->count() - 1);
        auto *chart = window->Overview()->findChild<BarChart *>("chtComplexity");
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const std::vector<BarChart::Row> rows = chart->Rows();
        // Knot's 55 Ifs put it in the last of the five bands, "51 以上" (51 and over). The 300 empty
        // procedures fill the first band.
        QCOMPARE(rows.size(), std::size_t{5});
        QCOMPARE(rows.back().labelText, QString("51 以上"));
        const int longest = rows.front().bar.width();
        // The lone procedure's bar must be at least a tenth of the longest bar, which counts 300
        // procedures, so it stays visible instead of shrinking to 1/300.
        QVERIFY2(rows.back().bar.width() * 10 >= longest,
                 qPrintable(QStringLiteral("%1 beside %2").arg(rows.back().bar.width()).arg(longest)));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const BarChart::Row &row = rows[i];
            // No label is elided with "…".
            QVERIFY(!row.labelText.contains(u'…'));
            // Each label ends left of its bar, or left of its value when the band has no bar.
            QVERIFY(row.label.right() < (row.bar.isEmpty() ? row.value.left() : row.bar.left()));
            // A value is drawn to the right of its bar.
            QVERIFY(row.bar.isEmpty() || row.value.left() > row.bar.right());
            // A label and its value share a vertical centre, so they stand on one line.
            QCOMPARE(row.label.center().y(), row.value.center().y());
            QVERIFY(chart->rect().contains(row.value));
            // Bands 1 to 3 hold no procedure, so their bar rectangles are empty; bands 0 and 4
            // have bars.
            QCOMPARE(row.bar.isEmpty(), i == 1 || i == 2 || i == 3);
        }
    }

    void aGroupsProjectReferencesAreNamedFoundAndTold()
    {
        TempProject files;
        // "*\A" refers to another project by relative path, and "*\G" to a type library by its
        // GUID. Lib also refers to the same library.
        files.Write("App/App.vbp",
                    "Type=Exe\nReference=*\\A..\\Lib\\Lib.vbp\n"
                    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\n"
                    "Module=modApp; modApp.bas\nName=\"App\"\n");
        files.Write("App/modApp.bas", "Attribute VB_Name = \"modApp\"\nSub Main()\nEnd Sub\n");
        files.Write("Lib/Lib.vbp",
                    "Type=OleDll\n"
                    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\n"
                    "Module=modLib; modLib.bas\nName=\"CoreLib\"\n");
        files.Write("Lib/modLib.bas", "Attribute VB_Name = \"modLib\"\nSub Helper()\nEnd Sub\n");
        // The group loads both projects, with App as the startup project.
        files.Write("G.vbg", "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Lib\\Lib.vbp\n");
        frmReport *window = mFixture->NewWindowWith(files.Path("G.vbg"));
        QVERIFY(window);
        QVERIFY(TriggerAction(*window, "actAssessment"));
        auto *components = window->Overview()->findChild<QTreeWidget *>("tblComponents");
        QStringList rows;
        for (int r = 0; r < components->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = components->topLevelItem(r);
            // Columns 0, 1, 2, 4 and 5 are joined with "|"; column 3 is not checked.
            rows << QStringList({item->text(0), item->text(1), item->text(2), item->text(4), item->text(5)}).join(u'|');
        }
        // The reference to Lib is named by that project's Name, CoreLib, and typed "プロジェクト"
        // (project). The OLE Automation library appears once for each project that lists it.
        QCOMPARE(rows, QStringList({"App|CoreLib|プロジェクト|..\\Lib\\Lib.vbp|あり",
                                    "App|OLE Automation|Reference|stdole2.tlb|なし",
                                    "CoreLib|OLE Automation|Reference|stdole2.tlb|なし"}));
    }

private:
    // Set by init before each slot and reset by cleanup after it.
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(AssessmentWindowTest)
#include "AssessmentWindowTest.moc"
