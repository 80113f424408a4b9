/*
 * Counts per-procedure metrics and records the places of notable constructs, from statements that
 * are already split into tokens. For each procedure, the caller calls BeginProcedure once, then
 * BodyStatement for each statement, then EndProcedure, which totals the lines and appends the
 * result to mInto. ModuleStatement handles declaration-section and designer lines and clears the
 * current procedure, so later BodyStatement calls do nothing until the next BeginProcedure.
 * Classify maps each name token to a Word through a per-letter index. ClassifyAll caches these
 * words in mWords, which BodyStatement and ReadNames then read for the same token vector.
 */
#include "vb/Metrics.h"

#include "base/SourceText.h"

#include <algorithm>
#include <cstring>

namespace {

// The words the counting looks at. Each name token is looked up once (Classify), not compared with
// every word in turn.
enum class Word : std::uint8_t {
    None,
    If,
    ElseIf,
    Then,
    Else,
    End,
    Select,
    Case,
    With,
    For,
    Next,
    Do,
    Loop,
    While,
    Until,
    Wend,
    And,
    Or,
    Xor,
    IIf,
    GoTo,
    GoSub,
    On,
    Error,
    Resume,
    Dim,
    Static,
    Const,
    Private,
    As,
    String,
    Pointer, // VarPtr, StrPtr, ObjPtr
    AddressOf,
    CreateObject,
    Printer,
    LinkMode,
    Link, // LinkTopic, LinkItem, LinkExecute, LinkPoke, LinkRequest, LinkSend
    Begin,
    Object,
    Option,
    Base,
    Declare,
    PtrSafe,
    Sub,
    Function,
    Lib,
    Alias,
    DefType, // DefInt, DefLng, ...
};

// upper is the word spelled in ASCII capitals; Classify compares a token against it ignoring case.
struct WordEntry {
    const char *upper;
    Word word;
};

// Several spellings may map to one Word. Every spelling must start with A–Z, because WordIndex
// files it under that letter.
const WordEntry kWords[] = {
    {"IF", Word::If},
    {"ELSEIF", Word::ElseIf},
    {"THEN", Word::Then},
    {"ELSE", Word::Else},
    {"END", Word::End},
    {"SELECT", Word::Select},
    {"CASE", Word::Case},
    {"WITH", Word::With},
    {"FOR", Word::For},
    {"NEXT", Word::Next},
    {"DO", Word::Do},
    {"LOOP", Word::Loop},
    {"WHILE", Word::While},
    {"UNTIL", Word::Until},
    {"WEND", Word::Wend},
    {"AND", Word::And},
    {"OR", Word::Or},
    {"XOR", Word::Xor},
    {"IIF", Word::IIf},
    {"GOTO", Word::GoTo},
    {"GOSUB", Word::GoSub},
    {"ON", Word::On},
    {"ERROR", Word::Error},
    {"RESUME", Word::Resume},
    {"DIM", Word::Dim},
    {"STATIC", Word::Static},
    {"CONST", Word::Const},
    {"PRIVATE", Word::Private},
    {"AS", Word::As},
    {"STRING", Word::String},
    {"VARPTR", Word::Pointer},
    {"STRPTR", Word::Pointer},
    {"OBJPTR", Word::Pointer},
    {"ADDRESSOF", Word::AddressOf},
    {"CREATEOBJECT", Word::CreateObject},
    {"PRINTER", Word::Printer},
    {"LINKMODE", Word::LinkMode},
    {"LINKTOPIC", Word::Link},
    {"LINKITEM", Word::Link},
    {"LINKEXECUTE", Word::Link},
    {"LINKPOKE", Word::Link},
    {"LINKREQUEST", Word::Link},
    {"LINKSEND", Word::Link},
    {"BEGIN", Word::Begin},
    {"OBJECT", Word::Object},
    {"OPTION", Word::Option},
    {"BASE", Word::Base},
    {"DECLARE", Word::Declare},
    {"PTRSAFE", Word::PtrSafe},
    {"SUB", Word::Sub},
    {"FUNCTION", Word::Function},
    {"LIB", Word::Lib},
    {"ALIAS", Word::Alias},
    {"DEFBOOL", Word::DefType},
    {"DEFBYTE", Word::DefType},
    {"DEFINT", Word::DefType},
    {"DEFLNG", Word::DefType},
    {"DEFLNGLNG", Word::DefType},
    {"DEFLNGPTR", Word::DefType},
    {"DEFCUR", Word::DefType},
    {"DEFSNG", Word::DefType},
    {"DEFDBL", Word::DefType},
    {"DEFDEC", Word::DefType},
    {"DEFDATE", Word::DefType},
    {"DEFSTR", Word::DefType},
    {"DEFOBJ", Word::DefType},
    {"DEFVAR", Word::DefType},
};
// The length of CREATEOBJECT, the longest spelling. Classify refuses longer names before indexing,
// which also keeps 1u << length inside the 32-bit mask.
constexpr std::size_t kLongestWord = 12;

// The words by first letter; and per letter, the lengths its words have, so that most names (a
// letter and length no word has) are refused at one look.
struct WordIndex {
    std::vector<WordEntry> byLetter[26];
    // Bit n is set when the letter has a word of n letters: for T, only bit 4 (THEN).
    std::uint32_t lengths[26] = {};
    WordIndex()
    {
        for (const WordEntry &entry : kWords) {
            const auto letter = static_cast<std::size_t>(entry.upper[0] - 'A');
            byLetter[letter].push_back(entry);
            lengths[letter] |= 1u << std::strlen(entry.upper);
        }
    }
};

Word Classify(const Token &token)
{
    // Built once, on the first call.
    static const WordIndex index;
    const QStringView text = token.text;
    const auto length = static_cast<std::size_t>(text.size());
    // Single letters and tokens that are not names, such as strings and numbers, never classify.
    if (token.kind != TokenKind::Name || length < 2 || length > kLongestWord)
        return Word::None;
    // Upper-cases ASCII only, so a non-ASCII character never equals a spelling's character.
    const auto upper = [](char16_t ch) {
        return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - (u'a' - u'A')) : ch;
    };
    const char16_t first = upper(text[0].unicode());
    if (first < u'A' || first > u'Z')
        return Word::None;
    const auto letter = static_cast<std::size_t>(first - u'A');
    // "Total" starts with T and has 5 letters, but T has only a 4-letter word, so it is refused
    // here without any comparison.
    if (!(index.lengths[letter] & (1u << length)))
        return Word::None;
    for (const WordEntry &entry : index.byLetter[letter]) {
        std::size_t i = 1;
        // Compares from the second character, since the index already matched the first, and stops
        // at the first difference or at the end of either text.
        while (i < length && entry.upper[i] != '\0' &&
               upper(text[static_cast<qsizetype>(i)].unicode()) == static_cast<char16_t>(entry.upper[i]))
            ++i;
        // Both must end together. "Els" passes the length mask because of END, but against ELSE it
        // stops at i == 3 with 'E' still unread, so it is refused.
        if (i == length && entry.upper[i] == '\0')
            return entry.word;
    }
    return Word::None;
}

