// How the window reads calls: the View menu's "呼出の判定", kept in the settings and applied to the
// shown project at once; the note on the text rule when the unused are listed; and the procedures
// to review, coloured and counted apart from the unused.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "analysis/CrossReference.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeView>
#include <QtTest>

namespace {

const QString kTextNote =
    QStringLiteral("呼出は文字列一致で判定しています。行頭の呼出や名前の一部の一致で誤ることがあります"
                   "（表示 > 呼出の判定 > 字句解析）。");

// A calls B as a statement at the start of its line, which the text rule's call tree does not take
// for a call and the code reading's does.
void WriteStatementCall(TempProject &files)
{
    files.Write("p.vbp", "Type=Exe\nModule=modA; a.bas\nModule=modB; b.bas\n");
    files.Write("a.bas", "Attribute VB_Name = \"modA\"\nSub A()\n    B\nEnd Sub\n");
    files.Write("b.bas", "Attribute VB_Name = \"modB\"\nPublic Sub B()\nEnd Sub\n");
}

// A load of five procedures whose states are set by hand, whatever a reading finds: Main is called
// by a property and calls Used; Dead is unused; the code names Maybe where no reading can tell what
// is called, and Maybe calls Reached: both are to be reviewed.
LoadedProject ReviewProject()
{
    TempProject files;
    files.Write("r.vbp", "Type=Exe\nModule=modR; r.bas\n");
    files.Write("r.bas", "Attribute VB_Name = \"modR\"\nSub Main()\nEnd Sub\nSub Used()\nEnd Sub\n"
                         "Sub Dead()\nEnd Sub\nSub Maybe()\nEnd Sub\nSub Reached()\nEnd Sub\n");
    LoadedProject project = files.Load("r.vbp");
    const ProcedureList &list = project.procedures;
    CallRelation::Builder calls(list.Count());
    calls.AddCallFromOther(list.IndexOf(QStringLiteral("modR.Main")));
    calls.AddCall(list.IndexOf(QStringLiteral("modR.Main")), list.IndexOf(QStringLiteral("modR.Used")));
    calls.AddNamedUnresolved(list.IndexOf(QStringLiteral("modR.Maybe")));
    calls.AddCall(list.IndexOf(QStringLiteral("modR.Maybe")), list.IndexOf(QStringLiteral("modR.Reached")));
    project.xref = CrossReference::Build(calls.Finish(), list, {}, QStringLiteral("Exe"));
    return project;
}

QStringList ListColumn(const frmReport &window, int column)
{
    QStringList texts;
    const ProcedureListModel *model = ListModel(window);
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// The contrast ratio of two colours as WCAG defines it, 1 to 21.
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class CallReadingTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }

    void cleanup() { mFixture.reset(); }

    void theReadingIsKeptInTheSettings_data()
    {
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::addColumn<int>("version");    // the settings' version; 0: none written
        QTest::addColumn<QString>("checked");
        QTest::newRow("first start") << QString() << 0 << "actCallsCode";
        QTest::newRow("text, chosen") << "text" << 2 << "actCallsText";
        // Earlier versions wrote the text rule, their default, whether chosen or not.
        QTest::newRow("text, written before the code reading was the default") << "text" << 0 << "actCallsCode";
        QTest::newRow("code") << "code" << 2 << "actCallsCode";
        QTest::newRow("code edited by hand") << " Code " << 2 << "actCallsCode";
        QTest::newRow("a reading this version lacks") << "parser" << 2 << "actCallsCode";
    }

