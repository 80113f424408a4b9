// The searches for line ends, for the start of a procedure's end (or the apostrophe that ends
// the code before it) and the count of one character, which pass the text several characters at a
// time: every position in and across those blocks, and characters that only look alike to a
// signed or a careless comparison.

#include "base/CharScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::vector<qsizetype> LineEnds(const std::u16string &text)
{
    std::vector<qsizetype> ends;
    const auto n = static_cast<qsizetype>(text.size());
    for (qsizetype i = CharScan::FindLineEnd(text.data(), 0, n); i < n;
         i = CharScan::FindLineEnd(text.data(), i + 1, n))
        ends.push_back(i);
    return ends;
}

TEST(CharScan, FindsEveryLineEndAtEveryPositionOfABlockAndBeyondAndNothingElse)
{
    struct Case {
        char16_t filler;
        char16_t wanted;
    };
    // Fillers by every kind: ASCII, kana, CJK above 0x8000 (negative if signed), the last code unit,
    // other control characters, and characters with the low byte of CR or LF.
    for (const Case c : {Case{u'a', u'\r'}, Case{u'\u3042', u'\n'}, Case{u'\u9999', u'\r'}, Case{u'\uFFFF', u'\n'},
                         Case{u'\t', u'\r'}, Case{u'\u000E', u'\n'}, Case{u'\u010D', u'\r'}, Case{u'\u0A0A', u'\n'}}) {
        for (qsizetype n = 0; n <= 35; ++n) {
            for (qsizetype at = -1; at < n; ++at) {
                const std::u16string text = TextWith(c.filler, n, c.wanted, at);
                const std::vector<qsizetype> expected = at >= 0 ? std::vector<qsizetype>{at} : std::vector<qsizetype>{};
                EXPECT_EQ(LineEnds(text), expected) << "filler " << int(c.filler) << " n " << n << " at " << at;
            }
        }
    }
    // A block of nothing but line ends, and line ends on both sides of a block's edge.
    EXPECT_EQ(LineEnds(u"\r\n\r\n\n\n\r\r\r"), (std::vector<qsizetype>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(LineEnds(u"abcdefg\r\nhijklm\n\rx"), (std::vector<qsizetype>{7, 8, 15, 16}));
}

TEST(CharScan, FindsEndAndABlankInAnyCaseOrTheStopAndNothingThatOnlyLooksNearThem)
{
    struct Case {
        std::u16string wanted; // placed at every position in turn
        bool found;
    };
    const Case cases[] = {
        {u"end ", true},
        {u"END ", true},
        {u"eNd ", true},
        {u"'", true},
        {u"en d", false},
        {u"end\t", false},
        {u"end\u0000", false}, // the blank is compared as it is, not with the
                               // case bit
        {u"\uFF45nd ", false}, // full-width "e"
        {u"\u0145nd ", false}, // the low byte of "E"
        {u"\u0007", false},    // the apostrophe without the case bit
        {u"\u0127", false},    // the low byte of the apostrophe
    };
    for (const Case &c : cases) {
        for (const char16_t filler : {u'a', u'e', u'\u3042'}) {
            for (qsizetype n = 0; n <= 35; ++n) {
                for (qsizetype at = -1; at < n; ++at) {
                    std::u16string text(static_cast<std::size_t>(n), filler);
                    if (at >= 0)
                        text.replace(static_cast<std::size_t>(at), c.wanted.size(), c.wanted);
                    text.resize(static_cast<std::size_t>(n)); // a word that runs past the end is cut off
                    const bool whole = at >= 0 && at + static_cast<qsizetype>(c.wanted.size()) <= n;
                    for (qsizetype from = 0; from <= n; from += 3) {
                        const qsizetype expected = c.found && whole && at >= from ? at : n;
                        EXPECT_EQ(CharScan::FindEndOr(text.data(), from, n, u'\''), expected)
                            << "wanted " << c.wanted.size() << " filler " << int(filler) << " n " << n << " at " << at
                            << " from " << from;
                    }
                }
            }
        }
    }
}

TEST(CharScan, CountsACharacterAtEveryPositionOfABlockAndBeyondAndNothingThatOnlyShares8Bits)
{
    for (const char16_t filler : {u'a', u'\u0121', u'\u2100', u'\uFF01'}) {
        for (qsizetype n = 0; n <= 35; ++n) {
            for (qsizetype at = -1; at < n; ++at) {
                // One "!" at at and another at every third position after it, so that blocks hold
                // none, one or several.
                std::u16string text(static_cast<std::size_t>(n), filler);
                qsizetype expected = 0;
                for (qsizetype i = at; i >= 0 && i < n; i += 3) {
                    text[static_cast<std::size_t>(i)] = u'!';
                    ++expected;
                }
                EXPECT_EQ(CharScan::Count(text.data(), n, u'!'), expected)
                    << "filler " << int(filler) << " n " << n << " at " << at;
            }
        }
    }
}
