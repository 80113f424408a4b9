#include "analysis/DeclarationScanner.h"

#include "base/CharScan.h"
#include "base/LineWalk.h"
#include "base/VbText.h"
#include "project/Excerpt.h"
#include "vb/CodeModel.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The words that can start a declaration or follow its scope word.
enum class Keyword : unsigned char {
    None,
    Private,
    Public,
    Friend,
    Declare,
    Const,
    Type,
    Enum,
    Dim,
    Property,
    Sub,
    Function,
    Event,
};
constexpr std::size_t kKeywordCount = 13;

// Each keyword upper-cased, as declarations record their kind and scope.
constexpr std::array<QLatin1StringView, kKeywordCount> kSpellings = {
    QLatin1StringView(""),         QLatin1StringView("PRIVATE"), QLatin1StringView("PUBLIC"),
    QLatin1StringView("FRIEND"),   QLatin1StringView("DECLARE"), QLatin1StringView("CONST"),
    QLatin1StringView("TYPE"),     QLatin1StringView("ENUM"),    QLatin1StringView("DIM"),
    QLatin1StringView("PROPERTY"), QLatin1StringView("SUB"),     QLatin1StringView("FUNCTION"),
    QLatin1StringView("EVENT"),
};

// The second letters of the keywords that start with each letter, a bit each from "A": "SU" for
// "SUB", "PR" and "PU" for "PRIVATE", "PROPERTY" and "PUBLIC", and so on.
constexpr std::array<std::uint32_t, 26> kKeywordStarts = [] {
    std::array<std::uint32_t, 26> starts{};
    for (std::size_t k = 1; k < kKeywordCount; ++k)
        starts[static_cast<std::size_t>(kSpellings[k].data()[0] - 'A')] |= 1u << (kSpellings[k].data()[1] - 'A');
    return starts;
}();

// The one shared copy of each spelling, so that a project of a million procedures does not hold a
// million copies of "PUBLIC" and "SUB" in its list.
const QString &SharedSpelling(Keyword keyword)
{
    static const std::array<QString, kKeywordCount> kShared = [] {
        std::array<QString, kKeywordCount> shared;
        for (std::size_t i = 0; i < kKeywordCount; ++i)
            shared[i] = QString(kSpellings[i]);
        return shared;
    }();
    return kShared[static_cast<std::size_t>(keyword)];
}

// The letters of an ASCII word of up to eight letters packed into one number, the first in the
// lowest byte.
constexpr std::uint64_t Packed(QLatin1StringView word)
{
    std::uint64_t packed = 0;
    for (qsizetype i = word.size(); i-- > 0;)
        packed = packed << 8 | static_cast<unsigned char>(word[i].toLatin1());
    return packed;
}

constexpr qsizetype kShortestKeyword = 3; // "DIM", "SUB"
constexpr qsizetype kLongestKeyword = 8;  // "PROPERTY", "FUNCTION"

// The keywords of one length, packed: every length from the shortest to the longest has two, so a
// word is compared with those two only.
struct SameLength {
    std::uint64_t packed[2] = {0, 0};
    Keyword keyword[2] = {Keyword::None, Keyword::None};
};
constexpr std::array<SameLength, kLongestKeyword + 1> kByLength = [] {
    std::array<SameLength, kLongestKeyword + 1> all{};
    for (std::size_t k = 1; k < kKeywordCount; ++k) {
        SameLength &same = all[static_cast<std::size_t>(kSpellings[k].size())];
        const std::size_t at = same.keyword[0] == Keyword::None ? 0 : 1;
        same.packed[at] = Packed(kSpellings[k]);
        same.keyword[at] = static_cast<Keyword>(k);
    }
    return all;
}();
static_assert(std::ranges::all_of(kByLength.begin() + kShortestKeyword, kByLength.end(),
                                  [](const SameLength &same) { return same.keyword[1] != Keyword::None; }),
              "two keywords of every length");
static_assert((kLongestKeyword - kShortestKeyword + 1) * 2 == kKeywordCount - 1, "no third keyword of a length");

