#include "vb/JoinedCode.h"

#include "base/SourceText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

// Resolves every name the joined members' code uses, as VB resolves names: innermost first for a
// name alone, through the qualifier's declared type after a "." (link by link), and through what
// the code runs without naming it (an object's default member, its enumerator).

namespace {

// What a value is known to be, for what follows its ".": a member of the load (>= 0), a user-defined
// Type or an Enum (-2 - its declaration), or nothing known (-1).
constexpr std::int32_t kUnknownType = -1;

// A lookup that found nothing: not even a late-bound member (a name the code does not declare).
constexpr UseTarget kNothing{std::numeric_limits<std::int32_t>::min()};
bool IsNothing(UseTarget target)
{
    return target.value == kNothing.value;
}

// The type a type character stands for, as a folded name ("string" of "$").
QLatin1StringView TypeOfCharacter(std::uint8_t character)
{
    switch (character) {
    case '$':
        return QLatin1StringView("string");
    case '%':
        return QLatin1StringView("integer");
    case '&':
        return QLatin1StringView("long");
    case '!':
        return QLatin1StringView("single");
    case '#':
        return QLatin1StringView("double");
    case '@':
        return QLatin1StringView("currency");
    default:
        return QLatin1StringView();
    }
}

// The members of the object VB wraps round a user control on its container (the Extender): a
// container's "ctlX.Visible" is the Extender's, not the control's own member of that name.
const char *const kExtenderMembers[] = {
    "align",
    "cancel",
    "causesvalidation",
    "container",
    "datafield",
    "datamember",
    "datasource",
    "databindings",
    "default",
    "drag",
    "dragicon",
    "dragmode",
    "height",
    "helpcontextid",
    "index",
    "left",
    "move",
    "name",
    "negotiate",
    "parent",
    "setfocus",
    "tabindex",
    "tabstop",
    "tag",
    "tooltiptext",
    "top",
    "visible",
    "whatsthishelpid",
    "width",
    "zorder",
};

// Receivers of values that keep them and call nothing on them: handing an instance to one is not
// handing it to code that may call its members.
const char *const kPassiveContainers[] = {"collection", "dictionary"};

} // namespace

class NameResolver final {
public:
    NameResolver(JoinedCode &joined, std::span<const CodeProjectInput> projects)
        : mJoined(joined), mModel(joined.model), mProjects(projects)
    {
    }

    CodeModel Resolve()
    {
        // Each project's Name as a name's number, looked up once rather than at every use.
        for (const CodeProjectInput &project : mProjects) {
            const std::int32_t name = mModel.mNames.Find(project.name);
            mProjectName.push_back(name);
            if (name >= 0)
                mLibraryNames.push_back(name);
        }
        std::sort(mLibraryNames.begin(), mLibraryNames.end());
        for (const DispatchId &id : mJoined.dispatchIds) {
            const std::int32_t member = Declared(id.declaration).member;
            if (id.id == 0)
                mDefaults.emplace(member, id.declaration);
            else if (id.id == -4)
                mEnumerators.emplace(member, id.declaration);
        }
        const std::size_t count = mJoined.raw.size();
        mTypeOf.assign(count, kUnknownType);
        mRunsForValue.assign(count, 0);
        mTarget.assign(count, kNothing.value);
        std::size_t nextReDim = 0;
        for (std::size_t r = 0; r < count; ++r) {
            const RawUse &raw = mJoined.raw[r];
            if (raw.role == Role::ReDim) {
                const ReDimType &redim = mJoined.reDims[nextReDim++];
                ResolveReDim(raw, redim.typeName, redim.typeLibrary, r);
                continue;
            }
            ResolveUse(raw, r);
        }
        NoteHandedOut();
        std::sort(mModel.mCalledUnnamed.begin(), mModel.mCalledUnnamed.end());
        return std::move(mModel);
    }

private:
    const Declaration &Declared(std::int32_t d) const { return mModel.mDeclarations[static_cast<std::size_t>(d)]; }
    const JoinedMember &MemberAt(std::int32_t m) const { return mJoined.members[static_cast<std::size_t>(m)]; }
    QStringView NameText(std::int32_t name) const { return mModel.mNames.Name(name); }

