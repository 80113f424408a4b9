#include "analysis/CodeCallReading.h"

#include "analysis/CallReading.h"
#include "analysis/ProcedureList.h"
#include "analysis/References.h"
#include "analysis/VbTokens.h"
#include "base/VbText.h"
#include "project/ProjectTree.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

constexpr int kNoMember = -1;
// How ReadDeclarationList marks a token: the declared name, or the name of its type.
constexpr std::uint8_t kDeclaredName = 1;
constexpr std::uint8_t kTypeName = 2;
constexpr qsizetype kLongestProcedureName = 255;

// A type as declared: "T" or "Lib.T", as written in the source.
struct TypeName {
    QStringView library;
    QStringView name;
    bool IsEmpty() const { return name.isEmpty(); }
};

// Whether two names as written are one name to VB.
bool SameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A body's parameters and locals: few, so a list searched in turn costs less than a table.
struct Locals {
    std::vector<std::pair<QStringView, TypeName>> names;

    const TypeName *Find(QStringView name) const
    {
        for (const auto &[local, type] : names) {
            if (SameName(local, name))
                return &type;
        }
        return nullptr;
    }
};

struct Member {
    QString key; // as the procedure list has it (with a group's prefix)
    int project = 0;
    bool standardModule = false;
    bool classLike = false; // a class or user control, which another project of a group can name
    const SourceText *source = nullptr;
    // Module-level variables with their types (empty when none is given), and the other names
    // declared at module level (constants, API declarations), which hide procedures of other
    // members.
    QHash<QString, TypeName> variables;
    QSet<QString> otherNames;
    QHash<QString, TypeName> controls; // "Begin Lib.T Name" of a form's header
    QHash<int, int> procedures;        // by the number of the folded name
    qsizetype firstCodeLine = 0;       // where the module-level declarations end

    // For references: the member's node, its declaration and procedure nodes by the number of
    // their folded name (an Enum also under each of its members' names), and its declaration
    // nodes by line.
    struct Target {
        NodeIndex node = kNoNode;
        bool isPrivate = false;
    };
    NodeIndex node = kNoNode;
    QHash<int, std::vector<Target>> targets;
    QHash<qsizetype, NodeIndex> declarationAt;
};

struct Project {
    QString name;                     // its Name, folded
    QHash<QString, int> members;      // by folded member key and VB_Name
    QHash<QString, TypeName> globals; // Public and Global variables of its standard modules
    // Not Private, of its standard modules, by the number of the folded name: a set of the
    // relation, as a bare name calls all its namesakes.
    QHash<int, std::int32_t> moduleProcedureSets;
    // For references: the declarations and procedures of its standard modules that are not
    // Private, by the number of the folded name.
    QHash<int, std::vector<NodeIndex>> publicTargets;
};

// Whether the declaration line begins with the word (after blanks).
bool DeclarationBeginsWith(const QString &line, QLatin1StringView word)
{
    const QStringView trimmed = TrimSpaces(line);
    return trimmed.size() > word.size() && trimmed.first(word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (trimmed[word.size()] == u' ' || trimmed[word.size()] == u'\t');
}

bool IsName(const std::vector<Token> &tokens, std::size_t at)
{
    return at < tokens.size() && tokens[at].kind == TokenKind::Name;
}

bool IsKeywordAt(const std::vector<Token> &tokens, std::size_t at, QLatin1StringView keyword)
{
    return IsName(tokens, at) && IsKeyword(tokens[at].text, keyword);
}

// The index after the parenthesis that closes the one opened at open (or the end).
std::size_t AfterClose(const std::vector<Token> &tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Open)
            ++depth;
        else if (tokens[i].kind == TokenKind::Close && --depth == 0)
            return i + 1;
    }
    return tokens.size();
}

// Reads the declarations of a Dim-like list from position at: "[WithEvents] NAME[(...)] [As [New]
// Lib.T] [= ...], ...". Calls declared(name, type) for each; marks the names and types in skip so
// that they are not read as references (what stands in the parentheses and after "=" is).
template <typename Declared>
void ReadDeclarationList(const std::vector<Token> &tokens, std::size_t at, std::size_t end,
                         std::vector<std::uint8_t> &skip, Declared &&declared)
{
    static const QLatin1StringView kModifiers[] = {QLatin1StringView("WITHEVENTS"), QLatin1StringView("PRESERVE"),
                                                   QLatin1StringView("OPTIONAL"),   QLatin1StringView("BYVAL"),
                                                   QLatin1StringView("BYREF"),      QLatin1StringView("PARAMARRAY")};
    std::size_t i = at;
    while (i < end) {
        while ((i < end && IsName(tokens, i)) &&
               std::any_of(std::begin(kModifiers), std::end(kModifiers),
                           [&](QLatin1StringView word) { return IsKeyword(tokens[i].text, word); }))
            skip[i++] = 1;
        if (!(i < end && IsName(tokens, i)))
            return;
        const std::size_t nameAt = i;
        skip[i++] = kDeclaredName;
        if (i < end && tokens[i].kind == TokenKind::Open)
            i = std::min(AfterClose(tokens, i), end);
        TypeName type;
        if ((i < end && IsKeywordAt(tokens, i, QLatin1StringView("AS")))) {
            skip[i++] = 1;
            if ((i < end && IsKeywordAt(tokens, i, QLatin1StringView("NEW"))))
                skip[i++] = 1;
            while ((i < end && IsName(tokens, i))) {
                skip[i] = kTypeName;
                if (!type.name.isEmpty())
                    type.library = type.name;
                type.name = tokens[i].text;
                ++i;
                if (i < end && tokens[i].kind == TokenKind::Dot && (i + 1 < end && IsName(tokens, i + 1)))
                    ++i;
                else
                    break;
            }
        }
        declared(tokens[nameAt].text, type);
        // Up to the next declaration: past "= default" or "* 10".
        int depth = 0;
        while (i < end && !(depth == 0 && tokens[i].kind == TokenKind::Comma)) {
            if (tokens[i].kind == TokenKind::Open)
                ++depth;
            else if (tokens[i].kind == TokenKind::Close)
                --depth;
            ++i;
        }
        ++i; // the comma
    }
}

