#include "vb/CodeModel.h"

#include "vb/DeclarationTable.h"
#include "vb/Metrics.h"

#include "base/SourceText.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QHash>

bool Declaration::IsPrivate() const
{
    switch (kind) {
    case DeclarationKind::Variable:
    case DeclarationKind::Constant:
        // A module-level Dim or Const without a scope word is the member's own.
        return scope == Scope::Private || scope == Scope::Implicit;
    case DeclarationKind::Parameter:
    case DeclarationKind::Local:
    case DeclarationKind::Label:
        return true;
    default:
        return scope == Scope::Private;
    }
}

std::span<const std::int32_t> CodeModel::SetMembers(std::int32_t set) const
{
    const auto s = static_cast<std::size_t>(set);
    return {mSetItems.data() + mSetStart[s], static_cast<std::size_t>(mSetStart[s + 1] - mSetStart[s])};
}

bool CodeModel::IsCalledUnnamed(std::int32_t declaration) const
{
    return std::binary_search(mCalledUnnamed.begin(), mCalledUnnamed.end(), declaration);
}

namespace {

// What a name token does in its statement, before it is known what it names.
enum class Role : std::uint8_t {
    Call,      // the statement's head: "Name args" or "Call Name(args)"
    Read,      // anywhere in an expression
    Write,     // the head assigned: "Name = ..."
    Set,       // the head of "Set Name = ..."
    Qualifier, // before "." or "!"
    Type,      // after As, New, Is, Implements
    AddressOf,
    RaiseEvent,
    Label,      // after GoTo, GoSub, Resume
    NameString, // a string literal
    ReDim,      // "ReDim x(...)": a variable resized, or a local declared when none is in scope
};

// A use before it is resolved: every name token of the code, since an unknown name still decides
// that what follows its "." is late bound.
struct RawUse {
    std::int32_t member;
    std::int32_t line;
    std::int32_t column;
    std::int32_t length;
    std::int32_t scope;     // the procedure, or -1
    std::int32_t name;      // its number; -1 for a string naming no name
    std::int32_t qualifier; // the raw use before its ".", or one of the two below
    Role role;
};
constexpr std::int32_t kBare = -1;             // no qualifier
constexpr std::int32_t kUnknownQualifier = -2; // after "." of something of no known type

// What a value is known to be, for what follows its ".": a member of the load (>= 0), a user-defined
// Type or an Enum (-2 - its declaration), or nothing known (-1).
constexpr std::int32_t kUnknownType = -1;

// A lookup that found nothing: not even a late-bound member (a name the code does not declare).
constexpr UseTarget kNothing{std::numeric_limits<std::int32_t>::min()};
bool IsNothing(UseTarget target)
{
    return target.value == kNothing.value;
}

// Lookup tables are keyed by where a name is declared and the name's number.
enum class Table : std::uint64_t {
    Local = 1,   // a procedure's parameters, locals and labels (scope: the procedure)
    Module = 2,  // a member's module-level names (scope: the member)
    Public = 3,  // the public names of a project's standard modules (scope: the project)
    Members = 4, // a project's members by name (scope: the project)
    Fields = 5,  // a Type's fields, an Enum's members (scope: the Type or Enum)
};

std::uint64_t Key(Table table, std::int32_t scope, std::int32_t name)
{
    return static_cast<std::uint64_t>(table) << 60 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(scope)) << 32 | static_cast<std::uint32_t>(name);
}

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

// The words that are never a name of the code: statements, operators and declarations. A name
// after "." may still be one of them (obj.Type).
const char *const kReservedWords[] = {
    "ADDRESSOF",  "AND",      "AS",         "BYREF",    "BYVAL",   "CALL",       "CASE",       "CONST",    "DECLARE",
    "DIM",        "DO",       "EACH",       "ELSE",     "ELSEIF",  "EMPTY",      "END",        "ENUM",     "EQV",
    "EVENT",      "EXIT",     "FALSE",      "FOR",      "FRIEND",  "FUNCTION",   "GLOBAL",     "GOSUB",    "GOTO",
    "IF",         "IMP",      "IMPLEMENTS", "IN",       "IS",      "LET",        "LIKE",       "LOOP",     "ME",
    "MOD",        "NEW",      "NEXT",       "NOT",      "NOTHING", "NULL",       "ON",         "OPTIONAL", "OR",
    "PARAMARRAY", "PRESERVE", "PRIVATE",    "PROPERTY", "PUBLIC",  "RAISEEVENT", "REDIM",      "RESUME",   "RETURN",
    "SELECT",     "SET",      "STATIC",     "STEP",     "STOP",    "SUB",        "THEN",       "TO",       "TRUE",
    "TYPE",       "TYPEOF",   "UNTIL",      "WEND",     "WHILE",   "WITH",       "WITHEVENTS", "XOR",
};

bool IsReservedWord(QStringView name)
{
    for (const char *word : kReservedWords) {
        if (IsKeyword(name, QLatin1StringView(word)))
            return true;
    }
    return false;
}

// "ReDim x(...) As T": the raw use of x and the type written.
struct ReDimType {
    std::int32_t raw;
    std::int32_t typeName;
    std::int32_t typeLibrary;
};

// A name entered in a lookup table while a member was walked.
struct TableEntry {
    Table table;
    std::int32_t scope;
    std::int32_t name;
    std::int32_t declaration;
};

} // namespace

// What walking each member added to the builder, numbered as in the builder that walked them: a
// member's declarations, raw uses, table entries, ReDim types and unnamed calls are ranges of the
// arrays below, and the names it used are listed in the order it first used them. A member's walk
// depends on its name, project, kind and text, and on which of the names it writes are reserved
// words in the load; a later builder given the same four, where the same names are reserved words,
// takes the walk from here, numbered again for its own arrays and names, instead of walking the
// text.
class CodeWalks final {
public:
    struct Range {
        std::uint32_t first = 0, end = 0;
    };
    struct Member {
        QString name;
        std::int32_t project = 0;
        MemberKind kind = MemberKind::Other;
        QString text; // shares the source's characters
        Range declarations, raw, entries, reDims, unnamed, names;
    };

    std::vector<Member> members;
    QHash<QString, std::int32_t> byName; // project and name: the first member of them
    FoldedNames names;
    // By name: whether adding its folded form again gives it, as adding the text gave it (a name
    // that ends in a type character or folds again does not; its members are walked again).
    std::vector<std::uint8_t> refolds;
    std::vector<std::int32_t> memberNames;
    // Whether a name is a reserved word is decided where the load first writes it ("LI\u212AE",
    // with the Kelvin sign, folds as "LIKE" does and is no keyword), and a walk reads every
    // keyword of its text by that: by name, what the walks here were read by; beside memberNames,
    // what the member's own first writing of the name says.
    std::vector<std::uint8_t> reserved;
    std::vector<std::uint8_t> memberNameReserved;
    std::vector<Declaration> declarations;
    std::vector<RawUse> raw;
    std::vector<TableEntry> entries;
    std::vector<ReDimType> reDims;
    std::vector<std::int32_t> unnamed;

    static QString MemberKey(std::int32_t project, const QString &name)
    {
        return QString::number(project) + u':' + name;
    }

