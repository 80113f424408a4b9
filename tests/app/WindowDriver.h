#pragma once

#include <QString>

#include <functional>

class frmReport;

// Starts a load through the window (a path, a menu item, a dialog answer) and waits until its
// closing steps are done. False when no load started or it did not end in time.
bool WaitForLoad(frmReport &window, const std::function<void()> &start);
bool LoadAndWait(frmReport &window, const QString &path);
