/*
 * Each fixture owns a temporary settings folder, a prompt double and at most one window. Every
 * window is built on that folder's settings file and answered by either the caller's PromptBox or
 * the fixture's double. NewWindow replaces any earlier window.
 */
#include "WindowFixture.h"

#include "WindowDriver.h"
#include "app/frmReport.h"

#include <QFileInfo>

// The fixture's own double is always made, so Prompts() works even when another PromptBox answers.
WindowFixture::WindowFixture(PromptBox *prompts)
    : mPrompts(std::make_unique<PromptBoxDouble>()), mAnswering(prompts ? prompts : mPrompts.get())
{
}

// The window goes first: it answers to the prompts and writes into the folder.
WindowFixture::~WindowFixture()
{
    mWindow.reset();
}

frmReport &WindowFixture::NewWindow(const QString &commandLine)
{
    // The old window is destroyed before the new one opens the same settings file.
    mWindow.reset();
    mWindow = std::make_unique<frmReport>(*mAnswering, SettingsFile());
    mWindow->Start(commandLine);
    return *mWindow;
}

frmReport *WindowFixture::NewWindowWith(const QString &project)
{
    frmReport &window = NewWindow();
    return LoadAndWait(window, project) ? &window : nullptr;
}

void WindowFixture::CloseWindow()
{
    mWindow.reset();
}

QString WindowFixture::SettingsFile() const
{
    return mDir.filePath(QStringLiteral("Kestrune.ini"));
}

QString WindowFixture::DemoPath()
{
    return QFileInfo(QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp")).absoluteFilePath();
}

void WindowFixture::FixReportTime()
{
    // qputenv sets this for the whole process, so later tests in the same run see it too.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
}