    // The walk of a member of that name, project, kind and text, or null.
    const Member *Find(std::size_t at, const CodeMemberInput &input) const
    {
        const auto same = [&](const Member &member) {
            if (member.name != input.name || member.project != input.project || member.kind != input.kind)
                return false;
            const QString &text = input.source->Text();
            return (member.text.constData() == text.constData() && member.text.size() == text.size()) ||
                   member.text == text;
        };
        if (at < members.size() && same(members[at]))
            return &members[at];
        const auto found = byName.constFind(MemberKey(input.project, input.name));
        if (found != byName.cend() && same(members[static_cast<std::size_t>(found.value())]))
            return &members[static_cast<std::size_t>(found.value())];
        return nullptr;
    }
};

class ModelReader final {
public:
    void AddMember(const CodeMemberInput &member)
    {
        const auto m = static_cast<int>(mMembers.size());
        mMembers.push_back(member);
        mLastMemberFirst = mModel.mDeclarations.size();
        CodeWalks::Member kept;
        if (mKept) {
            kept.name = member.name;
            kept.project = member.project;
            kept.kind = member.kind;
            kept.text = member.source ? member.source->Text() : QString();
            MarkWalk(kept, &CodeWalks::Range::first);
        }
        const CodeWalks::Member *earlier =
            mEarlier && member.source && !mMetrics ? mEarlier->Find(static_cast<std::size_t>(m), member) : nullptr;
        if (earlier && Replayable(*earlier)) {
            Replay(m, *earlier);
            ++mTaken;
        } else {
            mNoting = mKept != nullptr;
            DeclareMember(m);
            if (member.source)
                Walk(m);
            mNoting = false;
        }
        if (mKept) {
            MarkWalk(kept, &CodeWalks::Range::end);
            mKept->byName.insert(CodeWalks::MemberKey(member.project, member.name),
                                 static_cast<std::int32_t>(mKept->members.size()));
            mKept->members.push_back(std::move(kept));
        }
    }

    // Asked before the first member: keeps what each member's walk adds for a later builder.
    void KeepWalks() { mKept = std::make_shared<CodeWalks>(); }
    // Asked before the first member: a member walked by that builder is taken from its walk.
    void ReuseWalks(std::shared_ptr<const CodeWalks> earlier) { mEarlier = std::move(earlier); }
    std::shared_ptr<const CodeWalks> KeptWalks() const { return mKept; }
    int Taken() const { return mTaken; }

    std::span<const Declaration> LastMember() const
    {
        return std::span<const Declaration>(mModel.mDeclarations).subspan(mLastMemberFirst);
    }

    CodeModel Finish(std::span<const CodeProjectInput> projects)
    {
        mProjects = projects;
        // Each project's Name as a name's number, looked up once rather than at every use.
        mProjectName.clear();
        for (const CodeProjectInput &project : projects) {
            const std::int32_t name = mModel.mNames.Find(project.name);
            mProjectName.push_back(name);
            if (name >= 0)
                mLibraryNames.push_back(name);
        }
        std::sort(mLibraryNames.begin(), mLibraryNames.end());
        if (mKept) {
            // As walked: Resolve adds the locals ReDim declares, and the unnamed calls are sorted.
            mKept->declarations = mModel.mDeclarations;
            mKept->unnamed = mModel.mCalledUnnamed;
            mKept->names = mModel.mNames;
            mKept->reserved = mReserved;
            mKept->refolds.resize(static_cast<std::size_t>(mModel.mNames.Count()));
            for (int n = 0; n < mModel.mNames.Count(); ++n) {
                const QStringView folded = mModel.mNames.Name(n);
                mKept->refolds[static_cast<std::size_t>(n)] = mModel.mNames.Find(folded) == n;
            }
        }
        Resolve();
        std::sort(mModel.mCalledUnnamed.begin(), mModel.mCalledUnnamed.end());
        if (mKept) {
            mKept->raw = std::move(mRaw);
            mKept->entries = std::move(mEntries);
            mKept->reDims = std::move(mReDimTypes);
            mKept->memberNames = std::move(mMemberNames);
            mKept->memberNameReserved = std::move(mMemberNameReserved);
        }
        return std::move(mModel);
    }

    void CountMetrics(CodeMetrics &metrics) { mMetrics = std::make_unique<MetricsCounter>(metrics); }

private:
    // --- Declaring ---------------------------------------------------------------------------

    std::int32_t Name(QStringView text)
    {
        const int before = mModel.mNames.Count();
        const int number = mModel.mNames.Add(text);
        const bool added = number == before;
        if (added)
            mReserved.push_back(IsReservedWord(text) ? 1 : 0);
        if (mNoting) {
            // The names a member uses, each once, in the order it first uses them.
            if (static_cast<std::size_t>(number) >= mNotedBy.size())
                mNotedBy.resize(static_cast<std::size_t>(number) + 1, -1);
            const auto member = static_cast<std::int32_t>(mMembers.size()) - 1;
            if (mNotedBy[static_cast<std::size_t>(number)] != member) {
                mNotedBy[static_cast<std::size_t>(number)] = member;
                mMemberNames.push_back(number);
                mMemberNameReserved.push_back(added ? mReserved.back() : (IsReservedWord(text) ? 1 : 0));
            }
        }
        return number;
    }

    void Enter(Table table, std::int32_t scope, std::int32_t name, std::int32_t declaration)
    {
        mTables.Enter(Key(table, scope, name), declaration);
        if (mNoting)
            mEntries.push_back({table, scope, name, declaration});
    }

    // Sets one end of each range of a member's walk (first or end) to where its array stands now.
    void MarkWalk(CodeWalks::Member &kept, std::uint32_t CodeWalks::Range::*at) const
    {
        const auto size = [](const auto &array) { return static_cast<std::uint32_t>(array.size()); };
        kept.declarations.*at = size(mModel.mDeclarations);
        kept.raw.*at = size(mRaw);
        kept.entries.*at = size(mEntries);
        kept.reDims.*at = size(mReDimTypes);
        kept.unnamed.*at = size(mModel.mCalledUnnamed);
        kept.names.*at = size(mMemberNames);
    }

    // --- Taking a member's walk from an earlier builder ----------------------------------------

    // Whether the earlier walk is the one a walk here would make: every name it used gets its
    // number here by its folded text, and is a reserved word here as it was there (here: as this
    // load first wrote it, or as the member writes it when the name is new).
    bool Replayable(const CodeWalks::Member &earlier)
    {
        const CodeWalks &from = *mEarlier;
        if (mRemap.empty())
            mRemap.assign(static_cast<std::size_t>(from.names.Count()), -1);
        for (std::uint32_t i = earlier.names.first; i < earlier.names.end; ++i) {
            const auto old = static_cast<std::size_t>(from.memberNames[i]);
            if (!from.refolds[old])
                return false;
            if (mRemap[old] < 0)
                mRemap[old] = mModel.mNames.Find(from.names.Name(from.memberNames[i]));
            const std::uint8_t reservedHere =
                mRemap[old] >= 0 ? mReserved[static_cast<std::size_t>(mRemap[old])] : from.memberNameReserved[i];
            if (reservedHere != from.reserved[old])
                return false;
        }
        return true;
    }

