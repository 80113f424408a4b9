/*
 * Turns report colours into HTML colour text, and reads the four report colours from a
 * comma-separated setting, refusing the whole setting on its first bad part.
 */
#include "report/ReportColours.h"

#include <QStringList>

QString HtmlColor(WinColour colour)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int parts[] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    QString text(7, u'#');
    for (int i = 0; i < 3; ++i) {
        // For a channel of 192, 192 >> 4 is 12 ("C") and 192 & 0xF is 0, giving "C0".
        text[1 + 2 * i] = QLatin1Char(kDigits[parts[i] >> 4]);
        text[2 + 2 * i] = QLatin1Char(kDigits[parts[i] & 0xF]);
    }
    return text;
}

QString ParseReportColours(const QString &text, ReportColours &colours)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != static_cast<qsizetype>(colours.size()))
        return QStringLiteral("four colours separated by commas are needed, not \"%1\"").arg(text);
    // Parts are read into this copy so that a failure after some good parts leaves the caller's
    // colours as they were.
    ReportColours read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        const QString &part = parts.at(static_cast<qsizetype>(i));
        if (!ParseColourValue(part, read[i]))
            return QStringLiteral("not a colour (use &H00BBGGRR or a decimal number): \"%1\"").arg(part);
        if (IsSystemColour(read[i]))
            return QStringLiteral("a system colour cannot be used in a report: \"%1\"").arg(part);
    }
    colours = read;
    return QString();
}
