// Writes a picture of the open palette hanging below a colour strip, for the README:
//   xvfb-run -a build/tests/colour/kestrune_palette_screenshot docs/colour-palette.png
#include "colour/ColourLabel.h"
#include "colour/ReportColourChooser.h"
#include "colour/ReportColourPainter.h"
#include "colour/frmColor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Ignores every repaint the chooser sends, since the picture shows only the labels and the open
// palette.
class NoPainter final : public ReportColourPainter {
public:
    void SetTreeBackColor(WinColour) override {}
    void SetTreeForeColor(WinColour) override {}
    void SetLevelColors(int, WinColour, WinColour) override {}
    void SetWindowBackColor(WinColour) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    // QApplication is made before the argument check because it takes Qt's own options out of argc
    // and argv first.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrune_palette_screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    // The top of a main window: the colour strip, with room below it for the palette.
    QWidget strip;
    strip.resize(360, 150);
    auto *layout = new QHBoxLayout(&strip);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    ReportColourChooser::Labels labels{};
    const char *const captions[] = {"ページ", "プロジェクト", "フォルダ", "モジュール"};
    // Index 0 is the page label; its white matches the Qt::white given to the strip's background
    // below.
    const WinColour defaults[] = {0x00FFFFFF, 0x00FF0000, 0x00C00000, 0x00FFFF00};
    for (int index = 0; index < ReportColourChooser::kLabelCount; ++index) {
        labels[index] = new QLabel(QString::fromUtf8(captions[index]), &strip);
        labels[index]->setAlignment(Qt::AlignCenter);
        labels[index]->setMinimumSize(84, 22);
        labels[index]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SetLabelBackColour(*labels[index], defaults[index]);
        layout->addWidget(labels[index]);
    }
    // The main window takes the page colour as its background.
    QPalette background = strip.palette();
    background.setColor(QPalette::Window, Qt::white);
    strip.setPalette(background);

    frmColor picker(&strip);
    NoPainter painter;
    ReportColourChooser chooser(labels, picker, painter);
    strip.move(20, 20);
    strip.show();

    // Stays 1 when the grab never runs or the save fails; 2 is kept for a wrong argument count.
    int status = 1;
    QTimer::singleShot(500, &strip, [&] { chooser.ChooseColor(2); });
    // The grab has its own timer, half a second after the palette is opened for label index 2,
    // with the picker as context; it ends by rejecting the picker, a cancel that keeps the labels'
    // colours, before quitting the loop.
    QTimer::singleShot(1000, &picker, [&] {
        const QRect area = strip.frameGeometry();
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // With no format given, save picks one from the output name's suffix.
        status = shot.save(output) ? 0 : 1;
        picker.reject();
        app.quit();
    });
    app.exec();
    return status;
}
