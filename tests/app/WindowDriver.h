#pragma once

#include "project/LoadedProject.h"

#include <QString>

#include <functional>

class frmReport;

// Starts a load through the window (a path, a menu item, a dialog answer) and waits until its
// closing steps are done. False when no load started or it did not end in time.
bool WaitForLoad(frmReport &window, const std::function<void()> &start);
bool LoadAndWait(frmReport &window, const QString &path);

// A finished load of two modules that call each other, with a constant and a property beside the
// procedures, and a two-level call tree under modA.Main (modA.Main@modB.Calc@modA.Main), made by
// hand so that it does not depend on the call-tree pass.
LoadedProject CallProject();
