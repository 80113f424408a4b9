#include "base/TextCodec.h"

#include "base/CharsetDetector.h"
#include "base/CodePage932.h"
#include "base/LineWalk.h"
#include "base/Platform.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The Windows code page of each encoding a VB6 project may be written in: the ANSI code pages,
// under the names Qt knows them by, and the two more that the encoding detector may name.
unsigned CodePageOf(const QString &encoding)
{
    static const struct {
        const char *name;
        unsigned codePage;
    } kCodePages[] = {
        {"windows-31j", 932},   {"shift_jis", 932},     {"sjis", 932},          {"cp932", 932},
        {"ms932", 932},         {"gbk", 936},           {"gb2312", 936},        {"cp936", 936},
        {"gb18030", 54936},     {"euc-jp", 20932},      {"euc-kr", 949},        {"cp949", 949},
        {"windows-949", 949},   {"big5", 950},          {"cp950", 950},         {"windows-874", 874},
        {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
        {"windows-1254", 1254}, {"windows-1255", 1255}, {"windows-1256", 1256}, {"windows-1257", 1257},
        {"windows-1258", 1258},
    };
    for (const auto &entry : kCodePages) {
        if (encoding.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.codePage;
    }
    return 0;
}

// The memo of what the converter of code page 932 of that kind and name read, one per thread, so
// that every file a load reads adds to what the files before it taught.
CodePage932::Memo &MemoOf(TextCodec::Converter converter, const QString &encoding)
{
    thread_local std::map<std::pair<TextCodec::Converter, QString>, std::unique_ptr<CodePage932::Memo>> memos;
    std::unique_ptr<CodePage932::Memo> &memo = memos[{converter, encoding}];
    if (!memo)
        memo = std::make_unique<CodePage932::Memo>();
    return *memo;
}

// Encodes character by character, writing "?" for each character that encodeOne cannot encode
// (it returns nothing then). A character beyond U+FFFF is two UTF-16 units and one "?"; a surrogate
// without its partner is a character of its own, so that it never takes the next one with it.
QByteArray EncodeEachCharacter(const QString &text, const std::function<QByteArray(QStringView)> &encodeOne)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray piece = encodeOne(QStringView(text).mid(i, len));
        if (piece.isEmpty())
            out.append('?');
        else
            out.append(piece);
        i += len;
    }
    return out;
}

// The encoding to use for a name (the default one when nothing here converts the named one) and the
// converter for it; false when not even the default one can be converted.
bool ChooseConverter(const QString &name, QString &encoding, TextCodec::Converter &converter)
{
    encoding = name;
    QList<TextCodec::Converter> converters = TextCodec::Converters(encoding);
    if (converters.isEmpty()) {
        encoding = QString::fromLatin1(TextCodec::kDefaultEncoding);
        converters = TextCodec::Converters(encoding);
    }
    if (converters.isEmpty())
        return false;
    converter = converters.first();
    return true;
}

// Calls decode for each piece of body in turn; a piece ends after the first LF at or beyond
// pieceBytes from its start, so that no character is cut (LF is a character of its own in every
// code page that a project file can be written in).
void ForEachPiece(QByteArrayView body, qsizetype pieceBytes, const std::function<void(QByteArrayView)> &decode)
{
    for (qsizetype start = 0; start < body.size();) {
        qsizetype stop = body.size();
        if (body.size() - start > pieceBytes) {
            const qsizetype lineEnd = body.indexOf('\n', start + std::max<qsizetype>(pieceBytes, 1) - 1);
            if (lineEnd >= 0)
                stop = lineEnd + 1;
        }
        decode(body.sliced(start, stop - start));
        start = stop;
    }
}

// Characters every VB6 file is made of, as ASCII bytes: an encoding that writes them otherwise
// (UTF-16, UTF-32, UTF-7, which writes "+" as "+-", EBCDIC) cannot hold a VB6 project. Backslash
// and tilde are left out: some Shift_JIS tables give them the yen sign and the overline.
constexpr char kVbAscii[] =
    "Attribute VB_Name = \"Module1\"\r\n\tx = a + b - 2 * (3 / 4) & 'OK: #If <> ;,.!?@$%[]{}|^`";

