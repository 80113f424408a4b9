// Saves a picture of the window with a project loaded, for the README:
//   kestrune_window_screenshot OUTPUT.png PROJECT.vbp [--find TEXT | --graph | --unused | --overview] [--english]
//                              [--procedure KEY] [--calls text|code] [--graph-depth N]
//                              [--references KEY | --select KEY | --unused-declarations] [--qt-dialog]
// The procedure with the largest call tree is opened down to its last level and its first call
// selected, so that the picture shows a call tree and the list following the tree. With --find,
// the source pane shows what the find field found; with --graph, the picture is of the call-graph
// window of that procedure (--graph-depth levels of callers and callees, 2 unless given), taken
// once it is laid out; with --unused, the list shows only the unused procedures; with --overview,
// the picture is of the "プロジェクトの概要" window on its charts; with
// --english, the window is in English (Help > 言語 / Language > English). With --procedure, the
// procedure of that key is opened two levels deep and selected itself instead; with --calls code,
// the project is loaded with calls read as code (View > 呼出の判定 > 字句解析), so that the same
// procedure can be pictured under both readings. With --references, the source pane lists the
// places that name the key, the second of them shown; with --select, the source pane shows that
// node; with --unused-declarations, the list and the tree show only the declarations nothing
// names. With --qt-dialog, the picture is of the whole screen with Qt's own message box (the
// question asked when the window is closed while busy) over the window, in the language Qt's
// translations give it. Run it on a real display or under xvfb-run, so that the fonts are the
// desktop's.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"

#include "app/frmAssessment.h"
#include "app/frmCallGraph.h"
#include "widgets/QtPromptBox.h"
#include "widgets/QtTranslation.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

namespace {

// The procedure whose call tree opens widest: the most children, then the most grandchildren;
// kNoNode when no procedure calls anything.
NodeIndex LargestCallTree(const ProjectTree &tree, const CallTreeLinks &links)
{
    const auto width = [&](NodeIndex node) {
        std::size_t grandchildren = 0;
        for (const CallTreeLinks::Link &link : links.Of(node))
            grandchildren += links.Of(link.procedure).size();
        return std::pair(links.Of(node).size(), grandchildren);
    };
    NodeIndex largest = kNoNode;
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        if (!links.CanGrow(tree, node))
            continue;
        if (largest == kNoNode || width(node) > width(largest))
            largest = node;
    }
    return largest;
}

// Opens the call tree of the procedure given by key, or of the largest when key is empty, and
// returns the procedure; kNoNode when there is none.
NodeIndex ShowCallTree(frmReport &window, const QString &key)
{
    const ProjectTree &tree = window.Project().tree;
    ProjectTreeModel *model = TreeModel(window);
    if (!model->Growth())
        return kNoNode;
    const NodeIndex procedure = key.isEmpty() ? LargestCallTree(tree, *model->Growth()) : tree.Find(key);
    if (procedure == kNoNode)
        return kNoNode;
    QTreeView *view = TreeView(window);
    view->expand(model->IndexOf(tree.Parent(procedure)));
    // Two levels, grown as a click grows them: what the procedure calls and what those call, enough
    // to show the tree without the deeper levels pushing the rest of the tree out of sight.
    model->Grow(procedure);
    for (const NodeIndex child : tree.Children(procedure))
        model->Grow(child);
    view->expandRecursively(model->IndexOf(procedure), 1);
    if (key.isEmpty() && tree.ChildCount(procedure) > 0) {
        view->setCurrentIndex(model->IndexOf(tree.Children(procedure).front()));
        view->scrollTo(model->IndexOf(tree.Parent(procedure)), QAbstractItemView::PositionAtTop);
    } else {
        view->setCurrentIndex(model->IndexOf(procedure));
        view->scrollTo(model->IndexOf(procedure), QAbstractItemView::PositionAtTop);
    }
    return procedure;
}

