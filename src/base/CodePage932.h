#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Code page 932 as Kestrune reads and writes it on every system, whichever converter knows its
// characters: ICU's on Linux, Windows' own on Windows. The converters agree on the characters but
// not on what they make of bytes that are none, nor on three control bytes, so these are settled
// here, byte by byte, and only the runs of real characters go to the converter (long runs of ASCII,
// which every converter reads alike, are read here, many times faster):
// - 0x1A, 0x1C and 0x7F read as U+001C, U+007F and U+FFFD (0x7F without counting as an error);
// - 0x80, 0xA0 and 0xFD-0xFF are no characters: U+FFFD each;
// - a lead byte before a byte that cannot follow it is U+FFFD, and that byte is read on its own;
//   a lead byte at the very end gives nothing; an unassigned pair is one U+FFFD.
// Every one of these but 0x7F counts as an invalid byte.
namespace CodePage932 {

// Converts bytes that hold whole characters only (single bytes and pairs), strictly: hadErrors is
// set when a pair has no character.
using Convert = std::function<QString(QByteArrayView bytes, bool *hadErrors)>;

// What one converter made of each character (single byte or pair) it has read, so that a run of
// characters met before is read without it: Japanese text repeats a few hundred characters many
// times over, and a call of the converter costs as much as reading hundreds of characters. Only
// for the one converter it learned from, and for one thread at a time.
class Memo final {
public:
    Memo();
    Memo(const Memo &) = delete;
    Memo &operator=(const Memo &) = delete;

    // What the character of that byte, or of that pair of bytes as one number (no lead byte is
    // below 0x81), reads as: 0 while it is unknown, else kKnown or kUnassigned (the character has
    // none, and reads as U+FFFD) with the character read in the low 16 bits.
    static constexpr std::uint32_t kKnown = 0x10000;
    static constexpr std::uint32_t kUnassigned = 0x20000;
    std::uint32_t Recall(std::size_t character) const { return mEntries[character]; }
    // Whether the converter reads every plain ASCII byte as itself, asked of it once.
    bool AsciiReadsAsItself(const Convert &convert);
    // What the converter read a run of characters as, without errors.
    void Learn(QByteArrayView run, QStringView read);
    // What it read one character as, or that it has none.
    void LearnOne(QByteArrayView character, QStringView read, bool unassigned);

private:
    std::unique_ptr<std::uint32_t[], void (*)(void *)> mEntries;
    enum class Ascii : unsigned char { Unknown, Itself, Otherwise } mAscii = Ascii::Unknown;
};

// Reads the bytes by the rules above, the converter reading the runs of characters. With a memo
// (which must be the memo of that converter), a character it knows is read from it, and what the
// converter reads is added to it.
QString Decode(QByteArrayView bytes, const Convert &convert, bool *hadErrors, Memo *memo = nullptr);

// The byte of each character that the control bytes above read as, and no bytes for the characters
// that have none (U+0080, U+00A0 and U+F8F0-U+F8F3, which one converter gives to bytes that are no
// characters for the other); U+F86F as 87 82, as Linux's converter writes it; nothing for every
// other character, which the converter encodes.
std::optional<QByteArray> EncodeSettled(QChar character);

} // namespace CodePage932