// The keyword a word is in any letter case, as upper-casing it tells. Nearly every word is ASCII
// and is compared as one number without making a string; any other word is upper-cased first,
// since a few other letters upper-case into ASCII ones ("ſub" is "SUB"). Upper-casing never makes
// a word shorter, nor one or two characters into a keyword, so other lengths are none.
Keyword KeywordOf(QStringView word)
{
    const qsizetype n = word.size();
    if (n < kShortestKeyword || n > kLongestKeyword)
        return Keyword::None;
    std::uint64_t packed = 0;
    for (qsizetype i = n; i-- > 0;) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80) {
            const QString upperCased = word.toString().toUpper();
            for (std::size_t k = 1; k < kKeywordCount; ++k) {
                if (upperCased == kSpellings[k])
                    return static_cast<Keyword>(k);
            }
            return Keyword::None;
        }
        packed = packed << 8 | (c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
    }
    const SameLength &same = kByLength[static_cast<std::size_t>(n)];
    return same.packed[0] == packed ? same.keyword[0] : same.packed[1] == packed ? same.keyword[1] : Keyword::None;
}

bool IsScope(Keyword keyword)
{
    return keyword == Keyword::Private || keyword == Keyword::Public || keyword == Keyword::Friend;
}

// The view switch that decides whether a declaration of this kind is recorded.
bool SwitchAllows(const ViewSwitches &switches, Keyword kind)
{
    switch (kind) {
    case Keyword::Const:
        return switches.Const;
    case Keyword::Declare:
        return switches.Api;
    case Keyword::Type:
        return switches.Type;
    case Keyword::Enum:
        return switches.Enum;
    case Keyword::Private:
    case Keyword::Public:
    case Keyword::Dim:
    case Keyword::Event:
        return switches.Dim;
    default:
        return true; // Property, Sub, Function and Friend are always recorded
    }
}

// The image of a declaration of this kind, looked up once per kind.
ImageKey ImageOf(Keyword kind)
{
    static const std::array<ImageKey, kKeywordCount> kImages = [] {
        std::array<ImageKey, kKeywordCount> images{};
        for (std::size_t k = 0; k < kKeywordCount; ++k)
            images[k] = ImageKeyFromName(SharedSpelling(static_cast<Keyword>(k)));
        return images;
    }();
    return kImages[static_cast<std::size_t>(kind)];
}

// One recognised declaration line.
struct LineDeclaration {
    Keyword kind = Keyword::None; // None when the line declares nothing
    int wordsNeeded = 0;
    int textWords = 0; // how many leading words make the display text
    int nameWord = 0;
    int accessorWord = -1; // property procedures: the name is "name/accessor"
    bool setsProcedureSeen = false;
    bool isProcedure = false; // Sub or Function: list item and body
    Keyword listScope = Keyword::None;
};

// A declaration whose display text is its first `words` words and whose name is the last of them.
LineDeclaration Make(Keyword kind, int words)
{
    LineDeclaration d;
    d.kind = kind;
    d.wordsNeeded = d.textWords = words;
    d.nameWord = words - 1;
    return d;
}

LineDeclaration MakeProperty(int words)
{
    LineDeclaration d = Make(Keyword::Property, words);
    d.accessorWord = words - 2;
    d.setsProcedureSeen = true;
    return d;
}

LineDeclaration MakeProcedure(Keyword kind, int words, Keyword listScope)
{
    LineDeclaration d = Make(kind, words);
    d.setsProcedureSeen = d.isProcedure = true;
    d.listScope = listScope;
    return d;
}

// A variable declared with WithEvents: the modifier belongs to the text, the name is the word after it.
LineDeclaration MakeWithEvents(Keyword kind)
{
    return Make(kind, 3);
}

bool IsWithEvents(const FirstWords &words, int at)
{
    return words.Value(at).compare(QLatin1String("WithEvents"), Qt::CaseInsensitive) == 0;
}

