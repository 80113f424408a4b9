// Code page 932 must read and write alike on every system, whichever converter knows its
// characters. Linux's converter (ICU's) is the reference: the byte-by-byte rules with it as the
// converter of the runs reproduce it exactly, and every system's reading of every byte and pair
// sums up to the same digest.

#include "base/CodePage932.h"
#include "base/TextCodec.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Every single byte, then every lead byte followed by every byte.
QList<QByteArray> EveryByteAndPair()
{
    QList<QByteArray> inputs;
    for (int byte = 0; byte < 256; ++byte)
        inputs.append(QByteArray(1, static_cast<char>(byte)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            QByteArray pair(2, static_cast<char>(lead));
            pair[1] = static_cast<char>(trail);
            inputs.append(pair);
        }
    }
    return inputs;
}

// FNV-1a over what each input reads as and whether it was invalid.
quint64 Digest(quint64 hash, const QString &text, bool invalid)
{
    const auto add = [&hash](unsigned value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    for (const QChar c : text)
        add(c.unicode());
    add(invalid ? 0x10001 : 0x10000);
    return hash;
}

constexpr quint64 kFnvStart = 14695981039346656037ULL;
// Worked out on Linux, whose converter is the reference.
constexpr quint64 kEveryByteAndPairRead = 5782920800011747230ULL;
constexpr quint64 kEveryCharacterWritten = 12238032477226564799ULL;

// ICU's converter over the whole input, as Linux read code page 932 before the rules and the runs
// of ASCII were read apart from it.
QString ReadByIcuAlone(QByteArrayView bytes, bool *invalid)
{
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *invalid = decoder.hasError();
    // It puts U+001A for what it cannot read, and reads 0x7F as U+001A.
    text.replace(QChar(0x001A), QChar(QChar::ReplacementCharacter));
    return text;
}

// ICU's converter over one run of characters, as the byte rules hand it runs.
QString ReadRunByIcu(QByteArrayView run, bool *hadErrors)
{
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(run);
    *hadErrors = decoder.hasError();
    return text;
}

void ExpectReadAsByIcuAlone(const QByteArray &bytes)
{
    bool expectedInvalid = false;
    const QString expected = ReadByIcuAlone(bytes, &expectedInvalid);
    bool invalid = !expectedInvalid;
    EXPECT_EQ(CodePage932::Decode(bytes, ReadRunByIcu, &invalid), expected) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(invalid, expectedInvalid) << bytes.toHex(' ').toStdString();
    invalid = !expectedInvalid;
    EXPECT_EQ(TextCodec::DecodeWith(TextCodec::Converter::Qt, bytes, "windows-31j", &invalid), expected)
        << bytes.toHex(' ').toStdString();
    EXPECT_EQ(invalid, expectedInvalid) << bytes.toHex(' ').toStdString();
}

TEST(CodePage932, TheByteRulesWithIcuForTheRunsReadEveryByteAndPairAsIcuDoes)
{
    if (!QStringDecoder("windows-31j").isValid())
        GTEST_SKIP() << "this Qt has no converter of its own for code page 932";
    QList<QByteArray> inputs = EveryByteAndPair();
    // Runs of several characters, with the bytes the rules settle between them.
    inputs << "\x93\xFA\x96\x7B\x7F\x8C\xEA"
           << "ab\x85\x40\x93\xFA"
           << "\x82\x1A\x82\xA0"
           << "\x81\xFD\xFEz"
           << "\xB1\x1C\xB2\x82"
           << "x\x80y\xA0z";
    // Runs of ASCII long enough to be read apart from the converter, against what may stand at
    // either end of them: a lead byte whose trail byte is ASCII, a lead byte cut off, a control byte.
    const QByteArray ascii = "Private Sub Command1_Click() ' x";
    inputs << ascii << ascii + "\x82"
           << "\x82" + ascii << "\x82\x82" + ascii << "\x93\xFA" + ascii + "\x96\x7B" << ascii + "\x1A" + ascii
           << ascii + "\x7F\x1C" + ascii << "\x85\x40" + ascii + "\xFF" + ascii;
    for (const QByteArray &bytes : inputs)
        ExpectReadAsByIcuAlone(bytes);
}

TEST(CodePage932, TextMixingAsciiJapaneseAndFaultyBytesReadsAsByIcuAlone)
{
    if (!QStringDecoder("windows-31j").isValid())
        GTEST_SKIP() << "this Qt has no converter of its own for code page 932";
    // Pieces of every kind joined at random: the cuts between ASCII read apart and the converter's
    // runs fall everywhere a piece can end.
    const QList<QByteArray> pieces = {"Dim x As Long",
                                      " = ",
                                      "\r\n",
                                      "' ",
                                      "\x93\xFA\x96\x7B\x8C\xEA",
                                      "\xB1\xB2",
                                      "\x82",
                                      "\x85\x40",
                                      "\x1A",
                                      "\x1C",
                                      "\x7F",
                                      "\x80",
                                      "\xFD",
                                      "\x81\x7F",
                                      QByteArray(40, 'a'),
                                      QByteArray(15, 'b'),
                                      QByteArray(16, 'c'),
                                      "\x87\x82",
                                      "\xF0\x40"};
    QRandomGenerator random(932);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int count = static_cast<int>(random.bounded(1, 12));
        for (int i = 0; i < count; ++i)
            bytes += pieces.at(static_cast<int>(random.bounded(static_cast<quint32>(pieces.size()))));
        ExpectReadAsByIcuAlone(bytes);
        if (HasFailure())
            break;
    }
}