// The text of a line after its blanks.
QStringView AfterBlanks(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    return line.sliced(at);
}

// The text already has its leading blanks removed. REM counts only as a whole word, so "Rem" alone
// or "Rem x" is a comment but "Remove = 1" is not.
bool IsCommentLine(QStringView text)
{
    if (text.startsWith(u'\''))
        return true;
    const auto is = [&](qsizetype at, char16_t upper) {
        return text[at].unicode() == upper || text[at].unicode() == upper + (u'a' - u'A');
    };
    return text.size() >= 3 && is(0, u'R') && is(1, u'E') && is(2, u'M') &&
           (text.size() == 3 || text[3] == u' ' || text[3] == u'\t');
}

bool EndsContinued(QStringView text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    // The underscore must follow a blank, so a line ending in a name such as "x_" does not
    // continue.
    return text.size() >= 2 && text.back() == u'_' && (text[text.size() - 2] == u' ' || text[text.size() - 2] == u'\t');
}

bool IsText(const std::vector<Token> &t, std::size_t at, TokenKind kind, char16_t ch)
{
    // An index past the end gives false, so callers may look one or two tokens ahead without a
    // bounds check.
    return at < t.size() && t[at].kind == kind && t[at].text.size() == 1 && t[at].text[0] == QChar(ch);
}

} // namespace

