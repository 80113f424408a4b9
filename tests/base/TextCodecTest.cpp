// Both ways of converting text, Qt's converters and the system's code pages, must read and write
// project files alike: each case runs through every converter this machine has for its encoding.

#include "base/TextCodec.h"
#include "base/CharsetDetector.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char *encoding;
    QByteArray bytes;
    QString text;
};

const TextCase kTextCases[] = {
    {"windows-31j", "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67", QStringLiteral("日本語テキスト")},
    // Half-width katakana; 5C and 7E stay the ASCII characters, as VB6 code needs them.
    {"windows-31j", "Sub \xB1\xB2\xB3 \\ ~", QStringLiteral("Sub ｱｲｳ \\ ~")},
    // The characters where code page 932 and plain Shift_JIS part ways, and the NEC row.
    {"windows-31j", "\x81\x60\x81\x5F\x81\x7C\x87\x40", QStringLiteral("～＼－①")},
    {"windows-1252", "caf\xE9 \x80", QStringLiteral("café €")},
    {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral("Привет")},
    {"gbk", "\xD6\xD0\xCE\xC4", QStringLiteral("中文")},
    {"big5", "\xA4\xA4\xA4\xE5", QStringLiteral("中文")},
    {"euc-kr", "\xC7\xD1\xB1\xDB", QStringLiteral("한글")},
    // 81 41 is one of the syllables code page 949 adds to EUC-KR.
    {"windows-949", "\xC7\xD1\x81\x41", QStringLiteral("한갂")},
};

QString ConverterName(TextCodec::Converter converter)
{
    return converter == TextCodec::Converter::Qt ? QStringLiteral("Qt") : QStringLiteral("system");
}

// A file as 自動判定 reads it: its text and the encoding it was read in, without errors.
struct AutoCase {
    const char *what;
    QByteArray bytes;
    QString text;
    const char *decodedAs;
};

void ExpectAutoReads(const AutoCase &c)
{
    SCOPED_TRACE(c.what);
    QString decodedAs;
    bool hadErrors = true;
    const QString text =
        TextCodec::Decode(c.bytes, TextCodec::Sniff(c.bytes), TextCodec::kAutoEncoding, &decodedAs, &hadErrors);
    EXPECT_EQ(text.toStdU32String(), c.text.toStdU32String());
    EXPECT_EQ(decodedAs.toStdString(), c.decodedAs);
    EXPECT_FALSE(hadErrors);
    EXPECT_EQ(TextCodec::IsCodePage932(decodedAs), QByteArray(c.decodedAs) == "windows-31j");
}

} // namespace

TEST(TextCodec, EveryConverterReadsAndWritesTheSameText)
{
    for (const TextCase &c : kTextCases) {
        const QList<TextCodec::Converter> converters = TextCodec::Converters(c.encoding);
        ASSERT_FALSE(converters.isEmpty()) << c.encoding;
        for (const TextCodec::Converter converter : converters) {
            SCOPED_TRACE(
                QStringLiteral("%1 through %2: %3").arg(c.encoding, ConverterName(converter), c.text).toStdString());
            bool hadErrors = true;
            EXPECT_EQ(TextCodec::DecodeWith(converter, c.bytes, c.encoding, &hadErrors), c.text);
            EXPECT_FALSE(hadErrors);
            EXPECT_EQ(TextCodec::EncodeWith(converter, c.text, c.encoding).toHex(' '), c.bytes.toHex(' '));
        }
    }
}

TEST(TextCodec, EveryConverterFlagsInvalidBytesAndWritesQuestionMarksForTheUnencodable)
{
    struct Case {
        QByteArray bytes;
        const char *before;
        const char *after;
    } invalid[] = {
        {"A\x81\x20"
         "B",
         "A", "B"},           // a lead byte followed by no trail byte
        {"AB\x82", "AB", ""}, // a lead byte cut off by the end of the file
    };
    const QString encoding = QString::fromLatin1(TextCodec::kDefaultEncoding);
    for (const TextCodec::Converter converter : TextCodec::Converters(encoding)) {
        for (const Case &c : invalid) {
            SCOPED_TRACE((ConverterName(converter) + ": " + c.bytes.toHex(' ')).toStdString());
            bool hadErrors = false;
            const QString text = TextCodec::DecodeWith(converter, c.bytes, encoding, &hadErrors);
            EXPECT_TRUE(hadErrors);
            EXPECT_TRUE(text.startsWith(c.before) && text.endsWith(c.after)) << text.toStdString();
        }
        EXPECT_EQ(TextCodec::EncodeWith(converter, QStringLiteral("a😀bé€ｱ"), encoding), QByteArray("a?b??\xB1"));
    }
}

