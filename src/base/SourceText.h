#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// A decoded source file held as one text, its lines found once: each line is a view into the
// text, so that a file of half a million lines costs one buffer and a table, not a string a line.
class SourceText final {
public:
    // Whether the lines are found when the text is made. A text that is read once from start to
    // end (with a LineWalk) needs no table of them.
    enum class LineTable { Made, Left };

    SourceText() = default;
    // Splits at CR LF, CR or LF; the line ends are not part of the lines. A final line end does
    // not start another line.
    explicit SourceText(QString text, LineTable table = LineTable::Made);
    // The lines as given, for callers that already have them split; they hold no line ends, and
    // the text ends each with LF.
    static SourceText FromLines(const QStringList &lines);

    bool HasLineTable() const { return mSplit; }
    // Only with the table made.
    qsizetype LineCount() const
    {
        Q_ASSERT(mSplit);
        return static_cast<qsizetype>(mLines.size());
    }
    QStringView Line(qsizetype index) const
    {
        Q_ASSERT(mSplit);
        const LineSpan &span = mLines[static_cast<std::size_t>(index)];
        return QStringView(mText).sliced(span.start, span.length);
    }
    const QString &Text() const { return mText; }

private:
    // Positions fit 32 bits: a source file is far smaller than two thousand million characters.
    struct LineSpan {
        std::int32_t start;
        std::int32_t length;
    };
    QString mText;
    bool mSplit = true;
    std::vector<LineSpan> mLines;
};
