#include "WindowDriver.h"

#include "app/frmReport.h"
#include "support/TempProject.h"

#include <QSignalSpy>

namespace {

// Generous: the tests also run under the sanitizers on a shared machine.
constexpr int kLoadTimeoutMs = 120000;

} // namespace

bool WaitForLoad(frmReport &window, const std::function<void()> &start)
{
    QSignalSpy finished(&window, &frmReport::LoadFinished);
    start();
    if (!finished.isEmpty())
        return true;
    if (!window.IsBusy())
        return false; // nothing started
    return finished.wait(kLoadTimeoutMs);
}

bool LoadAndWait(frmReport &window, const QString &path)
{
    bool started = false;
    return WaitForLoad(window, [&] { started = window.LoadProject(path); }) && started;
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
