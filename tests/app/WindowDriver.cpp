#include "WindowDriver.h"

#include "app/frmReport.h"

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
