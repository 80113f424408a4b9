#include "base/CodePage932.h"

#include "base/CharScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A run of plain ASCII at least this long is widened here instead of going to the converter: most
// of a source is such runs, and a converter of a double-byte code page takes many times longer over
// them. Shorter ones stay in the run around them, so that a line of Japanese with a few ASCII
// characters between its words is still one call of the converter.
constexpr qsizetype kWidenedRun = 16;

// A byte that reads as the same character in every converter: ASCII, apart from the control bytes
// settled below.
bool IsPlainAscii(unsigned char byte)
{
    return byte < 0x80 && byte != 0x1A && byte != 0x1C && byte != 0x7F;
}

// The first index in [from, n) whose byte is not plain ASCII, or n; sixteen bytes at a time where
// the processor allows.
qsizetype PlainAsciiEnd(const char *bytes, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
    const __m128i substitute = _mm_set1_epi8(0x1A);
    const __m128i separator = _mm_set1_epi8(0x1C);
    const __m128i del = _mm_set1_epi8(0x7F);
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const __m128i control =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, substitute), _mm_cmpeq_epi8(chunk, separator)),
                         _mm_cmpeq_epi8(chunk, del));
        // The high bit of each byte of the chunk, and of each control byte found: the first set
        // bit is the first byte that is not plain ASCII.
        if (const int mask = _mm_movemask_epi8(chunk) | _mm_movemask_epi8(control); mask != 0)
            return i + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; i < n; ++i) {
        if (!IsPlainAscii(static_cast<unsigned char>(bytes[i])))
            return i;
    }
    return n;
}

// What each byte can be in a pair: a bit for the first byte, a bit for the second, looked up
// rather than compared, as every byte of Japanese text is asked.
constexpr unsigned char kLeadByte = 1;
constexpr unsigned char kTrailByte = 2;
constexpr std::array<unsigned char, 256> kPairBytes = [] {
    std::array<unsigned char, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC))
            kinds[static_cast<std::size_t>(byte)] |= kLeadByte;
        if (byte >= 0x40 && byte <= 0xFC && byte != 0x7F)
            kinds[static_cast<std::size_t>(byte)] |= kTrailByte;
    }
    return kinds;
}();

bool IsLead(unsigned char byte)
{
    return (kPairBytes[byte] & kLeadByte) != 0;
}

bool IsTrail(unsigned char byte)
{
    return (kPairBytes[byte] & kTrailByte) != 0;
}

// The character a byte that the converters disagree on reads as, with whether it is an error;
// false for a byte the converter reads.
bool SettledByte(unsigned char byte, QChar &character, bool &error)
{
    switch (byte) {
    case 0x1A:
        character = QChar(0x001C);
        error = false;
        return true;
    case 0x1C:
        character = QChar(0x007F);
        error = false;
        return true;
    case 0x7F:
        character = QChar(QChar::ReplacementCharacter);
        error = false;
        return true;
    case 0x80:
    case 0xA0:
    case 0xFD:
    case 0xFE:
    case 0xFF:
        character = QChar(QChar::ReplacementCharacter);
        error = true;
        return true;
    default:
        return false;
    }
}

// The bytes of the character that starts at i of a run of whole characters.
qsizetype CharacterLength(QByteArrayView run, qsizetype i)
{
    return IsLead(static_cast<unsigned char>(run[i])) ? 2 : 1;
}

// A character's place in a memo: its byte, or its two bytes as one number.
std::size_t MemoIndex(QByteArrayView run, qsizetype i, qsizetype length)
{
    const auto first = static_cast<unsigned char>(run[i]);
    return length == 1 ? first : std::size_t{first} << 8 | static_cast<unsigned char>(run[i + 1]);
}

// The text being decoded, written in place: room is made for a character a byte, as no byte
// reads as more than one, and what pairs of bytes did not use is cut off at the end.
class Output final {
public:
    explicit Output(qsizetype bytes) : mText(bytes, Qt::Uninitialized), mAt(Begin()), mEnd(mAt + bytes) {}