const ProcedureMetrics *CodeMetrics::Of(std::int32_t declaration) const
{
    // A binary search that relies on procedures being sorted by declaration. It returns null when
    // the declaration has no entry.
    const auto found = std::lower_bound(procedures.begin(), procedures.end(), declaration,
                                        [](const auto &entry, std::int32_t d) { return entry.first < d; });
    return found != procedures.end() && found->first == declaration ? &found->second : nullptr;
}

void MetricsCounter::Place(Construct construct, const Token &token)
{
    // The construct takes the current member and procedure, where -1 means module level, and the
    // token's line.
    mInto.constructs.push_back({construct, mMember, static_cast<std::int32_t>(token.line), mProcedure});
}

void MetricsCounter::ModuleStatement(std::int32_t member, const std::vector<Token> &t, std::size_t b, int designDepth)
{
    mMember = member;
    mProcedure = -1;
    // Resetting this per member makes each member's first Begin, the form or user control itself,
    // go unrecorded as a control.
    if (member != mDesignMember) {
        mDesignMember = member;
        mDesignerSeen = false;
    }
    const Word head = Classify(t[b]);
    if (head == Word::Begin) {
        // "Begin Lib.T Name"; the first is the form or user control itself.
        if (t.size() >= b + 3 && t.back().kind == TokenKind::Name && t[t.size() - 2].kind == TokenKind::Name) {
            if (mDesignerSeen) {
                QString type = t[t.size() - 2].text.toString();
                // For "Begin VB.Data Data1" the tokens are Begin, VB, ., Data, Data1, so the type
                // becomes "VB.Data", which the next test matches ignoring case.
                if (t.size() >= b + 5 && t[t.size() - 3].kind == TokenKind::Dot)
                    type = t[t.size() - 4].text.toString() + u'.' + type;
                const auto line = static_cast<std::int32_t>(t[b].line);
                if (type.compare(QLatin1StringView("VB.Data"), Qt::CaseInsensitive) == 0)
                    mInto.constructs.push_back({Construct::DataControl, member, line, -1});
                mInto.controls.push_back({member, line, std::move(type)});
            }
            mDesignerSeen = true;
        }
        return;
    }
    // Inside a designer block only LinkMode is checked, and only a number token other than the
    // single digit 0 marks DDE.
    if (designDepth > 0) {
        // A form or control that is a DDE source or destination: LinkMode other than 0 (None).
        if (head == Word::LinkMode && t.size() > b + 2 && t[b + 2].kind == TokenKind::Number &&
            !IsText(t, b + 2, TokenKind::Number, u'0'))
            Place(Construct::Dde, t[b]);
        return;
    }
    if (head == Word::Object && t.size() > b + 2 && t[b + 2].kind == TokenKind::String) {
        const QString object = StringText(t[b + 2].text);
        // Keeps the string's text before its first '#'.
        mInto.objects.emplace_back(member, object.section(u'#', 0, 0));
        return;
    }
    // Only a third token that is the single digit 1 marks Option Base 1.
    if (head == Word::Option && b + 1 < t.size() && Classify(t[b + 1]) == Word::Base &&
        IsText(t, b + 2, TokenKind::Number, u'1'))
        Place(Construct::OptionBase1, t[b]);
    if (head == Word::DefType)
        Place(Construct::DefType, t[b]);
    // "[Public|Private] Declare [PtrSafe] Sub|Function Name Lib "x" [Alias "y"] (...)"
    for (std::size_t w = b; w < t.size() && w < b + 3; ++w) {
        if (Classify(t[w]) != Word::Declare)
            continue;
        std::size_t at = w + 1;
        if (at < t.size() && Classify(t[at]) == Word::PtrSafe)
            ++at;
        const Word kind = at < t.size() ? Classify(t[at]) : Word::None;
        // A Declare without Sub or Function and a name after it records nothing, and the search
        // ends.
        if ((kind != Word::Sub && kind != Word::Function) || at + 1 >= t.size() || t[at + 1].kind != TokenKind::Name)
            break;
        DeclaredProcedure declared{
            member, static_cast<std::int32_t>(t[at + 1].line), t[at + 1].text.toString(), {}, {}};
        // The scan stops at the parameter list's "(". Keeping i + 1 in range lets t[i + 1] be read
        // as the string after Lib or Alias.
        for (std::size_t i = at + 2; i + 1 < t.size() && t[i].kind != TokenKind::Open; ++i) {
            const Word word = Classify(t[i]);
            if (word == Word::Lib && t[i + 1].kind == TokenKind::String)
                declared.library = StringText(t[i + 1].text);
            else if (word == Word::Alias && t[i + 1].kind == TokenKind::String)
                declared.alias = StringText(t[i + 1].text);
        }
        mInto.declares.push_back(std::move(declared));
        break;
    }
    // ClassifyAll must come first, because ReadNames reads mWords.
    ClassifyAll(t);
    ReadNames(t, b);
}

