#include "analysis/CodeCallReading.h"

#include "analysis/CallReading.h"
#include "analysis/ProcedureList.h"
#include "analysis/References.h"
#include "project/ProjectTree.h"
#include "vb/CodeModel.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

std::uint64_t MemberName(std::int32_t member, std::int32_t name)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(member)) << 32 | static_cast<std::uint32_t>(name);
}

// A listed procedure's name without its accessor ("Count" of a property's "Count/Get").
QStringView NameOfItem(const ProcedureItem &item)
{
    const qsizetype slash = item.name.indexOf(u'/');
    return slash < 0 ? QStringView(item.name) : QStringView(item.name).first(slash);
}

// The code model of a load, and what ties its declarations to the procedure list.
struct LoadModel {
    const CodeModel &model;
    std::vector<std::int32_t> memberProject; // per member
    std::span<const std::int32_t> listIndex; // per declaration: its procedure-list index, or -1
    std::vector<std::int32_t> ownListIndex;  // when the input's does not fit the model

    explicit LoadModel(const CallReadingInput &input) : model(*input.model), listIndex(input.listIndex)
    {
        for (const MemberFacts &facts : input.members)
            memberProject.push_back(facts.project);
        if (listIndex.size() != model.Declarations().size()) {
            ownListIndex = ListIndexOfDeclarations(model, input.procedures, MemberKeysOf(input.members));
            listIndex = ownListIndex;
        }
    }

    std::int32_t ListIndexOf(std::int32_t declaration) const
    {
        return declaration >= 0 ? listIndex[static_cast<std::size_t>(declaration)] : -1;
    }
};

// The places where the code names something late bound (a member of an object of unknown type, a
// name in a string CallByName calls), and which of the load's procedures each can reach: only
// what an object's member can be (a public procedure of a class, form, user control, page or
// document; a Friend one from its own project), of the accessor the use runs (a read a Get or a
// Function, an assignment a Let, a Set a Set, a call a Sub or Function), from a project that is
// the procedure's or uses it.
class LatePlaces final {
public:
    explicit LatePlaces(const std::vector<std::int32_t> &memberProject) : mMemberProject(memberProject) {}

    void Add(const Use &use)
    {
        if (use.name < 0)
            return;
        const std::int32_t project = mMemberProject[static_cast<std::size_t>(use.member)];
        const std::uint8_t how = HowOf(use.kind);
        const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(use.name)) << 32 |
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(project)) << 3 | how;
        if (!mSeen.insert(key).second)
            return; // the first place of each name, project and kind of use is enough
        mPlaces.push_back({use.name,
                           project,
                           how,
                           {use.kind == UseKind::NameString ? UnresolvedPlace::Kind::NameInString
                                                            : UnresolvedPlace::Kind::MemberOfUnknownObject,
                            use.member, use.line}});
    }

    // Sorts the places by name, each name's in the order the code holds them.
    void Finish()
    {
        std::stable_sort(mPlaces.begin(), mPlaces.end(),
                         [](const Place &a, const Place &b) { return a.name < b.name; });
    }

    // The first place that can reach the declaration, a procedure of a member of that kind; a place
    // of member -1 when none can. references(from, to): whether project from is or uses project to.
    template <typename References>
    UnresolvedPlace Reaching(const Declaration &d, const QString &memberKind, References &&references) const
    {
        if (memberKind == QLatin1StringView("MODULE") || d.scope == Scope::Private)
            return {};
        const auto first = std::lower_bound(mPlaces.begin(), mPlaces.end(), d.name,
                                            [](const Place &place, std::int32_t name) { return place.name < name; });
        const std::int32_t project = mMemberProject[static_cast<std::size_t>(d.member)];
        for (auto it = first; it != mPlaces.end() && it->name == d.name; ++it) {
            if (!Runs(it->how, d.kind) || !references(it->project, project))
                continue;
            if (d.scope == Scope::Friend && it->project != project)
                continue;
            return it->place;
        }
        return {};
    }

