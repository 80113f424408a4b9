/*
 * Keeps a label's colour in two places: the raw value as a dynamic property, which LabelBackColour
 * reads back, and its QColor form in the palette, which the label paints and LabelTextColour
 * reads.
 */
#include "colour/ColourLabel.h"

#include "colour/SystemColours.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace {

constexpr char kBackColourProperty[] = "kestruneBackColour";

} // namespace

void SetLabelBackColour(QLabel &label, WinColour back)
{
    label.setProperty(kBackColourProperty, QVariant::fromValue(back));
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, ToQColor(back));
    palette.setColor(QPalette::WindowText, ToQColor(ContrastTextColor(back)));
    label.setPalette(palette);
    // Without auto-fill, a QLabel does not paint its Window role.
    label.setAutoFillBackground(true);
}

WinColour LabelBackColour(const QLabel &label)
{
    const QVariant stored = label.property(kBackColourProperty);
    if (stored.isValid())
        return stored.value<WinColour>();
    return FromQColor(label.palette().color(QPalette::Window));
}

WinColour LabelTextColour(const QLabel &label)
{
    return FromQColor(label.palette().color(QPalette::WindowText));
}
