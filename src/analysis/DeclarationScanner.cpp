#include "analysis/DeclarationScanner.h"

#include "base/CharScan.h"
#include "base/VbText.h"
#include "project/Excerpt.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The words of a prepared line, split at every single space (two spaces make an empty word).
// A rule uses at most four words, so no more are cut out: a line of millions of blanks stays cheap.
constexpr int kMostWordsUsed = 4;

QStringList FirstWords(const QString &prepared)
{
    QStringList words;
    qsizetype start = 0;
    while (words.size() < kMostWordsUsed) {
        const qsizetype space = prepared.indexOf(u' ', start);
        if (space < 0) {
            words.append(prepared.mid(start));
            break;
        }
        words.append(prepared.mid(start, space - start));
        start = space + 1;
    }
    return words;
}

bool IsScopeWord(const QString &word)
{
    return word == QLatin1String("PRIVATE") || word == QLatin1String("PUBLIC") || word == QLatin1String("FRIEND");
}

// The view switch that decides whether a declaration of this kind is recorded.
bool SwitchAllows(const ViewSwitches &switches, const QString &kind)
{
    if (kind == QLatin1String("CONST"))
        return switches.Const;
    if (kind == QLatin1String("DECLARE"))
        return switches.Api;
    if (kind == QLatin1String("TYPE"))
        return switches.Type;
    if (kind == QLatin1String("ENUM"))
        return switches.Enum;
    if (kind == QLatin1String("PRIVATE") || kind == QLatin1String("PUBLIC") || kind == QLatin1String("DIM") ||
        kind == QLatin1String("EVENT"))
        return switches.Dim;
    return true; // Property, Sub, Function and Friend are always recorded
}

// One recognised declaration line.
struct Declaration {
    QString kind; // upper-case kind word; empty when the line declares nothing
    int wordsNeeded = 0;
    int textWords = 0; // how many leading words make the display text
    int nameWord = 0;
    int accessorWord = -1; // property procedures: the name is "name/accessor"
    bool setsProcedureSeen = false;
    bool isProcedure = false; // Sub or Function: list item and body
    QString listScope;
};

// A declaration whose display text is its first `words` words and whose name is the last of them.
Declaration Make(const QString &kind, int words)
{
    Declaration d;
    d.kind = kind;
    d.wordsNeeded = d.textWords = words;
    d.nameWord = words - 1;
    return d;
}

Declaration MakeProperty(int words)
{
    Declaration d = Make(QStringLiteral("PROPERTY"), words);
    d.accessorWord = words - 2;
    d.setsProcedureSeen = true;
    return d;
}

Declaration MakeProcedure(const QString &kind, int words, const QString &listScope)
{
    Declaration d = Make(kind, words);
    d.setsProcedureSeen = d.isProcedure = true;
    d.listScope = listScope;
    return d;
}

// A variable declared with WithEvents: the modifier belongs to the text, the name is the word after it.
Declaration MakeWithEvents(const QString &kind)
{
    return Make(kind, 3);
}

bool IsWithEvents(const QStringList &words, int at)
{
    return words.value(at).compare(QLatin1String("WithEvents"), Qt::CaseInsensitive) == 0;
}

Declaration Recognise(const QStringList &words, bool procedureSeen, const QString &memberKind)
{
    Declaration d;
    const QString first = words.value(0).toUpper();
    if (!IsScopeWord(first)) {
        if (first == QLatin1String("EVENT")) {
            // An event: recorded like a module-level variable, with its own image.
            d = Make(first, 2);
        } else if (first == QLatin1String("DIM") && IsWithEvents(words, 1)) {
            if (!procedureSeen)
                d = MakeWithEvents(first);
        } else if (first == QLatin1String("DECLARE")) {
            d = Make(first, 3);
        } else if (first == QLatin1String("CONST") || first == QLatin1String("TYPE") ||
                   first == QLatin1String("ENUM") || first == QLatin1String("DIM")) {
            // After the first procedure these are local declarations.
            if (!procedureSeen)
                d = Make(first, 2);
        } else if (first == QLatin1String("PROPERTY")) {
            d = MakeProperty(3);
        } else if (first == QLatin1String("SUB") || first == QLatin1String("FUNCTION")) {
            // Without a scope word, procedures of a standard module are public, others private.
            d = MakeProcedure(
                first, 2, memberKind == QLatin1String("MODULE") ? QStringLiteral("PUBLIC") : QStringLiteral("PRIVATE"));
        }
        return d;
    }
    const QString second = words.value(1).toUpper();
    if (second == QLatin1String("DECLARE"))
        return Make(second, 4);
    if (second == QLatin1String("CONST") || second == QLatin1String("TYPE") || second == QLatin1String("ENUM"))
        return Make(second, 3);
    if (second == QLatin1String("PROPERTY"))
        return MakeProperty(4);
    if (second == QLatin1String("SUB") || second == QLatin1String("FUNCTION"))
        return MakeProcedure(second, 3, first);
    if (second == QLatin1String("EVENT"))
        return Make(second, 3);
    if (IsWithEvents(words, 1))
        return MakeWithEvents(first);
    // A module-level variable, or anything else that starts with a scope word (also a lone one).
    return Make(first, 2);
}

