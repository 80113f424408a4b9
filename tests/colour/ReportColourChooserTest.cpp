/*
 * Drives ReportColourChooser over a strip of four colour labels and a real frmColor palette,
 * through VisitPalette, which runs a trigger and then actions at the open palette.
 * RecordingPainter writes each repaint as one line, so a test compares the exact calls and their
 * order. ColourStrip builds the labels in their default colours and reads them back as back/text
 * hex pairs. The cases cover a cancel, a click on a cell, the page label that repaints the whole
 * tree, colours with no cell in the palette, and opening the palette by mouse on a label.
 */
#include "PaletteDriver.h"

#include "colour/ColourLabel.h"
#include "colour/ReportColourChooser.h"
#include "colour/ReportColourPainter.h"
#include "colour/SystemColours.h"
#include "colour/frmColor.h"
#include "report/ReportColours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

QString Hex(WinColour colour)
{
    // Eight upper-case hex digits, zero-padded: 0xC00000 gives "00C00000", the form of every
    // expected string.
    return QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

// Writes down every repaint, one line each, in order.
class RecordingPainter final : public ReportColourPainter {
public:
    QStringList calls;

    void SetTreeBackColor(WinColour back) override { calls << "tree back " + Hex(back); }
    void SetTreeForeColor(WinColour text) override { calls << "tree text " + Hex(text); }
    void SetLevelColors(int level, WinColour text, WinColour back) override
    {
        calls << QStringLiteral("level %1 text %2 back %3").arg(level).arg(Hex(text), Hex(back));
    }
    void SetWindowBackColor(WinColour back) override { calls << "window back " + Hex(back); }
};

// The colour strip of the main window: four labels in their default colours.
struct ColourStrip {
    QWidget window;
    ReportColourChooser::Labels labels{};
    // Declared after window, so it is built after it and destroyed before it, and so leaves the
    // window's children before the window would delete them.
    frmColor picker{&window};
    RecordingPainter painter;
    // Made only once every label slot is filled, since the chooser is handed the labels array.
    std::unique_ptr<ReportColourChooser> chooser;

    ColourStrip()
    {
        const char *const captions[] = {"ページ", "プロジェクト", "フォルダ", "モジュール"};
        const WinColour defaults[] = {0x00FFFFFF, 0x00FF0000, 0x00C00000, 0x00FFFF00};
        auto *layout = new QHBoxLayout(&window);
        for (int index = 0; index < ReportColourChooser::kLabelCount; ++index) {
            labels[index] = new QLabel(QString::fromUtf8(captions[index]), &window);
            SetLabelBackColour(*labels[index], defaults[index]);
            layout->addWidget(labels[index]);
        }
        chooser = std::make_unique<ReportColourChooser>(labels, picker, painter);
        window.move(200, 100);
        window.show();
    }

    QStringList Colours() const
    {
        QStringList colours;
        for (const QLabel *label : labels)
            colours << Hex(LabelBackColour(*label)) + "/" + Hex(LabelTextColour(*label));
        return colours;
    }

    // Chooses on label index, doing actions at the open palette.
    PaletteVisit Choose(int index, const std::function<void(frmColor &)> &actions)
    {
        return VisitPalette(
            picker, [&] { chooser->ChooseColor(index); }, actions);
    }
};

void PressEscape(frmColor &picker)
{
    QTest::keyClick(&picker, Qt::Key_Escape);
}

std::function<void(frmColor &)> ClickCell(PaletteCell cell)
{
    // The cell is captured by value because the function runs at the palette after ClickCell has
    // returned.
    return [cell](frmColor &picker) { QTest::mouseClick(&picker, Qt::LeftButton, {}, CellCentre(cell)); };
}

// The strip's defaults as Colours() reads them: 0x00FF0000 and 0x00C00000 get white text, the
// other two black.
const QStringList kDefaultColours{"00FFFFFF/00000000", "00FF0000/00FFFFFF", "00C00000/00FFFFFF", "00FFFF00/00000000"};

} // namespace

