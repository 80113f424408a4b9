/*
 * Builds the code model member by member. AddMember gets each member's MemberReading: an earlier
 * CodeReadings entry when IsReadingOf confirms it matches, a fresh ReadMember otherwise, or one
 * shared empty reading for a file not read. It can keep that reading for reuse, then appends its
 * declarations, table entries, raw uses and side lists to the JoinedCode. Member-local name,
 * declaration and raw-use numbers are renumbered into the model's numbering. Finish hands the
 * joined state to ResolveNames and discards it; CodeModel's accessors then read flat arrays
 * indexed by declaration, member or set number.
 */
#include "vb/CodeModel.h"

#include "vb/JoinedCode.h"
#include "vb/MemberReading.h"

#include "base/SourceText.h"

#include <algorithm>

bool Declaration::IsPrivate() const
{
    switch (kind) {
    case DeclarationKind::Variable:
    case DeclarationKind::Constant:
        // A module-level Dim or Const without a scope word is the member's own.
        return scope == Scope::Private || scope == Scope::Implicit;
    case DeclarationKind::Parameter:
    case DeclarationKind::Local:
    // Parameters, locals and labels belong to their procedure, so they are private whatever their
    // scope.
    case DeclarationKind::Label:
        return true;
    default:
        return scope == Scope::Private;
    }
}

std::span<const std::int32_t> CodeModel::SetMembers(std::int32_t set) const
{
    const auto s = static_cast<std::size_t>(set);
    // mSetStart begins with 0 and holds one more entry than there are sets, so set s spans
    // mSetItems from mSetStart[s] up to mSetStart[s + 1]; with starts {0, 2, 5}, set 1 is items 2
    // to 4.
    return {mSetItems.data() + mSetStart[s], static_cast<std::size_t>(mSetStart[s + 1] - mSetStart[s])};
}

bool CodeModel::IsCalledUnnamed(std::int32_t declaration) const
{
    // binary_search relies on mCalledUnnamed being sorted, as its field comment states.
    return std::binary_search(mCalledUnnamed.begin(), mCalledUnnamed.end(), declaration);
}

const MemberTraits &CodeModel::TraitsOf(std::int32_t member) const
{
    // mTraits and mDeadLines gain one entry per AddMember, so a valid member number is 0 up to the
    // member count minus one.
    return mTraits[static_cast<std::size_t>(member)];
}

std::span<const LineRange> CodeModel::DeadLinesOf(std::int32_t member) const
{
    return mDeadLines[static_cast<std::size_t>(member)];
}

QString CodeReadings::Key(std::int32_t project, const QString &member)
{
    // Project 3 and member "Form1" give the key "3:Form1".
    return QString::number(project) + u':' + member;
}

void CodeReadings::Keep(std::int32_t project, const QString &member, std::shared_ptr<const MemberReading> reading)
{
    mByMember.insert(Key(project, member), std::move(reading));
}

std::shared_ptr<const MemberReading> CodeReadings::Find(std::int32_t project, const QString &member) const
{
    // value returns a null pointer when no reading is kept under the key.
    return mByMember.value(Key(project, member));
}

namespace {

// What a member's module-level declaration is to its project and to the projects that use it,
// besides the member's own name: a standard module's public names are the project's; a class
// makes its public Enums and Types the project's and lends them to its clients, and a global
// class lends every public member of its objects.
bool IsTypeLike(const Declaration &d)
{
    return d.kind == DeclarationKind::Enum || d.kind == DeclarationKind::Type || d.kind == DeclarationKind::EnumMember;
}

bool IsObjectMember(const Declaration &d)
{
    return d.IsProcedure() || d.kind == DeclarationKind::Variable;
}

const std::shared_ptr<const MemberReading> &UnreadMember()
{
    // A single immutable empty reading, built on first use, stands for every member whose file was
    // not read.
    static const std::shared_ptr<const MemberReading> empty = std::make_shared<const MemberReading>();
    return empty;
}

} // namespace

