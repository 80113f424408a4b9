#pragma once

#include <QByteArrayView>
#include <QList>

// What a charset detector (uchardet) makes of the bytes of a file without a byte-order mark, as
// one of the East Asian encodings that "auto" cannot tell by validity alone: GBK, Big5, EUC-KR and
// EUC-JP. Its other answers are left to the order of validity (code page 932, UTF-8,
// Windows-1252): among the single-byte code pages they are guesses on short text (a one-line
// Japanese comment comes out as Windows-1252).
namespace CharsetDetector {

struct Guess {
    const char *converter; // the name the converters take
    const char *shown;     // the name the problems list shows
};

// False in a build without uchardet: Judge then never has an answer.
bool Available();

// The encodings to try in turn (GBK before GB18030, which holds it), or none when the detector is
// unsure, names another encoding, or the bytes are plain ASCII. unsure, when given, tells whether
// bytes beyond ASCII left the detector without a multi-byte answer (none at all, or a guess at a
// single-byte code page, which short text gives).
QList<Guess> Judge(QByteArrayView bytes, bool *unsure = nullptr);

} // namespace CharsetDetector
