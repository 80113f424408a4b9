#include "base/CharsetDetector.h"

#include <algorithm>

#ifdef KESTRUNE_HAVE_UCHARDET
#include "base/LibraryCall.h"

#include <uchardet.h>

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

// The calls of uchardet that judging makes.
struct UchardetCalls {
    decltype(&uchardet_new) create = nullptr;
    decltype(&uchardet_delete) destroy = nullptr;
    decltype(&uchardet_reset) reset = nullptr;
    decltype(&uchardet_handle_data) handleData = nullptr;
    decltype(&uchardet_data_end) dataEnd = nullptr;
    decltype(&uchardet_get_charset) charset = nullptr;
};

#ifdef KESTRUNE_UCHARDET_LIBRARY
// uchardet is loaded when "auto" first judges a file, not when the program starts: most runs read
// code page 932 as told. Null when it cannot be loaded; "auto" then goes by validity alone.
const UchardetCalls *Uchardet()
{
    static UchardetCalls calls;
    static const bool loaded =
        LoadLibraryCalls(QStringLiteral(KESTRUNE_UCHARDET_LIBRARY), std::pair{"uchardet_new", &calls.create},
                         std::pair{"uchardet_delete", &calls.destroy}, std::pair{"uchardet_reset", &calls.reset},
                         std::pair{"uchardet_handle_data", &calls.handleData},
                         std::pair{"uchardet_data_end", &calls.dataEnd},
                         std::pair{"uchardet_get_charset", &calls.charset})
            .isEmpty();
    return loaded ? &calls : nullptr;
}
#else
// Linked in: the Windows programs, and where configure could not read the library's name.
const UchardetCalls *Uchardet()
{
    static const UchardetCalls calls{&uchardet_new,         &uchardet_delete,   &uchardet_reset,
                                     &uchardet_handle_data, &uchardet_data_end, &uchardet_get_charset};
    return &calls;
}
#endif

} // namespace

bool Available()
{
    return Uchardet() != nullptr;
}

// Whether the detector's answer names an encoding of several bytes a character: an answer it
// gives with some certainty, unlike its guesses at single-byte code pages.
bool IsMultiByteAnswer(const char *charset)
{
    if (!charset || !*charset)
        return false;
    if (!GuessesFor(charset).isEmpty())
        return true;
    for (const char *known : {"SHIFT_JIS", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN", "HZ-GB-2312", "EUC-TW"}) {
        if (std::strcmp(known, charset) == 0)
            return true;
    }
    return std::strncmp(charset, "UTF-", 4) == 0;
}

QList<Guess> Judge(QByteArrayView bytes, bool *unsure)
{
    if (unsure)
        *unsure = false;
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *high = std::find_if(begin, end, IsHigh);
    if (high == end)
        return {};
    if (unsure)
        *unsure = true;
    const UchardetCalls *uchardet = Uchardet();
    if (!uchardet)
        return {};
    // Made once per thread: making one builds every prober of every language it knows, which
    // costs more than judging a small file.
    thread_local const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet->create(), uchardet->destroy);
    if (!detector)
        return {};
    uchardet->reset(detector.get());
    // Only the lines that hold a byte beyond ASCII tell one East Asian encoding from another; most
    // lines of a VB6 file are code in ASCII, which the detector would only read through.
    while (high != end) {
        const char *lineStart = high;
        while (lineStart != begin && lineStart[-1] != '\n')
            --lineStart;
        const char *lineEnd = std::find(high, end, '\n');
        if (lineEnd != end)
            ++lineEnd;
        if (uchardet->handleData(detector.get(), lineStart, static_cast<size_t>(lineEnd - lineStart)) != 0)
            return {};
        high = std::find_if(lineEnd, end, IsHigh);
    }
    uchardet->dataEnd(detector.get());
    const char *charset = uchardet->charset(detector.get());
    if (unsure)
        *unsure = !IsMultiByteAnswer(charset);
    return charset ? GuessesFor(charset) : QList<Guess>();
}

#else

bool Available()
{
    return false;
}

QList<Guess> Judge(QByteArrayView bytes, bool *unsure)
{
    if (unsure)
        *unsure = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return {};
}

#endif

} // namespace CharsetDetector
