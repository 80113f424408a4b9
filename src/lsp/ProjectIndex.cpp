/*
 * Wraps one loaded project and its code model, and answers the language server's per-position and
 * per-file questions as protocol JSON: definition, references, hover, call hierarchy, document and
 * workspace symbols, and diagnostics. The constructor builds tables indexed by member number (URI,
 * file, key, text) and three grouped tables through GroupBy: declarations by member, uses by
 * member, and uses by the declarations they reach. Queries read these tables back through Group.
 * Most position queries begin at DeclarationsAt, which turns a file position into declaration
 * numbers. ReloadOptions prepares the next load from this one's read files, with open editor texts
 * put in their place.
 */
#include "lsp/ProjectIndex.h"

#include "analysis/CodeCallReading.h"
#include "analysis/UnusedProcedures.h"
#include "base/PathTools.h"
#include "base/SourceText.h"
#include "base/TextMatch.h"
#include "lsp/TextPositions.h"
#include "vb/CodeModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <unordered_map>

namespace {

// The protocol's SymbolKind and DiagnosticSeverity numbers.
enum SymbolKind {
    kModule = 2,
    kClass = 5,
    kMethod = 6,
    kProperty = 7,
    kField = 8,
    kEnum = 10,
    kFunction = 12,
    kVariable = 13,
    kConstant = 14,
    kKey = 20,
    kObject = 19,
    kEnumMember = 22,
    kStruct = 23,
    kEvent = 24,
};
// kWarning marks the load's problems, kInformation the procedures that need review, and kHint
// everything judged unused.
enum Severity { kWarning = 2, kInformation = 3, kHint = 4 };
// The diagnostic tag for unnecessary code; it goes on every unused hint but never on a
// needs-review diagnostic.
constexpr int kTagUnnecessary = 1;

// Items grouped by a number: group g's items are order[start[g]] to order[start[g + 1]], each group
// in the order the items were given.
template <typename GroupsOf>
void GroupBy(std::size_t groupCount, std::size_t itemCount, GroupsOf &&groupsOf, std::vector<std::int32_t> &start,
             std::vector<std::int32_t> &order)
{
    // start has one slot per group plus one. The first pass counts each group's items into start[g
    // + 1], so the prefix sum below turns those counts into offsets.
    start.assign(groupCount + 1, 0);
    for (std::size_t i = 0; i < itemCount; ++i)
        groupsOf(i, [&](std::int32_t g) { ++start[static_cast<std::size_t>(g) + 1]; });
    // Example: counts 2, 0, 1 for three groups make start {0, 2, 2, 3}. Group 1 is then empty and
    // group 2 holds order[2].
    for (std::size_t g = 0; g < groupCount; ++g)
        start[g + 1] += start[g];
    // An item may call add for several groups or for none, so the total, start.back(), can differ
    // from itemCount.
    order.resize(static_cast<std::size_t>(start.back()));
    // next holds each group's next free slot. The second pass visits items in rising i, so a group
    // keeps the order its items were given. groupsOf must add the same groups in both passes, or
    // the counts and the writes disagree.
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < itemCount; ++i)
        groupsOf(i, [&](std::int32_t g) {
            order[static_cast<std::size_t>(next[static_cast<std::size_t>(g)]++)] = static_cast<std::int32_t>(i);
        });
}

std::span<const std::int32_t> Group(const std::vector<std::int32_t> &start, const std::vector<std::int32_t> &order,
                                    std::int32_t g)
{
    // A negative group, or one past the table, gives an empty span instead of reading outside
    // start.
    if (g < 0 || static_cast<std::size_t>(g) + 1 >= start.size())
        return {};
    const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(g)]);
    const auto end = static_cast<std::size_t>(start[static_cast<std::size_t>(g) + 1]);
    return std::span<const std::int32_t>(order).subspan(first, end - first);
}

