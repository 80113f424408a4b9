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
    SourceText() = default;
    // Splits at CR LF, CR or LF; the line ends are not part of the lines. A final line end does
    // not start another line.
    explicit SourceText(QString text);
    // The lines as given, for callers that already have them split.
    static SourceText FromLines(const QStringList &lines);

    qsizetype LineCount() const { return static_cast<qsizetype>(mLines.size()); }
    QStringView Line(qsizetype index) const
    {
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
    std::vector<LineSpan> mLines;
};
