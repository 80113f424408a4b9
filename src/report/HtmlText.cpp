/*
 * Maps the characters that are special in HTML to their entities and rewrites text with them, one
 * UTF-16 unit at a time, so surrogate pairs pass through unchanged.
 */
#include "report/HtmlText.h"

QStringView HtmlEntity(QChar c, HtmlQuotes quotes)
{
    switch (c.unicode()) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return quotes == HtmlQuotes::Escaped ? QStringView(u"&quot;") : QStringView();
    case u'\'':
        return quotes == HtmlQuotes::Escaped ? QStringView(u"&#39;") : QStringView();
    default:
        return {};
    }
}

QString EscapeHtml(QStringView text, HtmlQuotes quotes)
{
    QString escaped;
    // The input size is the least the result can be.
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (const QStringView entity = HtmlEntity(c, quotes); !entity.isEmpty())
            escaped += entity;
        else
            escaped += c;
    }
    return escaped;
}
