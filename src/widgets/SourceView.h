#pragma once

#include <QPlainTextEdit>

class VbSyntaxHighlighter;

// Shows source lines read-only, with their line numbers in a margin, one line marked (the
// declaration shown), Visual Basic colours and a fixed-width font that holds Japanese.
class SourceView final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SourceView(QWidget *parent = nullptr);

    // Shows the lines, numbered from firstLine; markedLine (a number as shown, 0 for none) is
    // highlighted and scrolled into view.
    void ShowLines(const QStringList &lines, int firstLine, int markedLine);
    int FirstLine() const { return mFirstLine; }
    int MarkedLine() const { return mMarkedLine; }
    // The width of the line-number margin.
    int MarginWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class LineNumberMargin;
    void PaintMargin(QPaintEvent *event);

    QWidget *mMargin = nullptr;
    VbSyntaxHighlighter *mHighlighter = nullptr;
    int mFirstLine = 1;
    int mMarkedLine = 0;
};
