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

#ifdef KESTRUNE_CHARTS
#include <QChartView>
#endif
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Procedures of different complexities (one of two digits), a form with two controls, and a GoTo.
void WriteProject(TempProject &files)
{
    files.Write("p.vbp", "Type=Exe\nForm=frmA.frm\nModule=modA; modA.bas\nName=\"Measured\"\n");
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

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList Column(const frmReport &window, int column)
{
    QStringList texts;
    const ProcedureListModel *model = ListModel(window);
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

QTreeWidgetItem *RowNamed(QTreeWidget *table, const QString &text)
{
    const QList<QTreeWidgetItem *> found = table->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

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
        const int complexity = ProcedureListModel::kFirstMetric + 3;
        for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric)
            QVERIFY(list->isColumnHidden(ProcedureListModel::kFirstMetric + metric));

        // Nothing shown: the list's CSV is what it always was.
        TempProject out;
        mFixture->Prompts().chosenFiles = {out.Path("plain.csv")};
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveProcedureCsv(); }));
        QVERIFY(ProcedureCsv::Write(out.Path("expected.csv"), window->Project().procedures, window->Project().xref,
                                    {{}, nullptr, ProcedureCsv::kDefaultEncoding})
                    .Written());
        QCOMPARE(ReadAll(out.Path("plain.csv")), ReadAll(out.Path("expected.csv")));

        // The heading's right click offers every metric, none ticked; one ticked shows its column.
        QHeaderView *header = list->header();
        emit header->customContextMenuRequested(QPoint(4, 4));
        auto *menu = list->findChild<QMenu *>("mnuListColumns");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), ProcedureListModel::MetricCount());
        QCOMPARE(menu->actions().at(3)->text(), QString("複雑度"));
        for (const QAction *action : menu->actions())
            QVERIFY(!action->isChecked());
        menu->actions().at(3)->trigger();
        menu->close();
        QVERIFY(!list->isColumnHidden(complexity));
        QCOMPARE(ListModel(*window)->headerData(complexity, Qt::Horizontal).toString(), QString("複雑度"));

        // A click on its heading sorts by value (12 after 2, not before it); again, the other way.
        emit header->sectionClicked(complexity);
        QCOMPARE(Column(*window, ProcedureListModel::kName), QStringList({"Tangled", "Main", "Form_Load", "Small"}));
        QCOMPARE(Column(*window, complexity), QStringList({"12", "2", "1", "1"}));
        emit header->sectionClicked(complexity);
        QCOMPARE(Column(*window, complexity), QStringList({"1", "1", "2", "12"}));

        // The CSV carries the shown column after the list's own, in the heading's words.
        mFixture->Prompts().chosenFiles = {out.Path("shown.csv")};
        QVERIFY(SaveAndWait(*window, [&] { return window->Reports().SaveProcedureCsv(); }));
        const QStringList lines = QString::fromUtf8(ReadAll(out.Path("shown.csv"))).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.first().endsWith(QStringLiteral(",宣言,要確認の理由,複雑度")), qPrintable(lines.first()));
        QVERIFY2(lines.filter(QStringLiteral("modA.Tangled,")).value(0).endsWith(QStringLiteral(",12")),
                 qPrintable(lines.join(u'\n')));

        // Hidden again from the menu: the CSV is the plain one again.
        menu->actions().at(3)->trigger();
        QVERIFY(list->isColumnHidden(complexity));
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
        QVERIFY(TriggerAction(*window, "actAssessment"));
        auto *overview = window->findChild<frmAssessment *>();
        QVERIFY(overview);
        QVERIFY(overview->isVisible());
        QCOMPARE(overview->windowTitle(), QString("プロジェクトの概要"));

        auto *sizes = overview->findChild<QTreeWidget *>("tblSizes");
        QVERIFY(sizes);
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

#ifdef KESTRUNE_CHARTS
        // The charts are there, with a bar for each of the members.
        auto *members = overview->findChild<QChartView *>("chtMembers");
        QVERIFY(members);
        QCOMPARE(members->chart()->series().size(), 1);
        QVERIFY(overview->findChild<QChartView *>("chtComplexity"));
        QVERIFY(overview->findChild<QChartView *>("chtComponents"));
#endif

        // A reload of another project shows its assessment; English texts when asked.
        TempProject other;
        other.Write("q.vbp", "Type=Exe\nModule=modB; modB.bas\nName=\"Other\"\n");
        other.Write("modB.bas", "Attribute VB_Name = \"modB\"\nSub Main()\nEnd Sub\n");
        QVERIFY(LoadAndWait(*window, other.Path("q.vbp")));
        sizes = overview->findChild<QTreeWidget *>("tblSizes");
        QCOMPARE(sizes->topLevelItem(0)->text(0), QString("Other"));
        window->SetLanguage("en");
        QTRY_COMPARE(overview->windowTitle(), QString("Project Overview"));
        auto *tabs = overview->findChild<QTabWidget *>("tabAssessment");
        QCOMPARE(tabs->tabText(0), QString("Size"));
        QCOMPARE(overview->findChild<QTreeWidget *>("tblConstructs")->topLevelItem(4)->text(0),
                 QString("Variables without a type"));
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(AssessmentWindowTest)
#include "AssessmentWindowTest.moc"
