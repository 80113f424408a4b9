#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

class VbSyntaxHighlighter;

// Shows source lines read-only, with their line numbers in a margin, one line marked (the
// declaration shown), Visual Basic colours and a fixed-width font that holds Japanese.
class SourceView final : public QPlainTextEdit {
    Q_OBJECT

public:
    // A spot in the lines shown: the line's number (as the margin shows it) and the column in it.
    struct Place {
        int line = 0;
        int column = 0;
    };

    explicit SourceView(QWidget *parent = nullptr);

    // Shows the lines, numbered from firstLine; markedLine (a number as shown, 0 for none) is
    // highlighted and scrolled into view. A long text shows its beginning (up to the marked line
    // and a screen beyond it) at once and the rest a piece at a time while the window goes on.
    void ShowLines(const QStringList &lines, int firstLine, int markedLine);
    // Whether lines of the last ShowLines are still to come.
    bool IsFilling() const { return mFill.isActive(); }
    int FirstLine() const { return mFirstLine; }
    int MarkedLine() const { return mMarkedLine; }
    // The number of the first line in sight; 0 when no lines are shown.
    int TopLine() const;
    // Scrolls so that the line (a number as shown) is the first in sight; a line still to come is
    // scrolled to when it comes.
    void ShowFromLine(int line);
    // The place of the text cursor, and of the character under a point of the viewport.
    Place CursorPlace() const;
    Place PlaceAt(const QPoint &viewportPos) const;
    // The name (letters, digits and "_") that stands at or just before the place; empty if none.
    QString NameAt(Place place) const;
    // Puts the text cursor on the characters of a line shown, selected.
    void SelectInLine(Place place, int length);
    // The width of the line-number margin.
    int MarginWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class LineNumberMargin;
    void PaintMargin(QPaintEvent *event);
    // Colours the lines in sight (a long text is coloured as it is scrolled through).
    void ColourLinesInSight();
    // Adds the next piece of the lines still to come.
    void AddPiece();

    QWidget *mMargin = nullptr;
    VbSyntaxHighlighter *mHighlighter = nullptr;
    int mFirstLine = 1;
    int mMarkedLine = 0;
    // The lines still to be added, from mNextLine on.
    QStringList mLines;
    qsizetype mNextLine = 0;
    // A line to scroll to once it has come (0: none).
    int mWantedTop = 0;
    QTimer mFill;
};