class CodeReader final {
public:
    CodeReader(const CallReadingInput &input) : mInput(input), mRelation(input.procedures.Count()) {}

    CallRelation Read();
    // Reads where each declaration and procedure node is named instead of the calls.
    References ReadReferences(const NodeLines &declarationLines);

private:
    // One body being read: whose it is and what it declares.
    struct Body {
        int caller = -1; // the procedure, or -1 for a property
        int member = kNoMember;
        Locals locals;
        std::vector<int> withs; // the member each open With names, kNoMember for none
        // The node of the procedure or property and its name: in its own body the name is its
        // return value (or the procedure again), no reference.
        NodeIndex self = kNoNode;
        int selfName = -1;
    };

    void ReadMembers();
    // Every procedure's body, then every property's.
    void ReadBodies();
    void ReadModuleLevel(int memberIndex, qsizetype end);
    // Lines [header, end): the declaration line, then the body.
    void ReadBody(Body &body, qsizetype header, qsizetype end);
    void ReadHeader(Body &body, const Statement &statement);
    // What every statement of a body does first: locals declared, With blocks opened and closed.
    // False when the statement names nothing to read (End With, a line label).
    bool BeginStatement(Body &body, const Statement &statement);
    void ReadStatement(Body &body, const Statement &statement);
    // The member a qualifier names in the body, or kNoMember.
    int ResolveQualifier(const Body &body, QStringView qualifier);
    int ResolveType(int project, const TypeName &type) const;
    // The procedure NAME (folded) written after a qualifier that names member (or kNoMember).
    void CallQualified(const Body &body, int member, int name);
    void CallUnqualified(const Body &body, int name);
    void AddCall(const Body &body, int callee);
    void AddSetCall(const Body &body, std::int32_t set);

    // References: the nodes names can stand for, the module-level lines, the names of a statement.
    void AddTargets(const NodeLines &declarationLines);
    void ReadModuleReferences(int memberIndex);
    void ReferStatement(Body &body, const Statement &statement);
    void ReferHeader(Body &body, const Statement &statement);
    // The names of tokens [from, end) that are no declared names.
    void ReferNames(Body &body, const std::vector<Token> &t, std::size_t from, std::size_t end);
    void ReferBare(const Body &body, int name, const Token &token);
    void ReferQualified(const Body &body, int member, int name, const Token &token);
    void AddReference(const Body &body, NodeIndex target, const Token &token);
    // Whether the name is a member's own (a module or class name) or Me.
    bool NamesMember(const Body &body, QStringView name) const;

    const CallReadingInput &mInput;
    CallRelation::Builder mRelation;
    std::vector<Member> mMembers;
    std::vector<Project> mProjects;
    QHash<QString, int> mMemberOfKey;
    std::vector<int> mMemberOfProcedure;
    FoldedNames mProcedureNames; // every procedure's name: only these names matter
    // Per procedure name: written after a qualifier naming no member, or as a whole string.
    std::vector<std::uint8_t> mUnresolvedNames;
    std::vector<std::uint8_t> mSkip;
    // Reading references: every declaration's and procedure's name, and the places found.
    std::unique_ptr<References::Builder> mReferences;
    FoldedNames mTargetNames;
    const NodeLines *mDeclarationLines = nullptr;
};

void CodeReader::ReadBodies()
{
    const ProcedureList &procedures = mInput.procedures;
    for (int p = 0; p < procedures.Count(); ++p) {
        const int member = mMemberOfProcedure[static_cast<std::size_t>(p)];
        if (member == kNoMember)
            continue;
        const ProcedureItem &item = procedures.At(p);
        const qsizetype header = item.lineNumber - 1;
        qsizetype end = header + 1;
        if (mInput.tree.IsValid(item.node)) {
            const ProcedureBody lines = mInput.tree.Body(item.node);
            if (!lines.IsEmpty())
                end = lines.EndLine();
        }
        Body body;
        body.caller = p;
        body.member = member;
        body.self = item.node;
        body.selfName = mTargetNames.Find(item.name);
        ReadBody(body, header, end);
    }
    for (int m = 0; m < static_cast<int>(mMembers.size()); ++m) {
        const Member &member = mMembers[static_cast<std::size_t>(m)];
        for (const PropertyBody &property : mInput.members[static_cast<std::size_t>(m)].properties) {
            Body body;
            body.member = m;
            body.self = member.declarationAt.value(property.headerLine, kNoNode);
            body.selfName = mTargetNames.Find(property.name);
            ReadBody(body, property.headerLine, property.endLine);
        }
    }
}

