/*
 * Builds the toolbar's strip of four report-colour labels and turns left-button clicks on them
 * into Clicked(index). The constructor creates the labels and filters their events. ShowColours
 * paints each label from the report colours. Retranslate sets the captions, the tooltips and one
 * common width. The strip catches the labels' mouse events itself, keeping the pressed label in
 * mPressedLabel so that only a release on that same label counts.
 */
#include "app/ColourStrip.h"

#include "widgets/SystemColours.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Both tables hold untranslated texts in label order and are translated each time Retranslate
// runs.
const std::array<const char *, ColourStrip::kLabelCount> kCaptions = {
    QT_TRANSLATE_NOOP("ColourStrip", "ページ"), QT_TRANSLATE_NOOP("ColourStrip", "プロジェクト"),
    QT_TRANSLATE_NOOP("ColourStrip", "フォルダ"), QT_TRANSLATE_NOOP("ColourStrip", "モジュール")};
const std::array<const char *, ColourStrip::kLabelCount> kToolTips = {
    QT_TRANSLATE_NOOP("ColourStrip", "ページの色: ツリーとHTMLレポートの地の色 (クリックで変更)"),
    QT_TRANSLATE_NOOP("ColourStrip", "プロジェクトの色: ツリーのプロジェクトとHTMLレポートの見出し (クリックで変更)"),
    QT_TRANSLATE_NOOP("ColourStrip", "フォルダの色: ツリーのフォルダとHTMLレポートのフォルダ行 (クリックで変更)"),
    QT_TRANSLATE_NOOP("ColourStrip", "モジュールの色: フォルダのすぐ下の項目とHTMLレポートの項目行 (クリックで変更)"),
};

} // namespace

ColourStrip::ColourStrip(int height, int minimumWidth, QWidget *parent) : QWidget(parent), mMinimumWidth(minimumWidth)
{
    for (int i = 0; i < kLabelCount; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblColor%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        // Inside the toolbar a widget would take the toolbar's button roles; the label paints its own.
        label->setBackgroundRole(QPalette::Window);
        label->setForegroundRole(QPalette::WindowText);
        label->installEventFilter(this);
        mLabels[static_cast<std::size_t>(i)] = label;
    }
    setFixedHeight(height);
    ShowColours(kDefaultReportColours);
    Retranslate();
}

void ColourStrip::Retranslate()
{
    // Every label gets the width of the widest caption plus 8 pixels, but no less than
    // mMinimumWidth; for example, a widest caption of 60 pixels with a minimum of 50 gives 68 per
    // label and a strip 272 wide.
    int width = mMinimumWidth;
    for (const char *caption : kCaptions)
        width =
            std::max(width, fontMetrics().horizontalAdvance(QCoreApplication::translate("ColourStrip", caption)) + 8);
    for (int i = 0; i < kLabelCount; ++i) {
        QLabel *label = Label(i);
        label->setText(QCoreApplication::translate("ColourStrip", kCaptions[static_cast<std::size_t>(i)]));
        label->setToolTip(QCoreApplication::translate("ColourStrip", kToolTips[static_cast<std::size_t>(i)]));
        label->setGeometry(i * width, 0, width, height());
    }
    setFixedWidth(kLabelCount * width);
}

void ColourStrip::ShowColours(const ReportColours &colours)
{
    for (int i = 0; i < kLabelCount; ++i) {
        const WinColour back = colours[static_cast<std::size_t>(i)];
        QLabel &label = *Label(i);
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, ToQColor(back));
        palette.setColor(QPalette::WindowText, ToQColor(ReadableTextColour(back)));
        label.setPalette(palette);
        // Without this the label would not paint its palette's Window colour as its background.
        label.setAutoFillBackground(true);
    }
}

bool ColourStrip::eventFilter(QObject *watched, QEvent *event)
{
    const int index = IndexOf(watched);
    const auto type = event->type();
    // Anything other than a press or release on one of the four labels passes on untouched.
    if (index < 0 || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    // A disabled label still shows its clicks to watchers: a colour is not chosen while busy.
    if (!Label(index)->isEnabled())
        return true;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Other buttons reach the label unhandled and leave mPressedLabel as it was.
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        mPressedLabel = watched;
        return false;
    }
    // A release counts as a click only inside the label that took the press; a drag that ends
    // outside it or on another label clears the press without a signal.
    const bool clicked = mPressedLabel == watched && Label(index)->rect().contains(mouse->position().toPoint());
    mPressedLabel = nullptr;
    if (clicked)
        emit Clicked(index);
    // A click is consumed; a release that was no click still reaches the label.
    return clicked;
}

int ColourStrip::IndexOf(const QObject *label) const
{
    const auto found = std::find(mLabels.begin(), mLabels.end(), label);
    return found == mLabels.end() ? -1 : static_cast<int>(found - mLabels.begin());
}
