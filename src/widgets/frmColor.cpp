#include "widgets/frmColor.h"

#include "widgets/SystemColours.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

// The background shows between and around the swatches and in the ring of unselected cells; the
// swatch outlines are drawn in the foreground colour. The border sets the palette off the window
// below it.
constexpr WinColour kBackColour = kSystemButtonFace;
constexpr WinColour kForeColour = kSystemButtonText;
constexpr WinColour kBorderColour = kSystemButtonShadow;
constexpr QPointF kClientOrigin(kPaletteBorder, kPaletteBorder);

ScreenArea ScreenAreaAt(QPoint point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry()};
}

// A square whose outline runs through the pixels at both corners of the rectangle, filled inside.
void DrawSquare(QPainter &painter, const QRect &pixels, const QColor &outline, const QColor &fill)
{
    painter.setPen(QPen(outline, 0));
    painter.setBrush(fill);
    painter.drawRect(pixels.adjusted(0, 0, -1, -1));
}

} // namespace

frmColor::frmColor(QWidget *parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), mScreenArea(ScreenAreaAt)
{
    // A press outside closes the palette and nothing else: it must not reach the window below.
    setAttribute(Qt::WA_NoMouseReplay);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kPaletteWindowWidth, kPaletteWindowHeight);
}

void frmColor::SetScreenAreaSource(ScreenAreaSource source)
{
    mScreenArea = std::move(source);
}

WinColour frmColor::ShowEx(WinColour initial, QWidget *anchor, QWidget *container)
{
    SelectColor(initial);

    const QPoint wanted = anchor ? PlaceBelow(anchor, container) : QCursor::pos();
    move(HoldOnWorkArea(QRect(wanted, size()), mScreenArea(wanted)));

    // As a popup the palette receives every mouse press, also those outside it, until it closes.
    mCancelled = true;
    exec();
    if (mCancelled || mSelection.IsNone())
        return initial;
    return PaletteColour(mSelection);
}

QPoint frmColor::PlaceBelow(QWidget *anchor, QWidget *container) const
{
    if (!container)
        container = anchor->parentWidget();
    const QPoint topLeft = container ? container->mapToGlobal(anchor->pos()) : anchor->pos();
    return {topLeft.x(), topLeft.y() + anchor->height()};
}

void frmColor::SelectColor(WinColour colour)
{
    // A colour outside the palette leaves the selection of the last opening in place.
    if (const std::optional<PaletteCell> cell = FindPaletteCell(colour))
        SelectCell(*cell);
}

void frmColor::SelectCell(PaletteCell cell)
{
    if (cell == mSelection)
        return;
    mSelection = cell;
    update();
}

void frmColor::MoveSelection(int columnStep, int rowStep)
{
    if (mSelection.IsNone()) {
        // With nothing selected yet the keys start from the first cell.
        SelectCell({1, 1});
        return;
    }
    SelectCell({std::clamp(mSelection.column + columnStep, 1, kPaletteColumns),
                std::clamp(mSelection.row + rowStep, 1, kPaletteRows)});
}

void frmColor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawSquare(painter, rect(), ToQColor(kBorderColour), ToQColor(kBackColour));
    painter.translate(kClientOrigin);
    for (int column = 1; column <= kPaletteColumns; ++column)
        for (int row = 1; row <= kPaletteRows; ++row)
            DrawCellFrame(painter, {column, row}, PaletteCell{column, row} == mSelection);
}

void frmColor::DrawCellFrame(QPainter &painter, PaletteCell cell, bool on) const
{
    const QColor fill = ToQColor(PaletteColour(cell));
    const QRect frame = CellFrameRect(cell);
    const QRect swatch = CellSwatchRect(cell);
    if (on) {
        // A white outer ring and a black inner ring around the colour.
        DrawSquare(painter, frame, Qt::white, fill);
        DrawSquare(painter, swatch.adjusted(0, 0, -1, -1), Qt::black, fill);
    } else {
        // The ordinary swatch, its outer ring in the background colour.
        DrawSquare(painter, frame, ToQColor(kBackColour), fill);
        DrawSquare(painter, swatch, ToQColor(kForeColour), fill);
    }
}

void frmColor::mousePressEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint())) {
        CloseCancelled();
        return;
    }
    SelectCell(HitTestCell(event->position() - kClientOrigin));
}

void frmColor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        CloseCancelled();
        return;
    }
    // A release outside the palette picks nothing: it may end a drag off the palette or the very
    // click that opened it.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (HitTestCell(event->position() - kClientOrigin) == mSelection)
        ClosePicked();
}

void frmColor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        MoveSelection(-1, 0);
        break;
    case Qt::Key_Up:
        MoveSelection(0, -1);
        break;
    case Qt::Key_Right:
        MoveSelection(1, 0);
        break;
    case Qt::Key_Down:
        MoveSelection(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ClosePicked();
        break;
    case Qt::Key_Escape:
        CloseCancelled();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void frmColor::ClosePicked()
{
    mCancelled = false;
    accept();
}

void frmColor::CloseCancelled()
{
    mCancelled = true;
    reject();
}
