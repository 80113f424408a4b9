#pragma once

#include <QStringView>

// VB's Trim: removes space characters at both ends and nothing else, so a tab-indented line keeps
// its tab (which matters to the declaration scanner).
inline QStringView TrimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

// The code of a source line: without leading and trailing spaces and without everything from its
// first apostrophe (also one inside a string, which is rare enough not to matter for what reads it).
inline QStringView CodeOfLine(QStringView line)
{
    const QStringView trimmed = TrimSpaces(line);
    const qsizetype apostrophe = trimmed.indexOf(u'\'');
    return apostrophe < 0 ? trimmed : trimmed.first(apostrophe);
}
