/*
 * Builds a table of line spans, by walking the text with LineWalk or by joining given lines with
 * LF, so that Line only slices the one text.
 */
#include "base/SourceText.h"

#include "base/LineWalk.h"

SourceText::SourceText(QString text, LineTable table) : mText(std::move(text)), mSplit(table == LineTable::Made)
{
    if (!mSplit)
        return;
    for (LineWalk walk(mText); !walk.AtEnd(); walk.Next())
        mLines.push_back({static_cast<std::int32_t>(walk.Start()), static_cast<std::int32_t>(walk.Line().size())});
}

SourceText SourceText::FromLines(const QStringList &lines)
{
    SourceText source;
    // One more character a line for its LF: the text is reserved once, not regrown per line.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    source.mText.reserve(size);
    source.mLines.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &line : lines) {
        source.mLines.push_back(
            {static_cast<std::int32_t>(source.mText.size()), static_cast<std::int32_t>(line.size())});
        source.mText += line;
        source.mText += u'\n';
    }
    return source;
}