class ReportColourChooserTest final : public QObject {
    Q_OBJECT

private slots:
    void LabelTextFollowsTheBackColour_data();
    void LabelTextFollowsTheBackColour();
    void CancelKeepsTheColoursAndRepaintsTheLevel();
    void BlackItemsGetWhiteText();
    void PageColourRepaintsTheWholeTreeAndTheWindow();
    void ColourOutsideThePaletteSurvivesACancel_data();
    void ColourOutsideThePaletteSurvivesACancel();
    void ClickOnALabelOpensThePaletteBelowIt();
    void PressOnALabelAndReleaseElsewhereOpensNothing();
};

void ReportColourChooserTest::LabelTextFollowsTheBackColour_data()
{
    QTest::addColumn<uint>("back");
    QTest::addColumn<uint>("text");
    QTest::newRow("black") << 0x00000000u << 0x00FFFFFFu;
    QTest::newRow("white") << 0x00FFFFFFu << 0x00000000u;
    QTest::newRow("middle grey") << 0x00808080u << 0x00FFFFFFu;
    QTest::newRow("top byte ignored") << 0xFF818181u << 0x00000000u;
}

void ReportColourChooserTest::LabelTextFollowsTheBackColour()
{
    QFETCH(uint, back);
    QFETCH(uint, text);
    QLabel label("x");
    SetLabelBackColour(label, back);
    // The stored value comes back whole, top byte and all, though the text colour ignores that
    // byte.
    QCOMPARE(LabelBackColour(label), WinColour(back));
    QCOMPARE(LabelTextColour(label), WinColour(text));
    // What the label shows.
    QCOMPARE(label.palette().color(QPalette::Window), ToQColor(back));
    QCOMPARE(label.palette().color(QPalette::WindowText), ToQColor(text));
    // A QLabel paints its Window colour only with autoFillBackground on, so without it the back
    // colour would not show.
    QVERIFY(label.autoFillBackground());
}

void ReportColourChooserTest::CancelKeepsTheColoursAndRepaintsTheLevel()
{
    ColourStrip strip;
    // Label index i repaints level i − 1, so cancelling on label 2 still sends one call for level
    // 1 with its unchanged colours.
    QVERIFY(strip.Choose(2, PressEscape).closedByActions);
    QCOMPARE(strip.Colours(), kDefaultColours);
    QCOMPARE(strip.painter.calls, QStringList{"level 1 text 00FFFFFF back 00C00000"});
}