// A protocol Position: a zero-based line and a character within it.
QJsonObject Position(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

QJsonObject Range(int line, int column, int endLine, int endColumn)
{
    return {{QStringLiteral("start"), Position(line, column)}, {QStringLiteral("end"), Position(endLine, endColumn)}};
}

// memberKind chooses between Module and Class for a member, and between Function and Method for a
// procedure. Every call in this file passes MemberKind::Module.
int SymbolKindOf(const Declaration &d, MemberKind memberKind)
{
    switch (d.kind) {
    case DeclarationKind::Member:
        return memberKind == MemberKind::Module ? kModule : kClass;
    case DeclarationKind::Sub:
    case DeclarationKind::Function:
    case DeclarationKind::Declare:
        return memberKind == MemberKind::Module ? kFunction : kMethod;
    case DeclarationKind::PropertyGet:
    case DeclarationKind::PropertyLet:
    case DeclarationKind::PropertySet:
        return kProperty;
    case DeclarationKind::Constant:
        return kConstant;
    case DeclarationKind::Type:
        return kStruct;
    case DeclarationKind::Field:
        return kField;
    case DeclarationKind::Enum:
        return kEnum;
    case DeclarationKind::EnumMember:
        return kEnumMember;
    case DeclarationKind::Event:
        return kEvent;
    case DeclarationKind::Control:
        return kObject;
    case DeclarationKind::Label:
        return kKey;
    // Kinds not listed above, such as Variable, Parameter and Local, show as Variable.
    default:
        return kVariable;
    }
}

// Whether a declaration is the project's or its member's, not a procedure's own (a parameter, a
// local, a label): what the symbol lists show.
bool IsShownSymbol(const Declaration &d)
{
    // Parameters, locals and labels are hidden. A constant is shown only when it has no parent
    // declaration.
    switch (d.kind) {
    case DeclarationKind::Parameter:
    case DeclarationKind::Local:
    case DeclarationKind::Label:
        return false;
    case DeclarationKind::Constant:
        return d.parent < 0;
    default:
        return true;
    }
}

// The declarations the unused list weighs, by the name their node's key ends in.
bool IsWeighed(const Declaration &d)
{
    // These are the declarations matched against the load's unused declaration nodes in the
    // constructor. A constant counts only at module level (no parent).
    switch (d.kind) {
    case DeclarationKind::Variable:
    case DeclarationKind::Declare:
    case DeclarationKind::Type:
    case DeclarationKind::Enum:
        return true;
    case DeclarationKind::Constant:
        return d.parent < 0;
    default:
        return false;
    }
}

// Packs the member number into the high 32 bits and the name number into the low 32, then shifts
// left 2 and ORs the accessor into the freed bits. Example: member 3, name 7, accessor 0 gives ((3
// << 32) | 7) << 2, which is (3 << 34) | 28. This file passes only accessor 0.
std::uint64_t MemberNameKey(std::int32_t member, std::int32_t name, std::uint64_t accessor)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(member)) << 32 | static_cast<std::uint32_t>(name))
               << 2 |
           accessor;
}

} // namespace

ProjectIndex::~ProjectIndex() = default;