void MetricsCounter::BeginProcedure(std::int32_t declaration, std::int32_t member, std::int32_t headerLine,
                                    int parameters)
{
    mProcedure = declaration;
    mMember = member;
    mHeaderLine = headerLine;
    mCurrent = ProcedureMetrics();
    mCurrent.parameters = parameters;
    mDepth = 0;
    // -1 makes the procedure's first statement count as a code line.
    mLastCodeLine = -1;
}

void MetricsCounter::ClassifyAll(const std::vector<Token> &t)
{
    mWords.resize(t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        mWords[i] = static_cast<std::uint8_t>(Classify(t[i]));
}

void MetricsCounter::BodyStatement(const std::vector<Token> &t, std::size_t b)
{
    // Does nothing between procedures, after EndProcedure or ModuleStatement has cleared
    // mProcedure.
    if (mProcedure < 0 || b >= t.size())
        return;
    ClassifyAll(t);
    const auto word = [&](std::size_t at) { return at < t.size() ? static_cast<Word>(mWords[at]) : Word::None; };
    ProcedureMetrics &p = mCurrent;
    const Word head = word(b);
    const Word second = word(b + 1);
    // Dim, Static, Const and Private Const lines do not count as code lines.
    const bool declaration = head == Word::Dim || head == Word::Static || head == Word::Const ||
                             (head == Word::Private && second == Word::Const);
    // Statements sharing one line through ":" count that line once.
    if (!declaration && t[b].line != mLastCodeLine) {
        ++p.codeLines;
        mLastCodeLine = t[b].line;
    }
    // The blocks the statement opens or closes, and the decisions its head makes.
    const auto open = [&] { p.nesting = std::max(p.nesting, ++mDepth); };
    // Clamped at zero, so unmatched closers never make the depth negative.
    const auto close = [&](int blocks) { mDepth = std::max(0, mDepth - blocks); };
    const bool conditionFollows = second == Word::While || second == Word::Until;
    switch (head) {
    case Word::If:
        // Only a block If, whose last token is Then, opens a block; "If a Then b" opens none.
        if (word(t.size() - 1) == Word::Then)
            open();
        break;
    case Word::Select:
    case Word::With:
        open();
        break;
    case Word::Case:
        // Each Case other than Case Else is one decision.
        if (second != Word::Else)
            ++p.complexity;
        break;
    case Word::For:
        ++p.complexity;
        open();
        break;
    case Word::Next:
        // "Next j, i" closes two loops.
        close(1 + static_cast<int>(std::count_if(t.begin() + static_cast<std::ptrdiff_t>(b), t.end(),
                                                 [](const Token &k) { return k.kind == TokenKind::Comma; })));
        break;
    case Word::Do:
        p.complexity += conditionFollows ? 1 : 0;
        open();
        break;
    case Word::Loop:
        p.complexity += conditionFollows ? 1 : 0;
        close(1);
        break;
    case Word::While:
        ++p.complexity;
        open();
        break;
    case Word::Wend:
        close(1);
        break;
    case Word::End:
        // End If, End Select and End With close a block and return before the scan below. Other
        // End forms fall through.
        if (second == Word::If || second == Word::Select || second == Word::With) {
            close(1);
            return;
        }
        break;
    default:
        break;
    }
    // The decisions and conditions anywhere in it: a single-line If's, IIf, On Error GoTo.
    bool condition = head == Word::While || ((head == Word::Do || head == Word::Loop) && conditionFollows);
    for (std::size_t i = b; i < t.size(); ++i) {
        const Word w = word(i);
        // Names after "." or "!", such as "rs!Error", are members, not keywords.
        if (w == Word::None || (i > 0 && (t[i - 1].kind == TokenKind::Dot || t[i - 1].kind == TokenKind::Bang)))
            continue;
        switch (w) {
        case Word::If:
        case Word::ElseIf:
            ++p.complexity;
            condition = true;
            break;
        case Word::Then:
            condition = false;
            break;
        case Word::And:
        case Word::Or:
        case Word::Xor:
            // Only operators inside a condition count: in "If a And b Then x = c Or d", And counts
            // and Or does not.
            p.complexity2 += condition ? 1 : 0;
            break;
        case Word::IIf:
            // IIf counts only when called with "(".
            if (i + 1 < t.size() && t[i + 1].kind == TokenKind::Open)
                ++p.complexity;
            break;
        case Word::GoTo:
        case Word::GoSub:
            if (i >= 2 && word(i - 1) == Word::Error && word(i - 2) == Word::On) {
                // "On Error GoTo 0" only turns the handler off.
                if (i + 1 < t.size() && !IsText(t, i + 1, TokenKind::Number, u'0')) {
                    ++p.complexity;
                    Place(Construct::OnErrorGoTo, t[i - 2]);
                }
            } else {
                ++p.jumps;
                Place(w == Word::GoTo ? Construct::GoTo : Construct::GoSub, t[i]);
            }
            break;
        case Word::Resume:
            // Only "On Error Resume Next" sets resumeNext; a bare "Resume Next" does not.
            if (word(i + 1) == Word::Next && i >= 2 && word(i - 1) == Word::Error && word(i - 2) == Word::On) {
                p.resumeNext = true;
                Place(Construct::OnErrorResumeNext, t[i - 2]);
            }
            break;
        default:
            break;
        }
    }
    ReadNames(t, b);
}

void MetricsCounter::ReadNames(const std::vector<Token> &t, std::size_t b)
{
    // In a module statement mProcedure is -1, so these constructs are placed at module level.
    for (std::size_t i = b; i < t.size(); ++i) {
        const auto w = static_cast<Word>(mWords[i]);
        if (w == Word::None)
            continue;
        // After ".", only DDE member names count, as in "Text1.LinkTopic"; other member names are
        // skipped.
        if (i > 0 && t[i - 1].kind == TokenKind::Dot) {
            if (w == Word::LinkMode || w == Word::Link)
                Place(Construct::Dde, t[i]);
            continue;
        }
        const bool called = i + 1 < t.size() && t[i + 1].kind == TokenKind::Open;
        // Matches the fixed-length form "As String * 20".
        if (w == Word::String && IsText(t, i + 1, TokenKind::Other, u'*') && i > 0 &&
            static_cast<Word>(mWords[i - 1]) == Word::As)
            Place(Construct::FixedString, t[i]);
        else if ((called && w == Word::Pointer) || w == Word::AddressOf)
            Place(Construct::Pointer, t[i]);
        else if (called && w == Word::CreateObject)
            Place(Construct::CreateObject, t[i]);
        else if (w == Word::Printer && i + 1 < t.size() && t[i + 1].kind == TokenKind::Dot)
            Place(Construct::Printer, t[i]);
    }
}

void MetricsCounter::EndProcedure(const SourceText &source, std::int32_t endLine)
{
    if (mProcedure < 0)
        return;
    ProcedureMetrics &p = mCurrent;
    // Clipped to the source's last line, so an end past the text is still read safely.
    const std::int32_t last = std::min(endLine, static_cast<std::int32_t>(source.LineCount()) - 1);
    p.lines = std::max(1, last - mHeaderLine + 1);
    // A comment goes on through the lines its " _" continues.
    bool continued = false;
    for (std::int32_t line = mHeaderLine; line <= last; ++line) {
        const QStringView text = AfterBlanks(source.Line(line));
        const bool comment = continued || IsCommentLine(text);
        if (comment)
            ++p.commentLines;
        // A comment line ending in " _" makes the next line a comment as well. A code line ending
        // in " _" does not.
        continued = comment && EndsContinued(text);
    }
    // 複雑度2 counted the conditions' operators alone so far.
    p.complexity2 += p.complexity - 1;
    // Appended in call order, which Of's binary search expects to be ascending by declaration.
    mInto.procedures.emplace_back(mProcedure, p);
    mProcedure = -1;
    mDepth = 0;
}
