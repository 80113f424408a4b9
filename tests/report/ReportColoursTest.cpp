/*
 * Checks the conversion between stored colours, written as 0x00BBGGRR, and HTML "#RRGGBB". It also
 * checks the default palette with the text colour chosen to contrast with each entry, the parsing
 * of a comma-separated list of exactly four colours, and ParseColourValue for single values.
 * Parsing that fails must leave the colours it was given untouched.
 */
#include "report/ReportColours.h"

#include <gtest/gtest.h>

// The low byte is red, so 0x00ABCDEF becomes #EFCDAB. The top byte is dropped, so 0x80000005
// becomes #050000.
TEST(ReportColours, HtmlColorWritesRedGreenBlueAndIgnoresTheTopByte)
{
    struct Case {
        WinColour colour;
        const char *html;
    } cases[] = {
        {0x00C00000, "#0000C0"}, {0x000080FF, "#FF8000"}, {0x00FFFFFF, "#FFFFFF"}, {0x00000000, "#000000"},
        {0x00ABCDEF, "#EFCDAB"}, {0x12010203, "#030201"}, {0x80000005, "#050000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HtmlColor(c.colour), c.html) << std::hex << c.colour;
}

TEST(ReportColours, TheDefaultsAreWhiteBlueDarkBlueAndCyan)
{
    // The four entries are, in order, the page, the header, the folder bars and the item bars.
    // Blue and dark blue take white text, while white and cyan take black.
    const char *back[] = {"#FFFFFF", "#0000FF", "#0000C0", "#00FFFF"};
    const char *text[] = {"#000000", "#FFFFFF", "#FFFFFF", "#000000"};
    for (std::size_t i = 0; i < kDefaultReportColours.size(); ++i) {
        EXPECT_EQ(HtmlColor(kDefaultReportColours[i]), back[i]) << i;
        EXPECT_EQ(HtmlColor(ContrastTextColor(kDefaultReportColours[i])), text[i]) << i;
    }
}

TEST(ReportColours, ReadsFourColoursAsHexadecimalLiteralsOrDecimalNumbers)
{
    struct Case {
        const char *text;
        bool valid;
        ReportColours colours;
    } cases[] = {
        {"&H00FFFFFF,&HFF0000,&h00c00000&, 16776960", true, {0x00FFFFFF, 0xFF0000, 0xC00000, 0xFFFF00}},
        {"0,1,255,16777215", true, {0, 1, 255, 0xFFFFFF}},
        {" &H0 , &H00000001 ,65280 ,  &HABCDEF ", true, {0, 1, 0xFF00, 0xABCDEF}},
        {"&H01FFFFFF,0,0,0", true, {0x01FFFFFF, 0, 0, 0}},
        {"&H00FFFFFF,&HFF0000,&HC00000", false, {}},
        {"1,2,3,4,5", false, {}},
        {"", false, {}},
        {"1,,3,4", false, {}},
        {"&H,0,0,0", false, {}},
        {"&H123456789,0,0,0", false, {}},
        {"&HGG,0,0,0", false, {}},
        {"0x10,0,0,0", false, {}},
        {"#FFFFFF,0,0,0", false, {}},
        {"+5,0,0,0", false, {}},
        {"1.5,0,0,0", false, {}},
        {"4294967296,0,0,0", false, {}},
        {"99999999999999999999,0,0,0", false, {}},
        {"１２,0,0,0", false, {}},
        {"&H80000005,0,0,0", false, {}},  // a system colour
        {"-2147483643,0,0,0", false, {}}, // the same, as Visual Basic stores it
        {"-1,0,0,0", false, {}},
    };
    for (const Case &c : cases) {
        ReportColours colours = kDefaultReportColours;
        const QString error = ParseReportColours(QString::fromUtf8(c.text), colours);
        EXPECT_EQ(error.isEmpty(), c.valid) << c.text << " " << error.toStdString();
        // On an error the colours must still hold the defaults they started with.
        EXPECT_EQ(colours, c.valid ? c.colours : kDefaultReportColours) << c.text;
    }
}

TEST(ReportColours, ParseColourValueTakesSignedValuesAsVisualBasicStoresThem)
{
    WinColour colour = 7;
    // A signed value is read as its 32-bit pattern, so -2147483643 becomes 0x80000005.
    EXPECT_TRUE(ParseColourValue(u"-2147483643", colour));
    EXPECT_EQ(colour, 0x80000005u);
    EXPECT_TRUE(ParseColourValue(u"4294967295", colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    // This is one below the signed 32-bit range, so it is rejected. The failure, like the lone
    // "-", leaves colour at 0xFFFFFFFF.
    EXPECT_FALSE(ParseColourValue(u"-2147483649", colour));
    EXPECT_FALSE(ParseColourValue(u"-", colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}
