#include "widgets/SystemColours.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleOfSystemColour(int index)
{
    switch (index) {
    case 0:  // scroll bar
    case 10: // active border
    case 11: // inactive border
    case 15: // button face
        return QPalette::Button;
    case 2:  // active caption
    case 13: // highlight
    case 26: // hot-tracked item
    case 29: // highlighted menu item
        return QPalette::Highlight;
    case 9:  // caption text
    case 14: // highlighted text
        return QPalette::HighlightedText;
    case 7: // menu text
    case 8: // window text
        return QPalette::WindowText;
    case 16: // button shadow
        return QPalette::Dark;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18: // button text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 21: // dark 3-D shadow
        return QPalette::Shadow;
    case 22: // 3-D light
        return QPalette::Midlight;
    case 23: // tooltip text
        return QPalette::ToolTipText;
    case 24: // tooltip background
        return QPalette::ToolTipBase;
    case 5: // window
        return QPalette::Base;
    default:
        return QPalette::Window;
    }
}

} // namespace

WinColour GetSysColor(int index)
{
    return FromQColor(QGuiApplication::palette().color(QPalette::Active, RoleOfSystemColour(index)));
}

WinColour ResolvedColour(WinColour colour)
{
    return IsSystemColour(colour) ? GetSysColor(static_cast<int>(colour & 0xFF)) : colour;
}

WinColour ReadableTextColour(WinColour back)
{
    return ContrastTextColor(ResolvedColour(back));
}

QColor ToQColor(WinColour colour)
{
    colour = ResolvedColour(colour);
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

WinColour FromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return static_cast<WinColour>(rgb.red()) | static_cast<WinColour>(rgb.green()) << 8 |
           static_cast<WinColour>(rgb.blue()) << 16;
}
