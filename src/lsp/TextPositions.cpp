#include "lsp/TextPositions.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// The offset where the line lines below the one beginning at start begins, or the text's size.
qsizetype LineStart(QStringView text, qsizetype start, int lines)
{
    for (int l = 0; l < lines; ++l) {
        qsizetype i = start;
        while (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            ++i;
        if (i == text.size())
            return text.size();
        start = i + ((text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1);
    }
    return start;
}

// The offset of a character of the line beginning at start, at most the line's end.
qsizetype InLine(QStringView text, qsizetype start, int character)
{
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return start + std::clamp<qsizetype>(character, 0, end - start);
}

} // namespace

qsizetype OffsetOf(QStringView text, int line, int character)
{
    return InLine(text, LineStart(text, 0, line), character);
}

bool ApplyChange(QString &text, const QJsonObject &change)
{
    const QJsonValue newText = change.value(QLatin1String("text"));
    if (!newText.isString())
        return false;
    const QJsonValue range = change.value(QLatin1String("range"));
    if (range.isUndefined() || range.isNull()) {
        text = newText.toString();
        return true;
    }
    const QJsonObject start = range[QLatin1String("start")].toObject();
    const QJsonObject end = range[QLatin1String("end")].toObject();
    if (!start.value(QLatin1String("line")).isDouble() || !end.value(QLatin1String("line")).isDouble())
        return false;
    // A line above the first is the first.
    const int startLine = std::max(0, start[QLatin1String("line")].toInt());
    const int endLine = std::max(0, end[QLatin1String("line")].toInt());
    const qsizetype startOfLine = LineStart(text, 0, startLine);
    const qsizetype from = InLine(text, startOfLine, start[QLatin1String("character")].toInt());
    // The end's line is counted on from the start's, not from the top again.
    const qsizetype endOfLine =
        endLine >= startLine ? LineStart(text, startOfLine, endLine - startLine) : LineStart(text, 0, endLine);
    const qsizetype to = InLine(text, endOfLine, end[QLatin1String("character")].toInt());
    if (to < from)
        return false;
    text.replace(from, to - from, newText.toString());
    return true;
}

QString PathOfUri(const QString &uri)
{
    const QUrl url(uri);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return QString();
    QString path = url.path(QUrl::FullyDecoded);
    if (!url.host().isEmpty())
        path = QStringLiteral("//") + url.host() + path; // file://server/share/...
    // "/C:/Proj" is the drive path "C:/Proj".
    static const QRegularExpression drive(QStringLiteral("^/[A-Za-z]:(/|$)"));
    if (drive.match(path).hasMatch())
        path.remove(0, 1);
    return path;
}

QString UriOfPath(const QString &path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}
