// The colour labels of the toolbar: what they show, and which mouse actions count as a click.

#include "app/ColourStrip.h"
#include "support/WindowTestMain.h"
#include "widgets/SystemColours.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class ColourStripTest final : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a back colour with the text colour the label must pick for it: white on black
    // and on mid grey 0x808080, black on white and on 0x818181. A set top byte, as in 0x7F818181,
    // does not change the pick.
    void labelTextFollowsTheBackColour_data()
    {
        QTest::addColumn<uint>("back");
        QTest::addColumn<uint>("text");
        QTest::newRow("black") << 0x00000000u << 0x00FFFFFFu;
        QTest::newRow("white") << 0x00FFFFFFu << 0x00000000u;
        QTest::newRow("middle grey") << 0x00808080u << 0x00FFFFFFu;
        QTest::newRow("top byte ignored") << 0x7F818181u << 0x00000000u;
    }

    void labelTextFollowsTheBackColour()
    {
        QFETCH(uint, back);
        QFETCH(uint, text);
        ColourStrip strip(22, 60);
        ReportColours colours = kDefaultReportColours;
        colours[2] = back;
        strip.ShowColours(colours);
        const QLabel &label = *strip.Label(2);
        QCOMPARE(label.palette().color(QPalette::Window), ToQColor(back));
        QCOMPARE(label.palette().color(QPalette::WindowText), ToQColor(text));
        QVERIFY(label.autoFillBackground());
        QCOMPARE(strip.Label(1)->palette().color(QPalette::Window), QColor(0, 0, 255));
    }

    void onlyAPressAndReleaseOnOneEnabledLabelIsAClick()
    {
        ColourStrip strip(22, 60);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy clicked(&strip, &ColourStrip::Clicked);
        QTest::mouseClick(strip.Label(2), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 2);

        // Released outside the label, a right click, a disabled label: nothing.
        QTest::mousePress(strip.Label(1), Qt::LeftButton);
        // Pressed on label 1 but released at (-10, -10), which is outside it, so this must not
        // count as a click.
        QTest::mouseRelease(strip.Label(1), Qt::LeftButton, {}, QPoint(-10, -10));
        QTest::mouseClick(strip.Label(1), Qt::RightButton);
        strip.Label(3)->setEnabled(false);
        QTest::mouseClick(strip.Label(3), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

KESTRUNE_WINDOW_TEST_MAIN(ColourStripTest)
#include "ColourStripTest.moc"
