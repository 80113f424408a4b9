/*
 * Turns a left click on one of four watched labels into a colour choice. The event filter pairs a
 * press with a release on the same label and calls ChooseColor. ChooseColor opens the palette with
 * the label's background, stores the result on the label and pushes it to the painter. The page
 * label repaints the whole tree; any other label repaints only its own level.
 */
#include "colour/ReportColourChooser.h"

#include "colour/ColourLabel.h"
#include "colour/ReportColourPainter.h"
#include "colour/frmColor.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Labels 1 to 3 map to tree levels 0 to 2 through index - 1.
constexpr int kPageLabel = 0;

} // namespace

ReportColourChooser::ReportColourChooser(const Labels &labels, frmColor &picker, ReportColourPainter &painter,
                                         QObject *parent)
    : QObject(parent), mLabels(labels), mPicker(picker), mPainter(painter)
{
    for (QLabel *label : mLabels)
        label->installEventFilter(this);
}

void ReportColourChooser::ChooseColor(int index)
{
    if (index < 0 || index >= kLabelCount)
        return;
    QLabel &label = *mLabels[index];
    SetLabelBackColour(label, mPicker.ShowEx(LabelBackColour(label), &label));

    // For the page colour, the whole tree is repainted from all labels before the window
    // background is set.
    if (index == kPageLabel) {
        PaintTree();
        mPainter.SetWindowBackColor(LabelBackColour(label));
    } else {
        // Label 2 (the folders), for instance, sets level 1.
        mPainter.SetLevelColors(index - 1, LabelTextColour(label), LabelBackColour(label));
    }
}

void ReportColourChooser::PaintTree()
{
    const QLabel &page = *mLabels[kPageLabel];
    mPainter.SetTreeBackColor(LabelBackColour(page));
    mPainter.SetTreeForeColor(LabelTextColour(page));
    for (int index = kPageLabel + 1; index < kLabelCount; ++index)
        mPainter.SetLevelColors(index - 1, LabelTextColour(*mLabels[index]), LabelBackColour(*mLabels[index]));
}

bool ReportColourChooser::eventFilter(QObject *watched, QEvent *event)
{
    const int index = IndexOf(watched);
    if (index < 0 || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return QObject::eventFilter(watched, event);

    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Other buttons pass through unconsumed.
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        mPressedLabel = watched;
        return false;
    }
    // A click: pressed and released on the same label.
    const bool clicked = mPressedLabel == watched && mLabels[index]->rect().contains(mouse->position().toPoint());
    mPressedLabel = nullptr;
    if (clicked)
        ChooseColor(index);
    return clicked;
}

int ReportColourChooser::IndexOf(const QObject *label) const
{
    const auto found = std::find(mLabels.begin(), mLabels.end(), label);
    // Returns -1 for any object that is not one of the labels.
    return found == mLabels.end() ? -1 : static_cast<int>(found - mLabels.begin());
}