TEST(CodePage932, WhatAMemoLearnedFromEarlierTextsReadsAsIcuAlone)
{
    if (!QStringDecoder("windows-31j").isValid())
        GTEST_SKIP() << "this Qt has no converter of its own for code page 932";
    // In turn through one memo: texts that teach it characters (one with an unassigned pair), then
    // texts of those characters in other orders, next to short ASCII, bytes the rules settle, lead
    // bytes cut off and characters it has not met, at the start, the middle and the end of a run.
    const QByteArray texts[] = {
        "' \x93\xFA\x96\x7B\x8C\xEA\xB1\xB2",
        "\x85\x40\x82\xA0",
        "\x8C\xEA\x93\xFA x \x96\x7B\x85\x40\xB2",
        "\x93\xFA\x82\xA2\x96\x7B",
        "\x82\xA4\x93\xFA\x96\x7B",
        "\x93\xFA\x96\x7B\x82\xA6",
        "\x93\xFA\x1A\x96\x7B\x80\x8C\xEA\x82",
        "ab\x93\xFA" + QByteArray(20, 'c') + "\x96\x7B\x82z\x8C\xEA",
        "\x85\x40",
        "\x93\xFA\x96\x7B\x8C\xEA\xB1\xB2\x82\xA0\x82\xA2\x82\xA4\x82\xA6",
    };
    CodePage932::Memo memo;
    for (const QByteArray &bytes : texts) {
        bool expectedInvalid = false;
        const QString expected = ReadByIcuAlone(bytes, &expectedInvalid);
        bool invalid = !expectedInvalid;
        EXPECT_EQ(CodePage932::Decode(bytes, ReadRunByIcu, &invalid, &memo), expected)
            << bytes.toHex(' ').toStdString();
        EXPECT_EQ(invalid, expectedInvalid) << bytes.toHex(' ').toStdString();
    }
}

TEST(CodePage932, EverySystemReadsEveryByteAndPairAlike)
{
    quint64 digest = kFnvStart;
    for (const QByteArray &bytes : EveryByteAndPair()) {
        bool invalid = false;
        // Read first: invalid is set by the reading, and arguments are evaluated in no set order.
        const QString read = TextCodec::Decode(bytes, "windows-31j", &invalid);
        digest = Digest(digest, read, invalid);
    }
    EXPECT_EQ(digest, kEveryByteAndPairRead);
}

TEST(CodePage932, EverySystemWritesEveryCharacterAlike)
{
    quint64 digest = kFnvStart;
    for (unsigned code = 0; code < 0x10000; ++code) {
        if (QChar::isSurrogate(code))
            continue;
        const QByteArray bytes = TextCodec::Encode(QString(QChar(static_cast<char16_t>(code))), "windows-31j");
        digest = Digest(digest, QString::fromLatin1(bytes), false);
    }
    EXPECT_EQ(digest, kEveryCharacterWritten);
}

TEST(CodePage932, TheBytesTheConvertersDisagreeOnReadAndWriteAsOnLinux)
{
    const struct {
        QByteArray bytes;
        QString text;
        bool invalid;
    } cases[] = {
        {"a\x1A", u"a\u001C"_qs, false},
        {"a\x1C", u"a\u007F"_qs, false},
        {"a\x7F", u"a\uFFFD"_qs, false},
        {"a\x80", u"a\uFFFD"_qs, true},
        {"a\xA0", u"a\uFFFD"_qs, true},
        {"a\xFD\xFE\xFF", u"a\uFFFD\uFFFD\uFFFD"_qs, true},
        {"\x82\x22", u"\uFFFD\""_qs, true},
        {"\x82\x7F", u"\uFFFD\uFFFD"_qs, true},
        {"ab\x82", u"ab"_qs, true},
        {"a\x85\x40z", u"a\uFFFDz"_qs, true},
        {"\x93\xFA\xF0\x40", u"日\uE000"_qs, false},
    };
    for (const auto &c : cases) {
        bool invalid = !c.invalid;
        EXPECT_EQ(TextCodec::Decode(c.bytes, "windows-31j", &invalid), c.text) << c.bytes.toHex(' ').toStdString();
        EXPECT_EQ(invalid, c.invalid) << c.bytes.toHex(' ').toStdString();
    }
    const struct {
        QString text;
        QByteArray bytes;
    } written[] = {
        {u"\u001C\u007F\u001A"_qs, "\x1A\x1C\x7F"},
        {u"\u0080\u00A0\uF8F0\uF8F3"_qs, "????"},
        {u"\u2170\u2252\uFF5E"_qs, "\xFA\x40\x81\xE0\x81\x60"},
        {u"\uF86F"_qs, "\x87\x82"},
    };
    for (const auto &w : written)
        EXPECT_EQ(TextCodec::Encode(w.text, "windows-31j"), w.bytes) << w.text.toStdString();
}

} // namespace
