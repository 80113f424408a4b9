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