private:
    enum How : std::uint8_t { Read, Write, SetTo, Call, ByName };

    static std::uint8_t HowOf(UseKind kind)
    {
        switch (kind) {
        case UseKind::Write:
            return Write;
        case UseKind::Set:
            return SetTo;
        case UseKind::Call:
            return Call;
        case UseKind::NameString:
            return ByName;
        default:
            return Read;
        }
    }

    // Whether a late-bound use of that kind can run a procedure of that kind.
    static bool Runs(std::uint8_t how, DeclarationKind kind)
    {
        switch (kind) {
        case DeclarationKind::Sub:
            return how == Call || how == ByName;
        case DeclarationKind::Function:
            return how == Call || how == Read || how == ByName;
        case DeclarationKind::PropertyGet:
            return how == Read || how == ByName;
        case DeclarationKind::PropertyLet:
            return how == Write || how == ByName;
        case DeclarationKind::PropertySet:
            return how == SetTo || how == ByName;
        default:
            return true;
        }
    }

    struct Place {
        std::int32_t name;
        std::int32_t project;
        std::uint8_t how;
        UnresolvedPlace place;
    };

    const std::vector<std::int32_t> &mMemberProject;
    std::vector<Place> mPlaces;
    std::unordered_set<std::uint64_t> mSeen;
};

} // namespace

std::vector<QString> MemberKeysOf(std::span<const MemberFacts> members)
{
    std::vector<QString> keys;
    keys.reserve(members.size());
    for (const MemberFacts &facts : members)
        keys.push_back(facts.key);
    return keys;
}

std::vector<std::int32_t> ListIndexOfDeclarations(const CodeModel &model, const ProcedureList &procedures,
                                                  std::span<const QString> memberKeys)
{
    QHash<QString, std::int32_t> memberOfKey;
    for (std::size_t m = 0; m < memberKeys.size(); ++m)
        memberOfKey.insert(memberKeys[m], static_cast<std::int32_t>(m));
    // Keyed by member, name and accessor: the name's number fits 30 bits, the accessor two.
    const auto keyOf = [](std::int32_t member, std::int32_t name, std::uint64_t accessor) {
        return MemberName(member, name) << 2 | accessor;
    };
    std::unordered_map<std::uint64_t, std::int32_t> listed;
    for (int p = 0; p < procedures.Count(); ++p) {
        const ProcedureItem &item = procedures.At(p);
        const std::int32_t member = memberOfKey.value(item.member, -1);
        const QStringView name = NameOfItem(item);
        const std::int32_t number = model.Names().Find(name);
        if (member >= 0 && number >= 0)
            listed.emplace(keyOf(member, number, AccessorNumber(QStringView(item.name).sliced(name.size()).mid(1))), p);
    }
    std::vector<std::int32_t> listIndex(model.Declarations().size(), -1);
    for (std::size_t d = 0; d < model.Declarations().size(); ++d) {
        const Declaration &declaration = model.Declarations()[d];
        if (!declaration.IsProcedure() && declaration.kind != DeclarationKind::Event)
            continue;
        const auto found = listed.find(keyOf(declaration.member, declaration.name, AccessorNumber(declaration.kind)));
        if (found != listed.end())
            listIndex[d] = found->second;
    }
    return listIndex;
}

std::uint64_t AccessorNumber(DeclarationKind kind)
{
    switch (kind) {
    case DeclarationKind::PropertyGet:
        return 1;
    case DeclarationKind::PropertyLet:
        return 2;
    case DeclarationKind::PropertySet:
        return 3;
    default:
        return 0;
    }
}

std::uint64_t AccessorNumber(QStringView written)
{
    if (written.compare(AccessorName(DeclarationKind::PropertyGet), Qt::CaseInsensitive) == 0)
        return AccessorNumber(DeclarationKind::PropertyGet);
    if (written.compare(AccessorName(DeclarationKind::PropertyLet), Qt::CaseInsensitive) == 0)
        return AccessorNumber(DeclarationKind::PropertyLet);
    return written.isEmpty() ? 0 : AccessorNumber(DeclarationKind::PropertySet);
}

bool RunsTarget(UseKind kind)
{
    switch (kind) {
    case UseKind::Call:
    case UseKind::Read:
    case UseKind::Write:
    case UseKind::Set:
    case UseKind::Qualifier:
        return true;
    default:
        return false;
    }
}