LineDeclaration Recognise(const FirstWords &words, Keyword first, bool procedureSeen, bool standardModule)
{
    if (!IsScope(first)) {
        switch (first) {
        case Keyword::Event:
            // An event: recorded like a module-level variable, with its own image.
            return Make(first, 2);
        case Keyword::Dim:
            if (IsWithEvents(words, 1))
                return procedureSeen ? LineDeclaration() : MakeWithEvents(first);
            [[fallthrough]];
        case Keyword::Const:
        case Keyword::Type:
        case Keyword::Enum:
            // After the first procedure these are local declarations.
            return procedureSeen ? LineDeclaration() : Make(first, 2);
        case Keyword::Declare:
            return Make(first, 3);
        case Keyword::Property:
            return MakeProperty(3);
        case Keyword::Sub:
        case Keyword::Function:
            // Without a scope word, procedures of a standard module are public, others private.
            return MakeProcedure(first, 2, standardModule ? Keyword::Public : Keyword::Private);
        default:
            return LineDeclaration();
        }
    }
    switch (const Keyword second = KeywordOf(words.Value(1))) {
    case Keyword::Declare:
        return Make(second, 4);
    case Keyword::Const:
    case Keyword::Type:
    case Keyword::Enum:
        return Make(second, 3);
    case Keyword::Property:
        return MakeProperty(4);
    case Keyword::Sub:
    case Keyword::Function:
        return MakeProcedure(second, 3, first);
    case Keyword::Event:
        return Make(second, 3);
    default:
        break;
    }
    if (IsWithEvents(words, 1))
        return MakeWithEvents(first);
    // A module-level variable, or anything else that starts with a scope word (also a lone one).
    return Make(first, 2);
}

