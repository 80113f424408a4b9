#include "vb/Metrics.h"

#include "base/SourceText.h"

#include <algorithm>

namespace {

bool IsWord(const std::vector<Token> &t, std::size_t at, const char *word)
{
    return at < t.size() && t[at].kind == TokenKind::Name && IsKeyword(t[at].text, QLatin1StringView(word));
}

bool IsWordIn(const Token &token, std::initializer_list<const char *> words)
{
    if (token.kind != TokenKind::Name)
        return false;
    for (const char *word : words) {
        if (IsKeyword(token.text, QLatin1StringView(word)))
            return true;
    }
    return false;
}

// The text of a line after its blanks.
QStringView AfterBlanks(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    return line.sliced(at);
}

bool IsCommentLine(QStringView text)
{
    if (text.startsWith(u'\''))
        return true;
    return text.size() >= 3 && IsKeyword(text.first(3), QLatin1StringView("REM")) &&
           (text.size() == 3 || text[3] == u' ' || text[3] == u'\t');
}

bool EndsContinued(QStringView text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text.size() >= 2 && text.back() == u'_' && (text[text.size() - 2] == u' ' || text[text.size() - 2] == u'\t');
}

} // namespace

const ProcedureMetrics *CodeMetrics::Of(std::int32_t declaration) const
{
    const auto found = std::lower_bound(procedures.begin(), procedures.end(), declaration,
                                        [](const auto &entry, std::int32_t d) { return entry.first < d; });
    return found != procedures.end() && found->first == declaration ? &found->second : nullptr;
}

void MetricsCounter::Place(Construct construct, const Token &token)
{
    mInto.constructs.push_back({construct, mMember, static_cast<std::int32_t>(token.line), mProcedure});
}

