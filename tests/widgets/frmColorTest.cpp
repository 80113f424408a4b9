/*
 * Tests the colour palette: its 48 colours, the hit test from a client point to a cell, placement
 * on the work area, and the modal picker window driven by mouse and keys. Each picker test opens
 * the palette through VisitPalette. The Step list of presses, releases and keys is replayed on the
 * open window from inside its modal loop, and the driver cancels the palette if the steps leave it
 * open. A test checks what ShowEx returns, whether the steps themselves closed the window, and the
 * selection left behind. Placement tests inject a fixed 1024 x 768 screen through
 * SetScreenAreaSource, so the expected points do not depend on the machine's display.
 */
#include "PaletteDriver.h"

#include "colour/ColourPalette.h"
#include "support/WindowTestMain.h"
#include "widgets/SystemColours.h"
#include "widgets/frmColor.h"

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <set>
#include <utility>

namespace {

// One thing the user does at the open palette.
struct Step {
    // Press and Release use point and button; Key uses only key.
    enum Kind { Press, Release, Key } kind = Key;
    QPoint point;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::Key key = Qt::Key_unknown;
};
using Steps = QList<Step>;

// Points of the palette window, border included.
Step PressAt(QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    return {Step::Press, point, button};
}
Step ReleaseAt(QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    return {Step::Release, point, button};
}
Step Press(PaletteCell cell, Qt::MouseButton button = Qt::LeftButton)
{
    return PressAt(CellCentre(cell), button);
}
Step Release(PaletteCell cell, Qt::MouseButton button = Qt::LeftButton)
{
    return ReleaseAt(CellCentre(cell), button);
}
Steps Click(PaletteCell cell, Qt::MouseButton button = Qt::LeftButton)
{
    return {Press(cell, button), Release(cell, button)};
}
// A click at a client point, as the hit test sees it.
Steps ClickAtClient(QPoint client)
{
    return {PressAt(PalettePoint(client)), ReleaseAt(PalettePoint(client))};
}
Step Key(Qt::Key key)
{
    // Key steps take no point and NoButton, so Perform sends them as key clicks.
    return {Step::Key, {}, Qt::NoButton, key};
}

// Replays the steps on the picker in order; the coordinates are the palette window's, border
// included.
void Perform(frmColor &picker, const Steps &steps)
{
    for (const Step &step : steps) {
        // A step that has already closed the palette ends the replay, so later steps go to no
        // hidden window.
        if (!picker.isVisible())
            return;
        switch (step.kind) {
        case Step::Press:
            QTest::mousePress(&picker, step.button, {}, step.point);
            break;
        case Step::Release:
            QTest::mouseRelease(&picker, step.button, {}, step.point);
            break;
        case Step::Key:
            QTest::keyClick(&picker, step.key);
            break;
        }
    }
}

// Opens the palette with initial under no anchor, performs the steps and returns ShowEx's result.
WinColour ShowAndPerform(frmColor &picker, WinColour initial, const Steps &steps, bool *closedBySteps = nullptr)
{
    // This value stays only if ShowEx never returns, which makes a palette that never opens show
    // up as a mismatch.
    WinColour result = 0xFFFFFFFF;
    const PaletteVisit visit = VisitPalette(
        picker, [&] { result = picker.ShowEx(initial); }, [&](frmColor &open) { Perform(open, steps); });
    if (closedBySteps)
        *closedBySteps = visit.closedByActions;
    return result;
}

// A screen of 1024 x 768 at the origin with a 40-pixel task bar at the bottom.
const ScreenArea kScreen{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728)};

} // namespace

// These are needed so QTest data columns and QFETCH can carry these types.
Q_DECLARE_METATYPE(PaletteCell)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(ScreenArea)

