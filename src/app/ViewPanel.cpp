/*
 * Draws a view-bar label as a panel, sunken while on and raised with greyed text while off, and
 * reports each left click with its key in either state.
 */
#include "app/ViewPanel.h"

#include <QMouseEvent>

ViewPanel::ViewPanel(const QString &key, const QString &text, int width, QWidget *parent)
    : QLabel(text, parent), mKey(key)
{
    setObjectName(QStringLiteral("pnl") + key);
    setToolTip(text);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(width);
    setLineWidth(1);
    // Starts on, so that the frame and the text colour are set before the first paint.
    SetOn(true);
}

void ViewPanel::SetOn(bool on)
{
    mOn = on;
    setFrameStyle(QFrame::Panel | (on ? QFrame::Sunken : QFrame::Raised));
    // Greyed by colour, not by disabling: a disabled widget would no longer take the click.
    QPalette colours = palette();
    // Without a parent yet, the colours come from a default palette.
    const QPalette &source = parentWidget() ? parentWidget()->palette() : QPalette();
    colours.setColor(QPalette::WindowText,
                     source.color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    setPalette(colours);
}

void ViewPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked(mKey);
    QLabel::mousePressEvent(event);
}