TEST(TextCodec, SaysPlainlyWhenAnEncodingCannotBeConverted)
{
    const QList<TextCodec::Converter> converters = TextCodec::Converters(TextCodec::kDefaultEncoding);
#ifdef Q_OS_WIN
    // Windows converts every ANSI code page itself, whether or not Qt has ICU.
    EXPECT_TRUE(converters.contains(TextCodec::Converter::System));
#else
    EXPECT_EQ(converters, QList<TextCodec::Converter>{TextCodec::Converter::Qt});
#endif
    EXPECT_EQ(TextCodec::CheckEncoding(TextCodec::kDefaultEncoding), QString());
    EXPECT_TRUE(TextCodec::Converters("no-such-encoding").isEmpty());
    EXPECT_FALSE(TextCodec::IsKnownEncoding("no-such-encoding"));
    EXPECT_EQ(TextCodec::CheckEncoding("no-such-encoding"),
              QStringLiteral("文字コード no-such-encoding の変換がこの環境にないため、ファイルを読めません"));
}

TEST(TextCodec, AutoJudgesEachFileByItsBytes)
{
    const AutoCase cases[] = {
        // After the mark C3 A9 is "é", though it is valid code page 932 too.
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF' caf\xC3\xA9", QStringLiteral("' café"), "UTF-8"},
        {"UTF-16LE byte-order mark",
         QByteArray("\xFF\xFE"
                    "c\0a\0f\0\xE9\0",
                    10),
         QStringLiteral("café"), "UTF-16LE"},
        {"UTF-16BE byte-order mark",
         QByteArray("\xFE\xFF"
                    "\0c\0a\0f\0\xE9",
                    10),
         QStringLiteral("café"), "UTF-16BE"},
        {"code page 932", "' \x93\xFA\x96\x7B\x8C\xEA\r\nSub \xB1()", QStringLiteral("' 日本語\r\nSub ｱ()"),
         "windows-31j"},
        {"UTF-8, invalid in 932", "' \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", QStringLiteral("' 日本語"), "UTF-8"},
        {"Windows-1252, neither 932 nor UTF-8",
         "' caf\xE9 \x80\r\nSub \xDC"
         "ber()",
         QStringLiteral("' café €\r\nSub Über()"), "windows-1252"},
        // C3 A9 is "é" in UTF-8 and two half-width katakana in code page 932: 932 comes first.
        {"valid 932 and valid UTF-8", "\xC3\xA9", QStringLiteral("ﾃｩ"), "windows-31j"},
        {"pure ASCII", "Sub Main()\r\nEnd Sub\r\n", QStringLiteral("Sub Main()\r\nEnd Sub\r\n"), "windows-31j"},
        {"empty", "", QString(), "windows-31j"},
    };
    for (const AutoCase &c : cases)
        ExpectAutoReads(c);
}

