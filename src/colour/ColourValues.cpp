#include "colour/ColourValues.h"

WinColour ContrastTextColor(WinColour colour)
{
    const int average = (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
    return average <= 128 ? kWhite : kBlack;
}