    void theReadingIsKeptInTheSettings()
    {
        QFETCH(QString, stored);
        QFETCH(int, version);
        QFETCH(QString, checked);
        {
            QSettings settings(mFixture->SettingsFile(), QSettings::IniFormat);
            if (!stored.isEmpty())
                settings.setValue("CallReading", stored);
            if (version > 0)
                settings.setValue("SettingsVersion", version);
        }
        const QString other = checked == "actCallsText" ? "actCallsCode" : "actCallsText";
        {
            frmReport &window = mFixture->NewWindow();
            const QMenu *readings = Menu(window, "mnuCalls");
            QVERIFY(readings);
            QCOMPARE(readings->title(), QString("呼出の判定(&J)"));
            QCOMPARE(readings->actions(),
                     QList<QAction *>({window.Action("actCallsText"), window.Action("actCallsCode")}));
            QCOMPARE(window.Action("actCallsText")->text(), QString("文字列一致"));
            QCOMPARE(window.Action("actCallsCode")->text(), QString("字句解析"));
            QVERIFY(window.Action(qPrintable(checked))->isChecked());
            QVERIFY(!window.Action(qPrintable(other))->isChecked());
            QCOMPARE(window.Settings().view.switches.calls,
                     checked == "actCallsCode" ? CallReading::Code : CallReading::Text);
            // The other one, with nothing loaded: nothing loads.
            window.Action(qPrintable(other))->trigger();
            QVERIFY(!window.Busy().IsBusy());
            QVERIFY(window.Action(qPrintable(other))->isChecked());
            QVERIFY(!window.Action(qPrintable(checked))->isChecked());
            QVERIFY(window.close());
        }
        mFixture->CloseWindow();
        QCOMPARE(QSettings(mFixture->SettingsFile(), QSettings::IniFormat).value("CallReading").toString(),
                 other == "actCallsCode" ? QString("code") : QString("text"));
        frmReport &window = mFixture->NewWindow();
        QVERIFY(window.Action(qPrintable(other))->isChecked());
    }

    void choosingAReadingLoadsTheShownProjectAgainWithIt()
    {
        TempProject files;
        WriteStatementCall(files);
        frmReport &window = mFixture->NewWindow();
        // With nothing loaded, the choice waits for the next load.
        QVERIFY(TriggerAction(window, "actCallsCode"));
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        QCOMPARE(window.Project().switches.calls, CallReading::Code);
        // The procedures that the call tree shows under A.
        const auto calledFromA = [&] {
            const ProjectTree &tree = window.Project().tree;
            QStringList called;
            TreeModel(window)->Grow(tree.Find(u"modA.A"));
            for (const NodeIndex child : tree.Children(tree.Find(u"modA.A"))) {
                if (tree.IsCallNode(child))
                    called.append(tree.Key(tree.Target(child)));
            }
            return called;
        };
        QCOMPARE(calledFromA(), QStringList({"modB.B"}));

        // What is open and selected comes back after the reload, as after 再読込.
        QTreeView *view = TreeView(window);
        const auto indexOf = [&](const char16_t *key) {
            return TreeModel(window)->IndexOf(window.Project().tree.Find(key));
        };
        view->expand(indexOf(u"modB"));
        view->setCurrentIndex(indexOf(u"modA.A"));
        QVERIFY(WaitForLoad(window, [&] { window.Action("actCallsText")->trigger(); }));
        QCOMPARE(window.Project().switches.calls, CallReading::Text);
        QCOMPARE(calledFromA(), QStringList());
        QVERIFY(view->isExpanded(indexOf(u"modB")));
        QCOMPARE(window.Project().tree.Key(SelectedNode(window)), QString("modA.A"));

        // The reading in force already: nothing to load again.
        QVERIFY(TriggerAction(window, "actCallsText"));
        QVERIFY(!window.Busy().IsBusy());
        QVERIFY(window.Action("actCallsText")->isChecked());

        // The reading is switched on the files as they were read: a change on disk since then shows
        // only after 再読込, which reads the files again.
        files.Write("a.bas", "Attribute VB_Name = \"modA\"\nSub A()\nEnd Sub\n");
        QVERIFY(WaitForLoad(window, [&] { window.Action("actCallsCode")->trigger(); }));
        QCOMPARE(window.Project().switches.calls, CallReading::Code);
        QCOMPARE(calledFromA(), QStringList({"modB.B"}));
        QVERIFY(WaitForLoad(window, [&] { window.Action("actReload")->trigger(); }));
        QCOMPARE(calledFromA(), QStringList());
    }