    std::optional<DeclarationTable::Chain> Find(Table table, std::int32_t scope, std::int32_t name) const
    {
        return mJoined.Find(table, scope, name);
    }

    void ResolveUse(const RawUse &raw, std::size_t r)
    {
        if (raw.role == Role::NameString) {
            const std::int32_t name =
                mModel.mNames.Find(MemberAt(raw.member).source->Line(raw.line).sliced(raw.column, raw.length));
            if (IsLateBindable(name)) {
                RawUse named = raw;
                named.name = name;
                Record(named, UseTarget(), UseKind::NameString);
            }
            return;
        }
        if (raw.role == Role::Label) {
            if (const auto labels = raw.scope >= 0 ? Find(Table::Local, raw.scope, raw.name) : std::nullopt) {
                for (const std::int32_t d : *labels) {
                    if (Declared(d).kind == DeclarationKind::Label) {
                        Record(raw, UseTarget::Declaration(d), UseKind::Label);
                        break;
                    }
                }
            }
            return;
        }
        if (raw.role == Role::Type) {
            const std::int32_t project = MemberAt(raw.member).project;
            std::int32_t library = -1;
            if (raw.qualifier >= 0)
                library = mJoined.raw[static_cast<std::size_t>(raw.qualifier)].name;
            const std::int32_t type = ResolveTypeName(project, raw.member, library, raw.name);
            mTypeOf[r] = type;
            if (type >= 0)
                Record(raw, UseTarget::Declaration(MemberAt(type).declaration), UseKind::Type);
            else if (type <= -2)
                Record(raw, UseTarget::Declaration(-2 - type), UseKind::Type);
            return;
        }
        UseTarget target;
        if (raw.qualifier == kBare) {
            if (raw.scope >= 0 && raw.name == Declared(raw.scope).name) {
                // The procedure's own name in its body: its return value, or itself again.
                mTypeOf[r] = TypeOfDeclaration(raw.scope);
                mTarget[r] = raw.scope;
                return;
            }
            if (IsKeyword(NameText(raw.name), QLatin1StringView("ME"))) {
                mTypeOf[r] = raw.member;
                mTarget[r] = MemberAt(raw.member).declaration;
                return;
            }
            target = LookupBare(raw);
        } else if (raw.qualifier == kUnknownQualifier) {
            if (IsLateBindable(raw.name))
                Record(raw, UseTarget(), KindOf(raw.role, nullptr));
            mTarget[r] = UseTarget().value;
            return;
        } else {
            const auto q = static_cast<std::size_t>(raw.qualifier);
            const RawUse &qualifier = mJoined.raw[q];
            const std::int32_t type = mTypeOf[q];
            if (type == kUnknownType) {
                // A library's name before a type's ("VB.Form") or before its own member
                // ("CipherMode.CFB", "Screen.ActiveForm") is no late-bound member.
                if (qualifier.role == Role::Type || IsLibraryQualifier(qualifier) || IsLibraryName(qualifier, q))
                    return;
                mTarget[r] = UseTarget().value;
                if (IsLateBindable(raw.name))
                    Record(raw, UseTarget(), KindOf(raw.role, nullptr));
                return;
            }
            if (IsUserControlOnContainer(q, type)) {
                // "ctlX.Visible" is the Extender's; "ctlX.Object" the control itself.
                if (IsKeyword(NameText(raw.name), QLatin1StringView("OBJECT"))) {
                    mTypeOf[r] = type;
                    return;
                }
                if (IsExtenderMember(raw.name))
                    return;
            }
            target = LookupIn(type, raw);
        }
        if (IsNothing(target))
            return;
        if (target.IsDeclaration() && !MatchesTypeCharacter(raw, target.value))
            return; // "Left$" beside a property Left As Single is VBA's Left$
        mTarget[r] = target.value;
        if (target.IsDeclaration()) {
            const std::int32_t d = target.value;
            const Declaration &declaration = Declared(d);
            const UseKind kind = KindOf(raw.role, &declaration);
            mTypeOf[r] = TypeOfDeclaration(d);
            // What follows it is reached through code run for its value: a Function, a
            // Property Get, or a link after one.
            const bool chained = raw.qualifier >= 0 && mRunsForValue[static_cast<std::size_t>(raw.qualifier)];
            mRunsForValue[r] = chained || declaration.kind == DeclarationKind::Function ||
                               declaration.kind == DeclarationKind::PropertyGet ||
                               declaration.kind == DeclarationKind::Declare;
            // The procedure named in its own body ("Me.F.G" inside F) is no use of itself, but its
            // type still qualifies what follows.
            if (d != raw.scope) {
                Record(raw, target, kind);
                mModel.mUses.back().throughChain = chained;
            }
            RunUnnamed(raw, r, declaration);
        } else if (target.IsSet()) {
            Record(raw, target, KindOf(raw.role, nullptr));
        }
    }