class frmColorTest final : public QObject {
    Q_OBJECT

private slots:
    void PaletteHoldsFortyEightDistinctColours();
    void HitTestFindsTheCell_data();
    void HitTestFindsTheCell();
    void ShowExReturnsThePickOrTheInitialColour_data();
    void ShowExReturnsThePickOrTheInitialColour();
    void SelectionCarriesOverUnlessTheColourIsInThePalette();
    void HoldOnWorkAreaKeepsTheWindowWhole_data();
    void HoldOnWorkAreaKeepsTheWindowWhole();
    void OpensBelowTheAnchorOnTheWorkArea_data();
    void OpensBelowTheAnchorOnTheWorkArea();
    void OpensAtTheMousePointerWithoutAnAnchor();
    void PressOnAnotherWindowCancels();
    void SelectedCellShowsWhiteAndBlackRings();
};

void frmColorTest::PaletteHoldsFortyEightDistinctColours()
{
    // The set keeps one of each colour, so a size of 48 (8 columns by 6 rows) shows that no two
    // cells share one. Each colour must also lead FindPaletteCell back to its own cell.
    std::set<WinColour> colours;
    for (int column = 1; column <= kPaletteColumns; ++column)
        for (int row = 1; row <= kPaletteRows; ++row) {
            colours.insert(PaletteColour({column, row}));
            QCOMPARE(FindPaletteCell(PaletteColour({column, row})), std::optional(PaletteCell{column, row}));
        }
    QCOMPARE(colours.size(), std::size_t(48));
    QCOMPARE(PaletteColour({2, 3}), WinColour(0x000000FF));
    QCOMPARE(PaletteColour({3, 6}), WinColour(0x00404080));
    // The four default report colours.
    QCOMPARE(FindPaletteCell(0x00FFFFFF), std::optional(PaletteCell{1, 1}));
    QCOMPARE(FindPaletteCell(0x00FF0000), std::optional(PaletteCell{7, 3}));
    QCOMPARE(FindPaletteCell(0x00C00000), std::optional(PaletteCell{7, 4}));
    QCOMPARE(FindPaletteCell(0x00FFFF00), std::optional(PaletteCell{6, 3}));
    QCOMPARE(FindPaletteCell(0x00123456), std::nullopt);
    // A value with its top byte set is not a palette colour, even though its low bytes are all
    // zero like black's.
    QCOMPARE(FindPaletteCell(0x80000000), std::nullopt);
}

// Points are client coordinates, rounded to whole pixels before the hit test: 15.4 falls in column
// 1 and 15.6 in column 2. A cell's right or bottom outline pixel (x 16, y 84) belongs to the next
// cell. Points right of or below the grid clamp to the last column or row.
void frmColorTest::HitTestFindsTheCell_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<PaletteCell>("cell");
    QTest::newRow("first pixel") << QPointF(0, 0) << PaletteCell{1, 1};
    QTest::newRow("inside column 1") << QPointF(15, 8) << PaletteCell{1, 1};
    QTest::newRow("right outline of column 1") << QPointF(16, 8) << PaletteCell{2, 1};
    QTest::newRow("gap after column 1") << QPointF(17, 8) << PaletteCell{2, 1};
    QTest::newRow("rounded down") << QPointF(15.4, 8) << PaletteCell{1, 1};
    QTest::newRow("rounded up") << QPointF(15.6, 8) << PaletteCell{2, 1};
    QTest::newRow("inside row 5") << QPointF(8, 83) << PaletteCell{1, 5};
    QTest::newRow("bottom outline of row 5") << QPointF(8, 84) << PaletteCell{1, 6};
    QTest::newRow("below the last row") << QPointF(8, 102) << PaletteCell{1, 6};
    QTest::newRow("right of the last column") << QPointF(136, 8) << PaletteCell{8, 1};
    QTest::newRow("last client pixel") << QPointF(137, 103) << PaletteCell{8, 6};
    QTest::newRow("cell (2, 3)") << QPointF(CellSwatchRect({2, 3}).center()) << PaletteCell{2, 3};
}