void MetricsCounter::ModuleStatement(std::int32_t member, const std::vector<Token> &t, std::size_t b, int designDepth)
{
    mMember = member;
    mProcedure = -1;
    if (member != mDesignMember) {
        mDesignMember = member;
        mDesignerSeen = false;
    }
    if (IsWord(t, b, "BEGIN")) {
        // "Begin Lib.T Name"; the first is the form or user control itself.
        if (t.size() >= b + 3 && t.back().kind == TokenKind::Name && t[t.size() - 2].kind == TokenKind::Name) {
            if (mDesignerSeen) {
                QString type = t[t.size() - 2].text.toString();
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
    if (designDepth > 0) {
        // A form or control that is a DDE source or destination: LinkMode other than 0 (None).
        if (IsWord(t, b, "LINKMODE") && t.size() > b + 2 && t[b + 2].kind == TokenKind::Number &&
            t[b + 2].text != QLatin1StringView("0"))
            Place(Construct::Dde, t[b]);
        return;
    }
    if (IsWord(t, b, "OBJECT") && t.size() > b + 2 && t[b + 2].kind == TokenKind::String) {
        const QString object = StringText(t[b + 2].text);
        mInto.objects.emplace_back(member, object.section(u'#', 0, 0));
        return;
    }
    if (IsWord(t, b, "OPTION") && IsWord(t, b + 1, "BASE") && t.size() > b + 2 &&
        t[b + 2].text == QLatin1StringView("1"))
        Place(Construct::OptionBase1, t[b]);
    if (IsWordIn(t[b], {"DEFBOOL", "DEFBYTE", "DEFINT", "DEFLNG", "DEFLNGLNG", "DEFLNGPTR", "DEFCUR", "DEFSNG",
                        "DEFDBL", "DEFDEC", "DEFDATE", "DEFSTR", "DEFOBJ", "DEFVAR"}))
        Place(Construct::DefType, t[b]);
    // "[Public|Private] Declare [PtrSafe] Sub|Function Name Lib "x" [Alias "y"] (...)"
    for (std::size_t w = b; w < t.size() && w < b + 3; ++w) {
        if (!IsWord(t, w, "DECLARE"))
            continue;
        std::size_t at = w + 1;
        if (IsWord(t, at, "PTRSAFE"))
            ++at;
        if (!(IsWord(t, at, "SUB") || IsWord(t, at, "FUNCTION")) || at + 1 >= t.size() ||
            t[at + 1].kind != TokenKind::Name)
            break;
        DeclaredProcedure declared{
            member, static_cast<std::int32_t>(t[at + 1].line), t[at + 1].text.toString(), {}, {}};
        for (std::size_t i = at + 2; i + 1 < t.size() && t[i].kind != TokenKind::Open; ++i) {
            if (IsWord(t, i, "LIB") && t[i + 1].kind == TokenKind::String)
                declared.library = StringText(t[i + 1].text);
            else if (IsWord(t, i, "ALIAS") && t[i + 1].kind == TokenKind::String)
                declared.alias = StringText(t[i + 1].text);
        }
        mInto.declares.push_back(std::move(declared));
        break;
    }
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
    mLastCodeLine = -1;
}

void MetricsCounter::BodyStatement(const std::vector<Token> &t, std::size_t b)
{
    if (mProcedure < 0 || b >= t.size())
        return;
    ProcedureMetrics &p = mCurrent;
    const bool declaration = IsWord(t, b, "DIM") || IsWord(t, b, "STATIC") || IsWord(t, b, "CONST") ||
                             (IsWord(t, b, "PRIVATE") && IsWord(t, b + 1, "CONST"));
    if (!declaration && t[b].line != mLastCodeLine) {
        ++p.codeLines;
        mLastCodeLine = t[b].line;
    }
    // The blocks the statement opens or closes, and the decisions its head makes.
    const auto open = [&] { p.nesting = std::max(p.nesting, ++mDepth); };
    const auto close = [&](int blocks) { mDepth = std::max(0, mDepth - blocks); };
    if (IsWord(t, b, "IF") && IsWord(t, t.size() - 1, "THEN")) {
        open();
    } else if (IsWord(t, b, "SELECT") || IsWord(t, b, "WITH")) {
        open();
    } else if (IsWord(t, b, "CASE")) {
        if (!IsWord(t, b + 1, "ELSE"))
            ++p.complexity;
    } else if (IsWord(t, b, "FOR")) {
        ++p.complexity;
        open();
    } else if (IsWord(t, b, "NEXT")) {
        // "Next i, j" closes two loops.
        close(1 + static_cast<int>(std::count_if(t.begin() + static_cast<std::ptrdiff_t>(b), t.end(),
                                                 [](const Token &k) { return k.kind == TokenKind::Comma; })));
    } else if (IsWord(t, b, "DO")) {
        if (IsWord(t, b + 1, "WHILE") || IsWord(t, b + 1, "UNTIL"))
            ++p.complexity;
        open();
    } else if (IsWord(t, b, "LOOP")) {
        if (IsWord(t, b + 1, "WHILE") || IsWord(t, b + 1, "UNTIL"))
            ++p.complexity;
        close(1);
    } else if (IsWord(t, b, "WHILE")) {
        ++p.complexity;
        open();
    } else if (IsWord(t, b, "WEND")) {
        close(1);
    } else if (IsWord(t, b, "END") &&
               (IsWord(t, b + 1, "IF") || IsWord(t, b + 1, "SELECT") || IsWord(t, b + 1, "WITH"))) {
        close(1);
        return;
    }
    // The decisions and conditions anywhere in it: a single-line If's, IIf, On Error GoTo.
    bool condition = (IsWord(t, b, "WHILE")) || ((IsWord(t, b, "DO") || IsWord(t, b, "LOOP")) &&
                                                 (IsWord(t, b + 1, "WHILE") || IsWord(t, b + 1, "UNTIL")));
    for (std::size_t i = b; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind != TokenKind::Name ||
            (i > 0 && (t[i - 1].kind == TokenKind::Dot || t[i - 1].kind == TokenKind::Bang)))
            continue;
        if (IsKeyword(k.text, QLatin1StringView("IF")) || IsKeyword(k.text, QLatin1StringView("ELSEIF"))) {
            ++p.complexity;
            condition = true;
        } else if (IsKeyword(k.text, QLatin1StringView("THEN"))) {
            condition = false;
        } else if (condition && IsWordIn(k, {"AND", "OR", "XOR"})) {
            ++p.complexity2;
        } else if (IsKeyword(k.text, QLatin1StringView("IIF")) && i + 1 < t.size() &&
                   t[i + 1].kind == TokenKind::Open) {
            ++p.complexity;
        } else if (IsWordIn(k, {"GOTO", "GOSUB"})) {
            if (i >= 2 && IsWord(t, i - 1, "ERROR") && IsWord(t, i - 2, "ON")) {
                // "On Error GoTo 0" only turns the handler off.
                if (i + 1 < t.size() &&
                    !(t[i + 1].kind == TokenKind::Number && t[i + 1].text == QLatin1StringView("0"))) {
                    ++p.complexity;
                    Place(Construct::OnErrorGoTo, t[i - 2]);
                }
            } else {
                ++p.jumps;
                Place(IsKeyword(k.text, QLatin1StringView("GOTO")) ? Construct::GoTo : Construct::GoSub, k);
            }
        } else if (IsKeyword(k.text, QLatin1StringView("RESUME")) && IsWord(t, i + 1, "NEXT") && i >= 2 &&
                   IsWord(t, i - 1, "ERROR") && IsWord(t, i - 2, "ON")) {
            p.resumeNext = true;
            Place(Construct::OnErrorResumeNext, t[i - 2]);
        }
    }
    ReadNames(t, b);
}

void MetricsCounter::ReadNames(const std::vector<Token> &t, std::size_t b)
{
    for (std::size_t i = b; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind != TokenKind::Name)
            continue;
        const bool afterDot = i > 0 && t[i - 1].kind == TokenKind::Dot;
        if (afterDot) {
            if (IsWordIn(k,
                         {"LINKMODE", "LINKTOPIC", "LINKITEM", "LINKEXECUTE", "LINKPOKE", "LINKREQUEST", "LINKSEND"}))
                Place(Construct::Dde, k);
            continue;
        }
        const bool called = i + 1 < t.size() && t[i + 1].kind == TokenKind::Open;
        if (IsKeyword(k.text, QLatin1StringView("STRING")) && i + 1 < t.size() && t[i + 1].kind == TokenKind::Other &&
            t[i + 1].text == QLatin1StringView("*") && i > 0 && IsWord(t, i - 1, "AS"))
            Place(Construct::FixedString, k);
        else if ((called && IsWordIn(k, {"VARPTR", "STRPTR", "OBJPTR"})) ||
                 IsKeyword(k.text, QLatin1StringView("ADDRESSOF")))
            Place(Construct::Pointer, k);
        else if (called && IsKeyword(k.text, QLatin1StringView("CREATEOBJECT")))
            Place(Construct::CreateObject, k);
        else if (IsKeyword(k.text, QLatin1StringView("PRINTER")) && i + 1 < t.size() && t[i + 1].kind == TokenKind::Dot)
            Place(Construct::Printer, k);
    }
}

void MetricsCounter::EndProcedure(const SourceText &source, std::int32_t endLine)
{
    if (mProcedure < 0)
        return;
    ProcedureMetrics &p = mCurrent;
    const std::int32_t last = std::min(endLine, static_cast<std::int32_t>(source.LineCount()) - 1);
    p.lines = std::max(1, last - mHeaderLine + 1);
    // A comment goes on through the lines its " _" continues.
    bool continued = false;
    for (std::int32_t line = mHeaderLine; line <= last; ++line) {
        const QStringView text = AfterBlanks(source.Line(line));
        const bool comment = continued || IsCommentLine(text);
        if (comment)
            ++p.commentLines;
        continued = comment && EndsContinued(text);
    }
    // 複雑度2 counted the conditions' operators alone so far.
    p.complexity2 += p.complexity - 1;
    mInto.procedures.emplace_back(mProcedure, p);
    mProcedure = -1;
    mDepth = 0;
}
