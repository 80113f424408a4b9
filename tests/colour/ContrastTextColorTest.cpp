/*
 * Checks ContrastTextColor over a table of back colours: 0x808080 still gets white and 0x818181
 * black, and 0xFF818181 gets the same text as 0x818181.
 */
#include "colour/ColourValues.h"

#include <gtest/gtest.h>

TEST(ContrastTextColor, PicksWhiteOnDarkAndBlackOnLight)
{
    struct Case {
        WinColour back, text;
    } cases[] = {
        {0x00FFFFFF, kBlack}, {0x00000000, kWhite}, {0x00808080, kWhite}, {0x00818181, kBlack}, {0x00FF0000, kWhite},
        {0x00FFFF00, kBlack}, {0x0000FFFF, kBlack}, {0x00C00000, kWhite}, {0xFF818181, kBlack}, {0x80000005, kWhite},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContrastTextColor(c.back), c.text) << std::hex << c.back;
}