// The detector's answer decides among the East Asian code pages that validity alone never chooses;
// where it is unsure, or names another encoding, the order of validity (932, UTF-8, Windows-1252)
// decides as without it.
TEST(TextCodec, AutoAsksTheCharsetDetectorFirst)
{
    if (!CharsetDetector::Available())
        GTEST_SKIP() << "built without uchardet";
    // A procedure whose comment and message are in the encoding, amid lines of ASCII code.
    const auto module = [](const char *hex) {
        return "Private Sub Form_Load()\r\n    Dim n As Long\r\n    ' " + QByteArray::fromHex(hex) +
               "\r\n    n = 1\r\nEnd Sub\r\n";
    };
    const auto moduleText = [](const QString &text) {
        return "Private Sub Form_Load()\r\n    Dim n As Long\r\n    ' " + text + "\r\n    n = 1\r\nEnd Sub\r\n";
    };
    const AutoCase cases[] = {
        {"code page 932", module("8347 8389 815B 82AA 94AD 90B6 82B5 82DC 82B5 82BD 8142 8AC7 979D 8ED2 82C9 9841"),
         moduleText(QStringLiteral("エラーが発生しました。管理者に連")), "windows-31j"},
        // Every byte of it is valid code page 932 too, as half-width katakana.
        {"GBK, valid 932 too", module("D4DA CFDF D3C3 BBA7 B4B0 BFDA"), moduleText(QStringLiteral("在线用户窗口")),
         "GBK"},
        {"GBK", module("CEC4 BCFE C3BB D3D0 D5D2 B5BD A3AC C7EB D6D8 D0C2 D1A1 D4F1"),
         moduleText(QStringLiteral("文件没有找到，请重新选择")), "GBK"},
        {"Big5", module("A7E4 A4A3 A8EC C0C9 AED7 A141 BDD0 ADAB B773 BFEF BEDC"),
         moduleText(QStringLiteral("找不到檔案，請重新選擇")), "Big5"},
        {"EUC-KR", module("C6C4 C0CF C0BB 20C3 A3C0 BB20 BCF6 20BE F8BD C0B4 CFB4 D9"),
         moduleText(QStringLiteral("파일을 찾을 수 없습니다")), "EUC-KR"},
        {"EUC-JP", module("A5D5 A5A1 A5A4 A5EB A4AC B8AB A4C4 A4AB A4EA A4DE A4BB A4F3"),
         moduleText(QStringLiteral("ファイルが見つかりません")), "EUC-JP"},
        // Too short for the detector (it answers with a single-byte code page or nothing): the order
        // decides, 932 where the bytes are valid in it, else Windows-1252.
        {"short 932", "' \x93\xFA\x96\x7B\x8C\xEA\r\n", QStringLiteral("' 日本語\r\n"), "windows-31j"},
        {"short GBK, valid 932", "' " + QByteArray::fromHex("D6D0 CEC4") + "\r\n", QStringLiteral("' ﾖﾐﾎﾄ\r\n"),
         "windows-31j"},
        {"short Big5, no 932", "' " + QByteArray::fromHex("C163 C5E9 A4A4 A4E5") + "\r\n",
         QStringLiteral("' ÁcÅé¤¤¤å\r\n"), "windows-1252"},
        // The detector calls these UTF-8, but half-width katakana can be valid UTF-8 by chance: 932
        // first where both are valid.
        {"UTF-8, valid 932 too", "' " + QByteArray::fromHex("E59C A8E7 BABF E794 A8E6 88B7 E7AA 97E5 8FA3"),
         QStringLiteral("' 蝨ｨ郤ｿ逕ｨ謌ｷ遯怜哨"), "windows-31j"},
        {"short UTF-8, valid 932", "\xC3\xA9", QStringLiteral("ﾃｩ"), "windows-31j"},
        // Western text is the order's: its answers among single-byte code pages are not taken.
        {"Windows-1252", "' Heind\xF6rfer: caf\xE9 \x80\r\n", QStringLiteral("' Heindörfer: café €\r\n"),
         "windows-1252"},
    };
    for (const AutoCase &c : cases)
        ExpectAutoReads(c);
}