    // What the code runs of an object without naming it: its default member when it is indexed
    // ("c(1)") or its value is taken ("x = obj", "obj = 3"), its enumerator in For Each.
    void RunUnnamed(const RawUse &raw, std::size_t r, const Declaration &declaration)
    {
        const std::int32_t type = mTypeOf[r];
        if (type < 0)
            return;
        if (raw.Has(RawUse::Enumerated)) {
            if (const auto found = mEnumerators.find(type); found != mEnumerators.end())
                RecordUnnamed(raw, found->second, UseKind::Call);
            return;
        }
        const bool indexed = raw.Has(RawUse::Indexed) && IsIndexedAsDefault(declaration);
        const bool valueTaken = raw.Has(RawUse::WholeValue) || (raw.role == Role::Write && IsValueHolder(declaration));
        if (!indexed && !valueTaken)
            return;
        const auto defaults = mDefaults.equal_range(type);
        if (defaults.first == defaults.second)
            return;
        std::vector<std::int32_t> candidates;
        for (auto it = defaults.first; it != defaults.second; ++it)
            candidates.push_back(it->second);
        std::sort(candidates.begin(), candidates.end());
        const Role role = raw.role == Role::Write ? Role::Write : (raw.role == Role::Set ? Role::Set : Role::Read);
        const UseTarget chosen = Choose(candidates, role);
        const Declaration &member = Declared(chosen.value);
        RecordUnnamed(raw, chosen.value, KindOf(role, &member));
        // What follows the index is the default member's value: "c(1).Size".
        mTypeOf[r] = TypeOfDeclaration(chosen.value);
        mRunsForValue[r] = 1;
    }

    // Whether an index on the declaration is an index on its object, which its default member
    // takes: not an array's, and not a procedure's own arguments.
    bool IsIndexedAsDefault(const Declaration &d)
    {
        if (d.isArray)
            return false;
        switch (d.kind) {
        case DeclarationKind::Variable:
        case DeclarationKind::Local:
        case DeclarationKind::Parameter:
        case DeclarationKind::Field:
        case DeclarationKind::Control:
            return true;
        case DeclarationKind::Function:
        case DeclarationKind::PropertyGet:
            return !HasParameters(d);
        default:
            return false;
        }
    }

    static bool IsValueHolder(const Declaration &d)
    {
        return !d.isArray && (d.kind == DeclarationKind::Variable || d.kind == DeclarationKind::Local ||
                              d.kind == DeclarationKind::Parameter || d.kind == DeclarationKind::Field);
    }

    bool HasParameters(const Declaration &procedure)
    {
        if (mHasParameters.empty()) {
            mHasParameters.assign(mModel.mDeclarations.size(), 0);
            for (const Declaration &d : mModel.mDeclarations) {
                if (d.kind == DeclarationKind::Parameter && d.parent >= 0)
                    mHasParameters[static_cast<std::size_t>(d.parent)] = 1;
            }
        }
        const auto at = static_cast<std::size_t>(&procedure - mModel.mDeclarations.data());
        return at < mHasParameters.size() && mHasParameters[at];
    }

