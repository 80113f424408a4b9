#include "project/Excerpt.h"

#include "base/VbText.h"

QString Excerpt(QStringView text)
{
    const QStringView trimmed = TrimSpaces(text);
    constexpr qsizetype kMost = 80;
    return trimmed.size() <= kMost ? trimmed.toString() : trimmed.first(kMost).toString() + QStringLiteral("…");
}