TEST(TextCodec, AFixedEncodingIsUsedWhateverTheBytesAndSaysSo)
{
    const struct Case {
        const char *encoding;
        QByteArray bytes;
        QString text;
        bool hadErrors;
    } cases[] = {
        // Valid UTF-8 read as 932 stays 932, as it always has; so does 7F, which the converter
        // reads as U+001A, its mark for an invalid byte, and is shown as one.
        {"windows-31j", "\xC3\xA9", QStringLiteral("ﾃｩ"), false},
        {"windows-31j", "a\x7F", QStringLiteral("a\uFFFD"), false},
        {"UTF-8", "\xC3\xA9", QStringLiteral("é"), false},
        {"UTF-8", "a\xE9", QStringLiteral("a\uFFFD"), true},
        // Qt's UTF-8 converter marks nothing with U+001A: a 0x1A byte is that character.
        {"UTF-8", "a\x1A", QStringLiteral("a\x1A"), false},
        {"windows-1252", "caf\xE9", QStringLiteral("café"), false},
        {"GBK", "\xD6\xD0\xCE\xC4", QStringLiteral("中文"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding + (": " + c.bytes.toHex(' ')).toStdString());
        QString decodedAs;
        bool hadErrors = !c.hadErrors;
        EXPECT_EQ(TextCodec::Decode(c.bytes, TextCodec::Content::Text, c.encoding, &decodedAs, &hadErrors), c.text);
        EXPECT_EQ(hadErrors, c.hadErrors);
        EXPECT_EQ(decodedAs.compare(c.encoding, Qt::CaseInsensitive), 0) << decodedAs.toStdString();
    }
}

TEST(TextCodec, TheCommandLineNamesAreKnownAndEucKrReadsCodePage949)
{
    for (const char *name : {"auto", "AUTO", "utf-8", "windows-1252", "gbk", "big5", "euc-kr", "windows-31j"}) {
        EXPECT_TRUE(TextCodec::IsKnownEncoding(TextCodec::ConverterName(name))) << name;
        EXPECT_EQ(TextCodec::CheckEncoding(TextCodec::ConverterName(name)), QString()) << name;
    }
    bool hadErrors = true;
    EXPECT_EQ(TextCodec::Decode("\xC7\xD1\x81\x41", TextCodec::ConverterName("euc-kr"), &hadErrors),
              QStringLiteral("한갂"));
    EXPECT_FALSE(hadErrors);
}

TEST(TextCodec, RefusesEncodingsAVb6ProjectCannotBeWrittenInAndNamesThoseItCan)
{
    // UTF-16 and UTF-32 under the names and byte orders Qt knows; ICU adds the others. Read in any
    // of them an ordinary project gave an empty tree and no problem.
    for (const char *name : {"UTF-16", "utf-16", "UTF16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "utf-32be",
                             "UCS-2", "UCS-4", "unicode", "windows-1200", "UTF-7", "ibm-037"}) {
        const QString problem = TextCodec::CheckEncoding(TextCodec::ConverterName(name));
        if (TextCodec::Converters(name).isEmpty()) {
            EXPECT_TRUE(problem.contains("この環境にない")) << name;
            continue;
        }
        EXPECT_EQ(problem,
                  QStringLiteral("文字コード %1 は使えません: VB6 のファイルは ASCII の文字をそのまま1バイトで"
                                 "書くコードページで書かれ、UTF-16 や UTF-32 では書かれません。使える文字コード: "
                                 "auto, windows-31j, utf-8, windows-1252, gbk, big5, euc-kr ほかのコードページ")
                      .arg(name));
    }
    // Each encoding the refusal names, and other code pages, can be used.
    for (const QString &name : TextCodec::ProjectEncodings() + QStringList{"shift_jis", "ISO-8859-1", "windows-1251"})
        EXPECT_EQ(TextCodec::CheckEncoding(TextCodec::ConverterName(name)), QString()) << name.toStdString();
}

TEST(TextCodec, AUtf32FileIsNamedAndNotReadAsUtf16)
{
    const QByteArray sub("S\0\0\0u\0\0\0b\0\0\0", 12);
    const struct Case {
        const char *what;
        QByteArray bytes;
        TextCodec::Content content;
        const char *reason;
    } cases[] = {
        // FF FE starts both marks: read as UTF-16LE this gave text of U+0000 and nonsense.
        {"UTF-32LE mark", QByteArray("\xFF\xFE\0\0", 4) + sub, TextCodec::Content::Binary, "UTF-32"},
        {"UTF-32BE mark", QByteArray("\0\0\xFE\xFF\0\0\0S", 8), TextCodec::Content::Binary, "UTF-32"},
        {"UTF-32LE mark alone", QByteArray("\xFF\xFE\0\0", 4), TextCodec::Content::Binary, "UTF-32"},
        {"UTF-16LE mark", QByteArray("\xFF\xFES\0u\0b\0", 8), TextCodec::Content::Utf16LE, ""},
        {"UTF-16LE mark, one character", QByteArray("\xFF\xFE\x41\0", 4), TextCodec::Content::Utf16LE, ""},
        {"UTF-32 without a mark", sub, TextCodec::Content::Binary, ""},
        {"code page 932", "Sub Main()", TextCodec::Content::Text, ""},
        {"shorter than a mark", QByteArray("\xFF\xFE\0", 3), TextCodec::Content::Utf16LE, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextCodec::Sniff(c.bytes), c.content);
        EXPECT_EQ(TextCodec::NotTextReason(c.bytes), QString::fromLatin1(c.reason));
        if (c.content != TextCodec::Content::Binary)
            continue;
        // Nothing is made up from it, in any encoding.
        QString decodedAs = QStringLiteral("?");
        bool hadErrors = false;
        EXPECT_EQ(TextCodec::Decode(c.bytes, c.content, TextCodec::kAutoEncoding, &decodedAs, &hadErrors), QString());
        EXPECT_TRUE(hadErrors);
        EXPECT_EQ(decodedAs, QString());
    }
}

TEST(TextCodec, ACharacterBeyondTheBasicPlaneIsOneQuestionMark)
{
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct Case {
        const char *what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"emoji", QStringLiteral("😀"), "?"},
        {"a kanji beyond the plane", QStringLiteral("𠀋"), "?"},
        {"between letters", QStringLiteral("a😀b𠀋c"), "a?b?c"},
        {"two in a row", QStringLiteral("😀😀"), "??"},
        {"beside code page 932", QStringLiteral("日😀本"), "\x93\xFA?\x96\x7B"},
        // A surrogate without its partner is one character too, and takes nothing with it.
        {"lone high surrogate", QString(high) + u'a', "?a"},
        {"lone low surrogate", QString(low) + u'a', "?a"},
        {"high surrogate at the end", QStringLiteral("a") + high, "a?"},
        {"two highs then a pair", QString(high) + high + low, "??"},
    };
    const QString encoding = QString::fromLatin1(TextCodec::kDefaultEncoding);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextCodec::Encode(c.text).toHex(' '), c.bytes.toHex(' '));
        for (const TextCodec::Converter converter : TextCodec::Converters(encoding))
            EXPECT_EQ(TextCodec::EncodeWith(converter, c.text, encoding).toHex(' '), c.bytes.toHex(' '))
                << ConverterName(converter).toStdString();
    }
}
