/*
 * Maps 1-based palette cells to table colours and to pixel rectangles on the 17-pixel pitch, maps
 * client points back to cells, and places the popup window on its screen.
 */
#include "colour/ColourPalette.h"

#include <QtMath>

#include <algorithm>
#include <array>

namespace {

using PaletteRow = std::array<WinColour, kPaletteColumns>;

constexpr std::array<PaletteRow, kPaletteRows> kPalette{{
    {0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF},
    {0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF},
    {0x00C0C0C0, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF},
    {0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0},
    {0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080},
    {0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040},
}};

// Column or row of a coordinate: the pixel after a swatch's last one already belongs to the next.
int HitTestAxis(qreal coordinate, int count)
{
    // With the 17-pixel pitch, x 15 gives 16 / 17 = 0, so column 1; x 16 gives 17 / 17 = 1, so
    // column 2; x 200 gives 12, which is clamped to the last column.
    return std::min(qRound(coordinate + 1) / kCellPitch + 1, count);
}

} // namespace

WinColour PaletteColour(PaletteCell cell)
{
    // The table is indexed row first, unlike PaletteCell's column-first order.
    return kPalette[cell.row - 1][cell.column - 1];
}

std::optional<PaletteCell> FindPaletteCell(WinColour colour)
{
    // Columns are the outer loop, so a colour that sits in two cells resolves to the leftmost one.
    for (int column = 1; column <= kPaletteColumns; ++column)
        for (int row = 1; row <= kPaletteRows; ++row)
            if (kPalette[row - 1][column - 1] == colour)
                return PaletteCell{column, row};
    return std::nullopt;
}

PaletteCell HitTestCell(QPointF point)
{
    return {HitTestAxis(point.x(), kPaletteColumns), HitTestAxis(point.y(), kPaletteRows)};
}

QRect CellFrameRect(PaletteCell cell)
{
    return {kCellPitch * (cell.column - 1), kCellPitch * (cell.row - 1), kCellPitch, kCellPitch};
}

QRect CellSwatchRect(PaletteCell cell)
{
    // For cell (2,3) the frame is (17,34,17,17) and the swatch is (18,35,16,16).
    return CellFrameRect(cell).adjusted(1, 1, 0, 0);
}

QPoint HoldOnWorkArea(const QRect &window, const ScreenArea &area)
{
    QPoint topLeft = window.topLeft();
    // A 139-pixel window at x 1900, on a work area that ends at 1920, overhangs by 119 and moves
    // to 1781.
    const int rightOverhang = window.x() + window.width() - (area.workArea.x() + area.workArea.width());
    if (rightOverhang > 0)
        topLeft.rx() -= rightOverhang;
    const int bottomOverhang = window.y() + window.height() - (area.workArea.y() + area.workArea.height());
    if (bottomOverhang > 0)
        topLeft.ry() -= bottomOverhang;
    topLeft.setX(std::max(topLeft.x(), area.screen.x()));
    topLeft.setY(std::max(topLeft.y(), area.screen.y()));
    return topLeft;
}
