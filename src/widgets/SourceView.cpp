#include "widgets/SourceView.h"

#include "widgets/VbSyntaxHighlighter.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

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

// A fixed-width font with Japanese glyphs of its own (Debian's fonts-noto-cjk), else the system's.
QFont SourceFont()
{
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
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(MarginWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            mMargin->scroll(0, dy);
        else
            mMargin->update(0, rect.y(), mMargin->width(), rect.height());
    });
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

int SourceView::MarginWidth() const
{
    const int last = mFirstLine + std::max(1, blockCount()) - 1;
    return 8 + fontMetrics().horizontalAdvance(u'9') * static_cast<int>(QString::number(last).size());
}

void SourceView::ShowLines(const QStringList &lines, int firstLine, int markedLine)
{
    mFirstLine = std::max(1, firstLine);
    mMarkedLine = markedLine;
    setPlainText(lines.join(u'\n'));
    setViewportMargins(MarginWidth(), 0, 0, 0);
    QList<QTextEdit::ExtraSelection> marks;
    const int block = markedLine - mFirstLine;
    if (markedLine > 0 && block >= 0 && block < blockCount()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(0xFF, 0xF3, 0xB0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(document()->findBlockByNumber(block));
        marks.append(mark);
        setTextCursor(mark.cursor);
        // The declaration near the top, with a few lines above it in sight.
        centerCursor();
    }
    setExtraSelections(marks);
}

void SourceView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    mMargin->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

void SourceView::PaintMargin(QPaintEvent *event)
{
    QPainter painter(mMargin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    QTextBlock block = firstVisibleBlock();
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
