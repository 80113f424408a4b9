// A member file the load could not read, as the window shows it: greyed in the tree with the reason
// as its tooltip, the reason and the path in the source pane and on the message line for the
// editor command, and its problem leading to its node.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "support/TempProject.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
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
    }

    void aMissingMemberIsSaidWhereverItIsShown()
    {
        QFETCH(QString, key);
        QFETCH(QString, written);
        TempProject files;
        files.Write("m.vbp", "Type=Exe\nModule=modA; modA.bas\nModule=modGone; modGone.bas\n"
                             "Class=clsGone; sub/clsGone.cls\n");
        files.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub Main()\nEnd Sub\n");
        frmReport *opened = mFixture->NewWindowWith(files.Path("m.vbp"));
        QVERIFY(opened);
        frmReport &window = *opened;
        QVERIFY(TriggerAction(window, "actShowSource"));
        const ProjectTree &tree = window.Project().tree;
        const ProjectTreeModel &model = *TreeModel(window);
        const QString path = QDir::toNativeSeparators(files.Path(written));

        // Greyed, with the problem as its tooltip; a member that was read is neither.
        const QModelIndex gone = model.IndexOf(tree.Find(key));
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(gone.data(Qt::ForegroundRole).value<QBrush>().color(), grey);
        const QString why = gone.data(Qt::ToolTipRole).toString();
        QVERIFY2(why.startsWith("メンバーファイルを開けません") && why.endsWith(path), qPrintable(why));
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
        const auto row = lines.indexOf(
            QRegularExpression(".*" + QRegularExpression::escape(QDir::toNativeSeparators(written)) + ".*"));
        QVERIFY(row >= 0);
        ProblemWindow(window)->show();
        QVERIFY(QTest::qWaitForWindowExposed(ProblemWindow(window)));
        const QRect rect = problems->visualItemRect(problems->item(static_cast<int>(row)));
        QTest::mouseClick(problems->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(tree.Key(SelectedNode(window)), key);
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

QTEST_MAIN(MissingMemberTest)
#include "MissingMemberTest.moc"
