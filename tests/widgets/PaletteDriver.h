#pragma once

#include "colour/ColourPalette.h"

#include <QPoint>

#include <functional>

class frmColor;

// Plays the user at an open palette. The palette is modal, so the actions run from its own event
// loop once it is open.
struct PaletteVisit {
    bool opened = false;
    // The palette was closed by the actions rather than by the driver's safety cancel.
    bool closedByActions = false;
    QPoint position;
};

// Calls open (which is expected to open picker), runs actions on the open palette and cancels the
// palette if they leave it open, so that a failing test cannot hang.
PaletteVisit VisitPalette(frmColor &picker, const std::function<void()> &open,
                          const std::function<void(frmColor &)> &actions);

// The palette window's point for a client point (inside its border).
QPoint PalettePoint(QPoint client);
// The middle of a cell's swatch, in the palette window's coordinates.
QPoint CellCentre(PaletteCell cell);
