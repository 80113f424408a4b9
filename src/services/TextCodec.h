#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text of project files, member files and reports. VB6 writes them in the system's ANSI code page
// (code page 932 on Japanese Windows); a byte-order mark switches a file to UTF-8 or UTF-16.
class TextCodec final {
public:
    static constexpr const char *kDefaultEncoding = "windows-31j";

    // True when Qt can decode text named so.
    static bool IsKnownEncoding(const QString &name);
    // Decodes a whole file in one call (the decoder keeps state between calls). hadErrors is set
    // when a byte sequence was invalid in the encoding and was replaced.
    static QString Decode(const QByteArray &bytes, const QString &encoding, bool *hadErrors = nullptr);
    // Splits at CR LF, CR or LF; the line ends are not part of the lines. A final line end does not
    // start another line.
    static QStringList SplitLines(const QString &text);
    // Encodes text; a character the encoding cannot hold is written as "?".
    static QByteArray Encode(const QString &text, const QString &encoding = QString::fromLatin1(kDefaultEncoding));
};
