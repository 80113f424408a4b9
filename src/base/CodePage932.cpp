#include "base/CodePage932.h"

#include "base/CharScan.h"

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
        // The high bit of each byte of the chunk, and of each control byte found.
        if ((_mm_movemask_epi8(chunk) | _mm_movemask_epi8(control)) != 0)
            break;
    }
#endif
    for (; i < n; ++i) {
        if (!IsPlainAscii(static_cast<unsigned char>(bytes[i])))
            return i;
    }
    return n;
}

bool IsLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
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

// Converts a run of whole characters; when the converter finds an unassigned pair in it, the run
// is converted again a character at a time, each unassigned pair giving one U+FFFD.
void AppendRun(QString &text, QByteArrayView run, const CodePage932::Convert &convert, bool &errors)
{
    if (run.isEmpty())
        return;
    bool bad = false;
    const QString whole = convert(run, &bad);
    if (!bad) {
        text += whole;
        return;
    }
    for (qsizetype i = 0; i < run.size();) {
        const qsizetype length = IsLead(static_cast<unsigned char>(run[i])) ? 2 : 1;
        bool badOne = false;
        const QString one = convert(run.sliced(i, length), &badOne);
        if (badOne) {
            text += QChar(QChar::ReplacementCharacter);
            errors = true;
        } else {
            text += one;
        }
        i += length;
    }
}

} // namespace

QString CodePage932::Decode(QByteArrayView bytes, const Convert &convert, bool *hadErrors)
{
    QString text;
    text.reserve(bytes.size());
    bool errors = false;
    qsizetype run = 0; // where the bytes not yet converted start
    const qsizetype n = bytes.size();
    const char *const data = bytes.data();
    for (qsizetype i = 0; i < n;) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (IsPlainAscii(byte)) {
            const qsizetype end = PlainAsciiEnd(data, i, n);
            if (end - i >= kWidenedRun) {
                AppendRun(text, bytes.sliced(run, i - run), convert, errors);
                text.append(QLatin1StringView(data + i, end - i));
                run = end;
            }
            i = end;
            continue;
        }
        if (IsLead(byte)) {
            if (i + 1 < n && IsTrail(static_cast<unsigned char>(bytes[i + 1]))) {
                i += 2;
                continue;
            }
            AppendRun(text, bytes.sliced(run, i - run), convert, errors);
            if (i + 1 < n)
                text += QChar(QChar::ReplacementCharacter);
            errors = true;
            run = ++i;
            continue;
        }
        QChar character;
        bool error = false;
        if (SettledByte(byte, character, error)) {
            AppendRun(text, bytes.sliced(run, i - run), convert, errors);
            text += character;
            errors = errors || error;
            run = ++i;
            continue;
        }
        ++i;
    }
    AppendRun(text, bytes.sliced(run), convert, errors);
    if (hadErrors)
        *hadErrors = errors;
    return text;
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
