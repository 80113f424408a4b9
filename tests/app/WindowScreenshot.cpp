// Saves a picture of the window with a project loaded, for the README:
//   kestrune_window_screenshot OUTPUT.png PROJECT.vbp
// Run it on a real display or under xvfb-run, so that the fonts are the desktop's.

#include "PromptBoxDouble.h"
#include "app/frmReport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: kestrune_window_screenshot OUTPUT.png PROJECT.vbp\n", stderr);
        return 2;
    }
    QTemporaryDir settings;
    PromptBoxDouble prompts;
    frmReport window(prompts, settings.filePath(QStringLiteral("Kestrune.ini")));
    window.Start(arguments.at(2));
    int status = 1;
    // The project loads once the window is up; the picture is taken after it has been painted.
    QTimer::singleShot(500, &app, [&] {
        if (window.IsProjectLoaded() && window.grab().save(arguments.at(1)))
            status = 0;
        else
            std::fputs("kestrune_window_screenshot: the project did not load or the picture was not saved\n",
                       stderr);
        app.quit();
    });
    app.exec();
    return status;
}
