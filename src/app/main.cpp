// kestrune: the window. Opens the project named on the command line, if any.

#include "app/frmReport.h"
#include "base/Platform.h"
#include "base/TextCodec.h"
#include "widgets/QtPromptBox.h"
#include "widgets/QtTranslation.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *kHelp =
    "usage: kestrune [PROJECT.vbp|GROUP.vbg]\n"
    "Opens the Kestrune window; a project file or group named here is loaded once the window is up.\n"
    "Each run is a window of its own: a second kestrune PROJECT.vbp opens a new window.\n"
    "  -h, --help          print this help and exit\n"
    "  -platform NAME      the Qt platform to show the window on (xcb, wayland, offscreen, ...)\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or this help was printed\n"
    "  1  no display could be opened\n"
    "\n"
    "Example:\n"
    "  kestrune Demo.vbp\n";

constexpr const char *kNoDisplay =
    "kestrune: 画面に接続できないため、ウィンドウを開けません (DISPLAY を確かめてください)\n";

// Messages of the platform start, held back: when no display can be opened they are replaced by
// one line of our own; otherwise they are passed on as usual.
QList<std::pair<QtMsgType, QString>> gStartMessages;

void HoldStartMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    gStartMessages.append({type, message});
}

// Help is printed before Qt starts, so that it needs no display.
bool HelpAsked(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

// Without any display named, Qt would abort; say so in one line instead. A platform chosen
// explicitly (offscreen, vnc, ...) is left to Qt, and so are systems whose desktop is always there.
bool DisplayNamed(int argc, char *argv[])
{
    if (!Platform::UsesDisplayServer() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-platform")
            return true;
    }
    return false;
}

int RunWindow(int argc, char *argv[])
{
    if (HelpAsked(argc, argv)) {
        // Where there is no one to read standard output (a window program started from the
        // Windows desktop), the help is shown in a message box instead.
        if (Platform::ConnectStandardOutput()) {
            // LF line ends, as the command-line tool writes them.
            Platform::SetBinaryMode(stdout);
            std::fputs(kHelp, stdout);
            std::fflush(stdout);
            return 0;
        }
        QApplication app(argc, argv);
        QMessageBox::information(nullptr, QStringLiteral("Kestrune"), QString::fromLatin1(kHelp));
        return 0;
    }
    if (!DisplayNamed(argc, argv)) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto &[type, message] : gStartMessages) {
        if (previous)
            previous(type, QMessageLogContext(), message);
    }
    gStartMessages.clear();
    QCoreApplication::setApplicationName(QStringLiteral("Kestrune"));
    // Qt's own dialogs and buttons in Japanese, the default; the window changes them to the language
    // of its settings.
    QtTranslation::Install(QStringLiteral("ja"));

    QtPromptBox prompts;
    // Without a converter for the project files' encoding every file would read as empty.
    if (const QString problem = TextCodec::CheckEncoding(QString::fromLatin1(TextCodec::kDefaultEncoding));
        !problem.isEmpty()) {
        prompts.ShowMessage(nullptr, problem, PromptBox::kOk | PromptBox::kIconCritical);
        return 1;
    }
    frmReport window(prompts);
    window.Start(frmReport::CommandLineText(app.arguments().mid(1)));
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The window and the application are gone when RunWindow returns; the application has waited
    // for the threads of its pool.
    Platform::EndProcess(RunWindow(argc, argv));
}
