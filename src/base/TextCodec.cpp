#include "base/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

bool TextCodec::IsKnownEncoding(const QString &name)
{
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

TextCodec::Content TextCodec::Sniff(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return Content::Utf8Bom;
    if (view.startsWith("\xFF\xFE"))
        return Content::Utf16LE;
    if (view.startsWith("\xFE\xFF"))
        return Content::Utf16BE;
    const QByteArrayView sample = view.first(std::min<qsizetype>(view.size(), 65536));
    // Most files hold no NUL at all, which one fast search tells.
    if (sample.indexOf('\0') < 0)
        return Content::Text;
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (sample[i] == '\0')
            ++(i % 2 == 0 ? evenNuls : oddNuls);
    }
    if (evenNuls + oddNuls == 0)
        return Content::Text;
    // Mostly ASCII text in UTF-16 has a NUL in every other byte and none on the other side.
    const qsizetype half = sample.size() / 2;
    if (oddNuls * 10 >= half * 3 && evenNuls * 50 <= oddNuls)
        return Content::Utf16LE;
    if (evenNuls * 10 >= half * 3 && oddNuls * 50 <= evenNuls)
        return Content::Utf16BE;
    return Content::Binary;
}

namespace {

// Decodes body into one string, piece by piece; a piece ends after the first LF at or beyond
// pieceBytes from its start, so that no character is cut (LF is a character of its own in every
// code page that a project file can be written in).
QString DecodeInPieces(QStringDecoder &decoder, QByteArrayView body, qsizetype pieceBytes)
{
    QString text(decoder.requiredSpace(body.size()), Qt::Uninitialized);
    QChar *const begin = text.data();
    QChar *end = begin;
    for (qsizetype start = 0; start < body.size();) {
        qsizetype stop = body.size();
        if (body.size() - start > pieceBytes) {
            const qsizetype lineEnd = body.indexOf('\n', start + std::max<qsizetype>(pieceBytes, 1) - 1);
            if (lineEnd >= 0)
                stop = lineEnd + 1;
        }
        end = decoder.appendToBuffer(end, body.sliced(start, stop - start));
        start = stop;
    }
    text.truncate(end - begin);
    // The converter asks for room for two characters a byte; give back what a code page did not use.
    text.squeeze();
    return text;
}

} // namespace

QString TextCodec::Decode(const QByteArray &bytes, const QString &encoding, bool *hadErrors, qsizetype pieceBytes)
{
    return Decode(bytes, Sniff(bytes), encoding, hadErrors, pieceBytes);
}

QString TextCodec::Decode(const QByteArray &bytes, Content content, const QString &encoding, bool *hadErrors,
                          qsizetype pieceBytes)
{
    QByteArrayView body(bytes);
    // The decoder is made in place and never moved: the converters of other encodings than UTF-8
    // and UTF-16 count their errors in the object they were made in, so a moved decoder would
    // never report one.
    std::optional<QStringDecoder> decoder;
    bool marksSubstitutes = false;
    switch (content) {
    case Content::Utf8Bom:
        decoder.emplace(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        body = body.sliced(3);
        break;
    case Content::Utf16LE:
        decoder.emplace(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless);
        if (body.startsWith("\xFF\xFE"))
            body = body.sliced(2);
        break;
    case Content::Utf16BE:
        decoder.emplace(QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless);
        if (body.startsWith("\xFE\xFF"))
            body = body.sliced(2);
        break;
    case Content::Binary:
        if (hadErrors)
            *hadErrors = true;
        return QString();
    case Content::Text:
        // Stateless: a lead byte cut off by the end of the file counts as an error too.
        decoder.emplace(IsKnownEncoding(encoding) ? encoding.toLatin1().constData() : kDefaultEncoding,
                        QStringConverter::Flag::Stateless);
        marksSubstitutes = true;
        break;
    }
    // Only a code page is decoded in pieces: Qt's own UTF-8 and UTF-16 converters take any size,
    // and a byte 0A is no line end in UTF-16.
    QString text = DecodeInPieces(*decoder, body, content == Content::Text ? pieceBytes : body.size());
    if (hadErrors)
        *hadErrors = decoder->hasError();
    // Those converters put U+001A (SUBSTITUTE) where a byte sequence is invalid; a real 0x1A byte
    // comes out as another character. Shown and written as the replacement character, it is seen
    // for what it is (and a report writes "?" for it).
    if (marksSubstitutes)
        text.replace(QChar(0x001A), QChar(QChar::ReplacementCharacter));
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
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray TextCodec::Encode(const QString &text, const QString &encoding)
{
    QStringEncoder encoder(IsKnownEncoding(encoding) ? encoding.toLatin1().constData() : kDefaultEncoding);
    QByteArray bytes = encoder.encode(text);
    // The encoder writes an unencodable character as FC FC, which is no character of code page 932;
    // only then encode character by character to put "?" in its place.
    if (!bytes.contains("\xFC\xFC") && !encoder.hasError())
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < n) ? 2 : 1;
        const QByteArray piece = encoder.encode(QStringView(text).mid(i, len));
        if (piece == "\xFC\xFC" || piece.isEmpty())
            out.append('?');
        else
            out.append(piece);
        i += len;
    }
    return out;
}
