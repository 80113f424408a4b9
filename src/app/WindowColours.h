#pragma once

#include "colour/ColourValues.h"

#include <QColor>

class QPalette;

// A Windows colour value as Qt shows it. A system colour reference (bit 31) is taken from the
// palette role that plays the same part (window text, window background, button face, ...).
QColor ToQColor(WinColour colour, const QPalette &palette);
