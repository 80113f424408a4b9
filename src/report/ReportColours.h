#pragma once

#include "colour/ColourValues.h"

#include <QString>

#include <array>

// The four report colours, each the back colour of one colour label: 0 the page, 1 the project
// header, 2 the folder bars, 3 the item bars. Their text colours are never stored: each is
// ContrastTextColor of its back colour.
using ReportColours = std::array<WinColour, 4>;

// White page, blue project, dark blue (blue 192) folders, cyan items.
inline constexpr ReportColours kDefaultReportColours = {0x00FFFFFFu, 0x00FF0000u, 0x00C00000u, 0x00FFFF00u};

// The colour as HTML writes it: "#" and six upper-case hexadecimal digits, red, green, blue. The top
// byte is ignored.
QString HtmlColor(WinColour colour);

// Reads "C0,C1,C2,C3", each colour as ParseColourValue takes it. A system colour (bit 31 set) is
// refused: it names a colour of the desktop, which a report cannot know. Returns an empty string
// and fills colours when the text is valid, else says what is wrong and leaves colours unchanged.
QString ParseReportColours(const QString &text, ReportColours &colours);
