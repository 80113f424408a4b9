/*
 * Helpers for the window tests. They find the window's controls by object name with findChild,
 * which gives nullptr when there is no child of that name. They trigger named commands only when
 * the command exists and is enabled. They wait for a load or a save by spying on LoadFinished or
 * SaveFinished, with the spy in place before the operation starts. The models are reached through
 * their views, so TreeModel, ListModel and SelectedNode need the views to exist.
 */
#include "WindowDriver.h"

#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ViewPanel.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "support/TempProject.h"
#include "widgets/SystemColours.h"
#include "widgets/frmColor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// Generous: the tests also run under the sanitizers on a shared machine.
constexpr int kLoadTimeoutMs = 120000;

} // namespace

bool TriggerAction(frmReport &window, const char *name)
{
    // Finds the command by its object name. A command that is missing or disabled is reported with
    // qWarning, not asserted, so the caller's QVERIFY decides what happens.
    QAction *action = window.findChild<QAction *>(QString::fromLatin1(name));
    if (!action) {
        qWarning("the window has no command %s", name);
        return false;
    }
    if (!action->isEnabled()) {
        qWarning("the command %s is disabled", name);
        return false;
    }
    action->trigger();
    return true;
}

bool WaitForLoad(frmReport &window, const std::function<void()> &start)
{
    // Made before start so that a load finishing inside start is already counted when it is
    // checked below.
    QSignalSpy finished(&window, &frmReport::LoadFinished);
    start();
    // A check inside start that failed ends the wait at once, instead of waiting on a load that
    // the failed check may have left blocked.
    if (QTest::currentTestFailed())
        return false;
    if (!finished.isEmpty())
        return true;
    // No signal yet and the window is not busy, so no load is under way and waiting would only
    // time out.
    if (!window.Busy().IsBusy())
        return false; // nothing started
    return finished.wait(kLoadTimeoutMs);
}

bool LoadAndWait(frmReport &window, const QString &path)
{
    bool started = false;
    // Both conditions are needed: LoadProject must say the load started, and the load must then
    // finish.
    return WaitForLoad(window, [&] { started = window.LoadProject(path); }) && started;
}

bool SaveAndWait(frmReport &window, const std::function<bool()> &save)
{
    QSignalSpy finished(&window, &frmReport::SaveFinished);
    if (!save())
        return false;
    if (finished.isEmpty() && !finished.wait(kLoadTimeoutMs))
        return false;
    // The first argument of the first SaveFinished tells whether the report was written.
    return finished.first().first().toBool();
}

QTreeView *TreeView(const frmReport &window)
{
    return window.findChild<QTreeView *>(QStringLiteral("trvReport"));
}

QTreeView *ProcedureView(const frmReport &window)
{
    return window.findChild<QTreeView *>(QStringLiteral("lsvFuncs"));
}

ProjectTreeModel *TreeModel(const frmReport &window)
{
    // Null when the view's model is of another type.
    return qobject_cast<ProjectTreeModel *>(TreeView(window)->model());
}

ProcedureListModel *ListModel(const frmReport &window)
{
    return qobject_cast<ProcedureListModel *>(ProcedureView(window)->model());
}

QToolBar *ToolBar(const frmReport &window)
{
    return window.findChild<QToolBar *>(QStringLiteral("tlbReport"));
}

QMenu *Menu(const frmReport &window, const char *name)
{
    return window.findChild<QMenu *>(QString::fromLatin1(name));
}

ViewPanel *Panel(const frmReport &window, const QString &key)
{
    return window.findChild<ViewPanel *>(QStringLiteral("pnl") + key);
}

QLabel *ColourSwatch(const frmReport &window, int index)
{
    return window.findChild<QLabel *>(QStringLiteral("lblColor%1").arg(index));
}

frmColor *ColourPicker(const frmReport &window)
{
    return window.findChild<frmColor *>(QStringLiteral("frmColor"));
}

frmProblems *ProblemWindow(const frmReport &window)
{
    return window.findChild<frmProblems *>(QStringLiteral("frmProblems"));
}

QToolButton *ProblemButton(const frmReport &window)
{
    return window.findChild<QToolButton *>(QStringLiteral("Problems"));
}

NodeIndex SelectedNode(const frmReport &window)
{
    return TreeModel(window)->NodeOf(TreeView(window)->currentIndex());
}

WinColour ReportTextColour(const frmReport &window, int index)
{
    return ReadableTextColour(window.Settings().view.colours[static_cast<std::size_t>(index)]);
}

LoadedProject CallProject()
{
    TempProject files;
    files.Write("Calls.vbp", "Type=Exe\nModule=modA; modA.bas\nModule=modB; modB.bas\n");
    files.Write("modA.bas", "Attribute VB_Name = \"modA\"\nPublic Const LIMIT = 3\n"
                            "Public Property Get Name() As String\nEnd Property\n"
                            "Public Sub Main()\n    Calc\nEnd Sub\n");
    files.Write("modB.bas", "Attribute VB_Name = \"modB\"\nPublic Function Calc() As Long\n    Main\nEnd Function\n");
    LoadedProject project = files.Load("Calls.vbp");
    ProjectTree &tree = project.tree;
    const NodeIndex main = tree.Find(u"modA.Main");
    const NodeIndex calc = tree.Find(u"modB.Calc");
    if (main != kNoNode && calc != kNoNode)
        tree.AddCallNode(tree.AddCallNode(main, calc, false), main, false);
    tree.SetAllChecked(true);
    return project;
}