void frmColorTest::HitTestFindsTheCell()
{
    QFETCH(QPointF, point);
    QFETCH(PaletteCell, cell);
    const PaletteCell hit = HitTestCell(point);
    QCOMPARE(hit.column, cell.column);
    QCOMPARE(hit.row, cell.row);
}

// closes tells whether the steps closed the palette themselves, rather than the driver's cancel.
// selection is the picker's cell afterwards. Blue 0x00FF0000 is cell (7, 3); off-palette starts
// with no selection, which is PaletteCell{}.
void frmColorTest::ShowExReturnsThePickOrTheInitialColour_data()
{
    QTest::addColumn<uint>("initial");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<uint>("result");
    QTest::addColumn<PaletteCell>("selection");

    const uint blue = 0x00FF0000, red = 0x000000FF, offPalette = 0x00123456;
    QTest::newRow("Enter keeps blue") << blue << Steps{Key(Qt::Key_Enter)} << true << blue << PaletteCell{7, 3};
    QTest::newRow("Return keeps blue") << blue << Steps{Key(Qt::Key_Return)} << true << blue << PaletteCell{7, 3};
    QTest::newRow("click picks red") << blue << Click({2, 3}) << true << red << PaletteCell{2, 3};
    QTest::newRow("click on the right outline picks the next column")
        << blue << ClickAtClient({16, 8}) << true << 0x00C0C0FFu << PaletteCell{2, 1};
    QTest::newRow("click in the right margin picks the last column")
        << blue << ClickAtClient({136, 8}) << true << 0x00FFC0FFu << PaletteCell{8, 1};
    QTest::newRow("click below the last row picks row 6")
        << blue << ClickAtClient({8, 102}) << true << 0x00000000u << PaletteCell{1, 6};
    // The palette window is 139 x 105 (1024 - 885 and 728 - 623 in the placement rows), so x 139
    // and y 105 are one pixel past its edges.
    QTest::newRow("press left of the palette cancels")
        << blue << Steps{PressAt({-5, 50})} << true << blue << PaletteCell{7, 3};
    QTest::newRow("press just right of the palette cancels")
        << blue << Steps{PressAt({139, 50})} << true << blue << PaletteCell{7, 3};
    QTest::newRow("press just below the palette cancels")
        << blue << Steps{PressAt({50, 105})} << true << blue << PaletteCell{7, 3};
    // The right button moves the selection but picks nothing, so ShowEx returns the initial
    // colour.
    QTest::newRow("right click moves the selection and cancels")
        << blue << Click({2, 3}, Qt::RightButton) << true << blue << PaletteCell{2, 3};
    // The steps leave the palette open, and the driver then cancels it, so the initial colour
    // comes back.
    QTest::newRow("press and release on different cells only moves")
        << blue << Steps{Press({2, 3}), Release({4, 3})} << false << blue << PaletteCell{2, 3};
    QTest::newRow("release outside picks nothing")
        << blue << Steps{Press({8, 1}), ReleaseAt({200, 8})} << false << blue << PaletteCell{8, 1};
    QTest::newRow("Esc cancels after a move")
        << blue << Steps{Key(Qt::Key_Down), Key(Qt::Key_Escape)} << true << blue << PaletteCell{7, 4};
    // Down goes from (7, 3) to (7, 4), Left to (6, 4), and Enter returns that cell's colour.
    QTest::newRow("arrows move, Enter picks") << blue << Steps{Key(Qt::Key_Down), Key(Qt::Key_Left), Key(Qt::Key_Enter)}
                                              << true << 0x00C0C000u << PaletteCell{6, 4};
    QTest::newRow("left and up stop at the top-left")
        << 0x00FFFFFFu << Steps{Key(Qt::Key_Left), Key(Qt::Key_Up), Key(Qt::Key_Enter)} << true << 0x00FFFFFFu
        << PaletteCell{1, 1};
    QTest::newRow("right and up stop at the top-right")
        << 0x00FFC0FFu << Steps{Key(Qt::Key_Right), Key(Qt::Key_Up), Key(Qt::Key_Enter)} << true << 0x00FFC0FFu
        << PaletteCell{8, 1};
    QTest::newRow("left and down stop at the bottom-left")
        << 0x00000000u << Steps{Key(Qt::Key_Left), Key(Qt::Key_Down), Key(Qt::Key_Enter)} << true << 0x00000000u
        << PaletteCell{1, 6};
    QTest::newRow("right and down stop at the bottom-right")
        << 0x00400040u << Steps{Key(Qt::Key_Right), Key(Qt::Key_Down), Key(Qt::Key_Enter)} << true << 0x00400040u
        << PaletteCell{8, 6};
    QTest::newRow("other keys change nothing")
        << blue << Steps{Key(Qt::Key_A), Key(Qt::Key_Home), Key(Qt::Key_Space)} << false << blue << PaletteCell{7, 3};
    QTest::newRow("Enter with nothing selected returns the initial colour")
        << offPalette << Steps{Key(Qt::Key_Enter)} << true << offPalette << PaletteCell{};
    QTest::newRow("off-palette colour, then a click picks the cell")
        << offPalette << Click({3, 2}) << true << 0x0080C0FFu << PaletteCell{3, 2};
    // With no selection, the first arrow selects (1, 1) rather than moving one cell to the right.
    QTest::newRow("off-palette colour, an arrow starts at the first cell")
        << offPalette << Steps{Key(Qt::Key_Right), Key(Qt::Key_Enter)} << true << 0x00FFFFFFu << PaletteCell{1, 1};
}

