#include "base/SourceText.h"

#include "base/CharScan.h"

SourceText::SourceText(QString text) : mText(std::move(text))
{
    const qsizetype n = mText.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(mText.constData());
    qsizetype start = 0;
    CharScan::ForEachLineEnd(data, n, [&](qsizetype i) {
        if (i < start)
            return; // the LF of a CR LF
        mLines.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(i - start)});
        start = data[i] == u'\r' && i + 1 < n && data[i + 1] == u'\n' ? i + 2 : i + 1;
    });
    if (start < n)
        mLines.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(n - start)});
}

SourceText SourceText::FromLines(const QStringList &lines)
{
    SourceText source;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size();
    source.mText.reserve(size);
    source.mLines.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &line : lines) {
        source.mLines.push_back(
            {static_cast<std::int32_t>(source.mText.size()), static_cast<std::int32_t>(line.size())});
        source.mText += line;
    }
    return source;
}
