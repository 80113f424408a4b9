#include "vb/MemberReading.h"

#include "vb/DeclarationTable.h"
#include "vb/Keywords.h"

#include "base/SourceText.h"

#include <algorithm>
#include <optional>

bool MemberReading::IsReadingOf(MemberKind otherKind, const QString &otherText, const CompileConstants &otherConstants,
                                bool measure) const
{
    if (kind != otherKind || (measure && !measured) || !(constants == otherConstants))
        return false;
    return (text.constData() == otherText.constData() && text.size() == otherText.size()) || text == otherText;
}

namespace {

bool IsName(const std::vector<Token> &t, std::size_t at)
{
    return at < t.size() && t[at].kind == TokenKind::Name;
}

// The words are literals: their length is known without counting (a walk asks millions of times).
template <std::size_t N> bool IsWord(const std::vector<Token> &t, std::size_t at, const char (&word)[N])
{
    return IsName(t, at) && IsKeyword(t[at].text, QLatin1StringView(word, N - 1));
}

template <std::size_t N> bool IsOther(const std::vector<Token> &t, std::size_t at, const char (&text)[N])
{
    return at < t.size() && t[at].kind == TokenKind::Other && t[at].text == QLatin1StringView(text, N - 1);
}

// A reserved word, but Me, which names the member.
bool IsReservedToken(const std::vector<Token> &t, std::size_t at)
{
    return IsReservedWord(t[at].text) && !IsWord(t, at, "ME");
}

// Walks one member's statements into a reading.
class MemberWalk final {
public:
    MemberWalk(MemberReading &into, const SourceText &source) : mInto(into), mSource(source) {}

    void CountMetrics() { mMetrics.emplace(mInto.metrics); }

    void Walk(const CompileConstants *constants)
    {
        VbStatementReader reader(mSource, 0, mSource.LineCount(), constants);
        Statement statement;
        while (reader.Next(statement)) {
            const std::vector<Token> &t = statement.tokens;
            std::size_t b = 0;
            // A numbered line is read as the statement after its number; a label stands alone.
            if (statement.startsLine && t[0].kind == TokenKind::Number && mDesignDepth == 0) {
                if (mProcedure >= 0)
                    DeclareLabel(t[0]);
                b = 1;
                if (b == t.size())
                    continue;
            } else if (statement.startsLine && statement.endsInColon && t.size() == 1 && IsName(t, 0) &&
                       mProcedure >= 0) {
                DeclareLabel(t[0]);
                continue;
            }
            mSkip.assign(t.size(), 0);
            mRawOf.assign(t.size(), -1);
            MatchParentheses(t);
            mStatementLine = static_cast<std::int32_t>(t[b].line);
            mStatementColumn = Column(t[b]);
            mStatementConditional = statement.conditional;
            if (mProcedure < 0)
                ModuleStatement(t, b);
            else
                BodyStatement(t, b);
        }
        if (mProcedure >= 0)
            EndProcedure(static_cast<std::int32_t>(mSource.LineCount()) - 1);
        mInto.deadLines = reader.DeadLines();
    }

private:
    // --- Declaring ---------------------------------------------------------------------------

    std::int32_t Name(QStringView text) { return mInto.names.Add(text); }

    void Enter(Table table, std::int32_t scope, std::int32_t name, std::int32_t declaration)
    {
        mTables.Enter(TableKey(table, scope, name), declaration);
        mInto.entries.push_back({table, scope, name, declaration});
    }

    std::optional<DeclarationTable::Chain> Find(Table table, std::int32_t scope, std::int32_t name) const
    {
        return mTables.Find(TableKey(table, scope, name));
    }

    std::int32_t Declare(const Declaration &declaration)
    {
        const auto number = static_cast<std::int32_t>(mInto.declarations.size());
        mInto.declarations.push_back(declaration);
        return number;
    }

    Declaration &At(std::int32_t d) { return mInto.declarations[static_cast<std::size_t>(d)]; }

    std::int32_t Column(const Token &token) const
    {
        return static_cast<std::int32_t>(token.text.data() - mSource.Line(token.line).data());
    }

    // The type character written right after the token's name, or 0.
    std::uint8_t TypeCharacterAfter(const Token &token) const
    {
        const QStringView line = mSource.Line(token.line);
        const qsizetype after = Column(token) + token.text.size();
        return after < line.size() && IsTypeCharacter(line[after]) ? static_cast<std::uint8_t>(line[after].unicode())
                                                                   : 0;
    }

    Declaration DeclarationAt(const Token &name, DeclarationKind kind)
    {
        Declaration d;
        d.kind = kind;
        d.name = Name(name.text);
        d.line = static_cast<std::int32_t>(name.line);
        d.column = Column(name);
        d.length = static_cast<std::int32_t>(name.text.size());
        // The token leaves out a type character; the name as written has it.
        d.typeCharacter = TypeCharacterAfter(name);
        if (d.typeCharacter != 0)
            ++d.length;
        d.startLine = mStatementLine;
        d.startColumn = mStatementColumn;
        d.conditional = mStatementConditional;
        return d;
    }

    // A module-level name: the member's own (what else it is to its project and the projects that
    // use it, the join works out from the member's kind).
    void EnterModuleLevel(std::int32_t declaration) { Enter(Table::Module, 0, At(declaration).name, declaration); }

    // --- The walk ----------------------------------------------------------------------------