// The keys of the project files are gathered before the model check, so HoldsFile knows the
// project files even when there is no model.
ProjectIndex::ProjectIndex(LoadedProject project) : mProject(std::move(project)), mModel(mProject.code)
{
    for (const ProjectPart &part : mProject.projects)
        mProjectFileKeys.insert(PathTools::ComparisonKey(part.path));
    if (!mProject.path.isEmpty())
        mProjectFileKeys.insert(PathTools::ComparisonKey(mProject.path));
    // Without a model or read references, the member and group tables stay empty. MembersOfFile
    // then finds nothing, so the position queries answer empty.
    if (!mModel || !mProject.references.IsRead())
        return;
    const CodeModel &model = *mModel;
    const ::References &references = mProject.references;
    const QDir loadFolder = QFileInfo(mProject.path).absoluteDir();
    const auto memberCount = static_cast<std::size_t>(references.MemberCount());
    // Member m's entries sit at index m of every per-member vector. A member whose source path is
    // not known gets its reference file, resolved against the project file's folder.
    for (std::size_t m = 0; m < memberCount; ++m) {
        const ::References::Member &member = references.MemberAt(static_cast<std::int32_t>(m));
        QString path = mProject.sources.members.value(member.node).path;
        if (path.isEmpty())
            path = QDir::cleanPath(loadFolder.absoluteFilePath(member.file));
        mMemberUri.push_back(UriOfPath(path));
        mMemberFile.push_back(path);
        // A member without a tree node gets an empty key.
        mMemberKey.push_back(member.node == kNoNode ? QString() : mProject.tree.Key(member.node));
        // The text is null when the load kept no files; LineOf then yields empty lines and NameOf
        // falls back to the model's name.
        mMemberText.push_back(mProject.files ? mProject.files->MemberText(path) : nullptr);
        // Several members can live in one file, keyed by the comparison form of the path.
        mMembersOfFile[PathTools::ComparisonKey(path)].push_back(static_cast<std::int32_t>(m));
    }

    const auto &declarations = model.Declarations();
    const auto &uses = model.Uses();
    GroupBy(
        memberCount, declarations.size(),
        [&](std::size_t d, auto add) {
            // A member number that is negative becomes huge when cast to size_t, so any
            // declaration or use outside the member table is left out of every group.
            if (static_cast<std::size_t>(declarations[d].member) < memberCount)
                add(declarations[d].member);
        },
        mDeclarationStart, mDeclarationOrder);
    GroupBy(
        memberCount, uses.size(),
        [&](std::size_t u, auto add) {
            if (static_cast<std::size_t>(uses[u].member) < memberCount)
                add(uses[u].member);
        },
        mUseStart, mUseOrder);
    // A use whose target is a set counts once for each declaration in the set, so one use can
    // appear under several declarations.
    GroupBy(
        declarations.size(), uses.size(),
        [&](std::size_t u, auto add) {
            const UseTarget target = uses[u].target;
            if (target.IsDeclaration())
                add(target.value);
            else if (target.IsSet())
                for (const std::int32_t d : model.SetMembers(target.SetNumber()))
                    add(d);
        },
        mReferenceStart, mReferenceOrder);

    // The load ties the model's procedures to the list; a load made otherwise is tied here.
    if (mProject.codeListIndex.size() != declarations.size())
        mProject.codeListIndex = ListIndexOfDeclarations(model, mProject.procedures, mMemberKey);
    // Weighed declarations keyed by member and name; several declarations can share one key.
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> weighed;
    for (std::size_t d = 0; d < declarations.size(); ++d) {
        const Declaration &declaration = declarations[d];
        if (IsWeighed(declaration))
            weighed[MemberNameKey(declaration.member, declaration.name, 0)].push_back(static_cast<std::int32_t>(d));
    }
    // An unused declaration node is its member's module-level declaration of the name its key ends in.
    mUnusedDeclaration.assign(declarations.size(), 0);
    for (const NodeIndex node : mProject.unusedDeclarations) {
        // The node's parent gives the member. The name is the part of the node's own key after the
        // last dot: "Module1.Foo" gives "Foo", and a key without a dot is used whole, because
        // lastIndexOf returns -1.
        const std::int32_t member = references.MemberNumberOf(mProject.tree.Parent(node));
        QStringView name = mProject.tree.OwnKey(node);
        name = name.sliced(name.lastIndexOf(u'.') + 1);
        const std::int32_t number = model.Names().Find(name);
        // A node whose member or name the model does not know marks nothing.
        if (member < 0 || number < 0)
            continue;
        // Every weighed declaration of that name in that member is marked.
        if (const auto found = weighed.find(MemberNameKey(member, number, 0)); found != weighed.end())
            for (const std::int32_t d : found->second)
                mUnusedDeclaration[static_cast<std::size_t>(d)] = 1;
    }
}

// Reads calls from code and keeps the references, code model, files and readings. The constructor
// needs these to build its tables, and ReloadOptions needs them to reuse the files.
LoadOptions ProjectIndex::LoadOptionsFor(const QString &encoding)
{
    LoadOptions options;
    options.encoding = encoding;
    options.switches.calls = CallReading::Code;
    options.switches.Call = false; // no call trees: the server asks the relation itself
    options.switches.Rev = false;
    options.readCalls = true;
    options.readReferences = true;
    options.keepCodeModel = true;
    options.keepFiles = true;
    options.keepReadings = true;
    return options;
}

// openTexts and changedOnDisk are keyed by PathTools::ComparisonKey. With no kept files the next
// load reads everything afresh.
LoadOptions ProjectIndex::ReloadOptions(const QString &encoding, bool full, const QHash<QString, QString> &openTexts,
                                        const QSet<QString> &changedOnDisk) const
{
    LoadOptions options = LoadOptionsFor(encoding);
    if (!mProject.files)
        return options;
    // A copy, so this index's own files stay as they were loaded.
    auto files = std::make_shared<ReadFiles>(*mProject.files);
    // A full reload forgets the project files so that they are read again.
    if (full)
        files->projects.clear();
    // erase returns the next iterator, so ++it runs only for members that are kept. A member
    // changed on disk is dropped and read again; an open member gets the editor's text.
    for (auto it = files->members.begin(); it != files->members.end();) {
        const QString key = PathTools::ComparisonKey(it.key());
        if (changedOnDisk.contains(key)) {
            it = files->members.erase(it);
            continue;
        }
        if (const auto open = openTexts.constFind(key); open != openTexts.cend())
            files->PutMemberText(it.key(), open.value());
        ++it;
    }
    options.reuse = std::move(files);
    options.reuseReadings = mProject.readings;
    return options;
}

