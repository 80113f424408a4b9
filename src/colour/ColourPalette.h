#pragma once

#include "colour/ColourValues.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <optional>

// The drop-down palette's fixed colours and geometry: 8 columns (greys, then red, orange, yellow,
// green, cyan, blue, magenta) by 6 rows (light to dark), 16-pixel swatches on a 17-pixel pitch.
// Cells are addressed by column 1-8 and row 1-6; column or row 0 means no cell.

inline constexpr int kPaletteColumns = 8;
inline constexpr int kPaletteRows = 6;
inline constexpr int kCellPitch = 17;
// The window that holds the 136 x 102 pixel palette inside a one-pixel border. Cell positions and
// the hit test are in client coordinates, which start inside the border.
inline constexpr int kPaletteWindowWidth = 139;
inline constexpr int kPaletteWindowHeight = 105;
inline constexpr int kPaletteBorder = 1;

struct PaletteCell {
    int column = 0;
    int row = 0;

    bool IsNone() const { return column == 0 || row == 0; }
    friend bool operator==(const PaletteCell &, const PaletteCell &) = default;
};

// The colour of a cell; cell must not be none.
WinColour PaletteColour(PaletteCell cell);

// The first cell of that colour, searching column by column and within a column row by row.
std::optional<PaletteCell> FindPaletteCell(WinColour colour);

// The cell a client point hits. A point on a swatch's right or bottom outline or in the gap after
// it belongs to the next cell; the margin beyond the last column and row belongs to them.
PaletteCell HitTestCell(QPointF point);

// The square around a cell's swatch, one pixel wider on the left and top: the selection ring.
QRect CellFrameRect(PaletteCell cell);
// The cell's swatch, outline included.
QRect CellSwatchRect(PaletteCell cell);

// The screen the palette opens on: its whole area and its work area (without the task bar).
struct ScreenArea {
    QRect screen;
    QRect workArea;
};

// Where a window of that geometry goes so that it stays whole: moved left or up until its right or
// bottom edge meets the work area's, but never left of or above the screen's origin, which wins.
// The work area's own left and top edges are not limits, as a task bar there only covers a strip.
QPoint HoldOnWorkArea(const QRect &window, const ScreenArea &area);