    // Whether a name's type character agrees with the declaration's type: a procedure or variable
    // declared with another type is not what "Name$" names (VB's own Left$ beside a property Left
    // As Single). A declaration without a type written may take any (DefStr and the like).
    bool MatchesTypeCharacter(const RawUse &raw, std::int32_t d) const
    {
        if (raw.typeCharacter == 0)
            return true;
        const Declaration &declaration = Declared(d);
        const QLatin1StringView wanted = TypeOfCharacter(raw.typeCharacter);
        if (declaration.typeCharacter != 0)
            return TypeOfCharacter(declaration.typeCharacter) == wanted;
        if (declaration.typeName < 0 || declaration.kind == DeclarationKind::Member ||
            declaration.kind == DeclarationKind::Control)
            return true;
        return declaration.typeLibrary < 0 ? NameText(declaration.typeName) == wanted : true;
    }

    // Whether the qualifier at q stands for a user control placed on a form: what follows its "."
    // may be the Extender's.
    bool IsUserControlOnContainer(std::size_t q, std::int32_t type) const
    {
        return mTarget[q] >= 0 && Declared(mTarget[q]).kind == DeclarationKind::Control &&
               MemberAt(type).kind == MemberKind::UserControl;
    }

    bool IsExtenderMember(std::int32_t name) const
    {
        const QStringView text = NameText(name);
        return std::any_of(std::begin(kExtenderMembers), std::end(kExtenderMembers),
                           [&](const char *member) { return text == QLatin1StringView(member); });
    }

    bool IsLibraryQualifier(const RawUse &qualifier) const
    {
        return std::binary_search(mLibraryNames.begin(), mLibraryNames.end(), qualifier.name);
    }

    // Whether the qualifier is a name the project does not declare, written alone and without
    // arguments, in a member that declares every variable (Option Explicit): a library's class,
    // Enum, module or global object, whose member follows ("CipherMode.CFB", "Screen.ActiveForm").
    bool IsLibraryName(const RawUse &qualifier, std::size_t q) const
    {
        return qualifier.qualifier == kBare && mTarget[q] == kNothing.value && !qualifier.Has(RawUse::Indexed) &&
               mModel.mTraits[static_cast<std::size_t>(qualifier.member)].optionExplicit;
    }