void frmColorTest::ShowExReturnsThePickOrTheInitialColour()
{
    QFETCH(uint, initial);
    QFETCH(Steps, steps);
    QFETCH(bool, closes);
    QFETCH(uint, result);
    QFETCH(PaletteCell, selection);

    // A fresh picker per row, so no selection carries over from an earlier row.
    frmColor picker;
    bool closedBySteps = false;
    QCOMPARE(ShowAndPerform(picker, initial, steps, &closedBySteps), WinColour(result));
    QCOMPARE(closedBySteps, closes);
    QCOMPARE(picker.Selection().column, selection.column);
    QCOMPARE(picker.Selection().row, selection.row);
    // The palette is hidden whichever way it closed, whether by the steps or by the driver's
    // cancel.
    QVERIFY(!picker.isVisible());
}

void frmColorTest::SelectionCarriesOverUnlessTheColourIsInThePalette()
{
    // One picker is used throughout, so each visit starts from the selection the one before left.
    frmColor picker;
    QCOMPARE(ShowAndPerform(picker, 0x00FF0000, Click({2, 3})), WinColour(0x000000FF));

    // Opened with a colour outside the palette, it shows the earlier pick, and Enter takes it.
    PaletteCell shown;
    WinColour result = 0;
    VisitPalette(
        picker, [&] { result = picker.ShowEx(0x00123456); },
        [&](frmColor &open) {
            shown = open.Selection();
            QTest::keyClick(&open, Qt::Key_Enter);
        });
    QCOMPARE(shown, (PaletteCell{2, 3}));
    QCOMPARE(result, WinColour(0x000000FF));

    // A colour in the palette moves the selection to it, also when the user then cancels.
    QCOMPARE(ShowAndPerform(picker, 0x00000000, {Key(Qt::Key_Escape)}), WinColour(0x00000000));
    QCOMPARE(picker.Selection(), (PaletteCell{1, 6}));
    // 0x00ABCDEF is not in the palette, so the selection stays at (1, 6). Up moves it to (1, 5),
    // whose colour Enter returns.
    QCOMPARE(ShowAndPerform(picker, 0x00ABCDEF, {Key(Qt::Key_Up), Key(Qt::Key_Enter)}), WinColour(0x00404040));
}