// Takes "NAME VALUE" out of arguments: the value, or a null string when NAME is not there. ok is
// false when NAME comes without a value.
QString TakeValue(QStringList &arguments, const QString &name, bool &ok)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= arguments.size()) {
        ok = false;
        return QString();
    }
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool english = arguments.removeAll(QStringLiteral("--english")) > 0;
    bool valuesGiven = true;
    const QString procedureKey = TakeValue(arguments, QStringLiteral("--procedure"), valuesGiven);
    const QString calls = TakeValue(arguments, QStringLiteral("--calls"), valuesGiven);
    const QString graphDepthText = TakeValue(arguments, QStringLiteral("--graph-depth"), valuesGiven);
    // The source pane with the places that name this key listed below it.
    const QString referencesKey = TakeValue(arguments, QStringLiteral("--references"), valuesGiven);
    // The source pane showing this node.
    const QString selectKey = TakeValue(arguments, QStringLiteral("--select"), valuesGiven);
    // The list and the tree showing only the declarations nothing names.
    const bool unusedDeclarations = arguments.removeAll(QStringLiteral("--unused-declarations")) > 0;
    const bool qtDialog = arguments.removeAll(QStringLiteral("--qt-dialog")) > 0;
    bool depthRead = true;
    const int graphDepth = graphDepthText.isNull() ? 0 : graphDepthText.toInt(&depthRead);
    const QString option = arguments.size() > 3 ? arguments.at(3) : QString();
    if (!valuesGiven || !depthRead || graphDepth < 0 || (!calls.isNull() && calls != "text" && calls != "code") ||
        (arguments.size() != 3 && !(arguments.size() == 5 && option == "--find") &&
         !(arguments.size() == 4 && (option == "--graph" || option == "--unused" || option == "--overview")))) {
        std::fputs("usage: kestrune_window_screenshot OUTPUT.png PROJECT.vbp [--find TEXT | --graph | --unused | "
                   "--overview] "
                   "[--english] [--procedure KEY] [--calls text|code] [--graph-depth N] "
                   "[--references KEY | --select KEY | --unused-declarations] [--qt-dialog]\n",
                   stderr);
        return 2;
    }
    // With --find: the source pane beside the tree, the text in the find field, found in the tree.
    const QString find = option == "--find" ? arguments.at(4) : QString();

    // Qt's own texts in the window's language, as the program has them.
    QtTranslation::Install(QStringLiteral("ja"));
    QTemporaryDir settings;
    PromptBoxDouble prompts;
    frmReport window(prompts, settings.filePath(QStringLiteral("Kestrune.ini")));
    if (english)
        window.SetLanguage(QStringLiteral("en"));
    // Chosen from the menu as a user would before opening the project, so that the first load
    // already reads calls that way.
    if (!calls.isNull())
        window.Action(calls == "code" ? "actCallsCode" : "actCallsText")->trigger();
    QWidget *pictured = &window;
    int status = 1;
    // The project loads once the window is up; the picture is taken after it has been painted.
    const auto takePicture = [&] {
        if (qtDialog) {
            // The screen is taken while the box waits for an answer, then the box is closed.
            QtPromptBox realPrompts;
            QTimer::singleShot(1500, &app, [&] {
                if (window.IsProjectLoaded() && window.screen()->grabWindow(0).save(arguments.at(1)))
                    status = 0;
                realPrompts.CloseMessage();
                app.quit();
            });
            realPrompts.ShowMessage(&window, QObject::tr("処理中です。中止しますか？"),
                                    PromptBox::kYesNo | PromptBox::kIconQuestion);
            return;
        }
        QTimer::singleShot(500, &app, [&] {
            if (window.IsProjectLoaded() && pictured && pictured->grab().save(arguments.at(1)))
                status = 0;
            else
                std::fputs("kestrune_window_screenshot: the project did not load or the picture was not saved\n",
                           stderr);
            app.quit();
        });
    };
    QObject::connect(&window, &frmReport::LoadFinished, &app, [&] {
        if (!referencesKey.isEmpty() || !selectKey.isEmpty()) {
            window.resize(1200, 800);
            window.Action("actShowSource")->trigger();
            const NodeIndex node = TreeModel(window)->FindNode(referencesKey.isEmpty() ? selectKey : referencesKey);
            TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(node));
            if (!referencesKey.isEmpty()) {
                window.Action("actFindReferences")->trigger();
                // The second place shown in the lines, as a click on it shows it.
                auto *places = window.findChild<QTreeWidget *>("lstReferences");
                if (places->topLevelItemCount() > 0 && places->topLevelItem(0)->childCount() > 1)
                    places->setCurrentItem(places->topLevelItem(0)->child(1));
            }
        } else if (unusedDeclarations) {
            window.resize(1100, window.height());
            window.Action("actUnusedDeclarations")->trigger();
            window.Action("actTreeUnusedDeclarations")->trigger();
        } else if (find.isEmpty()) {
            const NodeIndex procedure = ShowCallTree(window, procedureKey);
            if (procedure == kNoNode && !procedureKey.isEmpty()) {
                std::fprintf(stderr, "kestrune_window_screenshot: no procedure %s in the project\n",
                             qPrintable(procedureKey));
                app.quit();
                return;
            }
            if (option == "--unused") {
                // Wide enough for the list's counts and states.
                window.resize(1100, window.height());
                window.Action("actUnusedOnly")->trigger();
            }
            if (option == "--overview") {
                window.Action("actAssessment")->trigger();
                pictured = window.Overview();
                if (auto *tabs = pictured ? pictured->findChild<QTabWidget *>("tabAssessment") : nullptr) {
                    // Tall enough for the three charts, on the virtual display's screen.
                    pictured->resize(900, 560);
                    tabs->setCurrentIndex(tabs->count() - 1);
                }
            }
            if (option == "--graph") {
                // The graph of the procedure whose call tree is open.
                TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(procedure));
                window.Action("actCallGraph")->trigger();
                pictured = window.findChild<QWidget *>("frmCallGraph");
                // Taken once the graph of the depth asked for is laid out.
                if (auto *graph = qobject_cast<frmCallGraph *>(pictured)) {
                    if (graphDepth > 0)
                        graph->SetDepth(graphDepth);
                    QObject::connect(graph, &frmCallGraph::GraphShown, &app, takePicture, Qt::SingleShotConnection);
                    return;
                }
            }
        } else {
            window.Action("actShowSource")->trigger();
            QLineEdit *field = window.findChild<QLineEdit *>("txtFind");
            field->setText(find);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
        }
        takePicture();
    });
    QTimer::singleShot(60000, &app, [&] {
        std::fputs("kestrune_window_screenshot: the project did not load in time\n", stderr);
        app.quit();
    });
    window.Start(arguments.at(2));
    app.exec();
    return status;
}