CallRelation CodeReader::Read()
{
    ReadMembers();
    ReadBodies();
    const ProcedureList &procedures = mInput.procedures;
    for (int p = 0; p < procedures.Count(); ++p) {
        const int name = mProcedureNames.Find(procedures.At(p).name);
        if (name >= 0 && mUnresolvedNames[static_cast<std::size_t>(name)])
            mRelation.AddNamedUnresolved(p);
    }
    mRelation.SetTreesFollowRelation();
    return mRelation.Finish();
}

void CodeReader::ReadMembers()
{
    const ProcedureList &procedures = mInput.procedures;
    int projectCount = 1;
    for (const MemberFacts &facts : mInput.members)
        projectCount = std::max(projectCount, facts.project + 1);
    mProjects.resize(static_cast<std::size_t>(projectCount));
    for (std::size_t p = 0; p < mProjects.size() && p < mInput.projectNames.size(); ++p)
        mProjects[p].name = FoldedName(mInput.projectNames[p]);

    for (const MemberFacts &facts : mInput.members) {
        Member &member = mMembers.emplace_back();
        member.key = facts.key;
        member.project = facts.project;
        member.standardModule = facts.kind == QLatin1StringView("MODULE");
        member.classLike = facts.kind == QLatin1StringView("CLASS") || facts.kind == QLatin1StringView("USERCONTROL");
        member.source = facts.source.get();
        const int index = static_cast<int>(mMembers.size()) - 1;
        mMemberOfKey.insert(facts.key, index);
        // A body names a member by its name within its own project: the key without a group's prefix.
        const int prefix = mInput.group ? mInput.group->keyPrefixLength[static_cast<std::size_t>(facts.project)] : 0;
        mProjects[static_cast<std::size_t>(facts.project)].members.insert(
            FoldedName(QStringView(facts.key).mid(prefix)), index);
    }

    mMemberOfProcedure.assign(static_cast<std::size_t>(procedures.Count()), kNoMember);
    std::vector<QHash<int, std::vector<std::int32_t>>> moduleProcedures(mProjects.size());
    std::vector<qsizetype> firstCodeLine(mMembers.size(), std::numeric_limits<qsizetype>::max());
    for (int p = 0; p < procedures.Count(); ++p) {
        const ProcedureItem &item = procedures.At(p);
        const int member = mMemberOfKey.value(item.member, kNoMember);
        if (member == kNoMember || !mMembers[static_cast<std::size_t>(member)].source)
            continue;
        mMemberOfProcedure[static_cast<std::size_t>(p)] = member;
        Member &m = mMembers[static_cast<std::size_t>(member)];
        const int name = mProcedureNames.Add(item.name);
        m.procedures.insert(name, p);
        if (m.standardModule && !DeclarationBeginsWith(item.line, QLatin1StringView("PRIVATE")))
            moduleProcedures[static_cast<std::size_t>(m.project)][name].push_back(p);
        firstCodeLine[static_cast<std::size_t>(member)] =
            std::min<qsizetype>(firstCodeLine[static_cast<std::size_t>(member)], item.lineNumber - 1);
    }
    for (std::size_t p = 0; p < mProjects.size(); ++p) {
        for (auto named = moduleProcedures[p].cbegin(); named != moduleProcedures[p].cend(); ++named)
            mProjects[p].moduleProcedureSets.insert(named.key(), mRelation.AddSet(named.value()));
    }
    mUnresolvedNames.assign(static_cast<std::size_t>(mProcedureNames.Count()), 0);
    for (std::size_t m = 0; m < mMembers.size(); ++m) {
        for (const PropertyBody &property : mInput.members[m].properties)
            firstCodeLine[m] = std::min(firstCodeLine[m], property.headerLine);
        if (mMembers[m].source)
            firstCodeLine[m] = std::min(firstCodeLine[m], mMembers[m].source->LineCount());
        mMembers[m].firstCodeLine = mMembers[m].source ? firstCodeLine[m] : 0;
    }
    if (mReferences)
        AddTargets(*mDeclarationLines);
    for (std::size_t m = 0; m < mMembers.size(); ++m) {
        if (mMembers[m].source)
            ReadModuleLevel(static_cast<int>(m), firstCodeLine[m]);
    }
}