void ReportColourChooserTest::BlackItemsGetWhiteText()
{
    ColourStrip strip;
    // The clicked cell turns label 3 black; its one repaint is level 2, with the white contrast
    // text.
    QVERIFY(strip.Choose(3, ClickCell({1, 6})).closedByActions);
    QCOMPARE(LabelBackColour(*strip.labels[3]), WinColour(0x00000000));
    QCOMPARE(LabelTextColour(*strip.labels[3]), WinColour(0x00FFFFFF));
    QCOMPARE(strip.labels[3]->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The HTML report takes its colours from the label.
    QCOMPARE(HtmlColor(LabelBackColour(*strip.labels[3])), QString("#000000"));
    QCOMPARE(HtmlColor(LabelTextColour(*strip.labels[3])), QString("#FFFFFF"));
    // The first three labels keep their defaults.
    QCOMPARE(strip.Colours().mid(0, 3), kDefaultColours.mid(0, 3));
    QCOMPARE(strip.painter.calls, QStringList{"level 2 text 00FFFFFF back 00000000"});
}

void ReportColourChooserTest::PageColourRepaintsTheWholeTreeAndTheWindow()
{
    ColourStrip strip;
    QVERIFY(strip.Choose(0, ClickCell({6, 6})).closedByActions);
    QCOMPARE(strip.Colours()[0], "00404000/00FFFFFF");
    // The page colours go to every node first; the three levels then get their own back.
    const QStringList expected{
        "tree back 00404000",
        "tree text 00FFFFFF",
        "level 0 text 00FFFFFF back 00FF0000",
        "level 1 text 00FFFFFF back 00C00000",
        "level 2 text 00000000 back 00FFFF00",
        "window back 00404000",
    };
    // Levels 0 to 2 are painted from labels 1 to 3 with their own colours, so each level keeps its
    // back over the page colour, and the window comes last.
    QCOMPARE(strip.painter.calls, expected);
}

void ReportColourChooserTest::ColourOutsideThePaletteSurvivesACancel_data()
{
    QTest::addColumn<uint>("stored");
    QTest::newRow("not in the palette") << 0x00123456u;
    QTest::newRow("system colour") << kSystemButtonFace;
}

void ReportColourChooserTest::ColourOutsideThePaletteSurvivesACancel()
{
    QFETCH(uint, stored);
    ColourStrip strip;
    SetLabelBackColour(*strip.labels[1], stored);
    PaletteCell shown{-1, -1};
    strip.Choose(1, [&](frmColor &picker) {
        shown = picker.Selection();
        PressEscape(picker);
    });
    // A stored colour with no cell in the palette opens with PaletteCell{} selected, and
    // cancelling leaves it stored and repaints level 0 with its contrast text.
    QCOMPARE(shown, PaletteCell{});
    QCOMPARE(LabelBackColour(*strip.labels[1]), WinColour(stored));
    QCOMPARE(strip.painter.calls,
             QStringList{QStringLiteral("level 0 text %1 back %2").arg(Hex(ContrastTextColor(stored)), Hex(stored))});
}

void ReportColourChooserTest::ClickOnALabelOpensThePaletteBelowIt()
{
    ColourStrip strip;
    // The click and mapToGlobal below both need the window really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&strip.window));
    QLabel &folders = *strip.labels[2];
    PaletteCell shown;
    const PaletteVisit visit = VisitPalette(
        strip.picker, [&] { QTest::mouseClick(&folders, Qt::LeftButton); },
        [&](frmColor &picker) {
            shown = picker.Selection();
            // The palette opens on the cell of the label's current colour, {7, 4}; Right moves one
            // cell and Enter takes it, 00C000C0.
            QTest::keyClick(&picker, Qt::Key_Right);
            QTest::keyClick(&picker, Qt::Key_Enter);
        });
    QVERIFY(visit.opened);
    // The palette's top-left is the label's bottom-left corner in screen coordinates.
    QCOMPARE(visit.position, folders.mapToGlobal(QPoint(0, folders.height())));
    QCOMPARE(shown, (PaletteCell{7, 4}));
    QCOMPARE(strip.Colours()[2], "00C000C0/00FFFFFF");
    QCOMPARE(strip.painter.calls, QStringList{"level 1 text 00FFFFFF back 00C000C0"});
}

void ReportColourChooserTest::PressOnALabelAndReleaseElsewhereOpensNothing()
{
    ColourStrip strip;
    QLabel &project = *strip.labels[1];
    const PaletteVisit visit = VisitPalette(
        strip.picker,
        [&] {
            QTest::mousePress(&project, Qt::LeftButton);
            // Released at (-10, -10), outside the label, so this press is no click; the right
            // click after it opens nothing either.
            QTest::mouseRelease(&project, Qt::LeftButton, {}, QPoint(-10, -10));
            QTest::mouseClick(&project, Qt::RightButton);
        },
        [](frmColor &) {});
    QVERIFY(!visit.opened);
    // Nothing opened, so not even the level repaint a cancel sends.
    QVERIFY(strip.painter.calls.isEmpty());
}

QTEST_MAIN(ReportColourChooserTest)
#include "ReportColourChooserTest.moc"