    void Put(char16_t c)
    {
        MakeRoom(1);
        *mAt++ = c;
    }
    void Put(QStringView text)
    {
        MakeRoom(text.size());
        std::memcpy(mAt, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
        mAt += text.size();
    }
    // readable: how many bytes from bytes on may be read, n of them or more.
    void PutAscii(const char *bytes, qsizetype n, qsizetype readable)
    {
        MakeRoom(n);
        char16_t *const at = mAt;
        qsizetype k = 0;
#ifdef KESTRUNE_CHAR_SCAN_SSE2
        // Sixteen bytes widened at a time. The last sixteen may go past the n, into bytes that may
        // be read and room that is there: what they write past it is written over or cut off.
        const qsizetype wide = std::min(readable, static_cast<qsizetype>(mEnd - at));
        const __m128i zero = _mm_setzero_si128();
        for (; k < n && k + 16 <= wide; k += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + k));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(at + k), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(at + k + 8), _mm_unpackhi_epi8(chunk, zero));
        }
#endif
        for (; k < n; ++k)
            at[k] = static_cast<unsigned char>(bytes[k]);
        mAt = at + n;
    }
    // Room for that many more characters written at At.
    char16_t *Reserve(qsizetype more)
    {
        MakeRoom(more);
        return mAt;
    }
    void Advance(char16_t *to)
    {
        mAt = to;
    }
    QString Take()
    {
        mText.truncate(mAt - Begin());
        return std::move(mText);
    }

private:
    char16_t *Begin()
    {
        return reinterpret_cast<char16_t *>(mText.data());
    }
    // Only a converter that made more than a character a byte could need more.
    void MakeRoom(qsizetype more)
    {
        if (more <= mEnd - mAt)
            return;
        const qsizetype used = mAt - Begin();
        mText.resize(std::max(used + more, 2 * mText.size()));
        mAt = Begin() + used;
        mEnd = Begin() + mText.size();
    }

    QString mText;
    char16_t *mAt;
    char16_t *mEnd;
};

// Converts a run of whole characters; when the converter finds an unassigned pair in it, the run
// is converted again a character at a time, each unassigned pair giving one U+FFFD. The memo
// learns what each character read as.
void AppendRun(Output &out, QByteArrayView run, const CodePage932::Convert &convert, bool &errors,
               CodePage932::Memo *memo)
{
    if (run.isEmpty())
        return;
    bool bad = false;
    const QString whole = convert(run, &bad);
    if (!bad) {
        if (memo)
            memo->Learn(run, whole);
        out.Put(whole);
        return;
    }
    for (qsizetype i = 0; i < run.size();) {
        const qsizetype length = CharacterLength(run, i);
        bool badOne = false;
        const QString one = convert(run.sliced(i, length), &badOne);
        if (memo)
            memo->LearnOne(run.sliced(i, length), one, badOne);
        if (badOne) {
            out.Put(QChar::ReplacementCharacter);
            errors = true;
        } else {
            out.Put(one);
        }
        i += length;
    }
}

} // namespace

// Room for every single byte and pair, zeroed by the system as it is first touched: a text of
// kana and a few hundred kanji touches a few pages of it.
CodePage932::Memo::Memo()
    : mEntries(static_cast<std::uint32_t *>(std::calloc(std::size_t{1} << 16, sizeof(std::uint32_t))), &std::free)
{
    if (!mEntries)
        throw std::bad_alloc();
}

bool CodePage932::Memo::AsciiReadsAsItself(const Convert &convert)
{
    if (mAscii == Ascii::Unknown) {
        QByteArray ascii;
        for (int byte = 0; byte < 0x80; ++byte) {
            if (IsPlainAscii(static_cast<unsigned char>(byte)))
                ascii += static_cast<char>(byte);
        }
        bool bad = false;
        const QString read = convert(ascii, &bad);
        mAscii = !bad && read == QLatin1StringView(ascii) ? Ascii::Itself : Ascii::Otherwise;
    }
    return mAscii == Ascii::Itself;
}

void CodePage932::Memo::Learn(QByteArrayView run, QStringView read)
{
    // Each character read as one: the run's characters and what was read pair up one to one.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < run.size(); i += CharacterLength(run, i))
        ++characters;
    if (characters != read.size())
        return;
    qsizetype at = 0;
    for (qsizetype i = 0; i < run.size();) {
        const qsizetype length = CharacterLength(run, i);
        mEntries[MemoIndex(run, i, length)] = kKnown | read[at++].unicode();
        i += length;
    }
}