// Whether a line begins with the word, in any letter case, followed by a blank or nothing.
bool BeginsWithWord(QStringView code, QLatin1StringView word)
{
    return code.size() >= word.size() && code.first(word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (code.size() == word.size() || EndsWord(code[word.size()]));
}

// Follows the head of a member, line by line, through the designer's Begin ... End blocks; once
// a line of code stands outside them it holds nothing more.
class DesignerSection final {
public:
    // Whether the line belongs to the designer's section (so declares nothing).
    bool Holds(QStringView code)
    {
        if (mPassed)
            return false;
        if (BeginsWithWord(code, QLatin1StringView("Begin")) ||
            BeginsWithWord(code, QLatin1StringView("BeginProperty"))) {
            ++mDepth;
            return true;
        }
        if (mDepth > 0) {
            if (TrimSpaces(code).compare(QLatin1StringView("End"), Qt::CaseInsensitive) == 0 ||
                BeginsWithWord(code, QLatin1StringView("EndProperty")))
                --mDepth;
            return true;
        }
        // Before the section only the VERSION line, Object lines and blanks stand.
        if (!code.isEmpty() && !BeginsWithWord(code, QLatin1StringView("VERSION")) &&
            !BeginsWithWord(code, QLatin1StringView("Object")))
            mPassed = true;
        return false;
    }

private:
    int mDepth = 0;
    bool mPassed = false;
};

// Characters written one piece after another and read back as a view, kept from line to line so
// that a declaration's key and text cost no allocation and no call into a string class.
class CharBuffer final {
public:
    void Clear() { mUsed = 0; }
    void Add(QStringView piece)
    {
        const auto n = static_cast<std::size_t>(piece.size());
        MakeRoom(n);
        std::memcpy(mChars.data() + mUsed, piece.utf16(), n * sizeof(char16_t));
        mUsed += n;
    }
    void Add(char16_t c)
    {
        MakeRoom(1);
        mChars[mUsed++] = c;
    }
    void Set(qsizetype at, char16_t c) { mChars[static_cast<std::size_t>(at)] = c; }
    QStringView View() const { return QStringView(mChars.data(), static_cast<qsizetype>(mUsed)); }

private:
    void MakeRoom(std::size_t more)
    {
        if (mUsed + more > mChars.size())
            mChars.resize(std::max(2 * mChars.size(), mUsed + more + 256));
    }

    std::vector<char16_t> mChars; // room; the first mUsed are written
    std::size_t mUsed = 0;
};

// VB identifiers are at most this long; a longer name is no declaration anyone wrote.
constexpr qsizetype kLongestName = 255;

// The keyword a line without leading spaces starts with (its first word ends at a blank or "(").
// Most lines start with none, and are passed over without making a single string.
Keyword FirstKeyword(QStringView code)
{
    // A line whose first two characters are ASCII and start no keyword is passed over at once
    // (a letter in lower case, no other character becomes one); any other character may
    // upper-case into a keyword's letter, and is left to KeywordOf.
    const auto isLower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
    if (!code.isEmpty() && code[0].unicode() < 0x80) {
        const char16_t first = code[0].unicode() | 0x20;
        if (!isLower(first) || kKeywordStarts[first - u'a'] == 0)
            return Keyword::None;
        if (code.size() > 1 && code[1].unicode() < 0x80) {
            const char16_t second = code[1].unicode() | 0x20;
            if (!isLower(second) || (kKeywordStarts[first - u'a'] >> (second - u'a') & 1) == 0)
                return Keyword::None;
        }
    }
    // A word longer than every keyword is none, however long it goes on.
    qsizetype end = 0;
    while (end < code.size() && end <= kLongestKeyword && !EndsWord(code[end]))
        ++end;
    return KeywordOf(code.first(end));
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

// Whether the rest of ending follows the "end " that the search for it found at text, in any
// letter case; the caller knows that the whole ending fits. Every ending starts with "end " (no
// other characters fold into those four), so the search looks for that alone.
bool EndingFollows(const char16_t *text, QLatin1StringView ending)
{
    Q_ASSERT(ending.startsWith(QLatin1StringView("end ")));
    qsizetype k = 4;
    while (k < ending.size() && FoldForEnding(text[k]) == static_cast<char16_t>(ending[k].toLatin1()))
        ++k;
    return k == ending.size();
}

// One declaration found, however it was found: what its node and list item are made of.
struct Found {
    QStringView raw; // its whole line
    int lineNumber;  // counted from 1
    QStringView nameWord;
    QStringView key;  // member key "." name, "/" and the accessor for a property
    QStringView name; // the key after the member's
    QStringView text; // the display text
    Keyword kind;
    Keyword listScope;
    bool isProcedure; // a list item: a Sub or Function (and a property, under the code reading)
};

// Adds the node of a declaration and, for a Sub or Function, its list item; a name that is empty,
// too long or (for a procedure) already listed is reported instead. Returns the node, or kNoNode.
NodeIndex AddFound(const ScanTarget &target, NodeIndex memberNode, const QString &memberKey, const QString &fileName,
                   const Found &f)
{
    ProjectTree &tree = target.tree;
    const bool isEvent = f.isProcedure && f.kind != Keyword::Property && f.name.contains(u'_');

    // A name that comes out empty (two blanks before it) would make a key that every body
    // "calls", and one longer than any VB name would only cost memory wherever names are
    // kept; like a duplicate it is reported and left out (its body, if any, is still passed
    // over by the caller).
    QString refusal;
    if (f.nameWord.isEmpty())
        refusal = QCoreApplication::translate("DeclarationScanner", "宣言の名前がありません: %1").arg(Excerpt(f.raw));
    else if (f.nameWord.size() > kLongestName)
        refusal =
            QCoreApplication::translate("DeclarationScanner", "宣言の名前が長すぎます (%1 文字、上限 %2 文字): %3")
                .arg(f.nameWord.size())
                .arg(kLongestName)
                .arg(Excerpt(f.raw));
    else if (f.isProcedure && (tree.ContainsKey(f.key) || target.procedures.Contains(f.key)))
        refusal = QCoreApplication::translate("DeclarationScanner", "キーが重複しています: %1").arg(Excerpt(f.key));

    const int procedure = target.procedures.Count();
    if (refusal.isEmpty() && f.isProcedure && target.listProcedures)
        target.procedures.Add({f.key.toString(), f.name.toString(), memberKey, SharedSpelling(f.listScope),
                               SharedSpelling(isEvent ? Keyword::Event : f.kind), f.raw.toString(), f.lineNumber});

    NodeIndex node = kNoNode;
    if (!refusal.isEmpty()) {
        target.problems.append({fileName, f.lineNumber, refusal});
    } else if (SwitchAllows(target.switches, f.kind)) {
        ImageKey image = isEvent ? ImageKey::Event : ImageOf(f.kind);
        if (image == ImageKey::None)
            image = ImageKey::Public; // "Friend x As T" is no valid source; show it as a variable
        QString error;
        node = tree.Add(memberNode, f.key, f.text, image, ImageKey::None, &error);
        if (node == kNoNode)
            target.problems.append({fileName, f.lineNumber, error});
    }
    if (node != kNoNode && target.declarationLines)
        target.declarationLines->Set(node, f.lineNumber);
    if (f.isProcedure && node != kNoNode && target.listProcedures)
        target.procedures.At(procedure).node = node;

    return node;
}

} // namespace

QString StripComment(QStringView line)
{
    return CodeOfLine(line).toString();
}

bool EndsProcedure(QStringView line, QLatin1StringView ending)
{
    const qsizetype n = line.size();
    const qsizetype m = ending.size();
    const char16_t *text = line.utf16();
    // The code ends at the first apostrophe.
    for (qsizetype i = CharScan::FindEndOr(text, 0, n, u'\''); i + m <= n && text[i] != u'\'';
         i = CharScan::FindEndOr(text, i + 1, n, u'\'')) {
        if (EndingFollows(text + i, ending))
            return true;
    }
    return false;
}

void FindProcedureEnd(LineWalk &walk, QLatin1StringView ending)
{
    if (walk.AtEnd())
        return;
    // The rest of the text is gone through once, block by block, rather than line by line: most
    // lines of a body hold neither "end " nor an apostrophe.
    const char16_t *const text = walk.Text();
    const qsizetype size = walk.Size();
    const qsizetype m = ending.size();
    CharScan::LinePlace line{walk.Start(), walk.Number()};
    CharScan::FindCodeEnd(text, size, line, [&](qsizetype at) {
        // The rest of the ending, all in this line.
        return at + m <= CharScan::FindLineEnd(text, at, size) && EndingFollows(text + at, ending);
    });
    walk.Resume(line);
}

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const std::shared_ptr<const SourceText> &source, const QString &fileName)
{
    // Bodies are read later from the source's table of lines.
    Q_ASSERT(!target.keepBodies || source->HasLineTable());
    ProjectTree &tree = target.tree;
    const QString memberKey = tree.Key(memberNode);
    const bool standardModule = memberKind == QLatin1String("MODULE");
    bool procedureSeen = false;
    int sourceNumber = -1; // the source's number in the tree, once a body points into it
    CharBuffer key;
    CharBuffer text;

    // The designer's section at the head of a form, user control or class ("Begin VB.Form frmMain"
    // ... its "End") holds properties, never declarations: a property named like a keyword
    // ("Type = 0" of a BeginProperty block) declares nothing.
    DesignerSection designer;
    for (LineWalk walk(source->Text()); !walk.AtEnd(); walk.Next()) {
        const QStringView raw = walk.Line();
        // The spaces at the end matter only to a line that starts with a keyword.
        const QStringView code = SkipLeadingSpaces(raw);
        if (designer.Holds(code))
            continue;
        const Keyword first = FirstKeyword(code);
        if (first == Keyword::None)
            continue;
        const QStringView trimmed = TrimSpaces(code);
        const FirstWords words = CutFirstWords(trimmed);
        const LineDeclaration d = Recognise(words, first, procedureSeen, standardModule);
        if (d.kind == Keyword::None)
            continue;
        const int lineNumber = static_cast<int>(walk.Number()) + 1;
        if (words.count < d.wordsNeeded) {
            target.problems.append(
                {fileName, lineNumber,
                 QCoreApplication::translate("DeclarationScanner", "宣言の語が足りません: %1").arg(Excerpt(raw))});
            continue;
        }
        if (d.setsProcedureSeen)
            procedureSeen = true;

        // The key and the display text are made in buffers kept from line to line: the tree keeps
        // its own copies, and only a procedure's list item needs strings of its own.
        const QStringView nameWord = words.Value(d.nameWord);
        key.Clear();
        key.Add(memberKey);
        key.Add(u'.');
        key.Add(nameWord);
        if (d.accessorWord >= 0) {
            key.Add(u'/');
            key.Add(words.Value(d.accessorWord));
        }
        const QStringView name = key.View().sliced(memberKey.size() + 1);
        // The display text: the line up to the end of its last word, with "(" read as a blank.
        const QStringView lastTextWord = words.Value(d.textWords - 1);
        text.Clear();
        text.Add(trimmed.first(lastTextWord.data() - trimmed.data() + lastTextWord.size()));
        // Every "(" in it ends one of the words before the last.
        for (int w = 0; w + 1 < d.textWords; ++w) {
            const qsizetype after = words.at[w].data() - trimmed.data() + words.at[w].size();
            if (trimmed[after] == u'(')
                text.Set(after, u' ');
        }
        const NodeIndex node =
            AddFound(target, memberNode, memberKey, fileName,
                     {raw, lineNumber, nameWord, key.View(), name, text.View(), d.kind, d.listScope, d.isProcedure});

        if (!d.isProcedure)
            continue;
        // The body runs up to the line that ends the procedure; that line is consumed too. The
        // body is kept as the range of its lines in the source.
        const QLatin1StringView ending =
            d.kind == Keyword::Sub ? QLatin1StringView("end sub") : QLatin1StringView("end function");
        walk.Next();
        const qsizetype firstBodyLine = walk.Number();
        FindProcedureEnd(walk, ending);
        if (target.keepBodies && node != kNoNode && walk.Number() > firstBodyLine) {
            if (sourceNumber < 0)
                sourceNumber = tree.AddSource(source);
            tree.SetBody(node, sourceNumber, firstBodyLine, walk.Number());
        }
    }
}

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const QStringList &lines, const QString &fileName)
{
    ScanDeclarations(target, memberNode, memberKind, std::make_shared<const SourceText>(SourceText::FromLines(lines)),
                     fileName);
}

