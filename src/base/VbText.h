#pragma once

#include <QStringView>

#include <cstdint>
#include <cstring>

// The text without the spaces it starts with. Indentation is mostly spaces, so they are passed
// four at a time.
inline QStringView SkipLeadingSpaces(QStringView text)
{
    constexpr std::uint64_t kFourSpaces = 0x0020'0020'0020'0020;
    const char16_t *chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype begin = 0;
    for (std::uint64_t four = 0; begin + 4 <= n; begin += 4) {
        std::memcpy(&four, chars + begin, sizeof four);
        if (four != kFourSpaces)
            break;
    }
    while (begin < n && chars[begin] == u' ')
        ++begin;
    return text.sliced(begin);
}

// VB's Trim: removes space characters at both ends and nothing else, so a tab-indented line keeps
// its tab (which matters to the declaration scanner).
inline QStringView TrimSpaces(QStringView text)
{
    text = SkipLeadingSpaces(text);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.first(end);
}

// The code of a source line: without leading and trailing spaces and without everything from its
// first apostrophe (also one inside a string, which is rare enough not to matter for what reads it).
inline QStringView CodeOfLine(QStringView line)
{
    const QStringView trimmed = TrimSpaces(line);
    const qsizetype apostrophe = trimmed.indexOf(u'\'');
    return apostrophe < 0 ? trimmed : trimmed.first(apostrophe);
}

// A character that ends a word where declarations are read: a blank, or "(" (read as a blank).
inline bool EndsWord(QChar c)
{
    return c == u' ' || c == u'(';
}

// The first words of a trimmed line as declarations are read: each blank or "(" ends a word, so two
// in a row make an empty word. No reader needs more than four, so no more are cut out: a line of
// millions of blanks stays cheap. The words are views into the line.
struct FirstWords {
    static constexpr int kMost = 4;
    QStringView at[kMost];
    int count = 0;

    QStringView Value(int index) const { return index < count ? at[index] : QStringView(); }
};

inline FirstWords CutFirstWords(QStringView trimmed)
{
    FirstWords words;
    qsizetype start = 0;
    const qsizetype n = trimmed.size();
    while (words.count < FirstWords::kMost) {
        qsizetype end = start;
        while (end < n && !EndsWord(trimmed[end]))
            ++end;
        words.at[words.count++] = trimmed.sliced(start, end - start);
        if (end >= n)
            break;
        start = end + 1;
    }
    return words;
}