const Declaration &ProjectIndex::DeclarationAt(std::int32_t d) const
{
    return mModel->DeclarationAt(d);
}

// Empty for an empty path, for a file holding no member, and when the member tables were never
// built.
std::vector<std::int32_t> ProjectIndex::MembersOfFile(const QString &path) const
{
    if (mMembersOfFile.isEmpty() || path.isEmpty())
        return {};
    return mMembersOfFile.value(PathTools::ComparisonKey(path));
}

// The main project file first, then every other part not at the same path.
QStringList ProjectIndex::ProjectFiles() const
{
    QStringList files;
    if (!mProject.path.isEmpty())
        files.append(mProject.path);
    for (const ProjectPart &part : mProject.projects)
        if (!PathTools::SamePath(part.path, mProject.path))
            files.append(part.path);
    return files;
}

// True for member files and for project files alike. Diagnostics uses this to decide where a
// problem is shown.
bool ProjectIndex::HoldsFile(const QString &path) const
{
    const QString key = PathTools::ComparisonKey(path);
    return mMembersOfFile.contains(key) || mProjectFileKeys.contains(key);
}

// Gives an empty view when the member has no text, no line table, or no such line.
QStringView ProjectIndex::LineOf(std::int32_t member, std::int32_t line) const
{
    const SourceText *text = mMemberText[static_cast<std::size_t>(member)].get();
    if (!text || !text->HasLineTable() || line < 0 || line >= text->LineCount())
        return {};
    return text->Line(line);
}

// Takes the name as spelled in the source at the declaration's column, and drops a trailing type
// character. The model's name is the fallback when no source text is at hand.
QString ProjectIndex::NameOf(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    QStringView name = LineOf(declaration.member, declaration.line).mid(declaration.column, declaration.length);
    if (!name.isEmpty() && IsTypeCharacter(name.back()))
        name.chop(1);
    return name.isEmpty() ? mModel->Names().Name(declaration.name).toString() : name.toString();
}

// A single-line range of length characters from column.
QJsonObject ProjectIndex::Location(std::int32_t member, std::int32_t line, std::int32_t column,
                                   std::int32_t length) const
{
    return {{QStringLiteral("uri"), mMemberUri[static_cast<std::size_t>(member)]},
            {QStringLiteral("range"), Range(line, column, line, column + length)}};
}

QJsonObject ProjectIndex::NameLocation(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    return Location(declaration.member, declaration.line, declaration.column, declaration.length);
}

QJsonObject ProjectIndex::WholeRange(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    // A procedure, Type or Enum runs to its end line; anything else to the end of its name's line.
    int endLine = declaration.line;
    if (declaration.IsProcedure() || declaration.kind == DeclarationKind::Type ||
        declaration.kind == DeclarationKind::Enum)
        endLine = std::max(declaration.endLine, declaration.line);
    const int startLine = std::min(declaration.startLine, declaration.line);
    const int startColumn =
        startLine == declaration.line ? std::min(declaration.startColumn, declaration.column) : declaration.startColumn;
    const int endColumn = std::max<int>(static_cast<int>(LineOf(declaration.member, endLine).size()),
                                        endLine == declaration.line ? declaration.column + declaration.length : 0);
    return Range(startLine, startColumn, endLine, endColumn);
}