// With the 139 x 105 window on kScreen, the right limit is 1024 - 139 = 885 and the bottom limit
// is 728 - 105 = 623. Left and top are held to the screen's, not the work area's (see
// taskBarTopLeft). When the screen is smaller than the window, the top-left pull wins, giving (0,
// 0).
void frmColorTest::HoldOnWorkAreaKeepsTheWindowWhole_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<ScreenArea>("area");
    QTest::addColumn<QPoint>("placed");

    QTest::newRow("room enough") << QPoint(100, 200) << kScreen << QPoint(100, 200);
    QTest::newRow("touching the right edge") << QPoint(885, 200) << kScreen << QPoint(885, 200);
    QTest::newRow("past the right edge") << QPoint(1000, 200) << kScreen << QPoint(885, 200);
    QTest::newRow("over the task bar") << QPoint(100, 700) << kScreen << QPoint(100, 623);
    QTest::newRow("past the bottom-right corner") << QPoint(1020, 760) << kScreen << QPoint(885, 623);
    QTest::newRow("left of the screen") << QPoint(-30, 200) << kScreen << QPoint(0, 200);
    QTest::newRow("above the screen") << QPoint(100, -10) << kScreen << QPoint(100, 0);
    const ScreenArea taskBarTopLeft{QRect(0, 0, 1024, 768), QRect(60, 40, 964, 728)};
    QTest::newRow("a task bar at the top or left is no limit") << QPoint(10, 10) << taskBarTopLeft << QPoint(10, 10);
    const ScreenArea tiny{QRect(0, 0, 100, 80), QRect(0, 0, 100, 80)};
    QTest::newRow("a screen smaller than the palette keeps its top-left corner")
        << QPoint(50, 50) << tiny << QPoint(0, 0);
    const ScreenArea leftScreen{QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 984)};
    // x -1300 is held to the screen's left, -1280; y 990 is pulled up to 984 - 105 = 879.
    QTest::newRow("a screen left of the main one") << QPoint(-1300, 990) << leftScreen << QPoint(-1280, 879);
}

void frmColorTest::HoldOnWorkAreaKeepsTheWindowWhole()
{
    QFETCH(QPoint, wanted);
    QFETCH(ScreenArea, area);
    QFETCH(QPoint, placed);
    QCOMPARE(HoldOnWorkArea(QRect(wanted, QSize(kPaletteWindowWidth, kPaletteWindowHeight)), area), placed);
}

// The anchor's global bottom-left gives the wanted point: (10 + 100, 5 + 20 + 50) = (110, 75). At
// x 900 that gives 1000, held back to 885; at y 620 it gives 690, held up to 623.
void frmColorTest::OpensBelowTheAnchorOnTheWorkArea_data()
{
    QTest::addColumn<QPoint>("anchorAt");
    QTest::addColumn<QPoint>("placed");
    // The window's client area starts at (100, 50); the anchor is 60 x 20.
    QTest::newRow("below the anchor") << QPoint(10, 5) << QPoint(110, 75);
    QTest::newRow("moved back from the right edge") << QPoint(900, 5) << QPoint(885, 75);
    QTest::newRow("moved up from the task bar") << QPoint(10, 620) << QPoint(110, 623);
}

