#pragma once

#include "PromptBoxDouble.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

class frmReport;

// What every window test starts from: a settings folder of its own (no test reads the user's
// settings or another test's), the prompt double that answers the window's questions, and the
// window itself, started and shown. Made in a test's init and dropped in its cleanup.
class WindowFixture final {
public:
    // prompts answers the window's questions instead of the fixture's own double.
    explicit WindowFixture(PromptBox *prompts = nullptr);
    ~WindowFixture();

    // A new window on the fixture's settings, in place of the one before; Start shows it and
    // loads what the command line names.
    frmReport &NewWindow(const QString &commandLine = QString());
    // A new window with the project loaded; nullptr when the load did not end with it.
    frmReport *NewWindowWith(const QString &project);
    frmReport &Window() const { return *mWindow; }
    // The window closed and gone; its settings stay for the next one.
    void CloseWindow();
    PromptBoxDouble &Prompts() const { return *mPrompts; }
    QString SettingsFile() const;

    // The sample project of the repository.
    static QString DemoPath();
    // Fixes the reports' time of writing (SOURCE_DATE_EPOCH), so that two reports of one tree, the
    // window's and the command line's, are byte for byte equal.
    static void FixReportTime();

private:
    QTemporaryDir mDir;
    std::unique_ptr<PromptBoxDouble> mPrompts;
    PromptBox *mAnswering;
    std::unique_ptr<frmReport> mWindow;
};

// Runs its function when it goes out of scope, however the scope is left: a check that fails and
// returns still releases a gate or restores what the test changed.
template <typename Function> class ScopeExit final {
public:
    explicit ScopeExit(Function function) : mFunction(std::move(function)) {}
    ~ScopeExit() { mFunction(); }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    Function mFunction;
};