    // Adds member m as the earlier builder's walk of the same text added it, numbered for this one:
    // its names added in the order the walk first used them (so that every name gets the number a
    // walk here would give it), then its declarations, table entries and raw uses moved by the
    // difference between where they stood there and where they stand here.
    void Replay(std::int32_t m, const CodeWalks::Member &earlier)
    {
        const CodeWalks &from = *mEarlier;
        for (std::uint32_t i = earlier.names.first; i < earlier.names.end; ++i) {
            const std::int32_t old = from.memberNames[i];
            std::int32_t &name = mRemap[static_cast<std::size_t>(old)];
            if (name < 0) {
                const int before = mModel.mNames.Count();
                name = mModel.mNames.Add(from.names.Name(old));
                if (name == before)
                    mReserved.push_back(from.memberNameReserved[i]);
            }
            if (mKept) {
                mMemberNames.push_back(name);
                mMemberNameReserved.push_back(from.memberNameReserved[i]);
            }
        }
        const auto name = [&](std::int32_t old) { return old < 0 ? old : mRemap[static_cast<std::size_t>(old)]; };
        const auto declarationShift = static_cast<std::int32_t>(mModel.mDeclarations.size()) -
                                      static_cast<std::int32_t>(earlier.declarations.first);
        const auto declaration = [&](std::int32_t old) { return old < 0 ? old : old + declarationShift; };
        const std::int32_t project = mMembers[static_cast<std::size_t>(m)].project;

        mMemberDeclaration.push_back(static_cast<std::int32_t>(mModel.mDeclarations.size()));
        for (std::uint32_t i = earlier.declarations.first; i < earlier.declarations.end; ++i) {
            Declaration d = from.declarations[i];
            d.member = m;
            d.parent = declaration(d.parent);
            d.name = name(d.name);
            d.typeName = name(d.typeName);
            d.typeLibrary = name(d.typeLibrary);
            mModel.mDeclarations.push_back(d);
        }
        for (std::uint32_t i = earlier.entries.first; i < earlier.entries.end; ++i) {
            TableEntry entry = from.entries[i];
            switch (entry.table) {
            case Table::Local:
            case Table::Fields:
                entry.scope = declaration(entry.scope);
                break;
            case Table::Module:
                entry.scope = m;
                break;
            case Table::Public:
            case Table::Members:
                entry.scope = project;
                break;
            }
            entry.name = name(entry.name);
            entry.declaration = declaration(entry.declaration);
            mTables.Enter(Key(entry.table, entry.scope, entry.name), entry.declaration);
            if (mKept)
                mEntries.push_back(entry);
        }
        const auto rawShift = static_cast<std::int32_t>(mRaw.size()) - static_cast<std::int32_t>(earlier.raw.first);
        for (std::uint32_t i = earlier.raw.first; i < earlier.raw.end; ++i) {
            RawUse raw = from.raw[i];
            raw.member = m;
            raw.scope = declaration(raw.scope);
            raw.name = name(raw.name);
            if (raw.qualifier >= 0)
                raw.qualifier += rawShift;
            mRaw.push_back(raw);
        }
        for (std::uint32_t i = earlier.reDims.first; i < earlier.reDims.end; ++i) {
            const ReDimType &reDim = from.reDims[i];
            mReDimTypes.push_back({reDim.raw + rawShift, name(reDim.typeName), name(reDim.typeLibrary)});
        }
        for (std::uint32_t i = earlier.unnamed.first; i < earlier.unnamed.end; ++i)
            mModel.mCalledUnnamed.push_back(declaration(from.unnamed[i]));
    }

    std::optional<DeclarationTable::Chain> Find(Table table, std::int32_t scope, std::int32_t name) const
    {
        return mTables.Find(Key(table, scope, name));
    }

    std::int32_t Declare(Declaration declaration)
    {
        const auto number = static_cast<std::int32_t>(mModel.mDeclarations.size());
        mModel.mDeclarations.push_back(declaration);
        return number;
    }

    Declaration At(std::int32_t member, const Token &name, DeclarationKind kind)
    {
        Declaration d;
        d.kind = kind;
        d.member = member;
        d.name = Name(name.text);
        d.line = static_cast<std::int32_t>(name.line);
        d.column = Column(member, name);
        d.length = static_cast<std::int32_t>(name.text.size());
        // The token leaves out a type character; the name as written has it.
        const QStringView line = mMembers[static_cast<std::size_t>(member)].source->Line(name.line);
        if (d.column + d.length < line.size() && IsTypeCharacter(line[d.column + d.length]))
            ++d.length;
        d.startLine = mStatementLine;
        d.startColumn = mStatementColumn;
        d.conditional = mStatementConditional;
        return d;
    }

    std::int32_t Column(std::int32_t member, const Token &token) const
    {
        const QStringView line = mMembers[static_cast<std::size_t>(member)].source->Line(token.line);
        return static_cast<std::int32_t>(token.text.data() - line.data());
    }

    void DeclareMember(int m)
    {
        const CodeMemberInput &member = mMembers[static_cast<std::size_t>(m)];
        Declaration d;
        d.kind = DeclarationKind::Member;
        d.member = m;
        d.name = Name(member.name);
        d.length = static_cast<std::int32_t>(member.name.size());
        const std::int32_t number = Declare(d);
        mMemberDeclaration.push_back(number);
        Enter(Table::Members, member.project, d.name, number);
    }

    // A module-level name: the member's own, and for a standard module the project's too unless
    // it is private.
    void EnterModuleLevel(std::int32_t member, std::int32_t declaration)
    {
        const Declaration &d = mModel.mDeclarations[static_cast<std::size_t>(declaration)];
        Enter(Table::Module, member, d.name, declaration);
        const CodeMemberInput &input = mMembers[static_cast<std::size_t>(member)];
        if (input.kind == MemberKind::Module && !d.IsPrivate())
            Enter(Table::Public, input.project, d.name, declaration);
    }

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

    struct WalkState {
        std::int32_t member = 0;
        std::int32_t procedure = -1;
        std::int32_t openType = -1; // a Type or Enum whose lines are being read
        int designDepth = 0;        // inside the designer's Begin ... End blocks
        bool firstBeginSeen = false;
        std::vector<std::int32_t> withs; // the raw use each open With names, or kUnknownQualifier
    };

    void Walk(int m)
    {
        const CodeMemberInput &member = mMembers[static_cast<std::size_t>(m)];
        VbStatementReader reader(*member.source, 0, member.source->LineCount());
        Statement statement;
        WalkState state;
        state.member = m;
        while (reader.Next(statement)) {
            const std::vector<Token> &t = statement.tokens;
            std::size_t b = 0;
            // A numbered line is read as the statement after its number; a label stands alone.
            if (statement.startsLine && t[0].kind == TokenKind::Number && state.designDepth == 0) {
                if (state.procedure >= 0)
                    DeclareLabel(state, t[0]);
                b = 1;
                if (b == t.size())
                    continue;
            } else if (statement.startsLine && statement.endsInColon && t.size() == 1 && IsName(t, 0) &&
                       state.procedure >= 0) {
                DeclareLabel(state, t[0]);
                continue;
            }
            mSkip.assign(t.size(), 0);
            mRawOf.assign(t.size(), -1);
            MatchParentheses(t);
            mStatementLine = static_cast<std::int32_t>(t[b].line);
            mStatementColumn = Column(m, t[b]);
            mStatementConditional = statement.conditional;
            if (state.procedure < 0)
                ModuleStatement(state, t, b);
            else
                BodyStatement(state, t, b);
        }
        if (state.procedure >= 0)
            EndProcedure(state, static_cast<std::int32_t>(member.source->LineCount()) - 1);
    }

