#pragma once

#include <QtGlobal>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KESTRUNE_CHAR_SCAN_SSE2 1
#endif

// Searches of UTF-16 text for the few characters that a line's end or a procedure's end can start
// with. Most characters of a source are none of them, so the text is passed eight characters at a
// time where the processor allows.
namespace CharScan {

// The first index in [from, n) whose character is at most limit (a control character such as a
// line end), or n when there is none.
inline qsizetype FindAtMost(const char16_t *text, qsizetype from, qsizetype n, char16_t limit)
{
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i bound = _mm_set1_epi16(static_cast<short>(limit));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        // Saturating subtraction leaves zero exactly where the character is at most the limit.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(chars, bound), zero)) != 0)
            break;
    }
#endif
    for (; i < n; ++i) {
        if (text[i] <= limit)
            return i;
    }
    return n;
}

// The first index in [from, n) whose character is the ASCII letter lower in either case, or n.
inline qsizetype FindLetter(const char16_t *text, qsizetype from, qsizetype n, char16_t lower)
{
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i letter = _mm_set1_epi16(static_cast<short>(lower));
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(chars, caseBit), letter)) != 0)
            break;
    }
#endif
    for (; i < n; ++i) {
        if ((text[i] | 0x20) == lower)
            return i;
    }
    return n;
}

} // namespace CharScan
