#pragma once

#include "colour/ColourValues.h"

class QLabel;

// A colour label is the one place a report colour lives. It keeps the Windows colour value itself,
// so that a value read from the settings (even a system colour reference) is stored back unchanged,
// and shows it as its background. Its text colour is never chosen: it always follows the back
// colour (ContrastTextColor).

// Gives the label the back colour and the matching text colour.
void SetLabelBackColour(QLabel &label, WinColour back);
// The label's back colour; a label that was never given one reports the background it shows.
WinColour LabelBackColour(const QLabel &label);
// The text colour the label shows.
WinColour LabelTextColour(const QLabel &label);
