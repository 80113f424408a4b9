#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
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

QString Decode(QByteArrayView bytes, const Convert &convert, bool *hadErrors);

// The byte of each character that the control bytes above read as, and no bytes for the characters
// that have none (U+0080, U+00A0 and U+F8F0-U+F8F3, which one converter gives to bytes that are no
// characters for the other); U+F86F as 87 82, as Linux's converter writes it; nothing for every
// other character, which the converter encodes.
std::optional<QByteArray> EncodeSettled(QChar character);

} // namespace CodePage932
