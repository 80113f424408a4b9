#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Text of project files, member files and reports. VB6 writes them in the system's ANSI code page
// (code page 932 on Japanese Windows); a byte-order mark switches a file to UTF-8 or UTF-16.
class TextCodec final {
public:
    static constexpr const char *kDefaultEncoding = "windows-31j";
    // Not an encoding but a rule, judged per file: a byte-order mark decides; otherwise the charset
    // detector's answer when it names GBK, Big5, EUC-KR or EUC-JP and the bytes are valid in it;
    // otherwise bytes that are valid code page 932 are read as 932, else valid UTF-8 as UTF-8, else
    // Windows-1252.
    static constexpr const char *kAutoEncoding = "auto";
    // Text in a code page is handed to the converter in pieces of about this many bytes, each
    // ending after a line end, so that no converter is ever given more than it can take (a
    // converter that fails on a huge input gives back nothing, as if every byte were invalid).
    static constexpr qsizetype kDecodePieceBytes = 16 * 1024 * 1024;

    // What the bytes of a file hold, judged from a byte-order mark or, without one, from where its
    // NUL bytes stand: text never holds NUL, UTF-16 holds it beside every ASCII character. A file
    // with a UTF-32 mark is Binary: VB6 never writes one, and read as UTF-16 it would give nothing.
    enum class Content { Text, Utf8Bom, Utf16LE, Utf16BE, Binary };
    static Content Sniff(const QByteArray &bytes);
    // Why bytes that Sniff judges Binary are no text to read, when more can be said than that:
    // "UTF-32" (from its byte-order mark). Empty otherwise.
    static QString NotTextReason(QByteArrayView bytes);

    // Who converts the text of an encoding: Qt's own converters (through ICU where Qt has it), or
    // the system's code pages (Windows), which serve a Qt built without ICU.
    enum class Converter { Qt, System };
    // The converters that can handle the encoding here, the one used first.
    static QList<Converter> Converters(const QString &encoding);
    // True when some converter can handle the encoding (for "auto": each encoding it may choose).
    static bool IsKnownEncoding(const QString &name);
    static bool IsAuto(const QString &encoding);
    // The converter's name for an encoding as the command line and the settings name it: "utf-8",
    // "gbk", "big5" and the like as Qt knows them; "euc-kr" is read as code page 949 (Unified
    // Hangul Code), which holds every EUC-KR character and the syllables that Korean Windows adds.
    // Any other name is given back as it is.
    static QString ConverterName(const QString &name);
    // Empty when text of the encoding can be read and written here; otherwise why not, in a
    // sentence for the user. Checked at start-up, so that files never just read as empty. An
    // encoding that does not write ASCII as ASCII (UTF-16 and UTF-32 under any name, EBCDIC) is
    // refused with the encodings a VB6 project can be in: VB6 writes its files in the system's
    // code page, where "Sub" and "Attribute" are ASCII.
    static QString CheckEncoding(const QString &encoding);
    // The encodings named in that refusal, as the command line takes them.
    static QStringList ProjectEncodings();
    // Decodes a whole file (the decoder keeps no state between pieces, which end after a line
    // end), as Sniff judges it; Text is decoded in the given encoding. hadErrors is set when a byte
    // sequence was invalid and was replaced. Binary content decodes to an empty string with
    // hadErrors set.
    static QString Decode(const QByteArray &bytes, const QString &encoding, bool *hadErrors = nullptr,
                          qsizetype pieceBytes = kDecodePieceBytes);
    // The same for bytes whose content has already been judged.
    static QString Decode(const QByteArray &bytes, Content content, const QString &encoding, bool *hadErrors = nullptr,
                          qsizetype pieceBytes = kDecodePieceBytes);
    // The same, also saying which encoding the text was read in: for text, the encoding given or,
    // for "auto", the one the bytes were judged to be in; "UTF-8", "UTF-16LE" or "UTF-16BE" for a
    // byte-order mark; empty for binary content.
    static QString Decode(const QByteArray &bytes, Content content, const QString &encoding, QString *decodedAs,
                          bool *hadErrors = nullptr, qsizetype pieceBytes = kDecodePieceBytes);
    // The same for one of a project's files: under "auto", a text whose bytes beyond ASCII leave
    // the detector unsure takes leaning (the encoding most of the project's files read so far were
    // read in; empty when none) when every byte sequence is valid in it; tookLeaning says so.
    static QString DecodeInProject(const QByteArray &bytes, Content content, const QString &encoding,
                                   const QString &leaning, QString *decodedAs, bool *hadErrors, bool *tookLeaning);
    // True when decodedAs (as Decode gives it) is code page 932 under any of its names.
    static bool IsCodePage932(const QString &decodedAs);
    // Splits at CR LF, CR or LF; the line ends are not part of the lines. A final line end does not
    // start another line.
    static QStringList SplitLines(const QString &text);
    // Encodes text; a character the encoding cannot hold is written as "?", one for each character
    // (a surrogate pair is one character; a lone surrogate is one too).
    static QByteArray Encode(const QString &text, const QString &encoding = QString::fromLatin1(kDefaultEncoding));

    // Decode's and Encode's work on text without a byte-order mark, through the given converter,
    // which must be one of Converters(encoding).
    static QString DecodeWith(Converter converter, QByteArrayView bytes, const QString &encoding,
                              bool *hadErrors = nullptr, qsizetype pieceBytes = kDecodePieceBytes);
    static QByteArray EncodeWith(Converter converter, const QString &text, const QString &encoding);

    // DecodeInProject's leaning, and where to say it was taken.
    struct Leaning {
        QString encoding;
        bool *taken = nullptr;
    };

private:
    static QString DecodeContent(const QByteArray &bytes, Content content, const QString &encoding,
                                 const Leaning &leaning, QString &decodedAs, bool *hadErrors, qsizetype pieceBytes);
};