    // Whether a late-bound name may name something of the project: a procedure or event, or a
    // public variable of a class, form or user control (a property of its objects).
    bool IsLateBindable(std::int32_t name)
    {
        if (mLateBindable.empty()) {
            mLateBindable.assign(static_cast<std::size_t>(mModel.mNames.Count()), 0);
            for (const Declaration &d : mModel.mDeclarations) {
                if (d.IsProcedure() || d.kind == DeclarationKind::Event ||
                    (d.kind == DeclarationKind::Variable && d.parent < 0 && !d.IsPrivate() &&
                     MemberAt(d.member).kind != MemberKind::Module))
                    mLateBindable[static_cast<std::size_t>(d.name)] = 1;
            }
        }
        return name >= 0 && static_cast<std::size_t>(name) < mLateBindable.size() &&
               mLateBindable[static_cast<std::size_t>(name)];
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

    void RecordUnnamed(const RawUse &raw, std::int32_t d, UseKind kind)
    {
        RawUse named = raw;
        named.name = Declared(d).name;
        Record(named, UseTarget::Declaration(d), kind);
        mModel.mUses.back().unnamed = true;
    }

    // "ReDim x(...)": the variable of that name in scope, or a local declared here.
    void ResolveReDim(const RawUse &raw, std::int32_t typeName, std::int32_t typeLibrary, std::size_t r)
    {
        const UseTarget target = LookupBare(raw);
        if (!IsNothing(target) && target.IsDeclaration()) {
            const Declaration &d = Declared(target.value);
            if (d.kind == DeclarationKind::Variable || d.kind == DeclarationKind::Local ||
                d.kind == DeclarationKind::Parameter || d.kind == DeclarationKind::Field) {
                mTypeOf[r] = TypeOfDeclaration(target.value);
                mTarget[r] = target.value;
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
        d.isArray = true;
        d.typeName = typeName;
        d.typeLibrary = typeLibrary;
        const auto number = static_cast<std::int32_t>(mModel.mDeclarations.size());
        mModel.mDeclarations.push_back(d);
        mJoined.Enter(Table::Local, raw.scope, d.name, number);
        mTarget[r] = number;
    }

    // A bare name, innermost first: the procedure's parameters and locals, the member's
    // module-level names, the project's public names (variables before members of the same name),
    // the project's members, then what the projects it uses lend it (their public Enums and
    // Types, their global classes' members).
    UseTarget LookupBare(const RawUse &raw)
    {
        if (raw.scope >= 0) {
            if (const auto locals = Find(Table::Local, raw.scope, raw.name)) {
                for (const std::int32_t d : *locals) {
                    if (Declared(d).kind != DeclarationKind::Label)
                        return UseTarget::Declaration(d);
                }
            }
        }
        if (const auto own = Find(Table::Module, raw.member, raw.name))
            return Choose(*own, raw.role);
        const std::int32_t project = MemberAt(raw.member).project;
        if (const auto shared = Find(Table::Public, project, raw.name))
            return ChooseAmongModules(project, raw.name, *shared, raw.role);
        if (const auto members = Find(Table::Members, project, raw.name))
            return UseTarget::Declaration(members->front());
        if (const auto lent = Find(Table::Exported, project, raw.name))
            return Choose(*lent, raw.role);
        if (const CodeProjectInput *own = ProjectAt(project)) {
            for (const std::int32_t other : own->uses) {
                if (!ProjectAt(other))
                    continue;
                if (const auto lent = Find(Table::Exported, other, raw.name))
                    return Choose(*lent, raw.role);
            }
        }
        return kNothing;
    }

    const CodeProjectInput *ProjectAt(std::int32_t project) const
    {
        return project >= 0 && static_cast<std::size_t>(project) < mProjects.size()
                   ? &mProjects[static_cast<std::size_t>(project)]
                   : nullptr;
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
        const bool ownProject = MemberAt(type).project == MemberAt(raw.member).project;
        std::vector<std::int32_t> visible;
        for (const std::int32_t d : *names) {
            const Declaration &declaration = Declared(d);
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
                if (Declared(d).kind == kind)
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
        return UseTarget::Declaration(*candidates.begin());
    }

    // A bare name that the public names of standard modules answer to: a variable first; one
    // member's name (a property's accessors count as one); or the set of namesakes.
    template <typename Candidates>
    UseTarget ChooseAmongModules(std::int32_t project, std::int32_t name, const Candidates &candidates, Role role)
    {
        for (const std::int32_t d : candidates) {
            if (Declared(d).kind == DeclarationKind::Variable)
                return UseTarget::Declaration(d);
        }
        const std::int32_t firstMember = Declared(*candidates.begin()).member;
        const bool oneMember = std::all_of(candidates.begin(), candidates.end(),
                                           [&](std::int32_t d) { return Declared(d).member == firstMember; });
        if (oneMember)
            return Choose(candidates, role);
        const std::uint64_t key = TableKey(Table::Public, project, name);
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
        const Declaration &declaration = Declared(d);
        if (declaration.kind == DeclarationKind::Member)
            return declaration.member;
        if (declaration.typeName < 0) {
            // A property's type is its Get's; an Enum's member or a label has none.
            return kUnknownType;
        }
        const std::int32_t project = MemberAt(declaration.member).project;
        return ResolveTypeName(project, declaration.member, declaration.typeLibrary, declaration.typeName);
    }

    // A type as written, "T" or "Lib.T", seen from a member of a project: a member of the project,
    // a user-defined Type or Enum (its own, or one its classes make public), or a class, control,
    // Type or Enum of a project of the group it uses.
    std::int32_t ResolveTypeName(std::int32_t project, std::int32_t fromMember, std::int32_t library, std::int32_t name)
    {
        if (name < 0)
            return kUnknownType;
        const CodeProjectInput *own = ProjectAt(project);
        const bool ownLibrary = library < 0 || (own && mProjectName[static_cast<std::size_t>(project)] == library);
        const auto typeAmong = [&](const std::optional<DeclarationTable::Chain> &types) -> std::int32_t {
            if (types) {
                for (const std::int32_t d : *types) {
                    const DeclarationKind kind = Declared(d).kind;
                    if (kind == DeclarationKind::Type || kind == DeclarationKind::Enum)
                        return -2 - d;
                }
            }
            return kUnknownType;
        };
        if (ownLibrary) {
            if (const auto members = Find(Table::Members, project, name))
                return Declared(members->front()).member;
            if (library < 0) {
                for (const auto &types : {Find(Table::Module, fromMember, name), Find(Table::Public, project, name)}) {
                    if (const std::int32_t type = typeAmong(types); type != kUnknownType)
                        return type;
                }
            }
            if (library >= 0)
                return kUnknownType;
        }
        if (!own)
            return kUnknownType;
        for (const std::int32_t other : own->uses) {
            if (!ProjectAt(other))
                continue;
            if (library >= 0 && mProjectName[static_cast<std::size_t>(other)] != library)
                continue;
            if (const auto members = Find(Table::Members, other, name)) {
                const std::int32_t member = Declared(members->front()).member;
                const MemberKind kind = MemberAt(member).kind;
                if (kind == MemberKind::Class || kind == MemberKind::UserControl)
                    return member;
            }
            if (const std::int32_t type = typeAmong(Find(Table::Exported, other, name)); type != kUnknownType)
                return type;
        }
        return kUnknownType;
    }

    // Each value handed to code outside the project as a whole ("Suite.Add New Tests", "Set
    // lib.Handler = Me"): an instance of a class, form or user control of the load leaves, and what
    // it is handed to may call its public members by name.
    void NoteHandedOut()
    {
        std::vector<std::uint8_t> noted(mJoined.members.size(), 0);
        for (const ValueHandedOver &handed : mJoined.handedOver) {
            const auto value = static_cast<std::size_t>(handed.value);
            const std::int32_t type = mTypeOf[value];
            if (type < 0 || noted[static_cast<std::size_t>(type)] || MemberAt(type).kind == MemberKind::Module ||
                !IsOutside(static_cast<std::size_t>(handed.receiver)))
                continue;
            noted[static_cast<std::size_t>(type)] = 1;
            const RawUse &place = mJoined.raw[value];
            mModel.mHandedOut.push_back({type, place.member, place.line});
        }
    }

    // Whether what the raw use names is code outside the project that may call an object's
    // members: a member of an object of unknown type, but for a container that only keeps what it
    // is given. (An API's argument is mostly a place the API writes a pointer to.)
    bool IsOutside(std::size_t r) const
    {
        const RawUse &raw = mJoined.raw[r];
        if (mTarget[r] >= 0)
            return false;
        if (raw.qualifier == kUnknownQualifier)
            return true;
        if (raw.qualifier == kBare || mTarget[r] != UseTarget().value)
            return false;
        // A late-bound member: of what the qualifier is declared to be.
        const auto q = static_cast<std::size_t>(raw.qualifier);
        if (mTarget[q] >= 0) {
            const Declaration &holder = Declared(mTarget[q]);
            if (holder.typeName >= 0) {
                const QStringView type = NameText(holder.typeName);
                for (const char *container : kPassiveContainers) {
                    if (type == QLatin1StringView(container))
                        return false;
                }
            }
        }
        return true;
    }

    JoinedCode &mJoined;
    CodeModel &mModel;
    std::span<const CodeProjectInput> mProjects;
    std::vector<std::int32_t> mProjectName;  // per project: its Name's number, -1 when no code names it
    std::vector<std::int32_t> mLibraryNames; // the projects' Names' numbers, sorted
    std::unordered_map<std::uint64_t, std::int32_t> mSets;
    std::unordered_multimap<std::int32_t, std::int32_t> mDefaults; // by member: its default members
    std::unordered_map<std::int32_t, std::int32_t> mEnumerators;   // by member: what For Each calls
    std::vector<std::int32_t> mTypeOf;                             // by raw use
    std::vector<std::uint8_t> mRunsForValue;                       // by raw use: its value comes from code it runs
    // By raw use: the declaration it resolved to (>= 0), late bound (-1), a set, or nothing found.
    std::vector<std::int32_t> mTarget;
    std::vector<std::uint8_t> mLateBindable;
    std::vector<std::uint8_t> mHasParameters; // by declaration
};

CodeModel ResolveNames(JoinedCode &joined, std::span<const CodeProjectInput> projects)
{
    return NameResolver(joined, projects).Resolve();
}
