#include "analysis/UnusedProcedures.h"

#include "analysis/ProcedureList.h"
#include "base/VbText.h"

namespace {

// Objects whose events every member of that kind may handle, lower case.
bool IsBuiltInEventSource(const QString &lowerName)
{
    static const QSet<QString> kSources = {"form", "mdiform", "usercontrol", "userdocument", "propertypage", "class"};
    return kSources.contains(lowerName);
}

// Whether the declaration line keeps the procedure from a client: it begins with the word Private,
// or Friend (visible only inside its own project); without a scope word a procedure is public.
bool IsHiddenFromClients(const QString &line)
{
    const QStringView trimmed = TrimSpaces(line);
    const qsizetype blank = trimmed.indexOf(u' ');
    const QStringView scope = trimmed.first(blank < 0 ? trimmed.size() : blank);
    return scope.compare(QLatin1StringView("Private"), Qt::CaseInsensitive) == 0 ||
           scope.compare(QLatin1StringView("Friend"), Qt::CaseInsensitive) == 0;
}

// Whether the name is "X_Y" with X, in any letter case, one that matches says: any "_" may end X
// (a control's or an interface's name may hold "_" itself).
template <typename Matches> bool IsHandlerName(const QString &name, Matches &&matches)
{
    for (qsizetype at = name.indexOf(u'_', 1); at > 0 && at + 1 < name.size(); at = name.indexOf(u'_', at + 1)) {
        if (matches(name.first(at).toLower()))
            return true;
    }
    return false;
}

} // namespace

bool UnusedProcedures::IsCallableFromOutside(const QString &memberKind, const QString &declarationLine)
{
    return IsClassLike(memberKind) && !IsHiddenFromClients(declarationLine);
}

bool UnusedProcedures::IsClassLike(const QString &memberKind)
{
    static const QSet<QString> kKinds = {"CLASS", "USERCONTROL", "PROPERTYPAGE", "USERDOCUMENT", "DESIGNER"};
    return kKinds.contains(memberKind);
}

bool UnusedProcedures::IsComponentType(const QString &type)
{
    for (const char *component : {"OleDll", "OleExe", "Control"}) {
        if (type.compare(QLatin1StringView(component), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

UnusedProcedures::UnusedProcedures(std::span<const MemberFacts> members, const QString &projectType)
{
    for (const MemberFacts &facts : members) {
        Member member;
        member.kind = facts.kind;
        member.inComponent = IsComponentType(facts.projectType.isEmpty() ? projectType : facts.projectType);
        for (const QStringList *names : {&facts.controls, &facts.withEventsVariables, &facts.implementedNames}) {
            for (const QString &name : *names)
                member.handlerPrefixes.insert(name.toLower());
        }
        for (const QString &name : facts.implementedNames)
            member.implementedPrefixes.insert(name.toLower());
        mMembers.insert(facts.key, member);
    }
}

bool UnusedProcedures::IsRoot(const ProcedureItem &procedure) const
{
    const auto found = mMembers.constFind(procedure.member);
    const Member *member = found == mMembers.cend() ? nullptr : &found.value();
    const QString &name = procedure.name;
    if (procedure.kind == QLatin1StringView("PROPERTY")) {
        // A property (listed under the code reading) of a user control, document or page is set
        // and read by its container, unless it is Private.
        if (!member)
            return false;
        // One that implements an interface's property ("IShape_Area/Get") is called wherever the
        // interface's property is: removing it would break the interface.
        if (IsHandlerName(name, [&](const QString &object) { return member->implementedPrefixes.contains(object); }))
            return true;
        static const QSet<QString> kContained = {"USERCONTROL", "USERDOCUMENT", "PROPERTYPAGE"};
        if (kContained.contains(member->kind) &&
            !TrimSpaces(procedure.line).startsWith(QLatin1StringView("Private"), Qt::CaseInsensitive))
            return true;
        return member->inComponent && IsCallableFromOutside(member->kind, procedure.line);
    }
    if (IsHandlerName(name, [&](const QString &object) {
            return IsBuiltInEventSource(object) || (member && member->handlerPrefixes.contains(object));
        }))
        return true;
    if (!member)
        return false;
    if (member->kind == QLatin1StringView("MODULE") &&
        name.compare(QLatin1StringView("Main"), Qt::CaseInsensitive) == 0)
        return true;
    return member->inComponent && IsCallableFromOutside(member->kind, procedure.line);
}

std::vector<UseState> UnusedProcedures::Find(const ProcedureList &procedures, const CallRelation &relation,
                                             std::vector<std::int32_t> *reviewVia) const
{
    const int count = procedures.Count();
    // Everything a root or a property reaches through the relation is used.
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(count), 0);
    std::vector<std::int32_t> queue;
    for (int p = 0; p < count; ++p) {
        if (IsRoot(procedures.At(p)) || relation.IsCalledByOther(p)) {
            reached[static_cast<std::size_t>(p)] = 1;
            queue.push_back(p);
        }
    }
    CallRelation::Walk walk(relation);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        walk.ForEachCallee(queue[head], [&](int callee) {
            if (!reached[static_cast<std::size_t>(callee)]) {
                reached[static_cast<std::size_t>(callee)] = 1;
                queue.push_back(callee);
            }
        });
    }
    // What the code names unresolved may be called at run time, and so may all it reaches.
    std::vector<std::uint8_t> mayBeCalled(static_cast<std::size_t>(count), 0);
    queue.clear();
    for (int p = 0; p < count; ++p) {
        if (!reached[static_cast<std::size_t>(p)] && relation.IsNamedUnresolved(p)) {
            mayBeCalled[static_cast<std::size_t>(p)] = 1;
            queue.push_back(p);
        }
    }
    if (reviewVia)
        reviewVia->assign(static_cast<std::size_t>(count), -1);
    CallRelation::Walk unresolvedWalk(relation);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        unresolvedWalk.ForEachCallee(queue[head], [&](int callee) {
            const auto at = static_cast<std::size_t>(callee);
            if (!reached[at] && !mayBeCalled[at]) {
                mayBeCalled[at] = 1;
                queue.push_back(callee);
                if (reviewVia)
                    (*reviewVia)[at] = queue[head];
            }
        });
    }
    std::vector<UseState> states(static_cast<std::size_t>(count), UseState::Used);
    for (int p = 0; p < count; ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (reached[at])
            continue;
        if (mayBeCalled[at])
            states[at] = UseState::NeedsReview;
        else
            states[at] = relation.CallerCount(p) == 0 ? UseState::Unused : UseState::UnusedIndirectly;
    }
    return states;
}

QString UnusedProcedures::ReadProjectType(const QStringList &projectLines)
{
    return ReadProjectValue(projectLines, QLatin1StringView("Type"));
}

QString UnusedProcedures::ReadProjectValue(const QStringList &projectLines, QLatin1StringView key)
{
    for (const QString &line : projectLines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || QStringView(line).first(equals).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1);
        value.remove(u'"');
        return TrimSpaces(value).toString();
    }
    return QString();
}
