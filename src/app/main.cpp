// kestrune: the window. Opens the project named on the command line, if any.

#include "app/frmReport.h"
#include "widgets/QtPromptBox.h"
#include "widgets/QtTranslation.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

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
        _exit(1);
    }
    gStartMessages.append({type, message});
}

// Without any display named, Qt would abort; say so in one line instead. A platform chosen
// explicitly (offscreen, vnc, ...) is left to Qt.
bool DisplayNamed(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-platform")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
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
    // Qt's own dialogs and buttons in Japanese, like the window's texts.
    QtTranslation::Install(QStringLiteral("ja"));

    QtPromptBox prompts;
    frmReport window(prompts);
    window.Start(frmReport::CommandLineText(app.arguments().mid(1)));
    return app.exec();
}