CallRelation ReadCallsAsCode(const CallReadingInput &input)
{
    const LoadModel load(input);
    const CodeModel &model = load.model;
    const ProcedureList &procedures = input.procedures;
    CallRelation::Builder relation(procedures.Count());

    // A client of a component calls only what it serves.
    const auto mayCall = [&](const Use &use, std::int32_t callee) {
        const int from = load.memberProject[static_cast<std::size_t>(use.member)];
        return from == procedures.At(callee).project ||
               (input.group && input.group->callableFromOutside[static_cast<std::size_t>(callee)]);
    };
    std::vector<std::int32_t> relationSet(static_cast<std::size_t>(model.SetCount()), -2);
    LatePlaces late(load.memberProject);
    std::vector<std::int32_t> members;
    for (const Use &use : model.Uses()) {
        if (use.target.IsLateBound()) {
            late.Add(use);
            continue;
        }
        if (use.scope < 0)
            continue; // module-level code runs nothing
        const std::int32_t caller = load.ListIndexOf(use.scope);
        if (use.kind == UseKind::AddressOf) {
            // Its address goes to the system, which calls it as it calls a handler.
            if (const std::int32_t callee = use.target.IsDeclaration() ? load.ListIndexOf(use.target.value) : -1;
                callee >= 0)
                relation.AddCallFromOther(callee);
            continue;
        }
        if (!RunsTarget(use.kind))
            continue;
        if (use.target.IsDeclaration()) {
            const std::int32_t callee = load.ListIndexOf(use.target.value);
            if (callee < 0 || callee == caller || !mayCall(use, callee))
                continue;
            if (caller < 0)
                relation.AddCallFromOther(callee);
            else
                relation.AddCall(caller, callee);
        } else if (use.target.IsSet()) {
            std::int32_t &set = relationSet[static_cast<std::size_t>(use.target.SetNumber())];
            if (set == -2) {
                members.clear();
                for (const std::int32_t d : model.SetMembers(use.target.SetNumber())) {
                    if (const std::int32_t p = load.ListIndexOf(d); p >= 0)
                        members.push_back(p);
                }
                std::sort(members.begin(), members.end());
                members.erase(std::unique(members.begin(), members.end()), members.end());
                set = members.empty() ? -1 : relation.AddSet(members);
            }
            if (set == -1)
                continue;
            if (caller < 0)
                relation.AddSetCallFromOther(set);
            else
                relation.AddSetCall(caller, set);
        }
    }
    late.Finish();
    // The code names these where the reading cannot tell what runs: a member of an object of
    // unknown type or a name in a string that can reach it, a member the object's default call or
    // the host runs unnamed, a public member of a class whose instance is handed outside.
    std::vector<UnresolvedPlace> handedOut(load.memberProject.size());
    for (const HandedOut &handed : model.HandedOutInstances())
        handedOut[static_cast<std::size_t>(handed.member)] = {UnresolvedPlace::Kind::HandedOut, handed.placeMember,
                                                              handed.line};
    const auto groupReferences = [&](std::int32_t from, std::int32_t to) {
        return from == to || (input.group && input.group->References(from, to));
    };
    std::vector<std::uint8_t> reasoned(static_cast<std::size_t>(procedures.Count()), 0);
    for (std::size_t d = 0; d < model.Declarations().size(); ++d) {
        const std::int32_t p = load.ListIndexOf(static_cast<std::int32_t>(d));
        if (p < 0 || reasoned[static_cast<std::size_t>(p)])
            continue;
        const Declaration &declaration = model.Declarations()[d];
        UnresolvedPlace place = late.Reaching(
            declaration, input.members[static_cast<std::size_t>(declaration.member)].kind, groupReferences);
        if (place.member < 0 && model.IsCalledUnnamed(static_cast<std::int32_t>(d)))
            place = {UnresolvedPlace::Kind::DefaultMember, declaration.member, declaration.line};
        if (place.member < 0 && declaration.scope != Scope::Private && declaration.scope != Scope::Friend)
            place = handedOut[static_cast<std::size_t>(declaration.member)];
        if (place.member >= 0) {
            relation.AddNamedUnresolved(p, place);
            reasoned[static_cast<std::size_t>(p)] = 1;
        }
    }
    relation.SetTreesFollowRelation();
    return relation.Finish();
}

