#pragma once

#include <QStringView>

#include <cstdint>

// Colours are Windows colour values: red in the low byte, then green, then blue (&H00BBGGRR).
// Bit 31 set makes a value a reference to a system colour, whose index is in the low bits.
using WinColour = std::uint32_t;

inline constexpr WinColour kWhite = 0x00FFFFFFu;
inline constexpr WinColour kBlack = 0x00000000u;

inline constexpr bool IsSystemColour(WinColour colour)
{
    return (colour & 0x80000000u) != 0;
}
inline constexpr int RedOf(WinColour colour)
{
    return static_cast<int>(colour & 0xFF);
}
inline constexpr int GreenOf(WinColour colour)
{
    return static_cast<int>((colour >> 8) & 0xFF);
}
inline constexpr int BlueOf(WinColour colour)
{
    return static_cast<int>((colour >> 16) & 0xFF);
}

// White or black, whichever reads better on the colour: white when the average of the three
// components (remainder dropped) is at most 128. The top byte is ignored.
WinColour ContrastTextColor(WinColour colour);

// The contrast between two colours as the accessibility guidelines measure it: (L1 + 0.05) /
// (L2 + 0.05) of their relative luminances, lighter over darker, from 1 to 21. The top byte is ignored.
double ContrastRatio(WinColour a, WinColour b);
// Black or white, whichever has the larger contrast with the colour: at least 4.58:1 on any colour.
WinColour MostContrastingText(WinColour colour);

// Reads a colour written as a Visual Basic hexadecimal literal ("&H00BBGGRR", one to eight digits,
// an optional closing "&") or as a decimal number, signed 32-bit as stored by Visual Basic or
// unsigned. Blanks around it are ignored. Returns false, leaving colour unchanged, for anything else.
bool ParseColourValue(QStringView text, WinColour &colour);
