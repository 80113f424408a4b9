// Writes a picture of the open palette hanging below a colour strip, for the README:
//   xvfb-run -a build/tests/colour/kestrune_palette_screenshot docs/colour-palette.png
#include "app/ColourStrip.h"
#include "widgets/frmColor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrune_palette_screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    // The top of a main window: the colour strip, with room below it for the palette.
    QWidget window;
    window.resize(360, 150);
    auto *layout = new QHBoxLayout(&window);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *strip = new ColourStrip(22, 84, &window);
    layout->addWidget(strip);
    // The main window takes the page colour as its background.
    QPalette background = window.palette();
    background.setColor(QPalette::Window, Qt::white);
    window.setPalette(background);

    frmColor picker(&window);
    window.move(20, 20);
    window.show();

    int status = 1;
    QTimer::singleShot(500, &window, [&] { picker.ShowEx(kDefaultReportColours[2], strip->Label(2)); });
    QTimer::singleShot(1000, &picker, [&] {
        const QRect area = window.frameGeometry();
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        status = shot.save(output) ? 0 : 1;
        picker.reject();
        app.quit();
    });
    app.exec();
    return status;
}