void CodePage932::Memo::LearnOne(QByteArrayView character, QStringView read, bool unassigned)
{
    const std::size_t index = MemoIndex(character, 0, character.size());
    if (unassigned)
        mEntries[index] = kUnassigned | QChar::ReplacementCharacter;
    else if (read.size() == 1)
        mEntries[index] = kKnown | read[0].unicode();
}

QString CodePage932::Decode(QByteArrayView bytes, const Convert &convert, bool *hadErrors, Memo *memo)
{
    const qsizetype n = bytes.size();
    const char *const data = bytes.data();
    Output out(n);
    bool errors = false;
    qsizetype run = 0; // where the characters not yet read start
    // A character the memo knows is written at once while nothing waits before it; any other joins
    // the run, which the converter reads. This is a single byte's; pairs have a loop of their own.
    const auto recallSingle = [&](qsizetype i) {
        if (!memo || run != i)
            return;
        const std::uint32_t entry = memo->Recall(MemoIndex(bytes, i, 1));
        if (entry == 0)
            return;
        out.Put(static_cast<char16_t>(entry));
        errors = errors || (entry & Memo::kUnassigned) != 0;
        run = i + 1;
    };
    // Short runs of ASCII between other characters are written at once too when the converter
    // reads ASCII as itself, as nearly all do.
    const bool asciiAsItself = memo && memo->AsciiReadsAsItself(convert);
    for (qsizetype i = 0; i < n;) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (IsPlainAscii(byte)) {
            const qsizetype end = PlainAsciiEnd(data, i, n);
            if (end - i >= kWidenedRun) {
                AppendRun(out, bytes.sliced(run, i - run), convert, errors, memo);
                out.PutAscii(data + i, end - i, n - i);
                run = end;
                i = end;
                continue;
            }
            // A short run of ASCII stays with the characters around it, unless nothing waits.
            if (asciiAsItself && run == i) {
                out.PutAscii(data + i, end - i, n - i);
                run = end;
            }
            i = end;
            continue;
        }
        if (IsLead(byte)) {
            if (memo && run == i) {
                // A stretch of pairs the memo knows, as most of a Japanese comment is, read in one
                // loop; it ends at the first byte that is no such pair.
                char16_t *at = out.Reserve(n - i);
                std::uint32_t unassigned = 0;
                while (i + 1 < n && IsLead(static_cast<unsigned char>(data[i])) &&
                       IsTrail(static_cast<unsigned char>(data[i + 1]))) {
                    const std::uint32_t entry = memo->Recall(MemoIndex(bytes, i, 2));
                    if (entry == 0)
                        break;
                    *at++ = static_cast<char16_t>(entry);
                    unassigned |= entry & Memo::kUnassigned;
                    i += 2;
                }
                out.Advance(at);
                errors = errors || unassigned != 0;
                run = i;
                if (i >= n || !IsLead(static_cast<unsigned char>(data[i])))
                    continue;
            }
            if (i + 1 < n && IsTrail(static_cast<unsigned char>(data[i + 1]))) {
                i += 2;
                continue;
            }
            AppendRun(out, bytes.sliced(run, i - run), convert, errors, memo);
            if (i + 1 < n)
                out.Put(QChar::ReplacementCharacter);
            errors = true;
            run = ++i;
            continue;
        }
        QChar character;
        bool error = false;
        if (SettledByte(byte, character, error)) {
            AppendRun(out, bytes.sliced(run, i - run), convert, errors, memo);
            out.Put(character.unicode());
            errors = errors || error;
            run = ++i;
            continue;
        }
        recallSingle(i);
        ++i;
    }
    AppendRun(out, bytes.sliced(run), convert, errors, memo);
    if (hadErrors)
        *hadErrors = errors;
    return out.Take();
}

std::optional<QByteArray> CodePage932::EncodeSettled(QChar character)
{
    switch (character.unicode()) {
    case 0x001C:
        return QByteArray("\x1A", 1);
    case 0x007F:
        return QByteArray("\x1C", 1);
    case 0x001A:
        return QByteArray("\x7F", 1);
    // A character of the private use area that Linux's converter writes as the ligature "No."
    case 0xF86F:
        return QByteArray("\x87\x82", 2);
    case 0x0080:
    case 0x00A0:
    case 0xF8F0:
    case 0xF8F1:
    case 0xF8F2:
    case 0xF8F3:
        return QByteArray();
    default:
        return std::nullopt;
    }
}