void CodeReader::ReadModuleLevel(int memberIndex, qsizetype end)
{
    Member &member = mMembers[static_cast<std::size_t>(memberIndex)];
    Project &project = mProjects[static_cast<std::size_t>(member.project)];
    VbStatementReader reader(*member.source, 0, end);
    Statement statement;
    bool memberBeginSeen = false; // the first "Begin" names the form itself
    static const QLatin1StringView kNotVariables[] = {QLatin1StringView("SUB"),      QLatin1StringView("FUNCTION"),
                                                      QLatin1StringView("PROPERTY"), QLatin1StringView("TYPE"),
                                                      QLatin1StringView("ENUM"),     QLatin1StringView("EVENT"),
                                                      QLatin1StringView("STATIC")};
    NodeIndex openEnum = kNoNode; // an Enum whose members are being read, for references
    bool enumPrivate = false;
    while (reader.Next(statement)) {
        const std::vector<Token> &t = statement.tokens;
        mSkip.assign(t.size(), 0);
        if (mReferences) {
            // "Enum X" ... "End Enum": a member's name stands for the Enum.
            const std::size_t at =
                IsKeywordAt(t, 0, QLatin1StringView("PRIVATE")) || IsKeywordAt(t, 0, QLatin1StringView("PUBLIC")) ? 1
                                                                                                                  : 0;
            if (IsKeywordAt(t, at, QLatin1StringView("ENUM")) && IsName(t, at + 1)) {
                openEnum = member.declarationAt.value(t[0].line, kNoNode);
                enumPrivate = at == 1 && IsKeywordAt(t, 0, QLatin1StringView("PRIVATE"));
                continue;
            }
            if (IsKeywordAt(t, 0, QLatin1StringView("END")) && IsKeywordAt(t, 1, QLatin1StringView("ENUM"))) {
                openEnum = kNoNode;
                continue;
            }
            if (openEnum != kNoNode && IsName(t, 0)) {
                const int name = mTargetNames.Add(t[0].text);
                member.targets[name].push_back({openEnum, enumPrivate});
                if (member.standardModule && !enumPrivate)
                    project.publicTargets[name].push_back(openEnum);
                continue;
            }
        }
        if (IsKeywordAt(t, 0, QLatin1StringView("BEGIN"))) {
            // "Begin Lib.T Name": the last name is the control, the one before it its type.
            if (memberBeginSeen && t.size() >= 2 && IsName(t, t.size() - 1) && IsName(t, t.size() - 2)) {
                TypeName type{QStringView(), t[t.size() - 2].text};
                if (t.size() >= 4 && t[t.size() - 3].kind == TokenKind::Dot && IsName(t, t.size() - 4))
                    type.library = t[t.size() - 4].text;
                member.controls.insert(FoldedName(t.back().text), type);
            }
            memberBeginSeen = true;
            continue;
        }
        if (IsKeywordAt(t, 0, QLatin1StringView("ATTRIBUTE")) && IsKeywordAt(t, 1, QLatin1StringView("VB_NAME"))) {
            for (const Token &token : t) {
                if (token.kind == TokenKind::String && !token.text.isEmpty())
                    project.members.insert(FoldedName(StringText(token.text)), memberIndex);
            }
            continue;
        }
        const bool scoped =
            IsKeywordAt(t, 0, QLatin1StringView("PRIVATE")) || IsKeywordAt(t, 0, QLatin1StringView("PUBLIC")) ||
            IsKeywordAt(t, 0, QLatin1StringView("GLOBAL")) || IsKeywordAt(t, 0, QLatin1StringView("FRIEND"));
        const bool global =
            IsKeywordAt(t, 0, QLatin1StringView("PUBLIC")) || IsKeywordAt(t, 0, QLatin1StringView("GLOBAL"));
        const std::size_t word = scoped ? 1 : 0;
        if (IsKeywordAt(t, word, QLatin1StringView("CONST"))) {
            ReadDeclarationList(t, word + 1, t.size(), mSkip, [&](QStringView name, const TypeName &) {
                member.otherNames.insert(FoldedName(name));
            });
        } else if (IsKeywordAt(t, word, QLatin1StringView("DECLARE"))) {
            // "Declare Function Name Lib ...": the name after Sub or Function.
            if (IsName(t, word + 2))
                member.otherNames.insert(FoldedName(t[word + 2].text));
        } else if (IsKeywordAt(t, 0, QLatin1StringView("DIM")) ||
                   (scoped && IsName(t, 1) &&
                    std::none_of(std::begin(kNotVariables), std::end(kNotVariables),
                                 [&](QLatin1StringView w) { return IsKeyword(t[1].text, w); }))) {
            ReadDeclarationList(t, 1, t.size(), mSkip, [&](QStringView written, const TypeName &type) {
                const QString name = FoldedName(written);
                member.variables.insert(name, type);
                if (global && member.standardModule)
                    project.globals.insert(name, type);
            });
        }
    }
}

void CodeReader::ReadBody(Body &body, qsizetype header, qsizetype end)
{
    const Member &member = mMembers[static_cast<std::size_t>(body.member)];
    VbStatementReader reader(*member.source, header, end);
    Statement statement;
    bool first = true;
    while (reader.Next(statement)) {
        if (first) {
            first = false;
            ReadHeader(body, statement);
            if (mReferences)
                ReferHeader(body, statement);
            continue;
        }
        if (mReferences)
            ReferStatement(body, statement);
        else
            ReadStatement(body, statement);
    }
}

void CodeReader::ReadHeader(Body &body, const Statement &statement)
{
    // "[Public] [Static] Function Name(params) As T": the parameters are the body's first locals.
    const std::vector<Token> &t = statement.tokens;
    mSkip.assign(t.size(), 0);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Open)
            continue;
        const std::size_t close = AfterClose(t, i);
        ReadDeclarationList(t, i + 1, close - 1, mSkip, [&](QStringView name, const TypeName &type) {
            body.locals.names.emplace_back(name, type);
        });
        break;
    }
}

