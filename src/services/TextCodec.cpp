/*
 * Converts between bytes and text for project, member and report files. Decode takes UTF-8 or
 * UTF-16 from a byte-order mark; otherwise it uses the named encoding, with kDefaultEncoding when
 * the name is unknown. SplitLines cuts decoded text into lines, and Encode writes text back in a
 * named encoding, with the same fallback. An unknown encoding name never fails in either
 * direction.
 */
#include "services/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

bool TextCodec::IsKnownEncoding(const QString &name)
{
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

QString TextCodec::Decode(const QByteArray &bytes, const QString &encoding, bool *hadErrors)
{
    QByteArrayView body(bytes);
    QStringDecoder decoder;
    // The mark is tested before the encoding argument, so a byte-order mark overrides the caller's
    // encoding; slicing its bytes off keeps U+FEFF out of the text.
    if (body.startsWith("\xEF\xBB\xBF")) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
        body = body.sliced(3);
    } else if (body.startsWith("\xFF\xFE")) {
        decoder = QStringDecoder(QStringDecoder::Utf16LE);
        body = body.sliced(2);
    } else if (body.startsWith("\xFE\xFF")) {
        decoder = QStringDecoder(QStringDecoder::Utf16BE);
        body = body.sliced(2);
    } else {
        // Stateless: a lead byte cut off by the end of the file counts as an error too.
        decoder = QStringDecoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            decoder = QStringDecoder(kDefaultEncoding, QStringConverter::Flag::Stateless);
    }
    QString text = decoder.decode(body);
    // hadErrors is optional; with null, errors are not reported.
    if (hadErrors)
        *hadErrors = decoder.hasError();
    return text;
}

QStringList TextCodec::SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break, so "a\r\nb" gives [a, b], while "a\r\rb" gives [a, "", b].
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // For "a\n", start equals n here and the result is just [a]; empty text gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray TextCodec::Encode(const QString &text, const QString &encoding)
{
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (!encoder.isValid())
        encoder = QStringEncoder(kDefaultEncoding);
    QByteArray bytes = encoder.encode(text);
    // The encoder writes an unencodable character as FC FC, which is no character of code page 932;
    // only then encode character by character to put "?" in its place.
    if (!bytes.contains("\xFC\xFC") && !encoder.hasError())
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        // A surrogate pair is encoded as one piece, so a character outside the BMP becomes a
        // single "?" rather than two; a high surrogate at the very end is encoded alone.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < n) ? 2 : 1;
        const QByteArray piece = encoder.encode(QStringView(text).mid(i, len));
        // An empty piece is also treated as unencodable, so every input character yields at least
        // one output byte.
        if (piece == "\xFC\xFC" || piece.isEmpty())
            out.append('?');
        else
            out.append(piece);
        i += len;
    }
    return out;
}
