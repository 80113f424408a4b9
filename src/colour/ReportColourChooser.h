#pragma once

#include <QObject>

#include <array>

class QLabel;
class ReportColourPainter;
class frmColor;

// The four colour labels of the main window (0 the page, 1 the project, 2 the folders, 3 the
// items) and what a click on one does: the palette opens under the label, the label takes the
// colour, and the part of the window that the label colours is repainted.
class ReportColourChooser final : public QObject {
    Q_OBJECT

public:
    static constexpr int kLabelCount = 4;
    using Labels = std::array<QLabel *, kLabelCount>;

    // Watches the labels for clicks. The labels, the palette and the painter must outlive it.
    ReportColourChooser(const Labels &labels, frmColor &picker, ReportColourPainter &painter,
                        QObject *parent = nullptr);

    // Lets the user choose the colour of label index. A cancelled choice keeps the colour and still
    // repaints with it.
    void ChooseColor(int index);

    // Paints the whole tree in the labels' colours: the page colours first, which every node takes,
    // then the three level colours over them. For a new tree as well as a new page colour.
    void PaintTree();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int IndexOf(const QObject *label) const;

    Labels mLabels;
    frmColor &mPicker;
    ReportColourPainter &mPainter;
    // The label that the left button went down on, for telling a click from a drag.
    QObject *mPressedLabel = nullptr;
};