bool CodeReader::BeginStatement(Body &body, const Statement &statement)
{
    const std::vector<Token> &t = statement.tokens;
    mSkip.assign(t.size(), 0);
    // Declarations: the names declared are no calls and no references.
    if (IsKeywordAt(t, 0, QLatin1StringView("DIM")) || IsKeywordAt(t, 0, QLatin1StringView("STATIC")) ||
        IsKeywordAt(t, 0, QLatin1StringView("REDIM")) || IsKeywordAt(t, 0, QLatin1StringView("CONST"))) {
        ReadDeclarationList(t, 1, t.size(), mSkip, [&](QStringView name, const TypeName &type) {
            body.locals.names.emplace_back(name, type);
        });
    }
    // With blocks: only "With Name" names a member.
    if (IsKeywordAt(t, 0, QLatin1StringView("WITH"))) {
        body.withs.push_back(t.size() == 2 && IsName(t, 1) ? ResolveQualifier(body, t[1].text) : kNoMember);
    } else if (IsKeywordAt(t, 0, QLatin1StringView("END")) && IsKeywordAt(t, 1, QLatin1StringView("WITH"))) {
        if (!body.withs.empty())
            body.withs.pop_back();
        return false;
    }
    // A line label: a name alone before the ":" that begins a line.
    return !(t.size() == 1 && statement.startsLine && statement.endsInColon && IsName(t, 0));
}

void CodeReader::ReadStatement(Body &body, const Statement &statement)
{
    if (!BeginStatement(body, statement))
        return;
    const std::vector<Token> &t = statement.tokens;
    // "Attribute Item.VB_UserMemId = 0" makes Item the class's default member, which "obj(i)"
    // calls without naming it; -4 makes the enumerator that For Each calls, and the host calls
    // others (AboutBox) by their number.
    if (IsKeywordAt(t, 0, QLatin1StringView("ATTRIBUTE"))) {
        if (t.size() >= 4 && IsName(t, 1) && t[2].kind == TokenKind::Dot &&
            IsKeywordAt(t, 3, QLatin1StringView("VB_USERMEMID"))) {
            if (const int name = mProcedureNames.Find(t[1].text); name >= 0)
                mUnresolvedNames[static_cast<std::size_t>(name)] = 1;
        }
        return;
    }

    static const QLatin1StringView kBeforeNoCall[] = {QLatin1StringView("AS"),     QLatin1StringView("NEW"),
                                                      QLatin1StringView("GOTO"),   QLatin1StringView("GOSUB"),
                                                      QLatin1StringView("RESUME"), QLatin1StringView("RAISEEVENT"),
                                                      QLatin1StringView("IS"),     QLatin1StringView("TYPEOF")};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token &token = t[i];
        if (token.kind == TokenKind::String) {
            // Only a string that is some procedure's whole name matters ("CallByName obj, "Refresh"").
            // A name holds no quote, so a literal with one ("") is never a name.
            if (!token.text.isEmpty() && token.text.size() <= kLongestProcedureName) {
                const int name = mProcedureNames.Find(token.text);
                if (name >= 0)
                    mUnresolvedNames[static_cast<std::size_t>(name)] = 1;
            }
            continue;
        }
        if (token.kind != TokenKind::Name || mSkip[i])
            continue;
        const int name = mProcedureNames.Find(token.text);
        if (name < 0)
            continue; // no procedure has the name
        const Token *before = i > 0 ? &t[i - 1] : nullptr;
        const Token *after = i + 1 < t.size() ? &t[i + 1] : nullptr;
        if (before && before->kind == TokenKind::Bang)
            continue; // rs!Field
        if (before && before->kind == TokenKind::Dot) {
            if (!before->blankBefore && i >= 2 &&
                (t[i - 2].kind == TokenKind::Name || t[i - 2].kind == TokenKind::Close)) {
                // Q.NAME or Q(...).NAME, Q not itself after a ".".
                std::size_t q = i - 2;
                if (t[q].kind == TokenKind::Close) {
                    int depth = 0;
                    for (std::size_t k = q + 1; k-- > 0;) {
                        if (t[k].kind == TokenKind::Close)
                            ++depth;
                        else if (t[k].kind == TokenKind::Open && --depth == 0) {
                            q = k;
                            break;
                        }
                    }
                    q = (q > 0 && t[q].kind == TokenKind::Open && !t[q].blankBefore) ? q - 1 : t.size();
                }
                const bool qualifierIsName =
                    q < t.size() && t[q].kind == TokenKind::Name &&
                    !(q > 0 && (t[q - 1].kind == TokenKind::Dot || t[q - 1].kind == TokenKind::Bang));
                CallQualified(body, qualifierIsName ? ResolveQualifier(body, t[q].text) : kNoMember, name);
            } else {
                // ".NAME" after a blank, an operator, "(" or ",": a member of the innermost With.
                CallQualified(body, body.withs.empty() ? kNoMember : body.withs.back(), name);
            }
            continue;
        }
        if (after && after->kind == TokenKind::Dot && !after->blankBefore)
            continue; // a qualifier
        if (after && after->kind == TokenKind::Other && after->text == QLatin1StringView(":="))
            continue; // a named argument
        if (before && before->kind == TokenKind::Name &&
            std::any_of(std::begin(kBeforeNoCall), std::end(kBeforeNoCall),
                        [&](QLatin1StringView word) { return IsKeyword(before->text, word); }))
            continue;
        CallUnqualified(body, name);
    }
}