// The one shared copy of a kind or scope word, so that a project of a million procedures does not
// hold a million copies of "PUBLIC" and "SUB" in its list.
QString Interned(const QString &word)
{
    static const std::array<QString, 6> kWords = {QStringLiteral("PUBLIC"),   QStringLiteral("PRIVATE"),
                                                  QStringLiteral("FRIEND"),   QStringLiteral("SUB"),
                                                  QStringLiteral("FUNCTION"), QStringLiteral("EVENT")};
    for (const QString &interned : kWords) {
        if (interned == word)
            return interned;
    }
    return word;
}

// VB identifiers are at most this long; a longer name is no declaration anyone wrote.
constexpr qsizetype kLongestName = 255;

// Whether the first word of a trimmed line (up to a blank or "(") is one that Recognise can take as
// the start of a declaration (a new first word there belongs in this list too). Most lines start otherwise, and are
// passed over without making a single string. A word that is not ASCII is upper-cased as Recognise does it, since a few
// other letters upper-case into ASCII ones ("ſub" is "SUB").
bool MayStartDeclaration(QStringView trimmed)
{
    // Every first word that Recognise takes.
    static constexpr std::array<QLatin1StringView, 12> kFirstWords = {
        QLatin1StringView("PRIVATE"), QLatin1StringView("PUBLIC"),   QLatin1StringView("FRIEND"),
        QLatin1StringView("DECLARE"), QLatin1StringView("CONST"),    QLatin1StringView("TYPE"),
        QLatin1StringView("ENUM"),    QLatin1StringView("DIM"),      QLatin1StringView("PROPERTY"),
        QLatin1StringView("SUB"),     QLatin1StringView("FUNCTION"), QLatin1StringView("EVENT"),
    };
    qsizetype end = 0;
    bool ascii = true;
    while (end < trimmed.size() && trimmed[end] != u' ' && trimmed[end] != u'(') {
        ascii = ascii && trimmed[end].unicode() < 0x80;
        ++end;
    }
    const QStringView word = trimmed.first(end);
    if (!ascii) {
        const QString upper = word.toString().toUpper();
        return std::any_of(kFirstWords.begin(), kFirstWords.end(), [&](QLatin1StringView w) { return upper == w; });
    }
    if (end < 3 || end > 8)
        return false;
    return std::any_of(kFirstWords.begin(), kFirstWords.end(),
                       [&](QLatin1StringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

// A character as a case-insensitive search compares it, for the letters of the words that end a
// procedure: ASCII letters in lower case, and the two other characters whose case folds into
// ASCII ("ſ" into "s", the Kelvin sign into "k").
char16_t FoldForEnding(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + (u'a' - u'A'));
    if (c == u'\u017F')
        return u's';
    if (c == u'\u212A')
        return u'k';
    return c;
}

// Whether code holds the lower-case ending ("end sub") in any letter case, as a case-insensitive
// search finds it, without folding the whole line.
bool HoldsEnding(QStringView code, QLatin1StringView ending)
{
    const qsizetype n = code.size();
    const qsizetype m = ending.size();
    const char16_t *text = code.utf16();
    const char *pattern = ending.data();
    // Only an "e" or "E" starts an ending: the only characters that fold into its first letter.
    for (qsizetype i = CharScan::FindLetter(text, 0, n, u'e'); i + m <= n;
         i = CharScan::FindLetter(text, i + 1, n, u'e')) {
        qsizetype k = 1;
        while (k < m && FoldForEnding(text[i + k]) == static_cast<char16_t>(pattern[k]))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

QString StripComment(QStringView line)
{
    return CodeOfLine(line).toString();
}

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const std::shared_ptr<const SourceText> &source, const QString &fileName)
{
    ProjectTree &tree = target.tree;
    const QString memberKey = tree.Key(memberNode);
    bool procedureSeen = false;
    const qsizetype lineCount = source->LineCount();
    int sourceNumber = -1; // the source's number in the tree, once a body points into it

    for (qsizetype i = 0; i < lineCount; ++i) {
        const QStringView raw = source->Line(i);
        const QStringView trimmed = TrimSpaces(raw);
        if (trimmed.isEmpty() || !MayStartDeclaration(trimmed))
            continue;
        QString prepared = trimmed.toString();
        prepared.replace(u'(', u' ');
        const QStringList words = FirstWords(prepared);
        const Declaration d = Recognise(words, procedureSeen, memberKind);
        if (d.kind.isEmpty())
            continue;
        const int lineNumber = static_cast<int>(i) + 1;
        if (words.size() < d.wordsNeeded) {
            target.problems.append(
                {fileName, lineNumber,
                 QCoreApplication::translate("DeclarationScanner", "宣言の語が足りません: %1").arg(Excerpt(raw))});
            continue;
        }
        if (d.setsProcedureSeen)
            procedureSeen = true;

        const QString &nameWord = words.at(d.nameWord);
        QString name = nameWord;
        if (d.accessorWord >= 0)
            name += u'/' + words.at(d.accessorWord);
        const QString key = memberKey + u'.' + name;
        const QString text = QStringList(words.mid(0, d.textWords)).join(u' ');
        const bool isEvent = d.isProcedure && name.contains(u'_');

        // A name that comes out empty (two blanks before it) would make a key that every body
        // "calls", and one longer than any VB name would only cost memory wherever names are
        // kept; like a duplicate it is reported and left out, and a procedure's body is still
        // consumed below.
        QString refusal;
        if (nameWord.isEmpty())
            refusal = QCoreApplication::translate("DeclarationScanner", "宣言の名前がありません: %1").arg(Excerpt(raw));
        else if (nameWord.size() > kLongestName)
            refusal =
                QCoreApplication::translate("DeclarationScanner", "宣言の名前が長すぎます (%1 文字、上限 %2 文字): %3")
                    .arg(nameWord.size())
                    .arg(kLongestName)
                    .arg(Excerpt(raw));
        else if (d.isProcedure && (tree.ContainsKey(key) || target.procedures.Contains(key)))
            refusal = QCoreApplication::translate("DeclarationScanner", "キーが重複しています: %1").arg(Excerpt(key));

        const int procedure = target.procedures.Count();
        if (refusal.isEmpty() && d.isProcedure)
            target.procedures.Add({key, name, memberKey, Interned(d.listScope),
                                   Interned(isEvent ? QStringLiteral("EVENT") : d.kind), raw.toString(), lineNumber});

        NodeIndex node = kNoNode;
        if (!refusal.isEmpty()) {
            target.problems.append({fileName, lineNumber, refusal});
        } else if (SwitchAllows(target.switches, d.kind)) {
            ImageKey image = isEvent ? ImageKey::Event : ImageKeyFromName(d.kind);
            if (image == ImageKey::None)
                image = ImageKey::Public; // "Friend x As T" is no valid source; show it as a variable
            QString error;
            node = tree.Add(memberNode, key, text, image, ImageKey::None, &error);
            if (node == kNoNode)
                target.problems.append({fileName, lineNumber, error});
        }
        if (node != kNoNode && target.declarationLines)
            target.declarationLines->insert(node, lineNumber);
        if (d.isProcedure && node != kNoNode)
            target.procedures.At(procedure).node = node;

        if (!d.isProcedure)
            continue;
        // The body runs up to the line that ends the procedure; that line is consumed too. The
        // body is kept as the range of its lines in the source.
        const QLatin1StringView ending =
            d.kind == QLatin1String("SUB") ? QLatin1StringView("end sub") : QLatin1StringView("end function");
        const qsizetype firstBodyLine = i + 1;
        for (++i; i < lineCount; ++i) {
            if (HoldsEnding(CodeOfLine(source->Line(i)), ending))
                break;
        }
        if (target.keepBodies && node != kNoNode && i > firstBodyLine) {
            if (sourceNumber < 0)
                sourceNumber = tree.AddSource(source);
            tree.SetBody(node, sourceNumber, firstBodyLine, std::min(i, lineCount));
        }
    }
}

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const QStringList &lines, const QString &fileName)
{
    ScanDeclarations(target, memberNode, memberKind, std::make_shared<const SourceText>(SourceText::FromLines(lines)),
                     fileName);
}