// Both ends of a name count, so a cursor just after the last character still hits it. Uses are
// tried before declarations. Once anything is found, the declarations of this member and of every
// later member are not searched. The sort and unique merge repeats from sets and from members
// sharing a file.
std::vector<std::int32_t> ProjectIndex::DeclarationsAt(const QString &path, int line, int character) const
{
    std::vector<std::int32_t> found;
    const auto inName = [&](std::int32_t l, std::int32_t column, std::int32_t length) {
        return l == line && character >= column && character <= column + length;
    };
    for (const std::int32_t member : MembersOfFile(path)) {
        const auto &uses = mModel->Uses();
        for (const std::int32_t u : Group(mUseStart, mUseOrder, member)) {
            const Use &use = uses[static_cast<std::size_t>(u)];
            if (!inName(use.line, use.column, use.length))
                continue;
            if (use.target.IsDeclaration())
                found.push_back(use.target.value);
            else if (use.target.IsSet())
                for (const std::int32_t d : mModel->SetMembers(use.target.SetNumber()))
                    found.push_back(d);
            // A name ending where the next begins ("a.b" at the dot) is the first one's.
            break;
        }
        if (!found.empty())
            continue;
        for (const std::int32_t d : Group(mDeclarationStart, mDeclarationOrder, member)) {
            const Declaration &declaration = DeclarationAt(d);
            if (declaration.kind != DeclarationKind::Member &&
                inName(declaration.line, declaration.column, declaration.length))
                found.push_back(d);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Each declaration at the position, as the location of its name.
QJsonArray ProjectIndex::Definition(const QString &path, int line, int character) const
{
    QJsonArray locations;
    for (const std::int32_t d : DeclarationsAt(path, line, character))
        locations.append(NameLocation(d));
    return locations;
}

// Property Get, Let and Set share one name within a member, so a property stands for all its
// accessors, including d itself; anything else stands for just itself.
std::vector<std::int32_t> ProjectIndex::WithAccessors(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    if (!declaration.IsProperty())
        return {d};
    std::vector<std::int32_t> accessors;
    for (const std::int32_t other : Group(mDeclarationStart, mDeclarationOrder, declaration.member)) {
        const Declaration &o = DeclarationAt(other);
        if (o.IsProperty() && o.name == declaration.name)
            accessors.push_back(other);
    }
    return accessors;
}

// Place compares member, then line, column and length, so the sort and unique merge places reached
// through several accessors or sets. Uses of kind NameString are left out of the list.
QJsonArray ProjectIndex::References(const QString &path, int line, int character, bool includeDeclaration) const
{
    struct Place {
        std::int32_t member, line, column, length;
        auto operator<=>(const Place &) const = default;
    };
    std::vector<Place> places;
    for (const std::int32_t found : DeclarationsAt(path, line, character)) {
        for (const std::int32_t d : WithAccessors(found)) {
            const Declaration &declaration = DeclarationAt(d);
            if (includeDeclaration)
                places.push_back({declaration.member, declaration.line, declaration.column, declaration.length});
            for (const std::int32_t u : Group(mReferenceStart, mReferenceOrder, d)) {
                const Use &use = mModel->Uses()[static_cast<std::size_t>(u)];
                if (use.kind != UseKind::NameString)
                    places.push_back({use.member, use.line, use.column, use.length});
            }
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    QJsonArray locations;
    for (const Place &place : places)
        locations.append(Location(place.member, place.line, place.column, place.length));
    return locations;
}

// Only the declarations at the position that are procedures.
std::vector<std::int32_t> ProjectIndex::ProceduresAt(const QString &path, int line, int character) const
{
    std::vector<std::int32_t> procedures;
    for (const std::int32_t d : DeclarationsAt(path, line, character))
        if (DeclarationAt(d).IsProcedure())
            procedures.push_back(d);
    return procedures;
}

// A property's name carries its accessor after a slash, so Get and Let stay apart. The detail is
// the member's key.
QJsonObject ProjectIndex::CallHierarchyItem(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    QString name = NameOf(d);
    if (declaration.IsProperty())
        name += u'/' + AccessorName(declaration.kind);
    const QString &memberKey = mMemberKey[static_cast<std::size_t>(declaration.member)];
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), SymbolKindOf(declaration, MemberKind::Module)},
            {QStringLiteral("detail"), memberKey},
            {QStringLiteral("uri"), mMemberUri[static_cast<std::size_t>(declaration.member)]},
            {QStringLiteral("range"), WholeRange(d)},
            {QStringLiteral("selectionRange"), NameLocation(d)[QLatin1String("range")]}};
}

QJsonArray ProjectIndex::PrepareCallHierarchy(const QString &path, int line, int character) const
{
    QJsonArray items;
    for (const std::int32_t d : ProceduresAt(path, line, character))
        items.append(CallHierarchyItem(d));
    return items;
}

// Only uses whose kind RunsTarget accepts count, and each counted use is grouped under the
// procedure it stands in. Callers are listed in the order they are first met, each with every
// range that calls.
QJsonArray ProjectIndex::IncomingCalls(const QString &path, int line, int character) const
{
    // A caller is the procedure a use that runs the callee stands in; module-level code and a
    // procedure's calls of itself are no callers, as in the call trees.
    std::vector<std::int32_t> callers;
    QHash<std::int32_t, QJsonArray> ranges;
    for (const std::int32_t d : ProceduresAt(path, line, character)) {
        for (const std::int32_t u : Group(mReferenceStart, mReferenceOrder, d)) {
            const Use &use = mModel->Uses()[static_cast<std::size_t>(u)];
            if (use.scope < 0 || use.scope == d || !RunsTarget(use.kind))
                continue;
            // The contains check must come before the append, because ranges[...] creates the
            // entry.
            if (!ranges.contains(use.scope))
                callers.push_back(use.scope);
            ranges[use.scope].append(Range(use.line, use.column, use.line, use.column + use.length));
        }
    }
    QJsonArray calls;
    for (const std::int32_t caller : callers)
        calls.append(QJsonObject{{QStringLiteral("from"), CallHierarchyItem(caller)},
                                 {QStringLiteral("fromRanges"), ranges.value(caller)}});
    return calls;
}

// Walks the uses of d's own member that stand in d and run something. A set target adds each
// procedure in the set, while d itself and anything that is not a procedure are skipped.
QJsonArray ProjectIndex::OutgoingCalls(const QString &path, int line, int character) const
{
    std::vector<std::int32_t> callees;
    QHash<std::int32_t, QJsonArray> ranges;
    for (const std::int32_t d : ProceduresAt(path, line, character)) {
        for (const std::int32_t u : Group(mUseStart, mUseOrder, DeclarationAt(d).member)) {
            const Use &use = mModel->Uses()[static_cast<std::size_t>(u)];
            if (use.scope != d || !RunsTarget(use.kind))
                continue;
            const auto add = [&](std::int32_t callee) {
                if (callee == d || !DeclarationAt(callee).IsProcedure())
                    return;
                if (!ranges.contains(callee))
                    callees.push_back(callee);
                ranges[callee].append(Range(use.line, use.column, use.line, use.column + use.length));
            };
            if (use.target.IsDeclaration())
                add(use.target.value);
            else if (use.target.IsSet())
                for (const std::int32_t callee : mModel->SetMembers(use.target.SetNumber()))
                    add(callee);
        }
    }
    QJsonArray calls;
    for (const std::int32_t callee : callees)
        calls.append(QJsonObject{{QStringLiteral("to"), CallHierarchyItem(callee)},
                                 {QStringLiteral("fromRanges"), ranges.value(callee)}});
    return calls;
}

// Only the first member of the file is listed. The first pass picks shown declarations that have
// no parent, and the second files fields and enum members under their parent's number.
QJsonArray ProjectIndex::DocumentSymbols(const QString &path) const
{
    const std::vector<std::int32_t> members = MembersOfFile(path);
    if (members.empty())
        return {};
    const std::int32_t member = members.front();
    // A Type's fields and an Enum's members go under it; the rest stand at the top.
    QHash<std::int32_t, QJsonArray> children;
    std::vector<std::int32_t> top;
    const auto spans = Group(mDeclarationStart, mDeclarationOrder, member);
    for (const std::int32_t d : spans) {
        const Declaration &declaration = DeclarationAt(d);
        if (declaration.kind == DeclarationKind::Member || !IsShownSymbol(declaration))
            continue;
        if (declaration.parent >= 0)
            continue;
        top.push_back(d);
    }
    const auto symbol = [&](std::int32_t d) {
        const Declaration &declaration = DeclarationAt(d);
        QString name = NameOf(d);
        if (declaration.IsProperty())
            name += u'/' + AccessorName(declaration.kind);
        return QJsonObject{{QStringLiteral("name"), name},
                           {QStringLiteral("kind"), SymbolKindOf(declaration, MemberKind::Module)},
                           {QStringLiteral("range"), WholeRange(d)},
                           {QStringLiteral("selectionRange"), NameLocation(d)[QLatin1String("range")]}};
    };
    for (const std::int32_t d : spans) {
        const Declaration &declaration = DeclarationAt(d);
        if (declaration.parent >= 0 &&
            (declaration.kind == DeclarationKind::Field || declaration.kind == DeclarationKind::EnumMember))
            children[declaration.parent].append(symbol(d));
    }
    QJsonArray symbols;
    for (const std::int32_t d : top) {
        QJsonObject s = symbol(d);
        if (const auto found = children.constFind(d); found != children.cend())
            s.insert(QStringLiteral("children"), found.value());
        symbols.append(s);
    }
    return symbols;
}

// A cache filled on first use, one slot per model name. A null string marks a name not folded yet.
const QString &ProjectIndex::FoldedName(std::int32_t name) const
{
    if (mFoldedNames.empty())
        mFoldedNames.resize(static_cast<std::size_t>(mModel->Names().Count()));
    QString &folded = mFoldedNames[static_cast<std::size_t>(name)];
    if (folded.isNull())
        folded = TextMatch::Fold(mModel->Names().Name(name));
    return folded;
}

// count takes every match. Once limit symbols are in, the loop either stops, when no count is
// wanted, or keeps counting without adding. Example: limit 2, five matches and matched given
// return two symbols and set *matched to 5. A limit of 0 keeps all, and an empty query matches
// every shown declaration.
QJsonArray ProjectIndex::WorkspaceSymbols(const QString &query, int limit, int *matched) const
{
    QJsonArray symbols;
    int count = 0;
    if (mModel) {
        const TextMatch match(query);
        const auto &declarations = mModel->Declarations();
        for (std::size_t i = 0; i < declarations.size(); ++i) {
            const auto d = static_cast<std::int32_t>(i);
            const Declaration &declaration = declarations[i];
            if (!IsShownSymbol(declaration) || static_cast<std::size_t>(declaration.member) >= mMemberFile.size())
                continue;
            if (!match.IsEmpty() && !match.MatchesFolded(FoldedName(declaration.name)))
                continue;
            ++count;
            if (limit > 0 && symbols.size() >= limit) {
                if (!matched)
                    break;
                continue;
            }
            symbols.append(QJsonObject{
                {QStringLiteral("name"), NameOf(d)},
                {QStringLiteral("kind"), SymbolKindOf(declaration, MemberKind::Module)},
                {QStringLiteral("location"), NameLocation(d)},
                {QStringLiteral("containerName"), mMemberKey[static_cast<std::size_t>(declaration.member)]}});
        }
    }
    if (matched)
        *matched = count;
    return symbols;
}

// Walks upward from the line above the statement while lines start with an apostrophe or "Rem ".
// prepend keeps the comment lines in file order. The statement runs from its start line to the
// name's line, so continued lines come along.
QString ProjectIndex::DeclarationText(std::int32_t d) const
{
    const Declaration &declaration = DeclarationAt(d);
    // The comment lines right above the statement, then the statement to its name's line.
    QStringList comments;
    for (int l = declaration.startLine - 1; l >= 0; --l) {
        const QStringView line = LineOf(declaration.member, l).trimmed();
        if (!line.startsWith(u'\'') && !line.startsWith(QLatin1String("Rem "), Qt::CaseInsensitive))
            break;
        comments.prepend(line.toString());
    }
    QStringList statement;
    for (int l = declaration.startLine; l <= declaration.line; ++l)
        statement.append(LineOf(declaration.member, l).trimmed().toString());
    QString text = QStringLiteral("```vb\n") + statement.join(u'\n') + QStringLiteral("\n```");
    if (!comments.isEmpty())
        text += u'\n' + comments.join(u'\n');
    return text;
}

// Each declaration at the position gets its text. A declaration tied to the procedure list adds
// its caller and callee counts and its state; otherwise a declaration flagged unused adds the
// unused state. The range is empty and sits at the asked position.
QJsonValue ProjectIndex::Hover(const QString &path, int line, int character) const
{
    const std::vector<std::int32_t> found = DeclarationsAt(path, line, character);
    if (found.empty())
        return QJsonValue::Null;
    QStringList parts;
    for (const std::int32_t d : found) {
        QString part = DeclarationText(d);
        // codeListIndex has one entry per declaration, since the constructor rebuilds it whenever
        // its size differs from the model's declarations.
        if (const std::int32_t p = mProject.codeListIndex[static_cast<std::size_t>(d)]; p >= 0) {
            const CrossReference &xref = mProject.xref;
            part +=
                QStringLiteral("\n\n") + QCoreApplication::translate("LanguageServer", "呼出元 %1 件 / 呼出先 %2 件")
                                             .arg(xref.CallerCount(p))
                                             .arg(xref.CalleeCount(p));
            if (const QString state = CrossReference::StateText(xref.State(p)); !state.isEmpty())
                part += QStringLiteral(" (") + state + u')';
        } else if (mUnusedDeclaration[static_cast<std::size_t>(d)]) {
            part += QStringLiteral("\n\n") + CrossReference::StateText(UseState::Unused);
        }
        parts.append(part);
    }
    return QJsonObject{
        {QStringLiteral("contents"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("markdown")},
                                                 {QStringLiteral("value"), parts.join(QStringLiteral("\n\n---\n\n"))}}},
        {QStringLiteral("range"), Range(line, character, line, character)}};
}

// Diagnostics are grouped by file path. A declaration tied to the procedure list is judged by its
// cross-reference state: Used gives nothing, NeedsReview gives an information diagnostic without a
// tag, and every other state gives a tagged hint. A declaration not in the list gets a tagged hint
// only when flagged unused.
QHash<QString, QJsonArray> ProjectIndex::Diagnostics() const
{
    QHash<QString, QJsonArray> byFile;
    const auto add = [&](const QString &path, QJsonObject diagnostic) {
        diagnostic.insert(QStringLiteral("source"), QStringLiteral("kestrune"));
        byFile[path].append(diagnostic);
    };
    if (mModel) {
        const auto &declarations = mModel->Declarations();
        for (std::size_t i = 0; i < declarations.size(); ++i) {
            const auto d = static_cast<std::int32_t>(i);
            const Declaration &declaration = declarations[i];
            // A declaration outside the member table has no file to show on.
            if (static_cast<std::size_t>(declaration.member) >= mMemberFile.size())
                continue;
            QJsonObject diagnostic;
            if (const std::int32_t p = mProject.codeListIndex[i]; p >= 0) {
                const UseState state = mProject.xref.State(p);
                if (state == UseState::Used)
                    continue;
                const bool review = state == UseState::NeedsReview;
                const QString message =
                    review
                        ? QCoreApplication::translate("LanguageServer", "要確認: %1 は実行時に呼ばれるかもしれません")
                    : state == UseState::Unused
                        ? QCoreApplication::translate("LanguageServer", "未使用: %1 はどこからも呼ばれません")
                        : QCoreApplication::translate("LanguageServer",
                                                      "未使用(間接): %1 を呼ぶのは使われないプロシージャだけです");
                diagnostic = {{QStringLiteral("severity"), review ? kInformation : kHint},
                              {QStringLiteral("message"), message.arg(NameOf(d))}};
                if (!review)
                    diagnostic.insert(QStringLiteral("tags"), QJsonArray{kTagUnnecessary});
            } else if (mUnusedDeclaration[i]) {
                diagnostic = {{QStringLiteral("severity"), kHint},
                              {QStringLiteral("message"),
                               QCoreApplication::translate("LanguageServer", "未使用の宣言: %1").arg(NameOf(d))},
                              {QStringLiteral("tags"), QJsonArray{kTagUnnecessary}}};
            } else {
                continue;
            }
            diagnostic.insert(QStringLiteral("range"), NameLocation(d)[QLatin1String("range")]);
            add(FileOfMember(declaration.member), diagnostic);
        }
    }
    // The load's problems go on the file they name (a member, a project file), else on the project.
    const QDir folder = QFileInfo(mProject.path).absoluteDir();
    for (const Problem &problem : mProject.problems) {
        // A problem's file is relative to the project file's folder, and an empty one means the
        // project file itself.
        QString file = problem.file.isEmpty()
                           ? mProject.path
                           : QDir::cleanPath(folder.absoluteFilePath(QDir::fromNativeSeparators(problem.file)));
        int line = problem.line;
        if (!HoldsFile(file)) {
            file = mProject.path;
            line = 0;
        }
        const int at = std::max(line - 1, 0);
        add(file, {{QStringLiteral("severity"), kWarning},
                   {QStringLiteral("message"), problem.message},
                   {QStringLiteral("range"), Range(at, 0, line > 0 ? at + 1 : 0, 0)}});
    }
    return byFile;
}