    // Pairs each parenthesis of a statement with the one that closes or opens it, once, so that
    // going over an argument list either way costs nothing however deep the nesting.
    void MatchParentheses(const std::vector<Token> &t)
    {
        mPartner.assign(t.size(), kNoPartner);
        mOpen.clear();
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i].kind == TokenKind::Open) {
                mOpen.push_back(i);
            } else if (t[i].kind == TokenKind::Close && !mOpen.empty()) {
                mPartner[i] = mOpen.back();
                mPartner[mOpen.back()] = i;
                mOpen.pop_back();
            }
        }
    }

    // The index after the parenthesis that closes the one opened at open, or end.
    std::size_t AfterClose(std::size_t open, std::size_t end) const
    {
        const std::size_t close = mPartner[open];
        return close == kNoPartner || close >= end ? end : close + 1;
    }

    // The parenthesis that opens the one closing at close, or kNoPartner.
    std::size_t OpenOf(std::size_t close) const { return mPartner[close]; }

    void DeclareLabel(const Token &token)
    {
        Declaration d = DeclarationAt(token, DeclarationKind::Label);
        d.parent = mProcedure;
        const std::int32_t number = Declare(d);
        Enter(Table::Local, mProcedure, d.name, number);
    }

    // Scope words, Static and the word that says what a declaration is, from position at.
    struct Head {
        Scope scope = Scope::Implicit;
        bool isStatic = false;
        std::size_t word = 0; // the first word after them
    };

    static Head ReadHead(const std::vector<Token> &t, std::size_t at)
    {
        Head head;
        head.word = at;
        for (;; ++head.word) {
            if (IsWord(t, head.word, "PUBLIC") || IsWord(t, head.word, "GLOBAL"))
                head.scope = Scope::Public;
            else if (IsWord(t, head.word, "PRIVATE"))
                head.scope = Scope::Private;
            else if (IsWord(t, head.word, "FRIEND"))
                head.scope = Scope::Friend;
            else if (IsWord(t, head.word, "STATIC"))
                head.isStatic = true;
            else
                return head;
        }
    }

    // The kind of procedure a header declares from position word, and where its name stands.
    static bool ProcedureKind(const std::vector<Token> &t, std::size_t word, DeclarationKind &kind, std::size_t &name)
    {
        if (IsWord(t, word, "SUB")) {
            kind = DeclarationKind::Sub;
            name = word + 1;
        } else if (IsWord(t, word, "FUNCTION")) {
            kind = DeclarationKind::Function;
            name = word + 1;
        } else if (IsWord(t, word, "PROPERTY") && IsWord(t, word + 1, "GET")) {
            kind = DeclarationKind::PropertyGet;
            name = word + 2;
        } else if (IsWord(t, word, "PROPERTY") && IsWord(t, word + 1, "LET")) {
            kind = DeclarationKind::PropertyLet;
            name = word + 2;
        } else if (IsWord(t, word, "PROPERTY") && IsWord(t, word + 1, "SET")) {
            kind = DeclarationKind::PropertySet;
            name = word + 2;
        } else {
            return false;
        }
        return IsName(t, name);
    }

    // A procedure's header: not a field named like a keyword ("sUB As Long"), whose "name" is As.
    static bool StartsProcedure(const std::vector<Token> &t, std::size_t b)
    {
        DeclarationKind kind;
        std::size_t name = 0;
        return ProcedureKind(t, ReadHead(t, b).word, kind, name) && !IsReservedWord(t[name].text);
    }

    static bool EndsProcedure(const std::vector<Token> &t, std::size_t b)
    {
        return IsWord(t, b, "END") &&
               (IsWord(t, b + 1, "SUB") || IsWord(t, b + 1, "FUNCTION") || IsWord(t, b + 1, "PROPERTY"));
    }

    void ModuleStatement(const std::vector<Token> &t, std::size_t b)
    {
        if (mMetrics)
            mMetrics->ModuleStatement(0, t, b, mDesignDepth);
        // The designer's blocks of a form, user control or class: "Begin Lib.T Name" ... "End".
        if (IsWord(t, b, "BEGIN") || IsWord(t, b, "BEGINPROPERTY")) {
            if (IsWord(t, b, "BEGIN")) {
                if (mFirstBeginSeen && t.size() >= b + 3 && IsName(t, t.size() - 1) && IsName(t, t.size() - 2))
                    DeclareControl(t);
                mFirstBeginSeen = true;
            }
            ++mDesignDepth;
            return;
        }
        if (mDesignDepth > 0) {
            if ((t.size() == b + 1 && IsWord(t, b, "END")) || IsWord(t, b, "ENDPROPERTY"))
                --mDesignDepth;
            return;
        }
        if (mOpenType >= 0 && StartsProcedure(t, b)) {
            // A Type or Enum left without its End ends where a procedure begins.
            At(mOpenType).endLine = static_cast<std::int32_t>(t[b].line) - 1;
            mOpenType = -1;
        }
        if (mOpenType >= 0) {
            const Declaration open = At(mOpenType);
            if (IsWord(t, b, "END") && (IsWord(t, b + 1, "TYPE") || IsWord(t, b + 1, "ENUM"))) {
                At(mOpenType).endLine = static_cast<std::int32_t>(t[b].line);
                mOpenType = -1;
                return;
            }
            if (open.kind == DeclarationKind::Type) {
                DeclareList(t, b, t.size(), DeclarationKind::Field, mOpenType, Scope::Public);
            } else if (IsName(t, b)) {
                Declaration d = DeclarationAt(t[b], DeclarationKind::EnumMember);
                d.parent = mOpenType;
                d.scope = open.scope;
                const std::int32_t number = Declare(d);
                Enter(Table::Fields, mOpenType, d.name, number);
                EnterModuleLevel(number);
                mSkip[b] = 1;
            }
            ReadUses(t, b, t.size(), false);
            return;
        }
        if (IsWord(t, b, "ATTRIBUTE")) {
            Attribute(t, b);
            return;
        }
        if (IsWord(t, b, "OPTION")) {
            if (IsWord(t, b + 1, "EXPLICIT"))
                mInto.traits.optionExplicit = true;
            return;
        }
        if (IsWord(t, b, "VERSION") || IsWord(t, b, "OBJECT") || t[b].kind != TokenKind::Name)
            return;
        if (IsWord(t, b, "IMPLEMENTS")) {
            mSkip[b] = 1;
            const std::size_t first = mInto.raw.size();
            ReadUses(t, b + 1, t.size(), false, Role::Type);
            for (std::size_t r = first; r < mInto.raw.size(); ++r)
                mInto.raw[r].flags |= RawUse::Implements;
            return;
        }
        const Head head = ReadHead(t, b);
        DeclarationKind kind;
        std::size_t name = 0;
        if (ProcedureKind(t, head.word, kind, name)) {
            BeginProcedure(t, head, kind, name);
            return;
        }
        const std::size_t w = head.word;
        if ((IsWord(t, w, "TYPE") || IsWord(t, w, "ENUM")) && IsName(t, w + 1)) {
            Declaration d =
                DeclarationAt(t[w + 1], IsWord(t, w, "TYPE") ? DeclarationKind::Type : DeclarationKind::Enum);
            d.scope = head.scope;
            mOpenType = Declare(d);
            EnterModuleLevel(mOpenType);
            return;
        }
        if (IsWord(t, w, "CONST")) {
            DeclareList(t, w + 1, t.size(), DeclarationKind::Constant, -1, head.scope);
        } else if (IsWord(t, w, "DECLARE")) {
            std::size_t at = w + 1;
            if (IsWord(t, at, "PTRSAFE"))
                ++at;
            if ((IsWord(t, at, "SUB") || IsWord(t, at, "FUNCTION")) && IsName(t, at + 1))
                DeclareCallable(t, at + 1, DeclarationKind::Declare, head.scope);
        } else if (IsWord(t, w, "EVENT") && IsName(t, w + 1)) {
            DeclareCallable(t, w + 1, DeclarationKind::Event, head.scope);
        } else if (IsWord(t, w, "DIM") || (w > b && IsName(t, w))) {
            DeclareList(t, IsWord(t, w, "DIM") ? w + 1 : w, t.size(), DeclarationKind::Variable, -1, head.scope);
        }
        ReadUses(t, b, t.size(), false);
    }

    // "Attribute VB_Name = "x"" names the member; "Attribute X.VB_UserMemId = n" (or
    // VB_VarUserMemId, a variable's) makes X what an object's default call, For Each or the host
    // runs without naming it; "Attribute VB_GlobalNameSpace = True" makes a class global.
    void Attribute(const std::vector<Token> &t, std::size_t b)
    {
        if (IsWord(t, b + 1, "VB_NAME")) {
            for (std::size_t i = b + 2; i < t.size(); ++i) {
                if (t[i].kind == TokenKind::String && !t[i].text.isEmpty()) {
                    const std::int32_t name = Name(StringText(t[i].text));
                    if (!Find(Table::Members, 0, name))
                        Enter(Table::Members, 0, name, -1); // -1: the member itself
                }
            }
            return;
        }
        if (IsWord(t, b + 1, "VB_GLOBALNAMESPACE")) {
            mInto.traits.globalNameSpace = IsWord(t, t.size() - 1, "TRUE");
            return;
        }
        if (IsName(t, b + 1) && t.size() > b + 3 && t[b + 2].kind == TokenKind::Dot &&
            (IsWord(t, b + 3, "VB_USERMEMID") || IsWord(t, b + 3, "VB_VARUSERMEMID"))) {
            // "= n" or "= -n".
            std::int32_t id = 0;
            if (t.back().kind == TokenKind::Number) {
                id = t.back().text.toInt();
                if (t.size() >= 2 && IsOther(t, t.size() - 2, "-"))
                    id = -id;
            }
            if (const auto named = Find(Table::Module, 0, Name(t[b + 1].text))) {
                for (const std::int32_t d : *named)
                    mInto.dispatchIds.push_back({d, id});
            }
        }
    }

    void DeclareControl(const std::vector<Token> &t)
    {
        // "Begin Lib.T Name": the last name is the control, the one before it its type. A control
        // array repeats its name.
        const Token &name = t.back();
        const std::int32_t number = Name(name.text);
        if (const auto known = Find(Table::Module, 0, number)) {
            for (const std::int32_t d : *known) {
                if (At(d).kind == DeclarationKind::Control)
                    return;
            }
        }
        Declaration d = DeclarationAt(name, DeclarationKind::Control);
        d.scope = Scope::Friend;
        d.typeName = Name(t[t.size() - 2].text);
        if (t.size() >= 5 && t[t.size() - 3].kind == TokenKind::Dot && IsName(t, t.size() - 4))
            d.typeLibrary = Name(t[t.size() - 4].text);
        Enter(Table::Module, 0, d.name, Declare(d));
    }

    // A Declare or an Event: its name, then parameters that declare nothing outside it.
    void DeclareCallable(const std::vector<Token> &t, std::size_t name, DeclarationKind kind, Scope scope)
    {
        Declaration d = DeclarationAt(t[name], kind);
        d.scope = scope;
        mSkip[name] = 1;
        for (std::size_t i = name + 1; i < t.size(); ++i) {
            if (t[i].kind == TokenKind::Open) {
                const std::size_t close = AfterClose(i, t.size());
                MarkList(t, i + 1, close - 1);
                ReadReturnType(t, close, d);
                break;
            }
            if (t[i].kind != TokenKind::String)
                mSkip[i] = 1; // Lib "x" Alias "y"
        }
        EnterModuleLevel(Declare(d));
    }

    void ReadReturnType(const std::vector<Token> &t, std::size_t at, Declaration &d)
    {
        if (!IsWord(t, at, "AS"))
            return;
        mSkip[at] = 1;
        ReadTypeName(t, at + 1, t.size(), d);
    }

    // "Lib.T" or "T" from position at; the type's names are left for ReadUses to read as types.
    std::size_t ReadTypeName(const std::vector<Token> &t, std::size_t at, std::size_t end, Declaration &d)
    {
        if (at < end && IsWord(t, at, "NEW")) {
            d.isNew = true;
            ++at;
        }
        if (!(at < end && IsName(t, at)))
            return at;
        d.typeName = Name(t[at].text);
        mSkip[at] = 2;
        ++at;
        if (at + 1 < end && t[at].kind == TokenKind::Dot && IsName(t, at + 1)) {
            d.typeLibrary = d.typeName;
            d.typeName = Name(t[at + 1].text);
            mSkip[at + 1] = 2;
            at += 2;
        }
        return at;
    }

    // Marks the names a list declares ("[ByVal] x(...) As T = default, ...") as no uses, without
    // declaring them: the parameters of a Declare or Event.
    void MarkList(const std::vector<Token> &t, std::size_t at, std::size_t end)
    {
        ForEachListed(t, at, end, [](std::size_t, Declaration &) {});
    }

    // Reads the names of a Dim-like list from position at: "[WithEvents] NAME[(...)] [As [New]
    // Lib.T] [= ...], ...". f(name index, declaration with its type) for each; the names are marked
    // as no uses, their types as types; what stands in the parentheses and after "=" is read.
    template <typename F> void ForEachListed(const std::vector<Token> &t, std::size_t at, std::size_t end, F &&f)
    {
        std::size_t i = at;
        while (i < end) {
            bool withEvents = false;
            while (i < end && (IsWord(t, i, "WITHEVENTS") || IsWord(t, i, "PRESERVE") || IsWord(t, i, "OPTIONAL") ||
                               IsWord(t, i, "BYVAL") || IsWord(t, i, "BYREF") || IsWord(t, i, "PARAMARRAY"))) {
                withEvents = withEvents || IsWord(t, i, "WITHEVENTS");
                mSkip[i++] = 1;
            }
            if (!(i < end && IsName(t, i)))
                return;
            const std::size_t nameAt = i;
            mSkip[i++] = 1;
            Declaration d;
            if (i < end && t[i].kind == TokenKind::Open) {
                d.isArray = true;
                i = AfterClose(i, end);
            }
            d.withEvents = withEvents;
            if (i < end && IsWord(t, i, "AS")) {
                mSkip[i++] = 1;
                i = ReadTypeName(t, i, end, d);
            }
            f(nameAt, d);
            int depth = 0;
            while (i < end && !(depth == 0 && t[i].kind == TokenKind::Comma)) {
                if (t[i].kind == TokenKind::Open)
                    ++depth;
                else if (t[i].kind == TokenKind::Close)
                    --depth;
                ++i;
            }
            ++i;
        }
    }

    void DeclareList(const std::vector<Token> &t, std::size_t at, std::size_t end, DeclarationKind kind,
                     std::int32_t parent, Scope scope)
    {
        ForEachListed(t, at, end, [&](std::size_t nameAt, Declaration &typed) {
            Declaration d = DeclarationAt(t[nameAt], kind);
            d.scope = scope;
            d.parent = parent;
            d.withEvents = typed.withEvents;
            d.isNew = typed.isNew;
            d.isArray = typed.isArray;
            d.typeName = typed.typeName;
            d.typeLibrary = typed.typeLibrary;
            const std::int32_t number = Declare(d);
            if (kind == DeclarationKind::Field)
                Enter(Table::Fields, parent, d.name, number);
            else if (parent >= 0)
                Enter(Table::Local, parent, d.name, number);
            else
                EnterModuleLevel(number);
        });
    }

    void BeginProcedure(const std::vector<Token> &t, const Head &head, DeclarationKind kind, std::size_t name)
    {
        Declaration d = DeclarationAt(t[name], kind);
        d.scope = head.scope;
        d.isStatic = head.isStatic;
        mSkip[name] = 1;
        for (std::size_t i = head.word; i < name; ++i)
            mSkip[i] = 1;
        const std::int32_t number = Declare(d);
        EnterModuleLevel(number);
        mProcedure = number;
        mBodyStatements = 0;
        mWiths.clear();
        // The parameters are the body's first names; the return type follows them.
        std::size_t after = name + 1;
        if (after < t.size() && t[after].kind == TokenKind::Open) {
            const std::size_t close = AfterClose(after, t.size());
            DeclareList(t, after + 1, close - 1, DeclarationKind::Parameter, number, Scope::Private);
            after = close;
        }
        ReadReturnType(t, after, At(number));
        ReadUses(t, head.word, t.size(), false);
        if (mMetrics)
            mMetrics->BeginProcedure(number, 0, d.startLine, static_cast<int>(mInto.declarations.size()) - number - 1);
    }

    void EndProcedure(std::int32_t line)
    {
        At(mProcedure).endLine = line;
        for (const std::int32_t twin : mTwins)
            At(twin).endLine = line;
        mTwins.clear();
        if (mMetrics)
            mMetrics->EndProcedure(mSource, line);
        mProcedure = -1;
        mWiths.clear();
    }

    // Whether a header read inside the procedure is its header again in another branch of an #If
    // ("#If VBA7 Then", "Function F(ByVal p As LongPtr)", "#Else", "Function F(ByVal p As Long)",
    // "#End If", one body): nothing but directive lines stands between the two.
    bool IsTwinHeader(const std::vector<Token> &t, DeclarationKind kind, std::size_t name) const
    {
        const Declaration &open = mInto.declarations[static_cast<std::size_t>(mProcedure)];
        return mBodyStatements == 0 && mStatementConditional && open.conditional && open.kind == kind &&
               mInto.names.Find(t[name].text) == open.name;
    }

    void BodyStatement(const std::vector<Token> &t, std::size_t b)
    {
        if (EndsProcedure(t, b)) {
            EndProcedure(static_cast<std::int32_t>(t[b].line));
            return;
        }
        // A header where the last procedure had no end: that one ends before it. A header again
        // in another branch of an #If shares the body that follows: the procedure runs from the
        // last header to the End line, and its figures are counted from there.
        if (StartsProcedure(t, b)) {
            const Head head = ReadHead(t, b);
            DeclarationKind kind;
            std::size_t name = 0;
            ProcedureKind(t, head.word, kind, name);
            if (IsTwinHeader(t, kind, name)) {
                mTwins.push_back(mProcedure);
                if (mMetrics)
                    mMetrics->DiscardProcedure();
            } else {
                EndProcedure(static_cast<std::int32_t>(t[b].line) - 1);
            }
            BeginProcedure(t, head, kind, name);
            return;
        }
        if (IsWord(t, b, "ATTRIBUTE")) {
            Attribute(t, b);
            return;
        }
        ++mBodyStatements;
        if (mMetrics)
            mMetrics->BodyStatement(t, b);
        if (IsWord(t, b, "DIM") || IsWord(t, b, "STATIC")) {
            mSkip[b] = 1;
            DeclareList(t, b + 1, t.size(), DeclarationKind::Local, mProcedure, Scope::Private);
            ReadUses(t, b + 1, t.size(), false);
            return;
        }
        if (IsWord(t, b, "CONST") || (IsWord(t, b, "PRIVATE") && IsWord(t, b + 1, "CONST"))) {
            const std::size_t at = IsWord(t, b, "CONST") ? b + 1 : b + 2;
            DeclareList(t, at, t.size(), DeclarationKind::Constant, mProcedure, Scope::Private);
            ReadUses(t, at, t.size(), false);
            return;
        }
        if (IsWord(t, b, "REDIM")) {
            mSkip[b] = 1;
            ForEachListed(t, b + 1, t.size(), [&](std::size_t nameAt, Declaration &typed) {
                // Resized when a variable of the name is in scope (known only once all is read).
                mSkip[nameAt] = 0;
                AddRaw(t, nameAt, Name(t[nameAt].text), kBare, Role::ReDim);
                mInto.reDims.push_back(
                    {static_cast<std::int32_t>(mInto.raw.size()) - 1, typed.typeName, typed.typeLibrary});
                mSkip[nameAt] = 1;
            });
            ReadUses(t, b + 1, t.size(), false);
            return;
        }
        if (IsWord(t, b, "WITH")) {
            mSkip[b] = 1;
            ReadUses(t, b + 1, t.size(), false);
            mWiths.push_back(WithQualifier(t, b + 1));
            return;
        }
        if (IsWord(t, b, "END") && IsWord(t, b + 1, "WITH")) {
            if (!mWiths.empty())
                mWiths.pop_back();
            return;
        }
        ReadUses(t, b, t.size(), true);
        if (IsWord(t, b, "FOR") && IsWord(t, b + 1, "EACH"))
            MarkEnumerated(t, b + 2);
        NoteValuesHandedOver(t, b);
    }

    // "For Each x In c": the value walked, c, calls its enumerator when it is an object of the
    // project's classes.
    void MarkEnumerated(const std::vector<Token> &t, std::size_t from)
    {
        for (std::size_t i = from; i < t.size(); ++i) {
            if (!IsWord(t, i, "IN"))
                continue;
            const std::size_t end = ChainEnd(t, i + 1, t.size());
            if (end == t.size() && end > i + 1) {
                const std::size_t last = LastName(t, i + 1, end);
                if (last != std::string::npos && mRawOf[last] >= 0)
                    mInto.raw[static_cast<std::size_t>(mRawOf[last])].flags |= RawUse::Enumerated;
            }
            return;
        }
    }

    // What the expression of "With expr" from position at names: "New T", a name, or a chain of
    // names, indexes and calls; anything else names nothing known.
    std::int32_t WithQualifier(const std::vector<Token> &t, std::size_t at) const
    {
        if (IsWord(t, at, "NEW"))
            return IsName(t, at + 1) && mRawOf[at + 1] >= 0 ? mRawOf[at + 1] : kUnknownQualifier;
        const std::size_t last = ChainEnd(t, at, t.size());
        return last == t.size() && last > at ? LastLink(t, at, last) : kUnknownQualifier;
    }

    // Where a chain of "Name (args) . Name (args) ..." that begins at position at ends.
    std::size_t ChainEnd(const std::vector<Token> &t, std::size_t at, std::size_t end) const
    {
        std::size_t i = at;
        if (i < end && t[i].kind == TokenKind::Dot)
            ++i;
        if (!(i < end && IsName(t, i)))
            return at;
        ++i;
        for (;;) {
            while (i < end && t[i].kind == TokenKind::Open && !t[i].blankBefore)
                i = AfterClose(i, end);
            if (i + 1 < end && (t[i].kind == TokenKind::Dot || t[i].kind == TokenKind::Bang) && !t[i].blankBefore &&
                IsName(t, i + 1)) {
                i += 2;
                continue;
            }
            return i;
        }
    }

    // Where the last name of the chain [at, end) stands, its arguments passed over; npos for none.
    std::size_t LastName(const std::vector<Token> &t, std::size_t at, std::size_t end) const
    {
        for (std::size_t i = end; i-- > at;) {
            if (t[i].kind == TokenKind::Close) {
                if (OpenOf(i) == kNoPartner || OpenOf(i) < at)
                    break;
                i = OpenOf(i);
                continue;
            }
            if (IsName(t, i))
                return i;
            if (t[i].kind != TokenKind::Dot && t[i].kind != TokenKind::Open)
                break;
        }
        return std::string::npos;
    }

    // The raw use of the last name of the chain [at, end).
    std::int32_t LastLink(const std::vector<Token> &t, std::size_t at, std::size_t end) const
    {
        const std::size_t last = LastName(t, at, end);
        return last != std::string::npos && mRawOf[last] >= 0 ? mRawOf[last] : kUnknownQualifier;
    }

    // Whether the token at ends a single-line If's part: "Then" or "Else" as a word of its own.
    static bool EndsClause(const std::vector<Token> &t, std::size_t at)
    {
        return (IsWord(t, at, "THEN") || IsWord(t, at, "ELSE")) && (at == 0 || t[at - 1].kind != TokenKind::Dot);
    }

    // The head of a statement from position at: where its chain's last name stands, whether it is
    // assigned, and for a Let, where the last name of a value that is one chain stands.
    struct StatementHead {
        std::size_t last = std::string::npos;
        Role role = Role::Call;
        std::size_t chainEnd = std::string::npos;
        std::size_t valueLast = std::string::npos;
    };

    StatementHead ReadStatementHead(const std::vector<Token> &t, std::size_t at, std::size_t end) const
    {
        StatementHead head;
        bool set = false;
        if (IsWord(t, at, "CALL") || IsWord(t, at, "LET")) {
            ++at;
        } else if (IsWord(t, at, "SET")) {
            set = true;
            ++at;
        }
        if (at < end && IsName(t, at) && IsReservedToken(t, at))
            return head;
        const std::size_t chainEnd = ChainEnd(t, at, end);
        if (chainEnd == at)
            return head;
        head.last = LastName(t, at, chainEnd);
        head.chainEnd = chainEnd;
        if (IsOther(t, chainEnd, "=")) {
            head.role = set ? Role::Set : Role::Write;
            const std::size_t value = chainEnd + 1;
            const std::size_t valueEnd = ChainEnd(t, value, end);
            if (valueEnd > value && (valueEnd == end || EndsClause(t, valueEnd)))
                head.valueLast = LastName(t, value, valueEnd);
        }
        return head;
    }

    // name: the token's name number, -1 for a string.
    void AddRaw(const std::vector<Token> &t, std::size_t at, std::int32_t name, std::int32_t qualifier, Role role)
    {
        const Token &token = t[at];
        RawUse raw;
        raw.line = static_cast<std::int32_t>(token.line);
        raw.column = Column(token);
        raw.length = static_cast<std::int32_t>(token.text.size());
        raw.scope = mProcedure;
        raw.name = name;
        raw.qualifier = qualifier;
        raw.role = role;
        if (token.kind == TokenKind::Name) {
            raw.typeCharacter = TypeCharacterAfter(token);
            if (at + 1 < t.size() && t[at + 1].kind == TokenKind::Open && !t[at + 1].blankBefore)
                raw.flags |= RawUse::Indexed;
        }
        mInto.raw.push_back(raw);
    }

    // Every name of tokens [from, end) that is not declared here becomes a raw use. head: the
    // statement may begin with a call or an assignment. role: what every name is read as (a type
    // after Implements), else worked out from its neighbours.
    void ReadUses(const std::vector<Token> &t, std::size_t from, std::size_t end, bool head, Role forced = Role::Read)
    {
        const bool roleForced = forced != Role::Read;
        StatementHead statementHead = head ? ReadStatementHead(t, from, end) : StatementHead();
        mHeads.clear();
        mHeads.push_back(statementHead);
        for (std::size_t i = from; i < end; ++i) {
            const Token &token = t[i];
            if (token.kind == TokenKind::String) {
                // A string names what runs only where something is called by that name: the
                // second argument of CallByName or InvokeHook. A name holds no quote, and is not
                // long.
                if (LooksLikeName(token.text) && IsCalledByName(t, i))
                    AddRaw(t, i, -1, kBare, Role::NameString);
                continue;
            }
            if (token.kind != TokenKind::Name)
                continue;
            // A single-line If: what follows Then or Else is a statement of its own.
            if (head && EndsClause(t, i) && i + 1 < end) {
                MarkWholeValue(statementHead);
                statementHead = ReadStatementHead(t, i + 1, end);
                mHeads.push_back(statementHead);
            }
            if (mSkip[i] == 1)
                continue;
            const Token *before = i > 0 ? &t[i - 1] : nullptr;
            const Token *after = i + 1 < t.size() ? &t[i + 1] : nullptr;
            if (before && before->kind == TokenKind::Bang)
                continue; // rs!Field
            if (after && after->kind == TokenKind::Other && after->text == QLatin1StringView(":="))
                continue; // a named argument
            std::int32_t qualifier = kBare;
            if (before && before->kind == TokenKind::Dot)
                qualifier = QualifierBefore(t, i);
            else if (mSkip[i] != 2 && IsReservedToken(t, i))
                continue;
            Role role = Role::Read;
            if (roleForced || mSkip[i] == 2)
                role = Role::Type;
            else if (i == statementHead.last)
                role = statementHead.role;
            else if (before && before->kind == TokenKind::Name &&
                     IsKeyword(before->text, QLatin1StringView("ADDRESSOF")))
                role = Role::AddressOf;
            else if (before && before->kind == TokenKind::Name &&
                     IsKeyword(before->text, QLatin1StringView("RAISEEVENT")))
                role = Role::RaiseEvent;
            else if (before && before->kind == TokenKind::Name &&
                     (IsKeyword(before->text, QLatin1StringView("GOTO")) ||
                      IsKeyword(before->text, QLatin1StringView("GOSUB")) ||
                      IsKeyword(before->text, QLatin1StringView("RESUME"))))
                role = Role::Label;
            else if (before && before->kind == TokenKind::Name &&
                     (IsKeyword(before->text, QLatin1StringView("NEW")) ||
                      IsKeyword(before->text, QLatin1StringView("AS")) ||
                      IsKeyword(before->text, QLatin1StringView("IS"))))
                role = Role::Type;
            else if (IsQualifying(t, i))
                role = Role::Qualifier;
            AddRaw(t, i, Name(token.text), qualifier, role);
            mRawOf[i] = static_cast<std::int32_t>(mInto.raw.size()) - 1;
        }
        MarkWholeValue(statementHead);
    }

    // The value a Let assigns, when it is one chain ("x = obj"): an object there gives its default
    // member's value.
    void MarkWholeValue(const StatementHead &head)
    {
        if (head.role == Role::Write && head.valueLast != std::string::npos && mRawOf[head.valueLast] >= 0)
            mInto.raw[static_cast<std::size_t>(mRawOf[head.valueLast])].flags |= RawUse::WholeValue;
    }

    // The raw use of an argument or an assigned value that is one whole value: "New T", "Me", a
    // name or a chain ("a.b(1).c"); -1 for an expression.
    std::int32_t WholeValueAt(const std::vector<Token> &t, std::size_t at, std::size_t end) const
    {
        while (at < end && (IsWord(t, at, "BYVAL") || IsWord(t, at, "BYREF")))
            ++at;
        if (IsWord(t, at, "NEW"))
            return at + 2 == end && mRawOf[at + 1] >= 0 ? mRawOf[at + 1] : -1;
        if (ChainEnd(t, at, end) != end || at >= end)
            return -1;
        const std::int32_t last = LastLink(t, at, end);
        return last >= 0 ? last : -1;
    }

    // Whether the name at i is a member after "." or "!": what receives a value there may be code
    // outside the project (a name alone is the project's, or a library's function, or VBA's).
    static bool IsMemberName(const std::vector<Token> &t, std::size_t i)
    {
        return i > 0 && (t[i - 1].kind == TokenKind::Dot || t[i - 1].kind == TokenKind::Bang);
    }

    // Notes each value of the statement from position b given to a member's call or assigned to a
    // member as a whole, with what receives it: whether that is code outside the project is known
    // once every name is resolved.
    void NoteValuesHandedOver(const std::vector<Token> &t, std::size_t b)
    {
        const auto note = [&](std::int32_t receiver, std::size_t from, std::size_t to) {
            if (receiver < 0 || from >= to)
                return;
            if (from + 1 < to && IsOther(t, from + 1, ":="))
                from += 2; // a named argument's value
            const std::int32_t value = WholeValueAt(t, from, to);
            if (value >= 0)
                mInto.handedOver.push_back({receiver, value});
        };
        // The arguments of each member with an argument list: "obj.Add(New T)".
        for (std::size_t i = b + 1; i < t.size(); ++i) {
            if (!(IsName(t, i) && IsMemberName(t, i) && mRawOf[i] >= 0 && i + 1 < t.size() &&
                  t[i + 1].kind == TokenKind::Open && !t[i + 1].blankBefore))
                continue;
            const std::size_t close = AfterClose(i + 1, t.size()) - 1;
            ForEachArgument(t, i + 2, close, [&](std::size_t from, std::size_t to) { note(mRawOf[i], from, to); });
        }
        // The statement's own call of a member without parentheses ("Suite.Add New T, 2"), or an
        // assignment to a member ("Set lib.Handler = Me"); a single-line If's parts each.
        for (const StatementHead &head : mHeads) {
            if (head.last == std::string::npos || !IsMemberName(t, head.last) || mRawOf[head.last] < 0)
                continue;
            std::size_t clauseEnd = head.chainEnd;
            while (clauseEnd < t.size() && !EndsClause(t, clauseEnd))
                ++clauseEnd;
            const std::int32_t receiver = mRawOf[head.last];
            if (head.role == Role::Call && head.chainEnd < clauseEnd &&
                !(t[head.chainEnd].kind == TokenKind::Open && !t[head.chainEnd].blankBefore))
                ForEachArgument(t, head.chainEnd, clauseEnd,
                                [&](std::size_t from, std::size_t to) { note(receiver, from, to); });
            else if ((head.role == Role::Set || head.role == Role::Write) && head.chainEnd + 1 < clauseEnd)
                note(receiver, head.chainEnd + 1, clauseEnd);
        }
    }

    // f(from, to) for each argument of the list [from, end), split at its commas outside parentheses.
    template <typename F> void ForEachArgument(const std::vector<Token> &t, std::size_t from, std::size_t end, F &&f)
    {
        std::size_t start = from;
        for (std::size_t i = from; i <= end; ++i) {
            if (i == end || t[i].kind == TokenKind::Comma) {
                f(start, i);
                start = i + 1;
            } else if (t[i].kind == TokenKind::Open) {
                i = AfterClose(i, end) - 1;
            }
        }
    }

    // Whether the string at i is the second argument of a call that runs a member by its name:
    // "CallByName obj, "Name", VbMethod", "CallByName(obj, "Name", VbGet)", "InvokeHook obj, "Name", ...".
    bool IsCalledByName(const std::vector<Token> &t, std::size_t i) const
    {
        if (i < 2 || t[i - 1].kind != TokenKind::Comma)
            return false;
        // Back over the first argument to what stands before it.
        std::size_t j = i - 2;
        for (;;) {
            if (t[j].kind == TokenKind::Close) {
                if (OpenOf(j) == kNoPartner)
                    return false;
                j = OpenOf(j);
            } else if (t[j].kind == TokenKind::Comma) {
                return false; // a later argument
            } else if (t[j].kind == TokenKind::Open) {
                // The call's own parentheses: "CallByName(obj, ...".
                return j > 0 && IsCallerByName(t, j - 1);
            } else if (IsCallerByName(t, j) && j + 1 < i - 1) {
                return true; // "CallByName obj, ..."
            }
            if (j == 0)
                return false;
            --j;
        }
    }

    static bool IsCallerByName(const std::vector<Token> &t, std::size_t at)
    {
        return IsWord(t, at, "CALLBYNAME") || IsWord(t, at, "INVOKEHOOK");
    }

    static bool LooksLikeName(QStringView text)
    {
        return !text.isEmpty() && text.size() <= 255 && IsNameStart(text[0]) &&
               std::all_of(text.begin(), text.end(), IsNameCharacter);
    }

    // Whether the name at i stands before "." or "!", directly or after its index or arguments.
    bool IsQualifying(const std::vector<Token> &t, std::size_t i) const
    {
        std::size_t next = i + 1;
        while (next < t.size() && t[next].kind == TokenKind::Open && !t[next].blankBefore)
            next = AfterClose(next, t.size());
        return next < t.size() && (t[next].kind == TokenKind::Dot || t[next].kind == TokenKind::Bang) &&
               !t[next].blankBefore;
    }

    // What qualifies the name at i, which follows a ".": the name before it (after its index or
    // arguments), or the innermost With for a "." that begins an expression.
    std::int32_t QualifierBefore(const std::vector<Token> &t, std::size_t i) const
    {
        const Token &dot = t[i - 1];
        if (dot.blankBefore || i < 2 || (t[i - 2].kind != TokenKind::Name && t[i - 2].kind != TokenKind::Close))
            return mWiths.empty() ? kUnknownQualifier : mWiths.back();
        std::size_t q = i - 2;
        if (t[q].kind == TokenKind::Close) {
            const std::size_t k = OpenOf(q);
            if (k == kNoPartner || k == 0 || t[k].blankBefore || !IsName(t, k - 1))
                return kUnknownQualifier;
            q = k - 1;
        }
        return mRawOf[q] >= 0 ? mRawOf[q] : kUnknownQualifier;
    }

    MemberReading &mInto;
    const SourceText &mSource;
    std::optional<MetricsCounter> mMetrics;
    DeclarationTable mTables; // the member's own entries, for what the walk looks up itself
    std::int32_t mProcedure = -1;
    std::int32_t mOpenType = -1; // a Type or Enum whose lines are being read
    int mDesignDepth = 0;        // inside the designer's Begin ... End blocks
    bool mFirstBeginSeen = false;
    int mBodyStatements = 0;           // statements of the open procedure's body so far
    std::vector<std::int32_t> mTwins;  // headers of the open procedure in earlier #If branches
    std::vector<std::int32_t> mWiths;  // the raw use each open With names, or kUnknownQualifier
    std::vector<StatementHead> mHeads; // the heads of the clauses of the statement ReadUses read last
    std::int32_t mStatementLine = 0;   // where the statement being read begins
    std::int32_t mStatementColumn = 0;
    bool mStatementConditional = false;
    // Per token of the statement being read: 1 a declared name (no use), 2 a type's name; and the
    // raw use each name became.
    std::vector<std::uint8_t> mSkip;
    std::vector<std::int32_t> mRawOf;
    static constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);
    std::vector<std::size_t> mPartner; // per token: the parenthesis it pairs with
    std::vector<std::size_t> mOpen;
};

} // namespace

std::shared_ptr<const MemberReading> ReadMember(MemberKind kind, const SourceText &source,
                                                const CompileConstants *constants, bool measure)
{
    auto reading = std::make_shared<MemberReading>();
    reading->kind = kind;
    reading->text = source.Text();
    if (constants)
        reading->constants = *constants;
    reading->measured = measure;
    MemberWalk walk(*reading, source);
    if (measure)
        walk.CountMetrics();
    walk.Walk(constants);
    return reading;
}
