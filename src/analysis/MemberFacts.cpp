#include "analysis/MemberFacts.h"

#include "base/SourceText.h"

#include "analysis/DeclarationScanner.h"
#include "base/VbText.h"

#include <QStringView>

namespace {

bool Is(QStringView word, QLatin1StringView upper)
{
    return word.compare(upper, Qt::CaseInsensitive) == 0;
}

bool IsScopeWord(QStringView word)
{
    return Is(word, QLatin1StringView("PRIVATE")) || Is(word, QLatin1StringView("PUBLIC")) ||
           Is(word, QLatin1StringView("FRIEND"));
}

bool IsProcedureWord(QStringView word)
{
    return Is(word, QLatin1StringView("SUB")) || Is(word, QLatin1StringView("FUNCTION"));
}

bool IsAccessor(QStringView word)
{
    return Is(word, QLatin1StringView("GET")) || Is(word, QLatin1StringView("LET")) ||
           Is(word, QLatin1StringView("SET"));
}

// Whether a line can start a declaration this reader looks at: the first letter of Begin, Dim,
// Friend, Function, Global, Implements, Private, Property, Public or Sub. Most body lines fail here.
bool MayMatter(QChar first)
{
    switch (first.toUpper().unicode()) {
    case u'B':
    case u'D':
    case u'F':
    case u'G':
    case u'I':
    case u'P':
    case u'S':
        return true;
    default:
        return false;
    }
}

void AddOnce(QStringList &names, QStringView name)
{
    if (!name.isEmpty() && !names.contains(name))
        names.append(name.toString());
}

// The variables a module-level declaration line declares WithEvents: the word after each
// "WithEvents", up to a blank, a comma or "(".
void AddWithEventsVariables(QStringView line, QStringList &names)
{
    static const QLatin1StringView kWord("WithEvents ");
    for (qsizetype at = line.indexOf(kWord, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(kWord, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && line[at - 1] != u' ' && line[at - 1] != u',')
            continue; // inside a longer word
        qsizetype begin = at + kWord.size();
        while (begin < line.size() && line[begin] == u' ')
            ++begin;
        qsizetype end = begin;
        while (end < line.size() && line[end] != u' ' && line[end] != u',' && line[end] != u'(')
            ++end;
        AddOnce(names, line.sliced(begin, end - begin));
    }
}

} // namespace

MemberFacts ReadMemberFacts(const SourceText &source)
{
    MemberFacts facts;
    // Controls, WithEvents variables and Implements lines all stand before the first procedure.
    bool procedureSeen = false;
    bool memberBeginSeen = false; // the first "Begin Lib.Type NAME" names the member itself
    const qsizetype lineCount = source.LineCount();
    for (qsizetype i = 0; i < lineCount; ++i) {
        const QStringView trimmed = TrimSpaces(source.Line(i));
        if (trimmed.isEmpty() || !MayMatter(trimmed.front()))
            continue;
        const FirstWords words = CutFirstWords(trimmed);
        const QStringView first = words.at[0];
        const bool scoped = IsScopeWord(first) && words.count > 1;
        const QStringView kindWord = scoped ? words.at[1] : first;

        if (Is(kindWord, QLatin1StringView("PROPERTY"))) {
            procedureSeen = true;
            const int accessor = scoped ? 2 : 1;
            if (words.count <= accessor + 1 || !IsAccessor(words.at[accessor]) || words.at[accessor + 1].isEmpty())
                continue;
            PropertyBody property{words.at[accessor + 1].toString(), QString(), i, lineCount};
            // The body runs up to the line that ends the property; that line is not part of it.
            for (++i; i < lineCount; ++i) {
                if (EndsProcedure(source.Line(i), QLatin1StringView("end property"))) {
                    property.endLine = i;
                    break;
                }
                property.body += CodeOfLine(source.Line(i));
                property.body += QLatin1StringView("\r\n");
            }
            facts.properties.push_back(std::move(property));
            continue;
        }
        if (procedureSeen)
            continue;
        if (IsProcedureWord(kindWord)) {
            procedureSeen = true;
        } else if (Is(first, QLatin1StringView("BEGIN")) && words.count >= 3) {
            if (memberBeginSeen)
                AddOnce(facts.controls, words.at[2]);
            memberBeginSeen = true;
        } else if (Is(first, QLatin1StringView("IMPLEMENTS")) && words.count >= 2) {
            // "Implements Lib.IShape": the handlers are named after the last part.
            const QStringView name = words.at[1];
            AddOnce(facts.implementedNames, name.sliced(name.lastIndexOf(u'.') + 1));
        } else if (scoped || Is(first, QLatin1StringView("DIM")) || Is(first, QLatin1StringView("GLOBAL"))) {
            const QString code = StripComment(trimmed);
            AddWithEventsVariables(code, facts.withEventsVariables);
        }
    }
    return facts;
}
