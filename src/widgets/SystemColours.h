#pragma once

#include "colour/ColourValues.h"

class QColor;

// Windows colour references to the system's window, window text, button face, button shadow and
// button text colours.
inline constexpr WinColour kSystemWindow = 0x80000005u;
inline constexpr WinColour kSystemWindowText = 0x80000008u;
inline constexpr WinColour kSystemButtonFace = 0x8000000Fu;
inline constexpr WinColour kSystemButtonShadow = 0x80000010u;
inline constexpr WinColour kSystemButtonText = 0x80000012u;

// The current RGB value of a Windows system colour, taken from the application's palette. An index
// that the palette has no counterpart for gives the window background.
WinColour GetSysColor(int index);

// The colour to paint for a Windows colour value; a system colour reference is resolved first.
QColor ToQColor(WinColour colour);
// The RGB value of a Windows colour value, a system colour reference resolved.
WinColour ResolvedColour(WinColour colour);
// White or black, whichever reads better on the colour as it is painted (a system colour resolved).
WinColour ReadableTextColour(WinColour back);
// The Windows colour value of an RGB colour (the alpha channel is dropped).
WinColour FromQColor(const QColor &colour);
