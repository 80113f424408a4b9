// A member file the load could not read, as the window shows it: greyed in the tree with the reason
// as its tooltip, the reason and the path in the source pane and on the message line for the
// editor command, and its problem leading to its node.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "colour/ColourValues.h"
#include "report/ReportColours.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"
#include "widgets/SourceView.h"
#include "widgets/SystemColours.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QListWidget>
#include <QPalette>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

class MissingMemberTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { mFixture = std::make_unique<WindowFixture>(); }

    void cleanup() { mFixture.reset(); }

    void aMissingMemberIsSaidWhereverItIsShown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written"); // the member's file as the project file names it
        QTest::newRow("module beside the project") << "modGone"
                                                   << "modGone.bas";
        QTest::newRow("class in a folder") << "clsGone"
                                           << "sub/clsGone.cls";
        // A path longer than a problem quotes: cut in its folders, never in the name.
        QTest::newRow("class deep in folders")
            << "clsDeep"
            << "a-rather-long-folder-name/another-long-folder-name/and-yet-another-long-folder/clsDeep.cls";
    }

    void aMissingMemberIsSaidWhereverItIsShown()
    {
        QFETCH(QString, key);
        QFETCH(QString, written);
        TempProject files;
        files.Write("m.vbp",
                    "Type=Exe\nModule=modA; modA.bas\nModule=modGone; modGone.bas\n"
                    "Class=clsGone; sub/clsGone.cls\nClass=clsDeep; "
                    "a-rather-long-folder-name/another-long-folder-name/and-yet-another-long-folder/clsDeep.cls\n");
        files.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub Main()\nEnd Sub\n");
        frmReport *opened = mFixture->NewWindowWith(files.Path("m.vbp"));
        QVERIFY(opened);
        frmReport &window = *opened;
        QVERIFY(TriggerAction(window, "actShowSource"));
        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel &model = *TreeModel(window);
        const QString path = QDir::toNativeSeparators(files.Path(written));

        // Marked in words and italics, with the problem as its tooltip; a member that was read is
        // neither.
        const QModelIndex gone = model.IndexOf(tree.Find(key));
        QCOMPARE(gone.data().toString(), tree.Text(tree.Find(key)) + " (なし)");
        QVERIFY(gone.data(Qt::FontRole).value<QFont>().italic());
        QCOMPARE(model.IndexOf(tree.Find(u"modA")).data().toString(), tree.Text(tree.Find(u"modA")));
        const QString why = gone.data(Qt::ToolTipRole).toString();
        // A long path is cut in its folders: the name always ends the text.
        const QString tail = path.size() <= 80 ? path : QDir::separator() + QFileInfo(written).fileName();
        QVERIFY2(why.startsWith("メンバーファイルを開けません") && why.endsWith(tail), qPrintable(why));
        // The reason in the program's words, not the system's.
        QVERIFY2(why.startsWith("メンバーファイルを開けません (ファイルがありません): "), qPrintable(why));
        QVERIFY(!model.IndexOf(tree.Find(u"modA")).data(Qt::ToolTipRole).isValid());

        // The source pane says why where the lines would be.
        TreeView(window)->setCurrentIndex(gone);
        const auto *source = window.findChild<SourceView *>();
        QVERIFY(source->toPlainText().isEmpty());
        QCOMPARE(source->placeholderText(), "ファイルがありません: " + path);
        // The editor command says the same instead of doing nothing.
        QVERIFY(TriggerAction(window, "actOpenInEditor"));
        QCOMPARE(window.InfoText(), "ファイルがありません: " + path);
        QVERIFY(mFixture->Prompts().messages.isEmpty());
        // A node with lines shows no such text.
        TreeView(window)->setCurrentIndex(model.IndexOf(tree.Find(u"modA")));
        QVERIFY(source->placeholderText().isEmpty());

        // A click on the member's problem selects its node.
        auto *problems = ProblemWindow(window)->findChild<QListWidget *>();
        const QStringList lines = ProblemWindow(window)->Lines();
        // The file's own name comes before its folder, which ends the line: a line cut at the
        // window's edge loses folders, never the name.
        const QString name = QFileInfo(written).fileName();
        const bool inFolder = QFileInfo(written).path() != ".";
        const auto row = lines.indexOf(QRegularExpression(".*: " + QRegularExpression::escape(name) +
                                                          (inFolder ? QString("  \\[.*\\]$") : QString("$"))));
        QVERIFY2(row >= 0, qPrintable(lines.join('\n')));
        // The reason in the window's language, not the system's.
        QVERIFY2(lines.at(row).contains("メンバーファイルを開けません (ファイルがありません)"),
                 qPrintable(lines.at(row)));
        ProblemWindow(window)->show();
        QVERIFY(QTest::qWaitForWindowExposed(ProblemWindow(window)));
        const QRect rect = problems->visualItemRect(problems->item(static_cast<int>(row)));
        QTest::mouseClick(problems->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(tree.Key(SelectedNode(window)), key);

        // In English the load words it in English.
        window.SetLanguage("en");
        QVERIFY(LoadAndWait(window, files.Path("m.vbp")));
        QVERIFY2(ProblemWindow(window)->Lines().filter("Cannot open member file (the file is missing)").size() == 3,
                 qPrintable(ProblemWindow(window)->Lines().join('\n')));
        window.SetLanguage("ja");
    }

    // The missing member's text stands out from its row by at least 4.5:1 on whatever colour the
    // item bar has: the four default colours, and a dark desktop whose window colour the bar takes.
    void aMissingMemberIsReadableOnEveryBarColour_data()
    {
        QTest::addColumn<WinColour>("bar");
        QTest::addColumn<bool>("dark");
        for (std::size_t i = 0; i < kDefaultReportColours.size(); ++i)
            QTest::addRow("default colour %zu", i) << kDefaultReportColours[i] << false;
        QTest::newRow("green, where the average of the components misleads") << WinColour(0x0000FF00u) << false;
        QTest::newRow("dark palette, bar in the window colour") << kSystemWindow << true;
    }

    void aMissingMemberIsReadableOnEveryBarColour()
    {
        QFETCH(WinColour, bar);
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        const ScopeExit restore([&] { QApplication::setPalette(before); });
        if (dark) {
            QPalette palette = before;
            palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
            palette.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x30));
            palette.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
            palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
            QApplication::setPalette(palette);
        }
        TempProject files;
        files.Write("m.vbp", "Type=Exe\nModule=modA; modA.bas\nModule=modGone; modGone.bas\n");
        files.Write("modA.bas", "Attribute VB_Name = \"modA\"\n");
        frmReport *window = mFixture->NewWindowWith(files.Path("m.vbp"));
        QVERIFY(window);
        ProjectTreeModel &model = *TreeModel(*window);
        ReportColours colours = kDefaultReportColours;
        colours[3] = bar;
        model.SetColours(colours);
        const QModelIndex gone = model.IndexOf(window->Project().tree.Find(u"modGone"));
        const QColor text = gone.data(Qt::ForegroundRole).value<QBrush>().color();
        const QColor back = gone.data(Qt::BackgroundRole).value<QBrush>().color();
        const double ratio = ContrastRatio(FromQColor(text), FromQColor(back));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), back.name()).arg(ratio)));
    }

    void theEditorDialogSaysWhatItSets()
    {
        frmReport &window = mFixture->NewWindow();
        mFixture->Prompts().textAnswers = {QStringLiteral("gvim +%l %f")};
        QVERIFY(TriggerAction(window, "actChooseEditor"));
        QCOMPARE(mFixture->Prompts().textTitles, QStringList({"エディタの指定"}));
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(MissingMemberTest)
#include "MissingMemberTest.moc"
