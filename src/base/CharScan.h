#pragma once

#include <QtGlobal>

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KESTRUNE_CHAR_SCAN_SSE2 1
#endif

// Searches of UTF-16 text for the few characters that a line's end or a procedure's end can start
// with, and for the end of a run of ASCII. Most characters of a source are none of them, so the
// text is passed eight characters at a time where the processor allows.
namespace CharScan {

// Calls visit with the index of each CR and each LF in [0, n), in order. Lines are short, so the
// text is passed sixteen characters at a time and every line end in a block is taken from one mask.
template <typename Visit> void ForEachLineEnd(const char16_t *text, qsizetype n, Visit &&visit)
{
    qsizetype i = 0;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const auto lineEnds = [&](qsizetype at) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        return _mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lf));
    };
    for (; i + 16 <= n; i += 16) {
        // One bit of the mask for each character: the comparisons' words packed into bytes.
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lineEnds(i), lineEnds(i + 8))));
        while (mask != 0) {
            visit(i + std::countr_zero(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            visit(i);
    }
}

// How many characters of [0, n) are c.
inline qsizetype Count(const char16_t *text, qsizetype n, char16_t c)
{
    qsizetype count = 0;
    qsizetype i = 0;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        // Two bits of the mask for each character that is c.
        count += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted)))) / 2;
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
