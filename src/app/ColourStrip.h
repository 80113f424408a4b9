#pragma once

#include "report/ReportColours.h"

#include <QWidget>

#include <array>

class QLabel;

// The four colour labels of the toolbar, side by side (0 the page, 1 the project, 2 the folders,
// 3 the items): each shows its report colour with a text colour that reads on it, and a click on
// one (pressed and released on the same label) asks for its colour to be chosen.
class ColourStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLabelCount = 4;

    // height: the height of a toolbar button; each label is at least minimumWidth wide and wide
    // enough for its caption.
    ColourStrip(int height, int minimumWidth, QWidget *parent = nullptr);

    void ShowColours(const ReportColours &colours);
    // The captions and tooltips in the language installed now, each label wide enough for its
    // caption.
    void Retranslate();
    QLabel *Label(int index) const { return mLabels[static_cast<std::size_t>(index)]; }

signals:
    void Clicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int IndexOf(const QObject *label) const;

    std::array<QLabel *, kLabelCount> mLabels{};
    int mMinimumWidth = 0;
    // The label that the left button went down on, for telling a click from a drag.
    QObject *mPressedLabel = nullptr;
};
