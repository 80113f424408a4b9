#pragma once

#include "colour/ColourPalette.h"
#include "colour/ColourValues.h"

#include <QDialog>

#include <functional>

class QPainter;

// The drop-down palette: 48 fixed colours without a title bar or visible buttons. It hangs below
// the control that opens it, holds the mouse while it is open and closes on the first decisive
// action: a click on a colour or Enter picks; a press outside, a right-button release or Esc
// cancels; the arrow keys move the selection. Keep one instance for the program, so that the
// selection carries over from one opening to the next.
class frmColor final : public QDialog {
    Q_OBJECT

public:
    // The screen the palette opens on, for the point where its top-left corner would go.
    using ScreenAreaSource = std::function<ScreenArea(QPoint)>;

    explicit frmColor(QWidget *parent = nullptr);

    // Opens the palette modally and returns the picked colour, or initial when the user cancels.
    // initial preselects its cell when it is in the palette. The palette hangs from the anchor's
    // bottom-left corner, the anchor's position being read in container's coordinates (by
    // default its own parent's); with no anchor it opens at the mouse pointer.
    WinColour ShowEx(WinColour initial, QWidget *anchor = nullptr, QWidget *container = nullptr);

    PaletteCell Selection() const { return mSelection; }

    // Tests set the screen geometry; by default it is the screen under the palette's position.
    void SetScreenAreaSource(ScreenAreaSource source);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPoint PlaceBelow(QWidget *anchor, QWidget *container) const;
    void SelectColor(WinColour colour);
    void SelectCell(PaletteCell cell);
    void MoveSelection(int columnStep, int rowStep);
    void DrawCellFrame(QPainter &painter, PaletteCell cell, bool on) const;
    void ClosePicked();
    void CloseCancelled();

    ScreenAreaSource mScreenArea;
    PaletteCell mSelection;
    bool mCancelled = true;
};
