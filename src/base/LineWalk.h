#pragma once

#include "base/CharScan.h"

#include <QStringView>

// Walks the lines of a text in order, finding each line's end as it comes to it, for a reader that
// goes through a text once and needs no table of its lines. Lines end at CR LF, CR or LF, the line
// ends are not part of the lines, and a final line end does not start another line: the lines are
// those a SourceText of the same text holds, with the same numbers.
class LineWalk final {
public:
    explicit LineWalk(QStringView text)
        : mText(text.utf16()), mSize(text.size()), mEnd(mSize == 0 ? 0 : CharScan::FindLineEnd(mText, 0, mSize))
    {
    }

    // Whether every line has been passed.
    bool AtEnd() const { return mStart >= mSize; }
    // The current line's number from 0; at the end, the number of lines.
    qsizetype Number() const { return mNumber; }
    // The current line, without its line end.
    QStringView Line() const { return QStringView(mText + mStart, mEnd - mStart); }
    // Where the current line starts and ends in the text (its line end, or the text's end).
    qsizetype Start() const { return mStart; }
    qsizetype End() const { return mEnd; }
    const char16_t *Text() const { return mText; }
    qsizetype Size() const { return mSize; }

    // On to the next line, or to the end; at the end, nothing.
    void Next()
    {
        if (AtEnd())
            return;
        ++mNumber;
        mStart = mEnd + (mEnd + 1 < mSize && mText[mEnd] == u'\r' && mText[mEnd + 1] == u'\n' ? 2 : 1);
        if (mStart < mSize)
            mEnd = CharScan::FindLineEnd(mText, mStart, mSize);
    }
    // On to a line further on that a search found, or to the end (a place at the text's end, just
    // past the last line).
    void Resume(const CharScan::LinePlace &line)
    {
        mStart = line.start;
        mNumber = line.number;
        if (mStart < mSize)
            mEnd = CharScan::FindLineEnd(mText, mStart, mSize);
    }

private:
    const char16_t *mText;
    qsizetype mSize;
    qsizetype mStart = 0;
    qsizetype mEnd;
    qsizetype mNumber = 0;
};
