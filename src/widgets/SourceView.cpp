/*
 * A read-only QPlainTextEdit whose left viewport margin holds a LineNumberMargin child that leaves
 * its painting to PaintMargin. ShowLines sets the first part of the lines at once and keeps the
 * whole list in mLines; a zero-interval timer then calls AddPiece until mNextLine reaches its end.
 * Every shown number maps to a block number as line minus mFirstLine. Scrolling, resizing and each
 * new piece call ColourLinesInSight, and a scroll request for a line not yet added waits in
 * mWantedTop.
 */
#include "widgets/SourceView.h"

#include "widgets/VbSyntaxHighlighter.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <utility>

// A child of the view, placed over the viewport's left margin by resizeEvent; as a friend it
// reaches PaintMargin.
class LineNumberMargin final : public QWidget {
public:
    explicit LineNumberMargin(SourceView *view) : QWidget(view), mView(view) {}
    QSize sizeHint() const override { return QSize(mView->MarginWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { mView->PaintMargin(event); }

private:
    SourceView *mView;
};

namespace {

// Up to this many lines are coloured at once; a longer text as it comes into sight, so that a
// member of a megabyte shows at once.
constexpr qsizetype kColourAtOnceLines = 2000;
// The lines set at once, and added at each later step; a step costs a few milliseconds.
constexpr qsizetype kLinesAtOnce = 2000;

// A fixed-width font with Japanese glyphs of its own (Debian's fonts-noto-cjk), else the system's.
QFont SourceFont()
{
    // The families are tried in order and the first one installed wins; the Monospace hint asks Qt
    // for a fixed-width substitute if glyphs are missing.
    for (const char *family : {"Noto Sans Mono CJK JP", "MS Gothic", "Osaka－等幅"}) {
        if (QFontDatabase::families().contains(QString::fromUtf8(family))) {
            QFont font(QString::fromUtf8(family));
            font.setStyleHint(QFont::Monospace);
            return font;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

SourceView::SourceView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("txtSource"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(SourceFont());
    mMargin = new LineNumberMargin(this);
    mHighlighter = new VbSyntaxHighlighter(document());
    // A new digit in the block count can widen the margin.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(MarginWidth(), 0, 0, 0); });
    // With a scroll, the numbers move by the same dy as the text; otherwise only the strip
    // matching the updated rectangle is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            mMargin->scroll(0, dy);
        else
            mMargin->update(0, rect.y(), mMargin->width(), rect.height());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SourceView::ColourLinesInSight);
    // Nobody edits the text: no undo steps to keep.
    document()->setUndoRedoEnabled(false);
    // Interval 0 fires whenever the event loop is idle, so each piece runs between the user's
    // events.
    mFill.setInterval(0);
    connect(&mFill, &QTimer::timeout, this, &SourceView::AddPiece);
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

void SourceView::ColourLinesInSight()
{
    const int first = firstVisibleBlock().blockNumber();
    // The viewport height over the line height, plus one for a part-shown line; max(1, ...) keeps
    // a zero height from dividing. 600 pixels at 15 per line gives 41 lines from first.
    const int lines = viewport()->height() / std::max(1, fontMetrics().height()) + 1;
    mHighlighter->ColourBlocks(first, first + lines);
}

void SourceView::AddPiece()
{
    // The last piece is what is left: 4500 lines, 2000 of them set at once, come in pieces of 2000
    // and 500.
    const qsizetype count = std::min(kLinesAtOnce, mLines.size() - mNextLine);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The document's last line has no newline of its own, so the piece starts with one to open a
    // new block.
    end.insertText(u'\n' + mLines.sliced(mNextLine, count).join(u'\n'));
    mNextLine += count;
    // A waiting scroll is done once its block exists; exchange clears mWantedTop before the call,
    // so ShowFromLine cannot store it again.
    if (mWantedTop > 0 && mWantedTop - mFirstLine < blockCount())
        ShowFromLine(std::exchange(mWantedTop, 0));
    if (mNextLine >= mLines.size()) {
        mFill.stop();
        // Clearing mLines also makes MarginWidth count blocks from now on.
        mLines.clear();
    }
    ColourLinesInSight();
}

int SourceView::TopLine() const
{
    const QTextBlock top = firstVisibleBlock();
    // An empty document still has one block, so emptiness is checked before the block number is
    // used.
    return document()->isEmpty() || !top.isValid() ? 0 : mFirstLine + top.blockNumber();
}

void SourceView::ShowFromLine(int line)
{
    const int block = line - mFirstLine;
    if (block < 0)
        return;
    if (block >= blockCount()) {
        // A line past the blocks is kept for later only while pieces are still coming, otherwise
        // dropped.
        mWantedTop = IsFilling() ? line : 0;
        return;
    }
    // The scroll bar of a text of unwrapped lines counts blocks.
    verticalScrollBar()->setValue(block);
    ColourLinesInSight();
}

int SourceView::MarginWidth() const
{
    const qsizetype lines = mLines.isEmpty() ? blockCount() : mLines.size();
    const int last = mFirstLine + static_cast<int>(std::max<qsizetype>(1, lines)) - 1;
    return 8 + fontMetrics().horizontalAdvance(u'9') * static_cast<int>(QString::number(last).size());
}

void SourceView::ShowLines(const QStringList &lines, int firstLine, int markedLine)
{
    // A first line below 1 is shown as 1.
    mFirstLine = std::max(1, firstLine);
    mMarkedLine = markedLine;
    mWantedTop = 0;
    // Colouring on demand is asked for only above kColourAtOnceLines lines.
    mHighlighter->SetColourOnDemand(lines.size() > kColourAtOnceLines);
    // The lines up to the marked one and a screen beyond come at once, the rest in pieces.
    const qsizetype atOnce = std::max(kLinesAtOnce, static_cast<qsizetype>(markedLine - mFirstLine) + kLinesAtOnce);
    // mLines holds the whole list, not just the rest; mNextLine indexes into it.
    mLines = lines.size() > atOnce ? lines : QStringList();
    mNextLine = std::min(atOnce, lines.size());
    setPlainText(lines.size() > atOnce ? lines.first(atOnce).join(u'\n') : lines.join(u'\n'));
    if (mLines.isEmpty())
        mFill.stop();
    else
        mFill.start();
    // The margin is as wide as the last line's number needs.
    setViewportMargins(MarginWidth(), 0, 0, 0);
    QList<QTextEdit::ExtraSelection> marks;
    const int block = markedLine - mFirstLine;
    // The mark needs its block set already, which the amount set at once provides for any marked
    // line within the lines.
    if (markedLine > 0 && block >= 0 && block < blockCount()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(0xFF, 0xF3, 0xB0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(document()->findBlockByNumber(block));
        marks.append(mark);
        // The cursor sits on the marked line so that centerCursor scrolls there.
        setTextCursor(mark.cursor);
        // The declaration near the top, with a few lines above it in sight.
        centerCursor();
    }
    // An empty list clears the mark of an earlier text.
    setExtraSelections(marks);
    ColourLinesInSight();
}

SourceView::Place SourceView::CursorPlace() const
{
    const QTextCursor cursor = textCursor();
    return {mFirstLine + cursor.blockNumber(), cursor.positionInBlock()};
}

SourceView::Place SourceView::PlaceAt(const QPoint &viewportPos) const
{
    const QTextCursor cursor = cursorForPosition(viewportPos);
    return {mFirstLine + cursor.blockNumber(), cursor.positionInBlock()};
}

QString SourceView::NameAt(Place place) const
{
    // A line not shown gives an invalid block with empty text, hence an empty name. In "Dim
    // total_1 As" at column 11, the blank after the name, the start steps back one and widens to
    // "total_1".
    const QString text = document()->findBlockByNumber(place.line - mFirstLine).text();
    const auto inName = [&](qsizetype i) {
        return i >= 0 && i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == u'_');
    };
    qsizetype begin = std::clamp<qsizetype>(place.column, 0, text.size());
    if (!inName(begin) && inName(begin - 1))
        --begin;
    if (!inName(begin))
        return QString();
    qsizetype end = begin;
    while (inName(begin - 1))
        --begin;
    while (inName(end))
        ++end;
    return text.mid(begin, end - begin);
}

void SourceView::SelectInLine(Place place, int length)
{
    const QTextBlock block = document()->findBlockByNumber(place.line - mFirstLine);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // block.length() counts the block's separator, so length minus 1 is the end of the text. A
    // negative length gives an empty selection at the column.
    const int column = std::clamp(place.column, 0, block.length() - 1);
    cursor.setPosition(block.position() + column);
    cursor.setPosition(block.position() + std::clamp(column + length, column, block.length() - 1),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void SourceView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin covers the left strip of the contents, as wide as the viewport margin set for it.
    mMargin->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
    ColourLinesInSight();
}

void SourceView::PaintMargin(QPaintEvent *event)
{
    QPainter painter(mMargin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    // No lines, no numbers (an empty text still has one empty block).
    if (document()->isEmpty())
        return;
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top in viewport coordinates; the loop walks down until it passes
    // the bottom of the area to repaint, drawing only blocks that reach into it, right-aligned
    // with 4 pixels to spare.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, mMargin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(mFirstLine + block.blockNumber()));
        block = block.next();
        top += height;
    }
}