namespace {

// The scope word a declaration was written with (None without one).
Keyword ScopeWord(Scope scope)
{
    switch (scope) {
    case Scope::Public:
        return Keyword::Public;
    case Scope::Private:
        return Keyword::Private;
    case Scope::Friend:
        return Keyword::Friend;
    case Scope::Implicit:
        break;
    }
    return Keyword::None;
}

// The word a declaration of the model would begin with in the line rule: what its node's image, its
// switch and its list item say. None for what the tree does not show (locals, fields, controls).
Keyword KeywordOfDeclaration(const Declaration &d)
{
    switch (d.kind) {
    case DeclarationKind::Sub:
        return Keyword::Sub;
    case DeclarationKind::Function:
        return Keyword::Function;
    case DeclarationKind::PropertyGet:
    case DeclarationKind::PropertyLet:
    case DeclarationKind::PropertySet:
        return Keyword::Property;
    case DeclarationKind::Constant:
        return d.parent < 0 ? Keyword::Const : Keyword::None;
    case DeclarationKind::Declare:
        return Keyword::Declare;
    case DeclarationKind::Type:
        return Keyword::Type;
    case DeclarationKind::Enum:
        return Keyword::Enum;
    case DeclarationKind::Event:
        return Keyword::Event;
    case DeclarationKind::Variable:
        return d.scope == Scope::Implicit ? Keyword::Dim : ScopeWord(d.scope);
    default:
        return Keyword::None;
    }
}

Keyword ListScopeOf(const Declaration &d, bool standardModule)
{
    // Without a scope word, procedures of a standard module are public, others private.
    if (d.scope == Scope::Implicit)
        return standardModule ? Keyword::Public : Keyword::Private;
    return ScopeWord(d.scope);
}

} // namespace