bool KeepsVbAscii(TextCodec::Converter converter, const QString &encoding)
{
    const QByteArray bytes(kVbAscii);
    const QString text = QString::fromLatin1(bytes);
    bool hadErrors = true;
    return TextCodec::DecodeWith(converter, bytes, encoding, &hadErrors) == text && !hadErrors &&
           TextCodec::EncodeWith(converter, text, encoding) == bytes;
}

bool IsUtf8(const QString &encoding)
{
    return encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

// Decodes body into one string, piece by piece, with a Qt decoder.
QString DecodeInPieces(QStringDecoder &decoder, QByteArrayView body, qsizetype pieceBytes)
{
    QString text(decoder.requiredSpace(body.size()), Qt::Uninitialized);
    QChar *const begin = text.data();
    QChar *end = begin;
    ForEachPiece(body, pieceBytes, [&](QByteArrayView piece) { end = decoder.appendToBuffer(end, piece); });
    text.truncate(end - begin);
    // The converter asks for room for two characters a byte; give back what a code page did not use.
    text.squeeze();
    return text;
}

// Qt's own UTF-8 converter takes any size: decoded in one piece.
QString DecodeUtf8(QByteArrayView body, bool *hadErrors)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = DecodeInPieces(decoder, body, body.size());
    if (hadErrors)
        *hadErrors = decoder.hasError();
    return text;
}

// Text without a byte-order mark in the named encoding (the default one when nothing here converts
// it); decodedAs gets the encoding used.
QString DecodeText(QByteArrayView body, const QString &encoding, QString &decodedAs, bool *hadErrors,
                   qsizetype pieceBytes)
{
    if (IsUtf8(encoding)) {
        decodedAs = QStringLiteral("UTF-8");
        return DecodeUtf8(body, hadErrors);
    }
    TextCodec::Converter converter;
    if (ChooseConverter(encoding, decodedAs, converter))
        return TextCodec::DecodeWith(converter, body, decodedAs, hadErrors, pieceBytes);
    decodedAs.clear();
    if (hadErrors)
        *hadErrors = true;
    return QString();
}

// The rule of "auto" for text without a byte-order mark. The detector's answer comes first when it
// names GBK, Big5, EUC-KR or EUC-JP and every byte sequence is valid in it: a Chinese file is often
// valid code page 932 too, as half-width katakana. Otherwise the first of code page 932 and UTF-8
// in which every byte sequence is valid, else Windows-1252, where every byte is a character. Code
// page 932 comes first so that a project that reads as it always has is read as it always has been.
// A text the detector is unsure about takes leaning first, when it is valid in it: one comment of a
// project read in GBK is too short for the detector.
QString DecodeAuto(QByteArrayView body, const TextCodec::Leaning &leaning, QString &decodedAs, bool *hadErrors,
                   qsizetype pieceBytes)
{
    bool unsure = false;
    for (const CharsetDetector::Guess &guess : CharsetDetector::Judge(body, &unsure)) {
        const QString converter = QString::fromLatin1(guess.converter);
        // A converter this machine lacks (EUC-JP in a Qt without ICU) leaves the choice to the order.
        if (TextCodec::Converters(converter).isEmpty())
            continue;
        bool errors = false;
        QString text = DecodeText(body, converter, decodedAs, &errors, pieceBytes);
        if (!errors) {
            decodedAs = QString::fromLatin1(guess.shown);
            if (hadErrors)
                *hadErrors = false;
            return text;
        }
    }
    if (unsure && !leaning.encoding.isEmpty() && !TextCodec::Converters(leaning.encoding).isEmpty()) {
        bool errors = false;
        QString text = DecodeText(body, leaning.encoding, decodedAs, &errors, pieceBytes);
        if (!errors) {
            decodedAs = leaning.encoding;
            if (leaning.taken)
                *leaning.taken = true;
            if (hadErrors)
                *hadErrors = false;
            return text;
        }
    }
    for (const char *candidate : {TextCodec::kDefaultEncoding, "UTF-8"}) {
        bool errors = false;
        QString text = DecodeText(body, QString::fromLatin1(candidate), decodedAs, &errors, pieceBytes);
        if (!errors) {
            if (hadErrors)
                *hadErrors = false;
            return text;
        }
    }
    return DecodeText(body, QStringLiteral("windows-1252"), decodedAs, hadErrors, pieceBytes);
}

} // namespace

