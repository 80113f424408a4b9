#pragma once

#include <QString>
#include <QStringView>

// Text written into HTML, the one way every report writes it.
enum class HtmlQuotes {
    Kept,    // element text: the static report has always written quotes as they are
    Escaped, // also quoted attribute values: '"' and "'" as entities too
};

// The entity that stands for c in HTML text ("&amp;", "&lt;", "&gt;", and with quotes escaped
// "&quot;" and "&#39;"), or an empty view when c stands for itself.
QStringView HtmlEntity(QChar c, HtmlQuotes quotes = HtmlQuotes::Kept);
// The text with each such character written as its entity.
QString EscapeHtml(QStringView text, HtmlQuotes quotes = HtmlQuotes::Kept);