void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const SourceText &source, std::span<const Declaration> declarations, const QString &fileName)
{
    const QString memberKey = target.tree.Key(memberNode);
    const bool standardModule = memberKind == QLatin1String("MODULE");
    CharBuffer key;
    CharBuffer text;
    // A list declares several names in one statement ("Public a, b"): each is shown with the words
    // before the first.
    std::int32_t headLine = -1;
    std::int32_t headColumn = -1;
    QStringView head;
    for (const Declaration &d : declarations) {
        const Keyword kind = KeywordOfDeclaration(d);
        if (kind == Keyword::None || d.parent >= 0)
            continue;
        const QStringView line = source.Line(d.startLine);
        const QStringView name = source.Line(d.line).sliced(d.column, d.length);
        if (d.startLine != headLine || d.startColumn != headColumn) {
            headLine = d.startLine;
            headColumn = d.startColumn;
            // The words before the name, or the first line's words when the name stands on a line
            // of its own (a continued declaration).
            head = d.line == d.startLine ? line.sliced(d.startColumn, d.column - d.startColumn)
                                         : line.sliced(d.startColumn);
        }
        key.Clear();
        key.Add(memberKey);
        key.Add(u'.');
        key.Add(name);
        if (kind == Keyword::Property) {
            key.Add(u'/');
            key.Add(QString(AccessorName(d.kind)));
        }
        text.Clear();
        text.Add(TrimSpaces(head));
        text.Add(u' ');
        text.Add(name);
        // Under this reading a property procedure is listed as Subs and Functions are: it runs code.
        const bool isProcedure = kind == Keyword::Sub || kind == Keyword::Function || kind == Keyword::Property;
        // Declared again in another branch of an #If: one procedure, whose node the first made.
        if (d.conditional && target.tree.ContainsKey(key.View()))
            continue;
        AddFound(target, memberNode, memberKey, fileName,
                 {line, d.startLine + 1, name, key.View(), key.View().sliced(memberKey.size() + 1), text.View(), kind,
                  isProcedure ? ListScopeOf(d, standardModule) : Keyword::None, isProcedure});
    }
}