    void DeclareLabel(WalkState &state, const Token &token)
    {
        Declaration d = At(state.member, token, DeclarationKind::Label);
        d.parent = state.procedure;
        const std::int32_t number = Declare(d);
        Enter(Table::Local, state.procedure, d.name, number);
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

    void ModuleStatement(WalkState &state, const std::vector<Token> &t, std::size_t b)
    {
        const std::int32_t m = state.member;
        if (mMetrics)
            mMetrics->ModuleStatement(m, t, b, state.designDepth);
        // The designer's blocks of a form, user control or class: "Begin Lib.T Name" ... "End".
        if (IsWord(t, b, "BEGIN") || IsWord(t, b, "BEGINPROPERTY")) {
            if (IsWord(t, b, "BEGIN")) {
                if (state.firstBeginSeen && t.size() >= b + 3 && IsName(t, t.size() - 1) && IsName(t, t.size() - 2))
                    DeclareControl(state, t);
                state.firstBeginSeen = true;
            }
            ++state.designDepth;
            return;
        }
        if (state.designDepth > 0) {
            if ((t.size() == b + 1 && IsWord(t, b, "END")) || IsWord(t, b, "ENDPROPERTY"))
                --state.designDepth;
            return;
        }
        if (state.openType >= 0 && StartsProcedure(t, b)) {
            // A Type or Enum left without its End ends where a procedure begins.
            mModel.mDeclarations[static_cast<std::size_t>(state.openType)].endLine =
                static_cast<std::int32_t>(t[b].line) - 1;
            state.openType = -1;
        }
        if (state.openType >= 0) {
            const Declaration open = mModel.mDeclarations[static_cast<std::size_t>(state.openType)];
            if (IsWord(t, b, "END") && (IsWord(t, b + 1, "TYPE") || IsWord(t, b + 1, "ENUM"))) {
                mModel.mDeclarations[static_cast<std::size_t>(state.openType)].endLine =
                    static_cast<std::int32_t>(t[b].line);
                state.openType = -1;
                return;
            }
            if (open.kind == DeclarationKind::Type) {
                DeclareList(state, t, b, t.size(), DeclarationKind::Field, state.openType, Scope::Public);
            } else if (IsName(t, b)) {
                Declaration d = At(m, t[b], DeclarationKind::EnumMember);
                d.parent = state.openType;
                d.scope = open.scope;
                const std::int32_t number = Declare(d);
                Enter(Table::Fields, state.openType, d.name, number);
                EnterModuleLevel(m, number);
                mSkip[b] = 1;
            }
            ReadUses(state, t, b, t.size(), false);
            return;
        }
        if (IsWord(t, b, "ATTRIBUTE")) {
            Attribute(state, t, b);
            return;
        }
        if (IsWord(t, b, "OPTION") || IsWord(t, b, "VERSION") || IsWord(t, b, "OBJECT") || t[b].kind != TokenKind::Name)
            return;
        if (IsWord(t, b, "IMPLEMENTS")) {
            mSkip[b] = 1;
            ReadUses(state, t, b + 1, t.size(), false, Role::Type);
            return;
        }
        const Head head = ReadHead(t, b);
        DeclarationKind kind;
        std::size_t name = 0;
        if (ProcedureKind(t, head.word, kind, name)) {
            BeginProcedure(state, t, head, kind, name);
            return;
        }
        const std::size_t w = head.word;
        if ((IsWord(t, w, "TYPE") || IsWord(t, w, "ENUM")) && IsName(t, w + 1)) {
            Declaration d = At(m, t[w + 1], IsWord(t, w, "TYPE") ? DeclarationKind::Type : DeclarationKind::Enum);
            d.scope = head.scope;
            state.openType = Declare(d);
            EnterModuleLevel(m, state.openType);
            return;
        }
        if (IsWord(t, w, "CONST")) {
            DeclareList(state, t, w + 1, t.size(), DeclarationKind::Constant, -1, head.scope);
        } else if (IsWord(t, w, "DECLARE")) {
            std::size_t at = w + 1;
            if (IsWord(t, at, "PTRSAFE"))
                ++at;
            if ((IsWord(t, at, "SUB") || IsWord(t, at, "FUNCTION")) && IsName(t, at + 1))
                DeclareCallable(state, t, at + 1, DeclarationKind::Declare, head.scope);
        } else if (IsWord(t, w, "EVENT") && IsName(t, w + 1)) {
            DeclareCallable(state, t, w + 1, DeclarationKind::Event, head.scope);
        } else if (IsWord(t, w, "DIM") || (w > b && IsName(t, w))) {
            DeclareList(state, t, IsWord(t, w, "DIM") ? w + 1 : w, t.size(), DeclarationKind::Variable, -1, head.scope);
        }
        ReadUses(state, t, b, t.size(), false);
    }

    // "Attribute VB_Name = "x"" names the member; "Attribute X.VB_UserMemId = n" makes X what an
    // object's default call, For Each or the host runs without naming it.
    void Attribute(WalkState &state, const std::vector<Token> &t, std::size_t b)
    {
        const std::int32_t m = state.member;
        if (IsWord(t, b + 1, "VB_NAME")) {
            for (std::size_t i = b + 2; i < t.size(); ++i) {
                if (t[i].kind == TokenKind::String && !t[i].text.isEmpty()) {
                    const std::int32_t name = Name(StringText(t[i].text));
                    const CodeMemberInput &input = mMembers[static_cast<std::size_t>(m)];
                    const std::int32_t declaration = mMemberDeclaration[static_cast<std::size_t>(m)];
                    const auto known = Find(Table::Members, input.project, name);
                    if (!known || std::find(known->begin(), known->end(), declaration) == known->end())
                        Enter(Table::Members, input.project, name, declaration);
                }
            }
            return;
        }
        if (IsName(t, b + 1) && t.size() > b + 3 && t[b + 2].kind == TokenKind::Dot &&
            IsWord(t, b + 3, "VB_USERMEMID")) {
            if (const auto named = Find(Table::Module, m, Name(t[b + 1].text))) {
                for (const std::int32_t d : *named)
                    mModel.mCalledUnnamed.push_back(d);
            }
        }
    }

    void DeclareControl(WalkState &state, const std::vector<Token> &t)
    {
        // "Begin Lib.T Name": the last name is the control, the one before it its type. A control
        // array repeats its name.
        const Token &name = t.back();
        const std::int32_t number = Name(name.text);
        if (const auto known = Find(Table::Module, state.member, number)) {
            for (const std::int32_t d : *known) {
                if (mModel.mDeclarations[static_cast<std::size_t>(d)].kind == DeclarationKind::Control)
                    return;
            }
        }
        Declaration d = At(state.member, name, DeclarationKind::Control);
        d.scope = Scope::Friend;
        d.typeName = Name(t[t.size() - 2].text);
        if (t.size() >= 5 && t[t.size() - 3].kind == TokenKind::Dot && IsName(t, t.size() - 4))
            d.typeLibrary = Name(t[t.size() - 4].text);
        Enter(Table::Module, state.member, d.name, Declare(d));
    }

    // A Declare or an Event: its name, then parameters that declare nothing outside it.
    void DeclareCallable(WalkState &state, const std::vector<Token> &t, std::size_t name, DeclarationKind kind,
                         Scope scope)
    {
        Declaration d = At(state.member, t[name], kind);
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
        EnterModuleLevel(state.member, Declare(d));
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
            if (i < end && t[i].kind == TokenKind::Open)
                i = AfterClose(i, end);
            Declaration d;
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

    void DeclareList(WalkState &state, const std::vector<Token> &t, std::size_t at, std::size_t end,
                     DeclarationKind kind, std::int32_t parent, Scope scope)
    {
        const std::int32_t m = state.member;
        ForEachListed(t, at, end, [&](std::size_t nameAt, Declaration &typed) {
            Declaration d = At(m, t[nameAt], kind);
            d.scope = scope;
            d.parent = parent;
            d.withEvents = typed.withEvents;
            d.isNew = typed.isNew;
            d.typeName = typed.typeName;
            d.typeLibrary = typed.typeLibrary;
            const std::int32_t number = Declare(d);
            if (kind == DeclarationKind::Field)
                Enter(Table::Fields, parent, d.name, number);
            else if (parent >= 0)
                Enter(Table::Local, parent, d.name, number);
            else
                EnterModuleLevel(m, number);
        });
    }

    void BeginProcedure(WalkState &state, const std::vector<Token> &t, const Head &head, DeclarationKind kind,
                        std::size_t name)
    {
        Declaration d = At(state.member, t[name], kind);
        d.scope = head.scope;
        d.isStatic = head.isStatic;
        mSkip[name] = 1;
        for (std::size_t i = head.word; i < name; ++i)
            mSkip[i] = 1;
        const std::int32_t number = Declare(d);
        EnterModuleLevel(state.member, number);
        state.procedure = number;
        state.withs.clear();
        // The parameters are the body's first names; the return type follows them.
        std::size_t after = name + 1;
        if (after < t.size() && t[after].kind == TokenKind::Open) {
            const std::size_t close = AfterClose(after, t.size());
            DeclareList(state, t, after + 1, close - 1, DeclarationKind::Parameter, number, Scope::Private);
            after = close;
        }
        ReadReturnType(t, after, mModel.mDeclarations[static_cast<std::size_t>(number)]);
        ReadUses(state, t, head.word, t.size(), false);
        if (mMetrics)
            mMetrics->BeginProcedure(number, state.member, d.startLine,
                                     static_cast<int>(mModel.mDeclarations.size()) - number - 1);
    }

    void EndProcedure(WalkState &state, std::int32_t line)
    {
        mModel.mDeclarations[static_cast<std::size_t>(state.procedure)].endLine = line;
        if (mMetrics)
            mMetrics->EndProcedure(*mMembers[static_cast<std::size_t>(state.member)].source, line);
        state.procedure = -1;
        state.withs.clear();
    }

    void BodyStatement(WalkState &state, const std::vector<Token> &t, std::size_t b)
    {
        if (EndsProcedure(t, b)) {
            EndProcedure(state, static_cast<std::int32_t>(t[b].line));
            return;
        }
        // A header where the last procedure had no end: that one ends before it.
        if (StartsProcedure(t, b)) {
            const Head head = ReadHead(t, b);
            DeclarationKind kind;
            std::size_t name = 0;
            ProcedureKind(t, head.word, kind, name);
            EndProcedure(state, static_cast<std::int32_t>(t[b].line) - 1);
            BeginProcedure(state, t, head, kind, name);
            return;
        }
        if (IsWord(t, b, "ATTRIBUTE")) {
            Attribute(state, t, b);
            return;
        }
        if (mMetrics)
            mMetrics->BodyStatement(t, b);
        if (IsWord(t, b, "DIM") || IsWord(t, b, "STATIC")) {
            mSkip[b] = 1;
            DeclareList(state, t, b + 1, t.size(), DeclarationKind::Local, state.procedure, Scope::Private);
            ReadUses(state, t, b + 1, t.size(), false);
            return;
        }
        if (IsWord(t, b, "CONST") || (IsWord(t, b, "PRIVATE") && IsWord(t, b + 1, "CONST"))) {
            const std::size_t at = IsWord(t, b, "CONST") ? b + 1 : b + 2;
            DeclareList(state, t, at, t.size(), DeclarationKind::Constant, state.procedure, Scope::Private);
            ReadUses(state, t, at, t.size(), false);
            return;
        }
        if (IsWord(t, b, "REDIM")) {
            mSkip[b] = 1;
            ForEachListed(t, b + 1, t.size(), [&](std::size_t nameAt, Declaration &typed) {
                // Resized when a variable of the name is in scope (known only once all is read).
                mSkip[nameAt] = 0;
                AddRaw(state, t[nameAt], Name(t[nameAt].text), kBare, Role::ReDim);
                mReDimTypes.push_back({static_cast<std::int32_t>(mRaw.size()) - 1, typed.typeName, typed.typeLibrary});
                mSkip[nameAt] = 1;
            });
            ReadUses(state, t, b + 1, t.size(), false);
            return;
        }
        if (IsWord(t, b, "WITH")) {
            mSkip[b] = 1;
            ReadUses(state, t, b + 1, t.size(), false);
            state.withs.push_back(WithQualifier(t, b + 1));
            return;
        }
        if (IsWord(t, b, "END") && IsWord(t, b + 1, "WITH")) {
            if (!state.withs.empty())
                state.withs.pop_back();
            return;
        }
        ReadUses(state, t, b, t.size(), true);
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

    // The head of a statement from position at: where its chain's last name stands and whether it
    // is assigned; npos when the statement begins with no chain.
    struct StatementHead {
        std::size_t last = std::string::npos;
        Role role = Role::Call;
    };

    StatementHead ReadStatementHead(const std::vector<Token> &t, std::size_t at, std::size_t end)
    {
        StatementHead head;
        bool set = false;
        if (IsWord(t, at, "CALL") || IsWord(t, at, "LET")) {
            ++at;
        } else if (IsWord(t, at, "SET")) {
            set = true;
            ++at;
        }
        if (at < end && IsName(t, at) && IsReservedAt(t, at))
            return head;
        const std::size_t chainEnd = ChainEnd(t, at, end);
        if (chainEnd == at)
            return head;
        head.last = LastName(t, at, chainEnd);
        if (IsOther(t, chainEnd, "="))
            head.role = set ? Role::Set : Role::Write;
        return head;
    }

    // Whether the name at is a reserved word (Me is a name: it names the member).
    bool IsReservedAt(const std::vector<Token> &t, std::size_t at) { return IsReserved(Name(t[at].text), t, at); }
    bool IsReserved(std::int32_t name, const std::vector<Token> &t, std::size_t at) const
    {
        return mReserved[static_cast<std::size_t>(name)] && !IsWord(t, at, "ME");
    }

    // name: the token's name number, -1 for a string.
    void AddRaw(WalkState &state, const Token &token, std::int32_t name, std::int32_t qualifier, Role role)
    {
        RawUse raw;
        raw.member = state.member;
        raw.line = static_cast<std::int32_t>(token.line);
        raw.column = Column(state.member, token);
        raw.length = static_cast<std::int32_t>(token.text.size());
        raw.scope = state.procedure;
        raw.name = name;
        raw.qualifier = qualifier;
        raw.role = role;
        mRaw.push_back(raw);
    }

    // Every name of tokens [from, end) that is not declared here becomes a raw use. head: the
    // statement may begin with a call or an assignment. role: what every name is read as (a type
    // after Implements), else worked out from its neighbours.
    void ReadUses(WalkState &state, const std::vector<Token> &t, std::size_t from, std::size_t end, bool head,
                  Role forced = Role::Read)
    {
        const bool roleForced = forced != Role::Read;
        StatementHead statementHead = head ? ReadStatementHead(t, from, end) : StatementHead();
        for (std::size_t i = from; i < end; ++i) {
            const Token &token = t[i];
            if (token.kind == TokenKind::String) {
                // A string names what runs only where something is called by that name: the
                // second argument of CallByName or InvokeHook. A name holds no quote, and is not
                // long.
                if (LooksLikeName(token.text) && IsCalledByName(t, i))
                    AddRawString(state, token);
                continue;
            }
            if (token.kind != TokenKind::Name) {
                continue;
            }
            // A single-line If: what follows Then or Else is a statement of its own.
            if (head &&
                (IsKeyword(token.text, QLatin1StringView("THEN")) ||
                 IsKeyword(token.text, QLatin1StringView("ELSE"))) &&
                i + 1 < end)
                statementHead = ReadStatementHead(t, i + 1, end);
            if (mSkip[i] == 1)
                continue;
            const Token *before = i > 0 ? &t[i - 1] : nullptr;
            const Token *after = i + 1 < t.size() ? &t[i + 1] : nullptr;
            if (before && before->kind == TokenKind::Bang)
                continue; // rs!Field
            if (after && after->kind == TokenKind::Other && after->text == QLatin1StringView(":="))
                continue; // a named argument
            // Each name is looked up once: for a reserved word, and as the use's name.
            const std::int32_t name = Name(token.text);
            std::int32_t qualifier = kBare;
            if (before && before->kind == TokenKind::Dot)
                qualifier = QualifierBefore(state, t, i);
            else if (mSkip[i] != 2 && IsReserved(name, t, i))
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
            AddRaw(state, token, name, qualifier, role);
            mRawOf[i] = static_cast<std::int32_t>(mRaw.size()) - 1;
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

    // Its name is looked up once every member is read.
    void AddRawString(WalkState &state, const Token &token) { AddRaw(state, token, -1, kBare, Role::NameString); }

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
    std::int32_t QualifierBefore(const WalkState &state, const std::vector<Token> &t, std::size_t i) const
    {
        const Token &dot = t[i - 1];
        if (dot.blankBefore || i < 2 || (t[i - 2].kind != TokenKind::Name && t[i - 2].kind != TokenKind::Close))
            return state.withs.empty() ? kUnknownQualifier : state.withs.back();
        std::size_t q = i - 2;
        if (t[q].kind == TokenKind::Close) {
            const std::size_t k = OpenOf(q);
            if (k == kNoPartner || k == 0 || t[k].blankBefore || !IsName(t, k - 1))
                return kUnknownQualifier;
            q = k - 1;
        }
        return mRawOf[q] >= 0 ? mRawOf[q] : kUnknownQualifier;
    }

    // --- Resolving ---------------------------------------------------------------------------

    void Resolve()
    {
        mTypeOf.assign(mRaw.size(), kUnknownType);
        mRunsForValue.assign(mRaw.size(), 0);
        std::size_t nextReDim = 0;
        for (std::size_t r = 0; r < mRaw.size(); ++r) {
            const RawUse &raw = mRaw[r];
            UseTarget target;
            if (raw.role == Role::NameString) {
                const CodeMemberInput &member = mMembers[static_cast<std::size_t>(raw.member)];
                const std::int32_t name =
                    mModel.mNames.Find(member.source->Line(raw.line).sliced(raw.column, raw.length));
                if (IsProcedureName(name)) {
                    RawUse named = raw;
                    named.name = name;
                    Record(named, UseTarget(), UseKind::NameString);
                }
                continue;
            }
            if (raw.role == Role::ReDim) {
                const ReDimType &redim = mReDimTypes[nextReDim++];
                ResolveReDim(raw, redim.typeName, redim.typeLibrary, r);
                continue;
            }
            if (raw.role == Role::Label) {
                if (const auto labels = raw.scope >= 0 ? Find(Table::Local, raw.scope, raw.name) : std::nullopt) {
                    for (const std::int32_t d : *labels) {
                        if (mModel.mDeclarations[static_cast<std::size_t>(d)].kind == DeclarationKind::Label) {
                            Record(raw, UseTarget::Declaration(d), UseKind::Label);
                            break;
                        }
                    }
                }
                continue;
            }
            if (raw.role == Role::Type) {
                const std::int32_t project = mMembers[static_cast<std::size_t>(raw.member)].project;
                std::int32_t library = -1;
                if (raw.qualifier >= 0)
                    library = mRaw[static_cast<std::size_t>(raw.qualifier)].name;
                const std::int32_t type = ResolveTypeName(project, raw.member, library, raw.name);
                mTypeOf[r] = type;
                if (type >= 0)
                    Record(raw, UseTarget::Declaration(mMemberDeclaration[static_cast<std::size_t>(type)]),
                           UseKind::Type);
                else if (type <= -2)
                    Record(raw, UseTarget::Declaration(-2 - type), UseKind::Type);
                continue;
            }
            if (raw.qualifier == kBare) {
                if (raw.scope >= 0 && raw.name == mModel.mDeclarations[static_cast<std::size_t>(raw.scope)].name) {
                    // The procedure's own name in its body: its return value, or itself again.
                    mTypeOf[r] = TypeOfDeclaration(raw.scope);
                    continue;
                }
                if (IsKeyword(NameText(raw.name), QLatin1StringView("ME"))) {
                    mTypeOf[r] = raw.member;
                    continue;
                }
                target = LookupBare(raw);
            } else if (raw.qualifier == kUnknownQualifier) {
                target = UseTarget();
                if (IsProcedureName(raw.name))
                    Record(raw, target, KindOf(raw.role, nullptr));
                continue;
            } else {
                const RawUse &qualifier = mRaw[static_cast<std::size_t>(raw.qualifier)];
                const std::int32_t type = mTypeOf[static_cast<std::size_t>(raw.qualifier)];
                if (type == kUnknownType) {
                    // A library's name before a type's ("VB.Form") is no late-bound member.
                    if (qualifier.role == Role::Type || !IsProcedureName(raw.name) || IsLibraryQualifier(qualifier))
                        continue;
                    Record(raw, UseTarget(), KindOf(raw.role, nullptr));
                    continue;
                }
                target = LookupIn(type, raw);
            }
            if (IsNothing(target))
                continue;
            if (target.IsDeclaration()) {
                const std::int32_t d = target.value;
                if (d == raw.scope)
                    continue;
                const Declaration &declaration = mModel.mDeclarations[static_cast<std::size_t>(d)];
                const UseKind kind = KindOf(raw.role, &declaration);
                mTypeOf[r] = TypeOfDeclaration(d);
                // What follows it is reached through code run for its value: a Function, a
                // Property Get, or a link after one.
                const bool chained = raw.qualifier >= 0 && mRunsForValue[static_cast<std::size_t>(raw.qualifier)];
                mRunsForValue[r] = chained || declaration.kind == DeclarationKind::Function ||
                                   declaration.kind == DeclarationKind::PropertyGet ||
                                   declaration.kind == DeclarationKind::Declare;
                Record(raw, target, kind);
                mModel.mUses.back().throughChain = chained;
            } else if (target.IsSet()) {
                Record(raw, target, KindOf(raw.role, nullptr));
            }
        }
    }

    bool IsLibraryQualifier(const RawUse &qualifier) const
    {
        return std::binary_search(mLibraryNames.begin(), mLibraryNames.end(), qualifier.name);
    }

    QStringView NameText(std::int32_t name) const { return mModel.mNames.Name(name); }

    bool IsProcedureName(std::int32_t name)
    {
        if (mProcedureNames.empty()) {
            mProcedureNames.assign(static_cast<std::size_t>(mModel.mNames.Count()), 0);
            for (const Declaration &d : mModel.mDeclarations) {
                if (d.IsProcedure() || d.kind == DeclarationKind::Event)
                    mProcedureNames[static_cast<std::size_t>(d.name)] = 1;
            }
        }
        return name >= 0 && static_cast<std::size_t>(name) < mProcedureNames.size() &&
               mProcedureNames[static_cast<std::size_t>(name)];
    }

    static UseKind KindOf(Role role, const Declaration *target)
    {
        switch (role) {
        case Role::Call:
            return UseKind::Call;
        case Role::Write:
        case Role::ReDim:
            return UseKind::Write;
        case Role::Set:
            return UseKind::Set;
        case Role::Type:
            return UseKind::Type;
        case Role::AddressOf:
            return UseKind::AddressOf;
        case Role::RaiseEvent:
            return UseKind::RaiseEvent;
        case Role::Label:
            return UseKind::Label;
        case Role::NameString:
            return UseKind::NameString;
        case Role::Read:
        case Role::Qualifier:
            break;
        }
        if (target && (target->kind == DeclarationKind::Sub || target->kind == DeclarationKind::Function ||
                       target->kind == DeclarationKind::Declare))
            return UseKind::Call;
        return role == Role::Qualifier ? UseKind::Qualifier : UseKind::Read;
    }

    void Record(const RawUse &raw, UseTarget target, UseKind kind)
    {
        Use use;
        use.member = raw.member;
        use.line = raw.line;
        use.column = raw.column;
        use.length = raw.length;
        use.scope = raw.scope;
        use.name = raw.name;
        use.target = target;
        use.kind = kind;
        mModel.mUses.push_back(use);
    }

    // "ReDim x(...)": the variable of that name in scope, or a local declared here.
    void ResolveReDim(const RawUse &raw, std::int32_t typeName, std::int32_t typeLibrary, std::size_t r)
    {
        const UseTarget target = LookupBare(raw);
        if (!IsNothing(target) && target.IsDeclaration()) {
            const Declaration &d = mModel.mDeclarations[static_cast<std::size_t>(target.value)];
            if (d.kind == DeclarationKind::Variable || d.kind == DeclarationKind::Local ||
                d.kind == DeclarationKind::Parameter || d.kind == DeclarationKind::Field) {
                mTypeOf[r] = TypeOfDeclaration(target.value);
                Record(raw, target, UseKind::Write);
                return;
            }
        }
        if (raw.scope < 0)
            return;
        Declaration d;
        d.kind = DeclarationKind::Local;
        d.member = raw.member;
        d.parent = raw.scope;
        d.name = raw.name;
        d.line = raw.line;
        d.column = raw.column;
        d.length = raw.length;
        d.scope = Scope::Private;
        d.typeName = typeName;
        d.typeLibrary = typeLibrary;
        Enter(Table::Local, raw.scope, d.name, Declare(d));
    }

    // A bare name, innermost first: the procedure's parameters and locals, the member's
    // module-level names, the project's public names (variables before members of the same name),
    // the project's members.
    UseTarget LookupBare(const RawUse &raw)
    {
        if (raw.scope >= 0) {
            if (const auto locals = Find(Table::Local, raw.scope, raw.name)) {
                for (const std::int32_t d : *locals) {
                    if (mModel.mDeclarations[static_cast<std::size_t>(d)].kind != DeclarationKind::Label)
                        return UseTarget::Declaration(d);
                }
            }
        }
        if (const auto own = Find(Table::Module, raw.member, raw.name))
            return Choose(*own, raw.role);
        const std::int32_t project = mMembers[static_cast<std::size_t>(raw.member)].project;
        if (const auto shared = Find(Table::Public, project, raw.name))
            return ChooseAmongModules(project, raw.name, *shared, raw.role);
        if (const auto members = Find(Table::Members, project, raw.name))
            return UseTarget::Declaration(members->front());
        return kNothing;
    }

    // A name after a qualifier whose type is known: a member's name, a Type's field, an Enum's member.
    UseTarget LookupIn(std::int32_t type, const RawUse &raw)
    {
        if (type <= -2) {
            const std::int32_t typeDeclaration = -2 - type;
            if (const auto fields = Find(Table::Fields, typeDeclaration, raw.name))
                return UseTarget::Declaration(fields->front());
            return kNothing; // not late bound either: the type is known
        }
        const auto names = Find(Table::Module, type, raw.name);
        if (!names)
            return kNothing;
        const bool ownMember = type == raw.member;
        const bool ownProject =
            mMembers[static_cast<std::size_t>(type)].project == mMembers[static_cast<std::size_t>(raw.member)].project;
        std::vector<std::int32_t> visible;
        for (const std::int32_t d : *names) {
            const Declaration &declaration = mModel.mDeclarations[static_cast<std::size_t>(d)];
            if (declaration.kind == DeclarationKind::EnumMember || declaration.kind == DeclarationKind::Type ||
                declaration.kind == DeclarationKind::Enum)
                continue; // not members of an object
            if (!ownMember && declaration.IsPrivate())
                continue;
            if (!ownProject && declaration.scope == Scope::Friend)
                continue;
            visible.push_back(d);
        }
        if (visible.empty())
            return kNothing;
        return Choose(visible, raw.role);
    }

    // One declaration of those of one name in one member: a property's accessor by what the use
    // does with it, else the first.
    template <typename Candidates> UseTarget Choose(const Candidates &candidates, Role role) const
    {
        const auto accessor = [&](DeclarationKind kind) -> std::int32_t {
            for (const std::int32_t d : candidates) {
                if (mModel.mDeclarations[static_cast<std::size_t>(d)].kind == kind)
                    return d;
            }
            return -1;
        };
        DeclarationKind order[3] = {DeclarationKind::PropertyGet, DeclarationKind::PropertyLet,
                                    DeclarationKind::PropertySet};
        if (role == Role::Write || role == Role::ReDim)
            order[0] = DeclarationKind::PropertyLet, order[1] = DeclarationKind::PropertySet,
            order[2] = DeclarationKind::PropertyGet;
        else if (role == Role::Set)
            order[0] = DeclarationKind::PropertySet, order[1] = DeclarationKind::PropertyLet,
            order[2] = DeclarationKind::PropertyGet;
        for (const DeclarationKind kind : order) {
            if (const std::int32_t d = accessor(kind); d >= 0)
                return UseTarget::Declaration(d);
        }
        return UseTarget::Declaration(candidates.front());
    }

    // A bare name that the public names of standard modules answer to: a variable first; one
    // member's name (a property's accessors count as one); or the set of namesakes.
    template <typename Candidates>
    UseTarget ChooseAmongModules(std::int32_t project, std::int32_t name, const Candidates &candidates, Role role)
    {
        for (const std::int32_t d : candidates) {
            if (mModel.mDeclarations[static_cast<std::size_t>(d)].kind == DeclarationKind::Variable)
                return UseTarget::Declaration(d);
        }
        const std::int32_t firstMember = mModel.mDeclarations[static_cast<std::size_t>(candidates.front())].member;
        const bool oneMember = std::all_of(candidates.begin(), candidates.end(), [&](std::int32_t d) {
            return mModel.mDeclarations[static_cast<std::size_t>(d)].member == firstMember;
        });
        if (oneMember)
            return Choose(candidates, role);
        const std::uint64_t key = Key(Table::Public, project, name);
        const auto known = mSets.find(key);
        if (known != mSets.end())
            return UseTarget::Set(known->second);
        std::vector<std::int32_t> members(candidates.begin(), candidates.end());
        std::sort(members.begin(), members.end());
        const auto set = static_cast<std::int32_t>(mModel.mSetStart.size()) - 1;
        mModel.mSetItems.insert(mModel.mSetItems.end(), members.begin(), members.end());
        mModel.mSetStart.push_back(static_cast<std::int32_t>(mModel.mSetItems.size()));
        mSets.emplace(key, set);
        return UseTarget::Set(set);
    }

    // What the value a declaration names is, for what follows its ".".
    std::int32_t TypeOfDeclaration(std::int32_t d)
    {
        const Declaration &declaration = mModel.mDeclarations[static_cast<std::size_t>(d)];
        if (declaration.kind == DeclarationKind::Member)
            return declaration.member;
        if (declaration.typeName < 0) {
            // A property's type is its Get's; an Enum's member or a label has none.
            return kUnknownType;
        }
        const std::int32_t project = mMembers[static_cast<std::size_t>(declaration.member)].project;
        return ResolveTypeName(project, declaration.member, declaration.typeLibrary, declaration.typeName);
    }

    // A type as written, "T" or "Lib.T", seen from a member of a project: a member of the project,
    // a user-defined Type, or a class or control of a project of the group it uses.
    std::int32_t ResolveTypeName(std::int32_t project, std::int32_t fromMember, std::int32_t library, std::int32_t name)
    {
        if (name < 0)
            return kUnknownType;
        const CodeProjectInput *own = static_cast<std::size_t>(project) < mProjects.size()
                                          ? &mProjects[static_cast<std::size_t>(project)]
                                          : nullptr;
        const bool ownLibrary = library < 0 || (own && mProjectName[static_cast<std::size_t>(project)] == library);
        if (ownLibrary) {
            if (const auto members = Find(Table::Members, project, name))
                return mModel.mDeclarations[static_cast<std::size_t>(members->front())].member;
            if (library < 0) {
                for (const auto &types : {Find(Table::Module, fromMember, name), Find(Table::Public, project, name)}) {
                    if (!types)
                        continue;
                    for (const std::int32_t d : *types) {
                        const DeclarationKind kind = mModel.mDeclarations[static_cast<std::size_t>(d)].kind;
                        if (kind == DeclarationKind::Type || kind == DeclarationKind::Enum)
                            return -2 - d;
                    }
                }
            }
            if (library >= 0)
                return kUnknownType;
        }
        if (!own)
            return kUnknownType;
        for (const std::int32_t other : own->uses) {
            if (other < 0 || static_cast<std::size_t>(other) >= mProjects.size())
                continue;
            if (library >= 0 && mProjectName[static_cast<std::size_t>(other)] != library)
                continue;
            if (const auto members = Find(Table::Members, other, name)) {
                const std::int32_t member = mModel.mDeclarations[static_cast<std::size_t>(members->front())].member;
                const MemberKind kind = mMembers[static_cast<std::size_t>(member)].kind;
                if (kind == MemberKind::Class || kind == MemberKind::UserControl)
                    return member;
            }
        }
        return kUnknownType;
    }

    std::vector<CodeMemberInput> mMembers;
    std::span<const CodeProjectInput> mProjects;
    std::vector<std::int32_t> mProjectName;  // per project: its Name's number, -1 when no code names it
    std::vector<std::int32_t> mLibraryNames; // the projects' Names' numbers, sorted
    std::size_t mLastMemberFirst = 0;        // the first declaration of the member read last
    std::int32_t mStatementLine = 0;         // where the statement being read begins
    std::int32_t mStatementColumn = 0;
    bool mStatementConditional = false;
    std::unique_ptr<MetricsCounter> mMetrics; // null unless CountMetrics asked
    CodeModel mModel;
    std::vector<std::uint8_t> mReserved; // by name number
    DeclarationTable mTables;
    std::unordered_map<std::uint64_t, std::int32_t> mSets;
    std::vector<std::int32_t> mMemberDeclaration; // by member
    std::vector<RawUse> mRaw;
    std::vector<ReDimType> mReDimTypes;
    // Keeping the walks: the table entries and the names each member's walk made, and by name the
    // member that used it last; the walks kept, and those of an earlier builder taken.
    bool mNoting = false;
    std::vector<TableEntry> mEntries;
    std::vector<std::int32_t> mMemberNames;
    std::vector<std::uint8_t> mMemberNameReserved;
    std::vector<std::int32_t> mNotedBy;
    std::shared_ptr<CodeWalks> mKept;
    std::shared_ptr<const CodeWalks> mEarlier;
    std::vector<std::int32_t> mRemap;        // by the earlier builder's name number: this one's, or -1
    int mTaken = 0;                          // members taken from the earlier walks
    std::vector<std::int32_t> mTypeOf;       // by raw use
    std::vector<std::uint8_t> mRunsForValue; // by raw use: its value comes from code it runs
    std::vector<std::uint8_t> mProcedureNames;
    // Per token of the statement being read: 1 a declared name (no use), 2 a type's name; and the
    // raw use each name became.
    std::vector<std::uint8_t> mSkip;
    std::vector<std::int32_t> mRawOf;
    static constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);
    std::vector<std::size_t> mPartner; // per token: the parenthesis it pairs with
    std::vector<std::size_t> mOpen;
};

CodeModelBuilder::CodeModelBuilder() : mReader(std::make_unique<ModelReader>()) {}

CodeModelBuilder::~CodeModelBuilder() = default;

void CodeModelBuilder::AddMember(const CodeMemberInput &member)
{
    mReader->AddMember(member);
}

void CodeModelBuilder::CountMetrics(CodeMetrics &metrics)
{
    mReader->CountMetrics(metrics);
}

void CodeModelBuilder::KeepWalks()
{
    mReader->KeepWalks();
}

void CodeModelBuilder::ReuseWalks(std::shared_ptr<const CodeWalks> earlier)
{
    mReader->ReuseWalks(std::move(earlier));
}

std::span<const Declaration> CodeModelBuilder::LastMember() const
{
    return mReader->LastMember();
}

CodeModel CodeModelBuilder::Finish(std::span<const CodeProjectInput> projects)
{
    CodeModel model = mReader->Finish(projects);
    mWalks = mReader->KeptWalks();
    mTaken = mReader->Taken();
    // The tables, the uses before they were resolved and the types worked out for them go now,
    // before what rests on the model is worked out.
    mReader.reset();
    return model;
}

QLatin1StringView AccessorName(DeclarationKind kind)
{
    switch (kind) {
    case DeclarationKind::PropertyGet:
        return QLatin1StringView("Get");
    case DeclarationKind::PropertyLet:
        return QLatin1StringView("Let");
    case DeclarationKind::PropertySet:
        return QLatin1StringView("Set");
    default:
        return QLatin1StringView();
    }
}

MemberKind MemberKindOf(QStringView kindWord)
{
    if (kindWord == QLatin1StringView("MODULE"))
        return MemberKind::Module;
    if (kindWord == QLatin1StringView("CLASS"))
        return MemberKind::Class;
    if (kindWord == QLatin1StringView("FORM"))
        return MemberKind::Form;
    if (kindWord == QLatin1StringView("USERCONTROL"))
        return MemberKind::UserControl;
    return MemberKind::Other;
}
