// The searches for line ends and for the letter that starts a procedure's end, which pass the text
// eight characters at a time: every position in and across those blocks, and characters that only
// look alike to a signed or a careless comparison.

#include "base/CharScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text of n filler characters with wanted at position at (none when at < 0).
std::u16string TextWith(char16_t filler, qsizetype n, char16_t wanted, qsizetype at)
{
    std::u16string text(static_cast<std::size_t>(n), filler);
    if (at >= 0)
        text[static_cast<std::size_t>(at)] = wanted;
    return text;
}

} // namespace

TEST(CharScan, FindsTheFirstCharacterAtEveryPositionOfABlockAndBeyond)
{
    struct Case {
        char16_t filler;
        char16_t wanted;
    };
    // Fillers above the limit by every kind: ASCII, kana, CJK above 0x8000 (negative if signed), the
    // last code unit, and letters one bit from "e".
    for (const Case c : {Case{u'a', u'\r'}, Case{u'\u3042', u'\n'}, Case{u'\u9999', u'\t'}, Case{u'\uFFFF', u'\0'},
                         Case{u'\u000E', u'\r'}}) {
        for (qsizetype n = 0; n <= 35; ++n) {
            for (qsizetype at = -1; at < n; ++at) {
                const std::u16string text = TextWith(c.filler, n, c.wanted, at);
                for (qsizetype from = 0; from <= n; ++from) {
                    const qsizetype expected = at >= from ? at : n;
                    EXPECT_EQ(CharScan::FindAtMost(text.data(), from, n, u'\r'), expected)
                        << "filler " << int(c.filler) << " n " << n << " at " << at << " from " << from;
                }
            }
        }
    }
}

TEST(CharScan, FindsTheLetterInEitherCaseAndNothingThatOnlyFoldsNearIt)
{
    for (const char16_t letter : {u'e', u'E'}) {
        // "g" and "u" differ from "e" and "E" by other bits; U+FF45 is the full-width "e", U+0165 and U+0145 have
        // the low byte of "e" and "E".
        for (const char16_t filler : {u'g', u'u', u'\uFF45', u'\u0165', u'\u0145'}) {
            for (qsizetype n = 0; n <= 35; ++n) {
                for (qsizetype at = -1; at < n; ++at) {
                    const std::u16string text = TextWith(filler, n, letter, at);
                    for (qsizetype from = 0; from <= n; from += 3) {
                        const qsizetype expected = at >= from ? at : n;
                        EXPECT_EQ(CharScan::FindLetter(text.data(), from, n, u'e'), expected)
                            << "filler " << int(filler) << " n " << n << " at " << at << " from " << from;
                    }
                }
            }
        }
    }
}