CodeModelBuilder::CodeModelBuilder() : mJoined(std::make_unique<JoinedCode>()) {}

CodeModelBuilder::~CodeModelBuilder() = default;

void CodeModelBuilder::CountMetrics(CodeMetrics &metrics)
{
    mMetrics = &metrics;
}

void CodeModelBuilder::KeepReadings()
{
    mKept = std::make_shared<CodeReadings>();
}

void CodeModelBuilder::ReuseReadings(std::shared_ptr<const CodeReadings> earlier)
{
    mEarlier = std::move(earlier);
}

std::span<const Declaration> CodeModelBuilder::LastMember() const
{
    // Covers the member's own Member declaration first, then its reading's, because
    // mLastMemberFirst is set before either is pushed.
    return std::span<const Declaration>(mJoined->model.mDeclarations).subspan(mLastMemberFirst);
}

void CodeModelBuilder::AddMember(const CodeMemberInput &input)
{
    JoinedCode &joined = *mJoined;
    CodeModel &model = joined.model;
    const auto m = static_cast<std::int32_t>(joined.members.size());
    mLastMemberFirst = model.mDeclarations.size();

    std::shared_ptr<const MemberReading> reading;
    if (input.source) {
        // Null constants are compared as a default-constructed CompileConstants, so reuse checking
        // always has something to compare against.
        static const CompileConstants none;
        const CompileConstants &constants = input.constants ? *input.constants : none;
        if (mEarlier) {
            reading = mEarlier->Find(input.project, input.name);
            // The metrics flag is passed to IsReadingOf, so it takes part in the match along with
            // kind, text and constants.
            if (reading && reading->IsReadingOf(input.kind, input.source->Text(), constants, mMetrics != nullptr))
                ++mTaken;
            else
                reading.reset();
        }
        if (!reading)
            reading = ReadMember(input.kind, *input.source, input.constants, mMetrics != nullptr);
    } else {
        reading = UnreadMember();
    }
    // Reused and empty readings are kept too, so a later load can find every member.
    if (mKept)
        mKept->Keep(input.project, input.name, reading);

    // The member's own declaration, then its reading's, numbered after the load's so far.
    Declaration self;
    self.kind = DeclarationKind::Member;
    self.member = m;
    self.name = model.mNames.Add(input.name);
    self.length = static_cast<std::int32_t>(input.name.size());
    const auto selfNumber = static_cast<std::int32_t>(model.mDeclarations.size());
    model.mDeclarations.push_back(self);
    joined.members.push_back({input.name, input.project, input.kind, input.source, selfNumber});
    joined.Enter(Table::Members, input.project, self.name, selfNumber);

    const MemberReading &r = *reading;
    // mNameMap is reused across members: entry n is the model's folded number for the reading's
    // name n.
    mNameMap.resize(static_cast<std::size_t>(r.names.Count()));
    for (int n = 0; n < r.names.Count(); ++n)
        mNameMap[static_cast<std::size_t>(n)] = model.mNames.AddFolded(r.names.Name(n));
    // Negative local numbers (-1 for none) pass through both lambdas unchanged. If the model held
    // 40 declarations after this member's self entry, local declaration 3 becomes 43.
    const auto name = [&](std::int32_t local) { return local < 0 ? local : mNameMap[static_cast<std::size_t>(local)]; };
    const auto offset = static_cast<std::int32_t>(model.mDeclarations.size());
    const auto declaration = [&](std::int32_t local) { return local < 0 ? local : local + offset; };
    // Raw-use indices in the reading (qualifier, ReDim and handed-over entries) are shifted by
    // this offset into joined.raw.
    const auto rawOffset = static_cast<std::int32_t>(joined.raw.size());

    for (Declaration d : r.declarations) {
        d.member = m;
        d.parent = declaration(d.parent);
        d.name = name(d.name);
        d.typeName = name(d.typeName);
        d.typeLibrary = name(d.typeLibrary);
        model.mDeclarations.push_back(d);
    }
    for (const TableEntry &entry : r.entries) {
        const std::int32_t n = name(entry.name);
        switch (entry.table) {
        case Table::Local:
        case Table::Fields:
            joined.Enter(entry.table, declaration(entry.scope), n, declaration(entry.declaration));
            break;
        case Table::Module: {
            const std::int32_t d = declaration(entry.declaration);
            joined.Enter(Table::Module, m, n, d);
            // Every declaration of the reading was pushed by the loop above, so d already indexes
            // an element here.
            const Declaration &declared = model.mDeclarations[static_cast<std::size_t>(d)];
            // A private name stops at the Module table. A public procedure or variable of a
            // non-global class also stays there, reachable only through a qualifier.
            if (declared.IsPrivate())
                break;
            if (input.kind == MemberKind::Module) {
                joined.Enter(Table::Public, input.project, n, d);
            } else if (IsTypeLike(declared)) {
                joined.Enter(Table::Public, input.project, n, d);
                joined.Enter(Table::Exported, input.project, n, d);
            } else if (r.traits.globalNameSpace && input.kind == MemberKind::Class && IsObjectMember(declared) &&
                       declared.scope != Scope::Friend) {
                joined.Enter(Table::Exported, input.project, n, d);
            }
            break;
        }
        case Table::Members: {
            // "Attribute VB_Name": the member's name in its code, when it differs from the key's.
            const auto known = joined.Find(Table::Members, input.project, n);
            // This skips entering the pair again when VB_Name equals the key's name, which
            // AddMember entered above.
            if (!known || std::find(known->begin(), known->end(), selfNumber) == known->end())
                joined.Enter(Table::Members, input.project, n, selfNumber);
            break;
        }
        case Table::Public:
        case Table::Exported:
            break; // the join's own
        }
    }
    for (RawUse raw : r.raw) {
        raw.member = m;
        raw.scope = declaration(raw.scope);
        raw.name = name(raw.name);
        // A negative qualifier means none and stays unshifted.
        if (raw.qualifier >= 0)
            raw.qualifier += rawOffset;
        joined.raw.push_back(raw);
    }
    for (const ReDimType &reDim : r.reDims)
        joined.reDims.push_back({reDim.raw + rawOffset, name(reDim.typeName), name(reDim.typeLibrary)});
    for (const DispatchId &id : r.dispatchIds) {
        joined.dispatchIds.push_back({declaration(id.declaration), id.id});
        // A dispatch id also marks its declaration as called unnamed.
        model.mCalledUnnamed.push_back(declaration(id.declaration));
    }
    for (const ValueHandedOver &handed : r.handedOver)
        joined.handedOver.push_back({handed.receiver + rawOffset, handed.value + rawOffset});
    model.mTraits.push_back(r.traits);
    model.mDeadLines.push_back(r.deadLines);

    // Metrics are copied only when counting was asked for and the reading actually measured them.
    if (mMetrics && r.measured) {
        for (const auto &[procedure, figures] : r.metrics.procedures)
            mMetrics->procedures.emplace_back(declaration(procedure), figures);
        for (ConstructPlace place : r.metrics.constructs) {
            place.member = m;
            place.procedure = declaration(place.procedure);
            mMetrics->constructs.push_back(place);
        }
        for (DesignedControl control : r.metrics.controls) {
            control.member = m;
            mMetrics->controls.push_back(std::move(control));
        }
        for (DeclaredProcedure declared : r.metrics.declares) {
            declared.member = m;
            mMetrics->declares.push_back(std::move(declared));
        }
        for (const auto &[member, object] : r.metrics.objects)
            mMetrics->objects.emplace_back(m, object);
    }
}

CodeModel CodeModelBuilder::Finish(std::span<const CodeProjectInput> projects)
{
    CodeModel model = ResolveNames(*mJoined, projects);
    // The tables and the uses before they were resolved go now, before what rests on the model is
    // worked out.
    mJoined.reset();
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
    // Comparison is exact and case-sensitive: "Module" gives MemberKind::Other.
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
