#include "app/WindowColours.h"

#include <QPalette>

namespace {

// Windows system colour indices and the palette roles that play their part here.
QPalette::ColorRole RoleOfSystemColour(int index) {
    switch (index) {
    case 5: // COLOR_WINDOW
        return QPalette::Base;
    case 8: // COLOR_WINDOWTEXT
        return QPalette::Text;
    case 13: // COLOR_HIGHLIGHT
        return QPalette::Highlight;
    case 14: // COLOR_HIGHLIGHTTEXT
        return QPalette::HighlightedText;
    case 15: // COLOR_BTNFACE
        return QPalette::Button;
    case 16: // COLOR_BTNSHADOW
        return QPalette::Mid;
    case 18: // COLOR_BTNTEXT
        return QPalette::ButtonText;
    case 20: // COLOR_BTNHIGHLIGHT
        return QPalette::Light;
    case 23: // COLOR_INFOTEXT
        return QPalette::ToolTipText;
    case 24: // COLOR_INFOBK
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ToQColor(WinColour colour, const QPalette &palette) {
    if (IsSystemColour(colour))
        return palette.color(QPalette::Active, RoleOfSystemColour(static_cast<int>(colour & 0xFFu)));
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}
