#pragma once

#include "colour/ColourValues.h"
#include "load/LoadedProject.h"

#include <QString>

#include <functional>

class ProcedureListModel;
class ProjectTreeModel;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeView;
class ViewPanel;
class frmColor;
class frmProblems;
class frmReport;

// Triggers the window's command by its name, as a click on its menu item would. False, with the
// reason in the test's log, when the window has no such command or it is disabled: a test that
// means to use a command must find it usable. Use as QVERIFY(TriggerAction(window, "actReload")).
[[nodiscard]] bool TriggerAction(frmReport &window, const char *name);

// Starts a load through the window (a path, a menu item, a dialog answer) and waits until its
// closing steps are done. False when no load started, a check within start failed (at once,
// rather than waiting for a load that the failed check may have left blocked) or it did not end
// in time.
bool WaitForLoad(frmReport &window, const std::function<void()> &start);
bool LoadAndWait(frmReport &window, const QString &path);
// Starts a report save (save() returns whether one started) and waits until it has ended; true
// when a report was written.
bool SaveAndWait(frmReport &window, const std::function<bool()> &save);

// The window's controls, found by their names as a user's tool would find them.
QTreeView *TreeView(const frmReport &window);
QTreeView *ProcedureView(const frmReport &window);
ProjectTreeModel *TreeModel(const frmReport &window);
ProcedureListModel *ListModel(const frmReport &window);
QToolBar *ToolBar(const frmReport &window);
QMenu *Menu(const frmReport &window, const char *name);
ViewPanel *Panel(const frmReport &window, const QString &key);
QLabel *ColourSwatch(const frmReport &window, int index);
frmColor *ColourPicker(const frmReport &window);
frmProblems *ProblemWindow(const frmReport &window);
QToolButton *ProblemButton(const frmReport &window);
// The node of the tree's current index, or kNoNode.
NodeIndex SelectedNode(const frmReport &window);
// The text colour of a colour label: whichever of black and white reads better on its colour.
WinColour ReportTextColour(const frmReport &window, int index);

// A finished load of two modules that call each other, with a constant and a property beside the
// procedures, and a two-level call tree under modA.Main (modA.Main@modB.Calc@modA.Main), made by
// hand so that it does not depend on the call-tree pass.
LoadedProject CallProject();
