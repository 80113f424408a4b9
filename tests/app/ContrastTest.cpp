// What the window shows must be readable whatever the report colours: the texts and the ticks of the
// tree against their rows, the bars in the desktop's own colours. Checked on pictures of the window.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/WindowTestMain.h"
#include "widgets/SystemColours.h"

#include <QApplication>
#include <QImage>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

namespace {

int Lightness(QColor colour)
{
    return qGray(colour.rgb());
}

// The largest difference in lightness between a pixel of the area and the colour.
int MostContrast(const QImage &image, const QRect &area, QColor against)
{
    int most = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, std::abs(Lightness(image.pixelColor(x, y)) - Lightness(against)));
    }
    return most;
}

// The difference between the lightest and the darkest pixel of the area.
int Spread(const QImage &image, const QRect &area)
{
    int lightest = 0;
    int darkest = 255;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int l = Lightness(image.pixelColor(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    }
    return lightest - darkest;
}

// Where the view draws a node's check box and text.
QStyleOptionViewItem ItemOption(const QTreeView &view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                      QStyleOptionViewItem::HasDisplay;
    option.decorationSize = view.iconSize();
    option.text = index.data().toString();
    option.font = view.font();
    option.checkState = Qt::Checked;
    option.widget = &view;
    return option;
}

} // namespace

class ContrastTest final : public QObject {
    Q_OBJECT

private slots:
    void ticksAndTextsReadOnEveryRow_data()
    {
        QTest::addColumn<QList<uint>>("colours");
        QTest::newRow("defaults") << QList<uint>{0x00FFFFFFu, 0x00FF0000u, 0x00C00000u, 0x00FFFF00u};
        QTest::newRow("black page") << QList<uint>{0x00000000u, 0x00FF0000u, 0x00C00000u, 0x00FFFF00u};
        QTest::newRow("button face page") << QList<uint>{kSystemButtonFace, 0x00FF0000u, 0x00C00000u, 0x00FFFF00u};
        QTest::newRow("white and black levels") << QList<uint>{0x00FFFFFFu, 0x00000000u, 0x00FFFFFFu, 0x00000000u};
    }

    void ticksAndTextsReadOnEveryRow()
    {
        QFETCH(QList<uint>, colours);
        WindowFixture fixture;
        frmReport &window = fixture.NewWindow();
        window.resize(800, 900);
        for (int i = 0; i < 4; ++i)
            window.Options().SetReportColour(i, colours.at(i));
        window.FinishLoad(CallProject());
        window.Navigator().ExpandAll(true);
        QTreeView &view = *TreeView(window);
        view.setCurrentIndex(QModelIndex());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = view.viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("KESTRUNE_CONTRAST_PICTURES"))
            picture.save(QStringLiteral("%1/%2.png")
                             .arg(qEnvironmentVariable("KESTRUNE_CONTRAST_PICTURES"), QTest::currentDataTag()));
        const ProjectTree &tree = window.Project().tree;

        // The project, a folder, a member, a declaration and a call node: levels 0 to 4.
        for (const char16_t *key : {u"Calls.vbp", u"File", u"modA", u"modA.Main", u"modA.Main@modB.Calc"}) {
            const NodeIndex node = tree.Find(key);
            QVERIFY(node != kNoNode);
            const QModelIndex index = TreeModel(window)->IndexOf(node);
            const QStyleOptionViewItem option = ItemOption(view, index);
            QStyle *style = view.style();
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
            const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
            const QColor back = ToQColor(TreeModel(window)->BackColor(node));
            // The tick stands out from its box, and the text from its row.
            QVERIFY2(Spread(picture, box.adjusted(2, 2, -2, -2)) >= 128, qPrintable(QString::fromUtf16(key) + " tick"));
            QVERIFY2(MostContrast(picture, text, back) >= 100, qPrintable(QString::fromUtf16(key) + " text"));
        }
    }

    void barsKeepTheDesktopsColoursOnADarkPage()
    {
        WindowFixture fixture;
        frmReport &window = fixture.NewWindow();
        window.Options().SetReportColour(0, 0x00000000u);
        window.SetInfoText(QStringLiteral("プロジェクト読込完了"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor desktop = QApplication::palette().color(QPalette::Window);
        for (QWidget *bar : {static_cast<QWidget *>(window.findChild<QStatusBar *>()),
                             static_cast<QWidget *>(ToolBar(window)), window.findChild<QWidget *>("stbView")}) {
            const QImage picture = bar->grab().toImage();
            // Its background is the desktop's, and something on it reads against that.
            QCOMPARE(picture.pixelColor(picture.width() - 2, picture.height() / 2), desktop);
            QVERIFY(MostContrast(picture, picture.rect(), desktop) >= 100);
        }
    }
};

KESTRUNE_WINDOW_TEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