References ReadReferences(const CallReadingInput &input)
{
    // Places are kept by node: the procedure list plays no part.
    const CodeModel &model = *input.model;
    const ProjectTree &tree = input.tree;

    std::vector<References::Member> members;
    for (const MemberFacts &facts : input.members)
        members.push_back({tree.Find(facts.key), facts.file});
    // The nodes of each member's declarations by the name its key ends in and, for a property, its
    // accessor: a place names the accessor the use runs, as the call does.
    std::unordered_map<std::uint64_t, std::vector<NodeIndex>> nodesByName;
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (members[m].node == kNoNode)
            continue;
        for (const NodeIndex child : tree.Children(members[m].node)) {
            if (tree.IsCallNode(child))
                continue;
            QStringView name = tree.OwnKey(child);
            name = name.sliced(name.lastIndexOf(u'.') + 1);
            QStringView accessor;
            if (const qsizetype slash = name.indexOf(u'/'); slash >= 0) {
                accessor = name.sliced(slash + 1);
                name = name.first(slash);
            }
            if (const std::int32_t number = model.Names().Find(name); number >= 0 && !name.isEmpty())
                nodesByName[MemberName(static_cast<std::int32_t>(m), number) << 2 | AccessorNumber(accessor)].push_back(
                    child);
        }
    }
    const auto nodesOf = [&](std::int32_t d) -> const std::vector<NodeIndex> * {
        const Declaration *declaration = &model.DeclarationAt(d);
        if (declaration->kind == DeclarationKind::EnumMember)
            declaration = &model.DeclarationAt(declaration->parent); // a member's name stands for its Enum
        switch (declaration->kind) {
        case DeclarationKind::Variable:
        case DeclarationKind::Constant:
            if (declaration->parent >= 0)
                return nullptr; // a local constant
            break;
        case DeclarationKind::Sub:
        case DeclarationKind::Function:
        case DeclarationKind::PropertyGet:
        case DeclarationKind::PropertyLet:
        case DeclarationKind::PropertySet:
        case DeclarationKind::Declare:
        case DeclarationKind::Type:
        case DeclarationKind::Enum:
        case DeclarationKind::Event:
            break;
        default:
            return nullptr;
        }
        const auto found = nodesByName.find(MemberName(declaration->member, declaration->name) << 2 |
                                            AccessorNumber(declaration->kind));
        return found == nodesByName.end() ? nullptr : &found->second;
    };

    // The public variables of classes, forms and user controls by name: a late-bound name may name
    // one (a property of its objects) at run time.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> objectVariables;
    for (std::size_t d = 0; d < model.Declarations().size(); ++d) {
        const Declaration &declaration = model.Declarations()[d];
        if (declaration.kind == DeclarationKind::Variable && declaration.parent < 0 && !declaration.IsPrivate() &&
            input.members[static_cast<std::size_t>(declaration.member)].kind != QLatin1StringView("MODULE"))
            objectVariables[declaration.name].push_back(static_cast<std::int32_t>(d));
    }
    const auto projectOf = [&](std::int32_t member) { return input.members[static_cast<std::size_t>(member)].project; };
    const auto reaches = [&](const Use &use, const Declaration &variable) {
        const int from = projectOf(use.member);
        const int to = projectOf(variable.member);
        return from == to || (input.group && input.group->References(from, to));
    };

    References::Builder references(std::move(members));
    const auto add = [&](const Use &use, std::int32_t d, bool late = false) {
        if (const auto *nodes = nodesOf(d)) {
            for (const NodeIndex node : *nodes)
                references.Add(node, {use.member, use.line, use.column, use.length, late,
                                      late && use.kind == UseKind::NameString, use.unnamed});
        }
    };
    for (const Use &use : model.Uses()) {
        if (use.kind == UseKind::Label)
            continue;
        if (use.target.IsLateBound()) {
            const auto found = use.name >= 0 ? objectVariables.find(use.name) : objectVariables.end();
            if (found == objectVariables.end())
                continue;
            for (const std::int32_t d : found->second) {
                if (reaches(use, model.DeclarationAt(d)))
                    add(use, d, true);
            }
        } else if (use.kind == UseKind::NameString) {
            continue;
        } else if (use.target.IsDeclaration()) {
            add(use, use.target.value);
        } else if (use.target.IsSet()) {
            for (const std::int32_t d : model.SetMembers(use.target.SetNumber()))
                add(use, d);
        }
    }
    return references.Finish();
}