    void listingTheUnusedNotesTheTextRule_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("noted");
        QTest::newRow("text") << "actCallsText" << true;
        QTest::newRow("code") << "actCallsCode" << false;
    }

    void listingTheUnusedNotesTheTextRule()
    {
        QFETCH(QString, reading);
        QFETCH(bool, noted);
        TempProject files;
        WriteStatementCall(files);
        frmReport &window = mFixture->NewWindow();
        window.Action(qPrintable(reading))->trigger();
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        const QString loaded = window.InfoText();
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QCOMPARE(window.InfoText(), noted ? kTextNote : loaded);
        // The note goes when the list shows everything again.
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QVERIFY(window.InfoText() != kTextNote);

        // The reading switched while the unused are listed: the note comes with the text rule,
        // and not with the other.
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        const char *other = noted ? "actCallsCode" : "actCallsText";
        QVERIFY(WaitForLoad(window, [&] { window.Action(other)->trigger(); }));
        QCOMPARE(window.InfoText() == kTextNote, !noted);
        QVERIFY(WaitForLoad(window, [&] { window.Action(qPrintable(reading))->trigger(); }));
        QCOMPARE(window.InfoText() == kTextNote, noted);
    }

    void proceduresToReviewAreListedColouredAndCountedApart()
    {
        frmReport &window = mFixture->NewWindow();
        window.FinishLoad(ReviewProject());
        QLabel *matches = window.findChild<QLabel *>("Matches");
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QCOMPARE(ListColumn(window, ProcedureListModel::kName), QStringList({"Dead", "Maybe", "Reached"}));
        QCOMPARE(ListColumn(window, ProcedureListModel::kState), QStringList({"未使用", "要確認", "要確認"}));
        QCOMPARE(matches->text(), QString("未使用 1/5件、要確認 2 件"));

        // Only the state to review has a colour of its own.
        const ProcedureListModel *model = ListModel(window);
        const auto stateColour = [&](int row) {
            return model->index(row, ProcedureListModel::kState).data(Qt::ForegroundRole);
        };
        QVERIFY(!stateColour(0).isValid());
        QCOMPARE(stateColour(1).value<QColor>(), ProcedureListModel::ReviewColour());
        QVERIFY(!model->index(1, ProcedureListModel::kName).data(Qt::ForegroundRole).isValid());
        // Each row under review says why along its whole row; the others say nothing.
        const auto tip = [&](int row, int column) { return model->index(row, column).data(Qt::ToolTipRole); };
        QVERIFY(!tip(0, ProcedureListModel::kState).isValid());
        QVERIFY(tip(1, ProcedureListModel::kName).toString().startsWith("型の分からないオブジェクトのメンバー"));
        QCOMPARE(tip(2, ProcedureListModel::kState).toString(), QString("要確認の modR.Maybe から呼ばれます"));

        // The find field counts its matches as before.
        window.findChild<QLineEdit *>("txtFind")->setText("may");
        QCOMPARE(matches->text(), QString("一致 1/5件"));
        window.findChild<QLineEdit *>("txtFind")->clear();

        window.SetLanguage("en");
        QCOMPARE(matches->text(), QString("Unused 1/5, review 2"));
        QCOMPARE(ListColumn(window, ProcedureListModel::kState), QStringList({"Unused", "Review", "Review"}));
        QCOMPARE(tip(2, ProcedureListModel::kCallers).toString(),
                 QString("Called from modR.Maybe, which needs review"));
        window.SetLanguage("ja");
    }

    // The reason a procedure needs review is a link in its own column: a click selects the
    // procedure whose lines hold the place it names (or the procedure under review that calls it)
    // and shows that line, selected, in the source pane, which opens for it.
    void aReasonToReviewLeadsToThePlaceItNames()
    {
        TempProject files;
        files.Write("p.vbp", "Type=Exe\nModule=modA; a.bas\nClass=CView; v.cls\n");
        files.Write("a.bas", "Attribute VB_Name = \"modA\"\n"
                             "Sub Main()\n"
                             "    Dim o As Object\n"
                             "    Set o = Nothing\n"
                             "    o.Maybe\n"
                             "End Sub\n");
        files.Write("v.cls", "Attribute VB_Name = \"CView\"\n"
                             "Public Sub Maybe()\n"
                             "    Reached\n"
                             "End Sub\n"
                             "Private Sub Reached()\n"
                             "End Sub\n");
        frmReport &window = mFixture->NewWindow();
        window.Action("actCallsCode")->trigger();
        QVERIFY(LoadAndWait(window, files.Path("p.vbp")));
        QVERIFY(!window.Settings().source.showSource);
        QTreeView *list = ProcedureView(window);
        const ProcedureListModel *model = ListModel(window);
        const struct {
            const char *procedure;
            QString reason;
            const char *shown; // the node selected
            int line;          // the line selected in the source pane; 0: none
        } cases[] = {
            {"Maybe", QStringLiteral("型の分からないオブジェクトのメンバーとして名前が出ます (a.bas:5)"), "modA.Main",
             5},
            {"Reached", QStringLiteral("要確認の CView.Maybe から呼ばれます"), "CView.Maybe", 0},
        };
        for (const auto &c : cases) {
            const int row = ListColumn(window, ProcedureListModel::kName).indexOf(c.procedure);
            QVERIFY2(row >= 0, c.procedure);
            const QModelIndex reason = model->index(row, ProcedureListModel::kReason);
            QCOMPARE(reason.data().toString(), c.reason);
            // Drawn as a link.
            QVERIFY(reason.data(Qt::FontRole).value<QFont>().underline());
            QVERIFY(!model->index(row, ProcedureListModel::kState).data(Qt::FontRole).isValid());
            list->scrollTo(reason);
            // The start of the link, which the view shows whatever the column's width.
            const QRect cell = list->visualRect(reason);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(std::max(cell.left(), 0) + 8, cell.center().y()));
            QCOMPARE(window.Project().tree.Key(SelectedNode(window)), QString(c.shown));
            if (c.line == 0)
                continue;
            const auto *source = window.findChild<SourceView *>();
            QVERIFY(source->isVisible());
            const QTextCursor cursor = source->textCursor();
            QCOMPARE(cursor.selectedText(), QString("    o.Maybe"));
            QCOMPARE(cursor.block().blockNumber() + source->FirstLine(), c.line);
        }
        // A procedure that needs no review has no link.
        const int used = ListColumn(window, ProcedureListModel::kName).indexOf("Main");
        QVERIFY(model->index(used, ProcedureListModel::kReason).data().toString().isEmpty());
        QVERIFY(!model->index(used, ProcedureListModel::kReason).data(Qt::FontRole).isValid());
    }

    void theReviewColourReadsOnTheList_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("light grey") << QColor(0xEE, 0xEE, 0xEE);
        QTest::newRow("dark") << QColor(0x20, 0x20, 0x20);
        QTest::newRow("dark grey") << QColor(0x3C, 0x3C, 0x3C);
    }

    void theReviewColourReadsOnTheList()
    {
        QFETCH(QColor, base);
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Base, base);
        QApplication::setPalette(palette);
        const QColor review = ProcedureListModel::ReviewColour();
        QApplication::setPalette(before);
        QVERIFY2(Contrast(review, base) >= 4.5, qPrintable(review.name() + " on " + base.name()));
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(CallReadingTest)
#include "CallReadingTest.moc"
