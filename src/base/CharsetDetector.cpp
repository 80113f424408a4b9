#include "base/CharsetDetector.h"

#ifdef KESTRUNE_HAVE_UCHARDET
#include <uchardet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#endif

namespace CharsetDetector {

#ifdef KESTRUNE_HAVE_UCHARDET

namespace {

bool IsHigh(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

// uchardet's names (it writes them in capitals) for the encodings that validity alone never
// chooses. Its other answers go to the order: code page 932 and UTF-8 are there already, and a
// file valid in both stays 932, since half-width katakana can be valid UTF-8 by chance.
QList<Guess> GuessesFor(const char *charset)
{
    static const struct {
        const char *charset;
        QList<Guess> guesses;
    } kAnswers[] = {
        {"EUC-JP", {{"EUC-JP", "EUC-JP"}}},
        {"GB18030", {{"gbk", "GBK"}, {"gb18030", "GB18030"}}},
        {"GB2312", {{"gbk", "GBK"}, {"gb18030", "GB18030"}}},
        {"BIG5", {{"big5", "Big5"}}},
        // Code page 949 holds all of EUC-KR and the syllables Korean Windows adds (UHC).
        {"EUC-KR", {{"windows-949", "EUC-KR"}}},
        {"UHC", {{"windows-949", "EUC-KR"}}},
    };
    for (const auto &answer : kAnswers) {
        if (std::strcmp(answer.charset, charset) == 0)
            return answer.guesses;
    }
    return {};
}

} // namespace

bool Available()
{
    return true;
}

QList<Guess> Judge(QByteArrayView bytes)
{
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *high = std::find_if(begin, end, IsHigh);
    if (high == end)
        return {};
    // Made once per thread: making one builds every prober of every language it knows, which
    // costs more than judging a small file.
    thread_local const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector)
        return {};
    uchardet_reset(detector.get());
    // Only the lines that hold a byte beyond ASCII tell one East Asian encoding from another; most
    // lines of a VB6 file are code in ASCII, which the detector would only read through.
    while (high != end) {
        const char *lineStart = high;
        while (lineStart != begin && lineStart[-1] != '\n')
            --lineStart;
        const char *lineEnd = std::find(high, end, '\n');
        if (lineEnd != end)
            ++lineEnd;
        if (uchardet_handle_data(detector.get(), lineStart, static_cast<size_t>(lineEnd - lineStart)) != 0)
            return {};
        high = std::find_if(lineEnd, end, IsHigh);
    }
    uchardet_data_end(detector.get());
    const char *charset = uchardet_get_charset(detector.get());
    return charset ? GuessesFor(charset) : QList<Guess>();
}

#else

bool Available()
{
    return false;
}

QList<Guess> Judge(QByteArrayView)
{
    return {};
}

#endif

} // namespace CharsetDetector
