#include "analysis/DeclarationScanner.h"

#include "base/VbText.h"

#include <QStringList>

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

// The start of a line, for a problem record: enough to find it, short even for a huge line.
QString Excerpt(QStringView raw)
{
    const QStringView trimmed = TrimSpaces(raw);
    constexpr qsizetype kMost = 80;
    return trimmed.size() <= kMost ? trimmed.toString() : trimmed.left(kMost).toString() + QStringLiteral("…");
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

} // namespace

QString StripComment(QStringView line)
{
    const QStringView trimmed = TrimSpaces(line);
    const qsizetype apostrophe = trimmed.indexOf(u'\'');
    return (apostrophe < 0 ? trimmed : trimmed.left(apostrophe)).toString();
}

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const QStringList &lines, const QString &fileName)
{
    ProjectTree &tree = target.tree;
    const QString memberKey = tree.Key(memberNode);
    bool procedureSeen = false;
    const qsizetype lineCount = lines.size();

    for (qsizetype i = 0; i < lineCount; ++i) {
        const QString &raw = lines.at(i);
        QString prepared = TrimSpaces(raw).toString();
        if (prepared.isEmpty())
            continue;
        prepared.replace(u'(', u' ');
        const QStringList words = FirstWords(prepared);
        const Declaration d = Recognise(words, procedureSeen, memberKind);
        if (d.kind.isEmpty())
            continue;
        const int lineNumber = static_cast<int>(i) + 1;
        if (words.size() < d.wordsNeeded) {
            target.problems.append(
                {fileName, lineNumber, QStringLiteral("宣言の語が足りません: %1").arg(Excerpt(raw))});
            continue;
        }
        if (d.setsProcedureSeen)
            procedureSeen = true;

        QString name = words.at(d.nameWord);
        if (d.accessorWord >= 0)
            name += u'/' + words.at(d.accessorWord);
        const QString key = memberKey + u'.' + name;
        const QString text = QStringList(words.mid(0, d.textWords)).join(u' ');
        const bool isEvent = d.isProcedure && name.contains(u'_');

        // A name that comes out empty (two blanks before it) would make a key that every body
        // "calls"; like a duplicate it is reported and left out, and a procedure's body is still
        // consumed below.
        QString refusal;
        if (words.at(d.nameWord).isEmpty())
            refusal = QStringLiteral("宣言の名前がありません: %1").arg(Excerpt(raw));
        else if (d.isProcedure && (tree.Find(key) != kNoNode || target.procedures.Contains(key)))
            refusal = QStringLiteral("キーが重複しています: %1").arg(key);

        if (refusal.isEmpty() && d.isProcedure)
            target.procedures.Add(
                {key, name, memberKey, d.listScope, isEvent ? QStringLiteral("EVENT") : d.kind, raw, lineNumber});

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
            target.procedures.At(target.procedures.IndexOf(key)).node = node;

        if (!d.isProcedure)
            continue;
        // The body runs up to the line that ends the procedure; that line is consumed too.
        const QString ending = QStringLiteral("END ") + d.kind;
        QString body;
        for (++i; i < lineCount; ++i) {
            const QString stripped = StripComment(lines.at(i));
            if (stripped.contains(ending, Qt::CaseInsensitive))
                break;
            body += stripped;
            body += QLatin1String("\r\n");
        }
        if (node != kNoNode)
            tree.SetTag(node, body);
    }
}
