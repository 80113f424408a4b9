#include "app/ColourLabel.h"

#include "app/WindowColours.h"

#include <QMouseEvent>

ColourLabel::ColourLabel(const QString &caption, WinColour backColour, QWidget *parent)
    : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    // Inside the toolbar a widget would take the toolbar's button roles; the swatch paints its own.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    SetBackColour(backColour);
}

void ColourLabel::SetBackColour(WinColour colour) {
    mBackColour = colour;
    QPalette colours = palette();
    // The same colours in every state: a disabled swatch still shows the user's colour.
    colours.setColor(QPalette::Window, ToQColor(colour, colours));
    colours.setColor(QPalette::WindowText, ToQColor(ForeColour(), colours));
    setPalette(colours);
}

void ColourLabel::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && isEnabled())
        emit Clicked();
    QLabel::mousePressEvent(event);
}
