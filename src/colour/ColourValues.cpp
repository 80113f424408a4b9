/*
 * Chooses black or white text for a colour, either by component average or by luminance contrast,
 * and parses colour literals from text into WinColour values.
 */
#include "colour/ColourValues.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of an ASCII digit in base 10 or 16; -1 for anything else.
int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

WinColour ContrastTextColor(WinColour colour)
{
    const int average = (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
    // 0x00808080 averages 128 and gets white; 0x00818181 averages 129 and gets black.
    return average <= 128 ? kWhite : kBlack;
}

namespace {

double Luminance(WinColour colour)
{
    const auto linear = [](int component) {
        const double c = component / 255.0;
        // Each 0-255 component is linearised by the sRGB transfer curve before it is weighted.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(colour)) + 0.7152 * linear(GreenOf(colour)) + 0.0722 * linear(BlueOf(colour));
}

} // namespace

double ContrastRatio(WinColour a, WinColour b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 offset keeps the ratio finite when one colour is black; white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WinColour MostContrastingText(WinColour colour)
{
    // Ties go to white.
    return ContrastRatio(colour, kWhite) >= ContrastRatio(colour, kBlack) ? kWhite : kBlack;
}

bool ParseColourValue(QStringView text, WinColour &colour)
{
    QStringView body = text.trimmed();
    int base = 10;
    bool negative = false;
    if (body.startsWith(u"&H", Qt::CaseInsensitive)) {
        base = 16;
        body = body.sliced(2);
        if (body.endsWith(u'&'))
            body.chop(1);
    } else if (body.startsWith(u'-')) {
        // A sign is accepted only in decimal form, so "&H-1" fails at the digit check.
        negative = true;
        body = body.sliced(1);
    }
    // At most eight hexadecimal or ten decimal digits, so the value cannot overflow below.
    if (body.isEmpty() || body.size() > (base == 16 ? 8 : 10))
        return false;
    std::int64_t value = 0;
    for (QChar c : body) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return false;
        value = value * base + digit;
    }
    if (negative)
        value = -value;
    // Accepting both ranges lets signed and unsigned spellings agree: "-1" and "4294967295" both
    // become 0xFFFFFFFF after the cast.
    if (value < -2147483648LL || value > 4294967295LL)
        return false;
    colour = static_cast<WinColour>(static_cast<std::uint32_t>(value));
    return true;
}
