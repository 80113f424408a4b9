/*
 * Shortens text for display to at most 80 characters after trimming spaces, marking the cut with
 * "…"; PathExcerpt keeps the file name whole where it can and cuts the folder's end instead.
 */
#include "project/Excerpt.h"

#include "base/VbText.h"

#include <algorithm>

QString Excerpt(QStringView text)
{
    const QStringView trimmed = TrimSpaces(text);
    constexpr qsizetype kMost = 80;
    return trimmed.size() <= kMost ? trimmed.toString() : trimmed.first(kMost).toString() + QStringLiteral("…");
}

QString PathExcerpt(QStringView path)
{
    const QStringView trimmed = TrimSpaces(path);
    constexpr qsizetype kMost = 80;
    if (trimmed.size() <= kMost)
        return trimmed.toString();
    const qsizetype slash = std::max(trimmed.lastIndexOf(u'/'), trimmed.lastIndexOf(u'\\'));
    const QStringView name = trimmed.sliced(slash + 1);
    // With no separator, or a name of 79 or more characters, only the last 80 are kept.
    if (slash < 0 || name.size() + 1 >= kMost)
        return QStringLiteral("…") + trimmed.last(kMost).toString();
    // The folder's start, "…" and the separator with the name.
    return trimmed.first(kMost - 1 - (trimmed.size() - slash)).toString() + QStringLiteral("…") +
           trimmed.sliced(slash).toString();
}
