#pragma once

#include <QtGlobal>

#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KESTRUNE_CHAR_SCAN_SSE2 1
#endif

// Searches of UTF-16 text for the few characters that a line's end or a procedure's end can start
// with, and for the end of a run of ASCII. Most characters of a source are none of them, so the
// text is passed eight or sixteen characters at a time where the processor allows.
namespace CharScan {

// The first index in [from, n) whose character is CR or LF, or n. Lines are short, so the text is
// passed sixteen characters at a time.
inline qsizetype FindLineEnd(const char16_t *text, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const auto lineEnds = [&](qsizetype at) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        return _mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lf));
    };
    for (; i + 16 <= n; i += 16) {
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lineEnds(i), lineEnds(i + 8))));
            mask != 0)
            return i + std::countr_zero(mask);
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    }
    return n;
}

// Where a line stands in a text: the index of its first character and its number from 0.
struct LinePlace {
    qsizetype start = 0;
    qsizetype number = 0;
};

// Goes through the lines of [line.start, n), line by line, to the first "end " (in any letter case
// of its ASCII letters) that stands before the first apostrophe of its line and that accept(at)
// takes; returns where it stands, line being the line that holds it, or n with line just past the
// last line. Lines end at LF and at a CR that no LF follows (the LF of a CR LF ends it).
// Each block of characters is looked at once for all three.
template <typename Accept> qsizetype FindCodeEnd(const char16_t *text, qsizetype n, LinePlace &line, Accept &&accept)
{
    bool comment = false; // after an apostrophe, up to the line's end
    const auto lineEndsAt = [&](qsizetype i) {
        line.start = i + 1;
        ++line.number;
        comment = false;
    };
    // "end " is found by its "d ", which code holds far less often than an "e", and placed two
    // characters back: those two are "en", neither a line end nor an apostrophe, so taking it where
    // its "d" stands keeps the order of what the line holds.
    const auto endsAt = [&](qsizetype d) {
        return d >= 2 && (text[d - 2] | 0x20) == u'e' && (text[d - 1] | 0x20) == u'n';
    };
    qsizetype i = line.start;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    // Sixteen characters at a time, each narrowed to a byte with signed saturation: the characters
    // looked for (line ends, apostrophe, "d", blank) keep their byte, and no other character takes
    // one of theirs (above 0x7F they become 0x7F or a byte of 0x80 and up).
    const auto narrowed = [text](qsizetype index) {
        return _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + index)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + index + 8)));
    };
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i d = _mm_set1_epi8('d');
    for (; i + 17 <= n; i += 16) {
        const __m128i chars = narrowed(i);
        const __m128i next = narrowed(i + 1);
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(chars, lf),
                                          _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(chars, cr)));
        const __m128i dBlank =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(chars, caseBit), d), _mm_cmpeq_epi8(next, blank));
        // A bit for each position; the line ends, apostrophes and ends taken in order.
        const auto endBits = static_cast<unsigned>(_mm_movemask_epi8(ends));
        const auto quoteBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, apostrophe)));
        for (unsigned bits = endBits | quoteBits | static_cast<unsigned>(_mm_movemask_epi8(dBlank)); bits != 0;
             bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            const qsizetype p = i + bit;
            if (endBits >> bit & 1)
                lineEndsAt(p);
            else if (comment)
                continue;
            else if (quoteBits >> bit & 1)
                comment = true;
            else if (endsAt(p) && accept(p - 2))
                return p - 2;
        }
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
            lineEndsAt(i);
        else if (comment)
            continue;
        else if (text[i] == u'\'')
            comment = true;
        else if ((text[i] | 0x20) == u'd' && i + 1 < n && text[i + 1] == u' ' && endsAt(i) && accept(i - 2))
            return i - 2;
    }
    if (line.start < n) {
        // The last line has no line end.
        line.start = n;
        ++line.number;
    }
    return n;
}

// How many characters of [0, n) are c.
inline qsizetype Count(const char16_t *text, qsizetype n, char16_t c)
{
    qsizetype count = 0;
    qsizetype i = 0;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    while (i + 8 <= n) {
        // Each lane counts the matches at its place of each block, summed before it could overflow.
        __m128i counts = _mm_setzero_si128();
        for (int block = 0; block < 0x7FFF && i + 8 <= n; ++block, i += 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            counts = _mm_sub_epi16(counts, _mm_cmpeq_epi16(chars, wanted));
        }
        alignas(16) std::int32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), _mm_madd_epi16(counts, _mm_set1_epi16(1)));
        count += sums[0] + sums[1] + sums[2] + sums[3];
    }
#endif
    for (; i < n; ++i)
        count += text[i] == c ? 1 : 0;
    return count;
}

// The first index in [from, n) whose character is not ASCII, or n.
inline qsizetype FindNonAscii(const char16_t *text, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chars, highBits), zero)) != 0xFFFF)
            break;
    }
#endif
    for (; i < n; ++i) {
        if (text[i] >= 0x80)
            return i;
    }
    return n;
}

// The first index in [from, n) where "end " starts, in any letter case of its ASCII letters, or
// whose character is stop; n when there is none. Every line that ends a procedure holds "end ",
// and few other places of a line do, so a match is rarely looked at twice.
inline qsizetype FindEndOr(const char16_t *text, qsizetype from, qsizetype n, char16_t stop)
{
    const auto startsEnd = [text, n](qsizetype i) {
        return i + 4 <= n && (text[i] | 0x20) == u'e' && (text[i + 1] | 0x20) == u'n' && (text[i + 2] | 0x20) == u'd' &&
               text[i + 3] == u' ';
    };
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const auto at = [text](qsizetype index) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + index));
    };
    const auto isLetter = [caseBit](__m128i chars, char16_t lower) {
        return _mm_cmpeq_epi16(_mm_or_si128(chars, caseBit), _mm_set1_epi16(static_cast<short>(lower)));
    };
    // Eight starting positions at a time: the three characters after an "e" are looked at only
    // where a block holds one.
    const __m128i stops = _mm_set1_epi16(static_cast<short>(stop));
    // Two bits for each of the block's eight positions where "end " starts or the stop stands.
    const auto blockHits = [&](qsizetype block) {
        const __m128i first = at(block);
        const __m128i e = isLetter(first, u'e');
        const __m128i stopped = _mm_cmpeq_epi16(first, stops);
        if (_mm_movemask_epi8(_mm_or_si128(e, stopped)) == 0)
            return 0u;
        const __m128i end = _mm_and_si128(
            _mm_and_si128(e, isLetter(at(block + 1), u'n')),
            _mm_and_si128(isLetter(at(block + 2), u'd'), _mm_cmpeq_epi16(at(block + 3), _mm_set1_epi16(0x20))));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(end, stopped)));
    };
    for (; i + 11 <= n; i += 8) {
        if (const unsigned hits = blockHits(i))
            return i + std::countr_zero(hits) / 2;
    }
    if (n - from >= 11) {
        // The rest of the text is shorter than a block: the last block is looked at instead. It
        // overlaps positions already passed, which hold nothing, and after it only the stop can
        // come.
        const qsizetype last = n - 11;
        if (const unsigned hits = blockHits(last))
            return last + std::countr_zero(hits) / 2;
        i = last + 8;
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == stop || startsEnd(i))
            return i;
    }
    return n;
}

} // namespace CharScan