bool TextCodec::IsAuto(const QString &encoding)
{
    return encoding.compare(QLatin1String(kAutoEncoding), Qt::CaseInsensitive) == 0;
}

QString TextCodec::ConverterName(const QString &name)
{
    if (name.compare(QLatin1String("euc-kr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("windows-949");
    return name;
}

bool TextCodec::IsCodePage932(const QString &decodedAs)
{
    return CodePageOf(decodedAs) == 932;
}

QList<TextCodec::Converter> TextCodec::Converters(const QString &encoding)
{
    // Asked for every file a load reads; making a converter only to see whether it can be made
    // costs more than reading a small file, so each name is asked about once.
    static QMutex mutex;
    static QHash<QString, QList<Converter>> known;
    const QMutexLocker lock(&mutex);
    if (const auto found = known.constFind(encoding); found != known.constEnd())
        return *found;
    QList<Converter> converters;
    if (QStringDecoder(encoding.toLatin1().constData()).isValid())
        converters.append(Converter::Qt);
    if (const unsigned codePage = CodePageOf(encoding); codePage != 0 && Platform::HasCodePage(codePage))
        converters.append(Converter::System);
    known.insert(encoding, converters);
    return converters;
}

bool TextCodec::IsKnownEncoding(const QString &name)
{
    if (IsAuto(name))
        return IsKnownEncoding(QString::fromLatin1(kDefaultEncoding)) &&
               IsKnownEncoding(QStringLiteral("windows-1252"));
    return !Converters(name).isEmpty();
}

QString TextCodec::CheckEncoding(const QString &encoding)
{
    if (IsAuto(encoding)) {
        const QString problem = CheckEncoding(QString::fromLatin1(kDefaultEncoding));
        return problem.isEmpty() ? CheckEncoding(QStringLiteral("windows-1252")) : problem;
    }
    const QList<Converter> converters = Converters(encoding);
    if (converters.isEmpty())
        return QCoreApplication::translate("TextCodec",
                                           "文字コード %1 の変換がこの環境にないため、ファイルを読めません")
            .arg(encoding);
    // Read in UTF-16 or UTF-32, a project file gives no line that means anything: an empty tree
    // and no problem at all.
    if (!KeepsVbAscii(converters.first(), encoding))
        return QCoreApplication::translate("TextCodec",
                                           "文字コード %1 は使えません: VB6 のファイルは ASCII の文字を"
                                           "そのまま1バイトで書くコードページで書かれ、UTF-16 や UTF-32 では"
                                           "書かれません。使える文字コード: %2 ほかのコードページ")
            .arg(encoding, ProjectEncodings().join(QStringLiteral(", ")));
    // A converter that is there but turns text into something else would read every file wrong:
    // the default encoding must give back a known word.
    if (encoding.compare(QLatin1String(kDefaultEncoding), Qt::CaseInsensitive) != 0)
        return QString();
    const QByteArray sample("\x93\xFA\x96\x7B\x8C\xEA");
    const QString word = QStringLiteral("日本語");
    bool hadErrors = false;
    if (DecodeWith(converters.first(), sample, encoding, &hadErrors) != word || hadErrors ||
        EncodeWith(converters.first(), word, encoding) != sample)
        return QCoreApplication::translate("TextCodec",
                                           "文字コード %1 の変換が正しく働かないため、ファイルを読めません")
            .arg(encoding);
    return QString();
}

QStringList TextCodec::ProjectEncodings()
{
    return {QString::fromLatin1(kAutoEncoding),
            QString::fromLatin1(kDefaultEncoding),
            QStringLiteral("utf-8"),
            QStringLiteral("windows-1252"),
            QStringLiteral("gbk"),
            QStringLiteral("big5"),
            QStringLiteral("euc-kr")};
}

QString TextCodec::DecodeWith(Converter converter, QByteArrayView bytes, const QString &encoding, bool *hadErrors,
                              qsizetype pieceBytes)
{
    const unsigned codePage = CodePageOf(encoding);
    if (converter == Converter::System || codePage == 932) {
        // Qt's converters of code pages keep an error once they had one, so a run after one that
        // had an error gets a new converter. Made in place: they count their errors in the object
        // they were made in.
        std::optional<QStringDecoder> qtDecoder;
        const QByteArray qtName = encoding.toLatin1();
        const CodePage932::Convert convert = [&](QByteArrayView run, bool *errors) {
            if (converter == Converter::System)
                return Platform::DecodeCodePage(codePage, run, errors);
            if (!qtDecoder || qtDecoder->hasError())
                qtDecoder.emplace(qtName.constData(), QStringConverter::Flag::Stateless);
            QString text = qtDecoder->decode(run);
            *errors = qtDecoder->hasError();
            return text;
        };
        CodePage932::Memo *const memo = codePage == 932 ? &MemoOf(converter, encoding) : nullptr;
        QString text;
        bool anyErrors = false;
        ForEachPiece(bytes, pieceBytes, [&](QByteArrayView piece) {
            bool errors = false;
            text += codePage == 932 ? CodePage932::Decode(piece, convert, &errors, memo) : convert(piece, &errors);
            anyErrors = anyErrors || errors;
        });
        // Room was made for a character a byte; give back what pairs of bytes did not use.
        if (text.capacity() - text.size() > text.size() / 8)
            text.squeeze();
        if (hadErrors)
            *hadErrors = anyErrors;
        return text;
    }
    // Stateless: a lead byte cut off by the end of the file counts as an error too. Made in place:
    // the converters of code pages count their errors in the object they were made in.
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    QString text = DecodeInPieces(decoder, bytes, pieceBytes);
    if (hadErrors)
        *hadErrors = decoder.hasError();
    // Those converters put U+001A (SUBSTITUTE) where a byte sequence is invalid; a real 0x1A byte
    // comes out as another character. Shown and written as the replacement character, it is seen
    // for what it is (and a report writes "?" for it).
    text.replace(QChar(0x001A), QChar(QChar::ReplacementCharacter));
    return text;
}

QByteArray TextCodec::EncodeWith(Converter converter, const QString &text, const QString &encoding)
{
    if (converter == Converter::System) {
        const unsigned codePage = CodePageOf(encoding);
        const auto settled = [codePage](QChar character) {
            return codePage == 932 ? CodePage932::EncodeSettled(character) : std::nullopt;
        };
        bool unencodable = std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return settled(c).has_value(); });
        const QByteArray bytes = unencodable ? QByteArray() : Platform::EncodeCodePage(codePage, text, &unencodable);
        if (!unencodable)
            return bytes;
        return EncodeEachCharacter(text, [&](QStringView one) {
            if (const std::optional<QByteArray> piece = settled(one.front()); piece && one.size() == 1)
                return *piece;
            bool missing = false;
            const QByteArray piece = Platform::EncodeCodePage(codePage, one, &missing);
            return missing ? QByteArray() : piece;
        });
    }
    // Stateless: a stateful encoder keeps a surrogate back for the next call, writing nothing for it
    // at the end of the text and FC FC before the next character.
    QStringEncoder encoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // The encoder writes an unencodable character as FC FC, which is no character of code page 932;
    // only then encode character by character to put "?" in its place.
    if (!bytes.contains("\xFC\xFC") && !encoder.hasError())
        return bytes;
    return EncodeEachCharacter(text, [&encoder](QStringView one) {
        const QByteArray piece = encoder.encode(one);
        return piece.contains("\xFC\xFC") ? QByteArray() : piece;
    });
}

TextCodec::Content TextCodec::Sniff(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return Content::Utf8Bom;
    // Before UTF-16LE, whose mark is the first half of this one.
    if (!NotTextReason(view).isEmpty())
        return Content::Binary;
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

QString TextCodec::NotTextReason(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    return QString();
}

QString TextCodec::Decode(const QByteArray &bytes, const QString &encoding, bool *hadErrors, qsizetype pieceBytes)
{
    return Decode(bytes, Sniff(bytes), encoding, hadErrors, pieceBytes);
}

QString TextCodec::Decode(const QByteArray &bytes, Content content, const QString &encoding, bool *hadErrors,
                          qsizetype pieceBytes)
{
    return Decode(bytes, content, encoding, nullptr, hadErrors, pieceBytes);
}

QString TextCodec::Decode(const QByteArray &bytes, Content content, const QString &encoding, QString *decodedAs,
                          bool *hadErrors, qsizetype pieceBytes)
{
    QString used;
    QString text = DecodeContent(bytes, content, encoding, {}, used, hadErrors, pieceBytes);
    if (decodedAs)
        *decodedAs = used;
    return text;
}

QString TextCodec::DecodeInProject(const QByteArray &bytes, Content content, const QString &encoding,
                                   const QString &leaning, QString *decodedAs, bool *hadErrors, bool *tookLeaning)
{
    QString used;
    if (tookLeaning)
        *tookLeaning = false;
    QString text = DecodeContent(bytes, content, encoding, {leaning, tookLeaning}, used, hadErrors, kDecodePieceBytes);
    if (decodedAs)
        *decodedAs = used;
    return text;
}

QString TextCodec::DecodeContent(const QByteArray &bytes, Content content, const QString &encoding,
                                 const Leaning &leaning, QString &decodedAs, bool *hadErrors, qsizetype pieceBytes)
{
    QByteArrayView body(bytes);
    // The decoder is made in place and never moved: the converters of other encodings than UTF-8
    // and UTF-16 count their errors in the object they were made in, so a moved decoder would
    // never report one.
    std::optional<QStringDecoder> decoder;
    switch (content) {
    case Content::Utf8Bom:
        decodedAs = QStringLiteral("UTF-8");
        return DecodeUtf8(body.sliced(3), hadErrors);
    case Content::Utf16LE:
        decodedAs = QStringLiteral("UTF-16LE");
        decoder.emplace(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless);
        if (body.startsWith("\xFF\xFE"))
            body = body.sliced(2);
        break;
    case Content::Utf16BE:
        decodedAs = QStringLiteral("UTF-16BE");
        decoder.emplace(QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless);
        if (body.startsWith("\xFE\xFF"))
            body = body.sliced(2);
        break;
    case Content::Binary:
        if (hadErrors)
            *hadErrors = true;
        return QString();
    case Content::Text:
        if (IsAuto(encoding))
            return DecodeAuto(body, leaning, decodedAs, hadErrors, pieceBytes);
        return DecodeText(body, encoding, decodedAs, hadErrors, pieceBytes);
    }
    // Qt's own UTF-16 converters take any size, and a byte 0A is no line end in UTF-16: decoded in
    // one piece.
    QString text = DecodeInPieces(*decoder, body, body.size());
    if (hadErrors)
        *hadErrors = decoder->hasError();
    return text;
}

QStringList TextCodec::SplitLines(const QString &text)
{
    QStringList lines;
    for (LineWalk walk(text); !walk.AtEnd(); walk.Next())
        lines.append(walk.Line().toString());
    return lines;
}

QByteArray TextCodec::Encode(const QString &text, const QString &encoding)
{
    QString known;
    Converter converter;
    return ChooseConverter(encoding, known, converter) ? EncodeWith(converter, text, known) : QByteArray();
}