int CodeReader::ResolveQualifier(const Body &body, QStringView qualifier)
{
    if (IsKeyword(qualifier, QLatin1StringView("ME")))
        return body.member;
    const Member &member = mMembers[static_cast<std::size_t>(body.member)];
    const Project &project = mProjects[static_cast<std::size_t>(member.project)];
    const QString name = FoldedName(qualifier);
    if (const auto found = project.members.constFind(name); found != project.members.cend())
        return found.value();
    if (const TypeName *local = body.locals.Find(qualifier))
        return ResolveType(member.project, *local);
    if (const auto found = member.variables.constFind(name); found != member.variables.cend())
        return ResolveType(member.project, found.value());
    if (const auto found = project.globals.constFind(name); found != project.globals.cend())
        return ResolveType(member.project, found.value());
    if (const auto found = member.controls.constFind(name); found != member.controls.cend())
        return ResolveType(member.project, found.value());
    return kNoMember;
}

int CodeReader::ResolveType(int projectIndex, const TypeName &type) const
{
    if (type.IsEmpty())
        return kNoMember;
    const Project &project = mProjects[static_cast<std::size_t>(projectIndex)];
    const QString name = FoldedName(type.name);
    const QString library = FoldedName(type.library);
    if (library.isEmpty() || library == project.name) {
        if (const auto found = project.members.constFind(name); found != project.members.cend())
            return found.value();
        if (!library.isEmpty())
            return kNoMember;
    }
    // Another project of the group that this one references: a class or control it serves.
    if (!mInput.group)
        return kNoMember;
    for (const std::int32_t referenced : mInput.group->references[static_cast<std::size_t>(projectIndex)]) {
        const auto other = static_cast<std::size_t>(referenced);
        if (other >= mProjects.size() || (!library.isEmpty() && library != mProjects[other].name))
            continue;
        if (const auto found = mProjects[other].members.constFind(name);
            found != mProjects[other].members.cend() && mMembers[static_cast<std::size_t>(found.value())].classLike)
            return found.value();
    }
    return kNoMember;
}

void CodeReader::CallQualified(const Body &body, int member, int name)
{
    if (member == kNoMember) {
        mUnresolvedNames[static_cast<std::size_t>(name)] = 1;
        return;
    }
    const Member &target = mMembers[static_cast<std::size_t>(member)];
    const auto found = target.procedures.constFind(name);
    if (found == target.procedures.cend())
        return;
    const int callee = found.value();
    const ProcedureItem &item = mInput.procedures.At(callee);
    if (member != body.member && DeclarationBeginsWith(item.line, QLatin1StringView("PRIVATE")))
        return;
    if (target.project != mMembers[static_cast<std::size_t>(body.member)].project) {
        // A client of a component calls only what it serves; a Friend stays inside its project.
        if (!mInput.group || !mInput.group->callableFromOutside[static_cast<std::size_t>(callee)] ||
            DeclarationBeginsWith(item.line, QLatin1StringView("FRIEND")))
            return;
    }
    AddCall(body, callee);
}

void CodeReader::CallUnqualified(const Body &body, int name)
{
    // A local or a module-level name of the body's own member hides the procedures of others.
    const QString &folded = mProcedureNames.Name(name);
    if (body.locals.Find(folded))
        return;
    const Member &member = mMembers[static_cast<std::size_t>(body.member)];
    if (const auto found = member.procedures.constFind(name); found != member.procedures.cend()) {
        AddCall(body, found.value());
        return;
    }
    if (member.variables.contains(folded) || member.otherNames.contains(folded))
        return;
    const Project &project = mProjects[static_cast<std::size_t>(member.project)];
    if (const auto found = project.moduleProcedureSets.constFind(name); found != project.moduleProcedureSets.cend())
        AddSetCall(body, found.value());
}

void CodeReader::AddSetCall(const Body &body, std::int32_t set)
{
    if (body.caller < 0)
        mRelation.AddSetCallFromOther(set);
    else
        mRelation.AddSetCall(body.caller, set);
}

void CodeReader::AddCall(const Body &body, int callee)
{
    if (body.caller < 0)
        mRelation.AddCallFromOther(callee);
    else if (body.caller != callee)
        mRelation.AddCall(body.caller, callee);
}

References CodeReader::ReadReferences(const NodeLines &declarationLines)
{
    std::vector<References::Member> members;
    for (const MemberFacts &facts : mInput.members)
        members.push_back({mInput.tree.Find(facts.key), facts.file});
    mReferences = std::make_unique<References::Builder>(std::move(members));
    mDeclarationLines = &declarationLines;
    ReadMembers();
    for (int m = 0; m < static_cast<int>(mMembers.size()); ++m) {
        if (mMembers[static_cast<std::size_t>(m)].source)
            ReadModuleReferences(m);
    }
    ReadBodies();
    return mReferences->Finish();
}

