// Both ways of converting text, Qt's converters and the system's code pages, must read and write
// project files alike: each case runs through every converter this machine has for its encoding.

#include "base/TextCodec.h"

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
};

QString ConverterName(TextCodec::Converter converter)
{
    return converter == TextCodec::Converter::Qt ? QStringLiteral("Qt") : QStringLiteral("system");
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