void frmColorTest::OpensBelowTheAnchorOnTheWorkArea()
{
    QFETCH(QPoint, anchorAt);
    QFETCH(QPoint, placed);

    QWidget window;
    window.setGeometry(100, 50, 1000, 700);
    QLabel anchor(&window);
    anchor.setGeometry(QRect(anchorAt, QSize(60, 20)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    frmColor picker(&window);
    // A fixed screen replaces the real one, so the expected points do not depend on the test
    // machine's display.
    picker.SetScreenAreaSource([](QPoint) { return kScreen; });
    const PaletteVisit visit = VisitPalette(
        picker, [&] { picker.ShowEx(0x00FF0000, &anchor); }, [](frmColor &) {});
    QVERIFY(visit.opened);
    // The expected points hold only if the window really sits at (100, 50), so that is checked as
    // well.
    QCOMPARE(window.mapToGlobal(QPoint(0, 0)), QPoint(100, 50));
    QCOMPARE(visit.position, placed);
}

void frmColorTest::OpensAtTheMousePointerWithoutAnAnchor()
{
    frmColor picker;
    picker.SetScreenAreaSource([](QPoint) { return kScreen; });
    QCursor::setPos(300, 400);
    const PaletteVisit visit = VisitPalette(
        picker, [&] { picker.ShowEx(0x00FF0000); }, [](frmColor &) {});
    // With no anchor, the palette's top-left goes to the pointer, compared here with the position
    // as read back.
    QCOMPARE(visit.position, QCursor::pos());
}

void frmColorTest::PressOnAnotherWindowCancels()
{
    QWidget window;
    window.setGeometry(100, 50, 400, 300);
    QLabel anchor(&window);
    anchor.setGeometry(10, 10, 60, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    frmColor picker(&window);
    WinColour result = 0;
    // The press goes to the window below through the window system; the open palette takes it.
    const PaletteVisit visit = VisitPalette(
        picker, [&] { result = picker.ShowEx(0x00FF0000, &anchor); },
        [&](frmColor &) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200)); });
    QVERIFY(visit.closedByActions);
    // A press outside cancels, so the initial colour comes back.
    QCOMPARE(result, WinColour(0x00FF0000));
}

void frmColorTest::SelectedCellShowsWhiteAndBlackRings()
{
    const QColor buttonFace = ToQColor(kSystemButtonFace);
    const QColor outline = ToQColor(kSystemButtonText);
    QImage before, after;
    frmColor picker;
    VisitPalette(
        picker, [&] { picker.ShowEx(0x00FF0000); },
        [&](frmColor &open) {
            before = open.grab().toImage();
            QTest::keyClick(&open, Qt::Key_Down);
            after = open.grab().toImage();
        });
    // The grab is the whole palette window, so pixel points from PalettePoint index it directly.
    QCOMPARE(before.size(), QSize(kPaletteWindowWidth, kPaletteWindowHeight));

    // Blue starts selected at (7, 3). Offsets from its frame's top-left show a white outer ring at
    // 0 and 16, a black inner ring at 1 and 15, and the swatch at 8.
    const QPoint selected = PalettePoint(CellFrameRect({7, 3}).topLeft());
    QCOMPARE(before.pixelColor(selected), QColor(Qt::white));
    QCOMPARE(before.pixelColor(selected + QPoint(16, 16)), QColor(Qt::white));
    QCOMPARE(before.pixelColor(selected + QPoint(1, 1)), QColor(Qt::black));
    QCOMPARE(before.pixelColor(selected + QPoint(15, 15)), QColor(Qt::black));
    // WinColour keeps red in the low byte, so 0x00FF0000 paints as RGB (0, 0, 255).
    QCOMPARE(before.pixelColor(selected + QPoint(8, 8)), QColor(0, 0, 255));

    // Moved away: the outer ring turns to the button face, the swatch has its ordinary outline.
    QCOMPARE(after.pixelColor(selected), buttonFace);
    QCOMPARE(after.pixelColor(selected + QPoint(1, 1)), outline);
    QCOMPARE(after.pixelColor(selected + QPoint(16, 16)), outline);
    QCOMPARE(after.pixelColor(selected + QPoint(15, 15)), QColor(0, 0, 255));
    const QPoint below = PalettePoint(CellFrameRect({7, 4}).topLeft());
    QCOMPARE(after.pixelColor(below), QColor(Qt::white));
    QCOMPARE(after.pixelColor(below + QPoint(1, 1)), QColor(Qt::black));
}

KESTRUNE_WINDOW_TEST_MAIN(frmColorTest)
#include "frmColorTest.moc"