void CodeReader::AddTargets(const NodeLines &declarationLines)
{
    const ProjectTree &tree = mInput.tree;
    for (Member &member : mMembers) {
        member.node = tree.Find(member.key);
        if (member.node == kNoNode)
            continue;
        Project &project = mProjects[static_cast<std::size_t>(member.project)];
        for (const NodeIndex child : tree.Children(member.node)) {
            if (tree.IsCallNode(child))
                continue;
            if (const int line = declarationLines.Of(child); line > 0)
                member.declarationAt.insert(line - 1, child);
            // The key's last piece, without a property's accessor ("Name/Get").
            QStringView name = tree.OwnKey(child);
            name = name.sliced(name.lastIndexOf(u'.') + 1);
            if (const qsizetype slash = name.indexOf(u'/'); slash >= 0)
                name = name.first(slash);
            if (name.isEmpty())
                continue;
            // Private by its first word; a module-level Dim or Const without one is private too.
            const QString text = tree.Text(child);
            const QStringView first = QStringView(text).first(std::max<qsizetype>(0, text.indexOf(u' ')));
            const bool isPrivate = IsKeyword(first, QLatin1StringView("PRIVATE")) ||
                                   IsKeyword(first, QLatin1StringView("DIM")) ||
                                   IsKeyword(first, QLatin1StringView("CONST"));
            const int number = mTargetNames.Add(name);
            member.targets[number].push_back({child, isPrivate});
            if (member.standardModule && !isPrivate)
                project.publicTargets[number].push_back(child);
        }
    }
}

void CodeReader::ReadModuleReferences(int memberIndex)
{
    Member &member = mMembers[static_cast<std::size_t>(memberIndex)];
    VbStatementReader reader(*member.source, 0, member.firstCodeLine);
    Statement statement;
    Body body;
    body.member = memberIndex;
    bool inType = false;
    bool inEnum = false;
    int designDepth = 0; // inside the designer's "Begin ... End" blocks of a form's header
    while (reader.Next(statement)) {
        const std::vector<Token> &t = statement.tokens;
        mSkip.assign(t.size(), 0);
        if (IsKeywordAt(t, 0, QLatin1StringView("BEGIN")) || IsKeywordAt(t, 0, QLatin1StringView("BEGINPROPERTY"))) {
            ++designDepth;
            continue;
        }
        if (designDepth > 0) {
            if ((t.size() == 1 && IsKeywordAt(t, 0, QLatin1StringView("END"))) ||
                IsKeywordAt(t, 0, QLatin1StringView("ENDPROPERTY")))
                --designDepth;
            continue;
        }
        if (t.empty() || IsKeywordAt(t, 0, QLatin1StringView("ATTRIBUTE")) ||
            IsKeywordAt(t, 0, QLatin1StringView("OPTION")) || IsKeywordAt(t, 0, QLatin1StringView("VERSION")) ||
            IsKeywordAt(t, 0, QLatin1StringView("OBJECT")) || IsKeywordAt(t, 0, QLatin1StringView("IMPLEMENTS")))
            continue;
        if (IsKeywordAt(t, 0, QLatin1StringView("END"))) {
            if (IsKeywordAt(t, 1, QLatin1StringView("TYPE")))
                inType = false;
            if (IsKeywordAt(t, 1, QLatin1StringView("ENUM")))
                inEnum = false;
            continue;
        }
        if (inType) {
            // "Field As T" and "Field(1 To 3) As T": the field is declared, its type is named.
            ReadDeclarationList(t, 0, t.size(), mSkip, [](QStringView, const TypeName &) {});
            ReferNames(body, t, 0, t.size());
            continue;
        }
        if (inEnum) {
            mSkip[0] = kDeclaredName; // the member; what follows "=" names
            ReferNames(body, t, 0, t.size());
            continue;
        }
        const bool scoped =
            IsKeywordAt(t, 0, QLatin1StringView("PRIVATE")) || IsKeywordAt(t, 0, QLatin1StringView("PUBLIC")) ||
            IsKeywordAt(t, 0, QLatin1StringView("GLOBAL")) || IsKeywordAt(t, 0, QLatin1StringView("FRIEND"));
        const std::size_t word = scoped ? 1 : 0;
        if (IsKeywordAt(t, word, QLatin1StringView("TYPE")) || IsKeywordAt(t, word, QLatin1StringView("ENUM"))) {
            (IsKeywordAt(t, word, QLatin1StringView("TYPE")) ? inType : inEnum) = true;
            continue;
        }
        if (IsKeywordAt(t, word, QLatin1StringView("CONST"))) {
            ReadDeclarationList(t, word + 1, t.size(), mSkip, [](QStringView, const TypeName &) {});
        } else if (IsKeywordAt(t, word, QLatin1StringView("DECLARE")) ||
                   IsKeywordAt(t, word, QLatin1StringView("EVENT"))) {
            // The declared name, then parameters whose names are no references but whose types are.
            for (std::size_t i = word; i < t.size() && t[i].kind != TokenKind::Open; ++i)
                mSkip[i] = kDeclaredName;
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (t[i].kind == TokenKind::Open) {
                    ReadDeclarationList(t, i + 1, AfterClose(t, i) - 1, mSkip, [](QStringView, const TypeName &) {});
                    break;
                }
            }
        } else if (IsKeywordAt(t, 0, QLatin1StringView("DIM")) || scoped) {
            ReadDeclarationList(t, 1, t.size(), mSkip, [](QStringView, const TypeName &) {});
        }
        ReferNames(body, t, 0, t.size());
    }
}

void CodeReader::ReferHeader(Body &body, const Statement &statement)
{
    // ReadHeader marked the parameters' names and types; the return type after them is named too.
    const std::vector<Token> &t = statement.tokens;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (mSkip[i] != kTypeName && !(i > 0 && IsKeywordAt(t, i - 1, QLatin1StringView("AS")) && !mSkip[i]))
            continue;
        if (t[i].kind != TokenKind::Name)
            continue;
        if (const int name = mTargetNames.Find(t[i].text); name >= 0)
            ReferBare(body, name, t[i]);
    }
}

void CodeReader::ReferStatement(Body &body, const Statement &statement)
{
    const std::vector<Token> &t = statement.tokens;
    if (BeginStatement(body, statement) && !IsKeywordAt(t, 0, QLatin1StringView("ATTRIBUTE")))
        ReferNames(body, t, 0, t.size());
}

void CodeReader::ReferNames(Body &body, const std::vector<Token> &t, std::size_t from, std::size_t end)
{
    static const QLatin1StringView kBeforeNoReference[] = {QLatin1StringView("GOTO"), QLatin1StringView("GOSUB"),
                                                           QLatin1StringView("RESUME"),
                                                           QLatin1StringView("RAISEEVENT")};
    for (std::size_t i = from; i < end; ++i) {
        const Token &token = t[i];
        if (token.kind != TokenKind::Name || mSkip[i] == kDeclaredName)
            continue;
        const int name = mTargetNames.Find(token.text);
        if (name < 0)
            continue; // no declaration or procedure has the name
        const Token *before = i > 0 ? &t[i - 1] : nullptr;
        const Token *after = i + 1 < t.size() ? &t[i + 1] : nullptr;
        if (before && before->kind == TokenKind::Bang)
            continue; // rs!Field
        if (mSkip[i] == kTypeName) {
            if (!(before && before->kind == TokenKind::Dot))
                ReferBare(body, name, token);
            continue;
        }
        if (before && before->kind == TokenKind::Dot) {
            if (!before->blankBefore && i >= 2 && t[i - 2].kind == TokenKind::Name &&
                !(i >= 3 && (t[i - 3].kind == TokenKind::Dot || t[i - 3].kind == TokenKind::Bang)))
                ReferQualified(body, ResolveQualifier(body, t[i - 2].text), name, token);
            else if (before->blankBefore || i < 2 ||
                     (t[i - 2].kind != TokenKind::Name && t[i - 2].kind != TokenKind::Close))
                ReferQualified(body, body.withs.empty() ? kNoMember : body.withs.back(), name, token);
            continue;
        }
        if (after && after->kind == TokenKind::Dot && !after->blankBefore && NamesMember(body, token.text))
            continue; // a module or class name before its member
        if (after && after->kind == TokenKind::Other && after->text == QLatin1StringView(":="))
            continue; // a named argument
        if (before && before->kind == TokenKind::Name &&
            std::any_of(std::begin(kBeforeNoReference), std::end(kBeforeNoReference),
                        [&](QLatin1StringView word) { return IsKeyword(before->text, word); }))
            continue;
        ReferBare(body, name, token);
    }
}

bool CodeReader::NamesMember(const Body &body, QStringView name) const
{
    if (IsKeyword(name, QLatin1StringView("ME")))
        return true;
    const Project &project =
        mProjects[static_cast<std::size_t>(mMembers[static_cast<std::size_t>(body.member)].project)];
    return project.members.contains(FoldedName(name));
}

void CodeReader::ReferBare(const Body &body, int name, const Token &token)
{
    if (name == body.selfName || body.locals.Find(token.text))
        return;
    const Member &member = mMembers[static_cast<std::size_t>(body.member)];
    if (const auto own = member.targets.constFind(name); own != member.targets.cend()) {
        for (const Member::Target &target : own.value())
            AddReference(body, target.node, token);
        return;
    }
    const QString folded = FoldedName(token.text);
    if (member.variables.contains(folded) || member.otherNames.contains(folded))
        return; // declared at module level without a node of its own
    const Project &project = mProjects[static_cast<std::size_t>(member.project)];
    if (const auto shared = project.publicTargets.constFind(name); shared != project.publicTargets.cend()) {
        for (const NodeIndex target : shared.value())
            AddReference(body, target, token);
    }
}

void CodeReader::ReferQualified(const Body &body, int member, int name, const Token &token)
{
    if (member == kNoMember)
        return;
    const Member &target = mMembers[static_cast<std::size_t>(member)];
    if (const auto found = target.targets.constFind(name); found != target.targets.cend()) {
        for (const Member::Target &each : found.value()) {
            if (member == body.member || !each.isPrivate)
                AddReference(body, each.node, token);
        }
    }
}

void CodeReader::AddReference(const Body &body, NodeIndex target, const Token &token)
{
    if (target == body.self || target == kNoNode)
        return;
    const Member &member = mMembers[static_cast<std::size_t>(body.member)];
    const QStringView line = member.source->Line(token.line);
    mReferences->Add(target, {body.member, static_cast<std::int32_t>(token.line),
                              static_cast<std::int32_t>(token.text.data() - line.data()),
                              static_cast<std::int32_t>(token.text.size())});
}

} // namespace

CallRelation ReadCallsAsCode(const CallReadingInput &input)
{
    return CodeReader(input).Read();
}

References ReadReferences(const CallReadingInput &input, const NodeLines &declarationLines)
{
    return CodeReader(input).ReadReferences(declarationLines);
}
