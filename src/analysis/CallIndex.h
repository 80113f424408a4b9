#pragma once

#include "analysis/CallRelation.h"
#include "analysis/GroupCalls.h"
#include "analysis/NameAutomaton.h"
#include "project/CallTreeLinks.h"
#include "project/MemberKey.h"
#include "project/ProjectTree.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

class ProcedureList;

// Which keys and names every procedure body holds, found in one pass of a name automaton over
// each body; from it the callees and the callers of a procedure are worked out when asked for
// (CallTreeLinks keeps them: the children of a call node depend only on the procedure it stands
// for).
//
// The lists are exactly what a search of the body texts with one substring test per pair of
// procedures finds, in procedure-list order:
// - callees of T: each listed procedure whose key occurs in T's body, or, when its name differs
//   from T's name, it is not private or in T's member, and T's body holds a space and its name,
//   found by that bare name;
// - callers of T: each other listed procedure whose body holds T's key, or, when its name differs
//   from T's, T is not private or they share the member, and its body holds T's name, found by
//   that bare name.
// In a group, a body calls into another project only as GroupCalls allows, and only by bare name.
class CallIndex final {
public:
    enum class Direction { Callees, Callers };
    // One node that a call or caller tree gets below a node standing for some procedure; found by
    // its bare name, its text shows the member in brackets.
    using Link = CallTreeLinks::Link;

    // Reads the procedure list and every body (ProjectTree::Body) as they are now; the list and
    // the tree must keep them while the index is used. group: how the projects of a group call
    // one another, kept by the caller while the index is used; null for a project alone.
    CallIndex(const ProjectTree &tree, const ProcedureList &procedures, const GroupCalls *group = nullptr);

    // Appends the nodes that a node standing for the procedure node target gets, in order; none when
    // the target has no body text or is no procedure.
    void FindLinks(NodeIndex target, Direction direction, std::vector<Link> &links);

    // By procedure-list index: calls found(caller, bare) for each other listed procedure whose
    // body calls the procedure by the callers' test, in list order, whether or not the procedure
    // has a body itself; bare when the caller's body does not hold its key.
    template <typename Found> void ForEachCaller(int procedure, Found &&found) const
    {
        WalkCallers(procedure, BareCallers{}, [&](int caller, bool bare, bool) { found(caller, bare); });
    }
    // Every call the callers' test finds, into the relation, callee by callee in list order. A bare
    // name that several procedures answer to alike (the public namesakes of a project, the private
    // ones of a member, those a client project may call) is called as one set of them, so that
    // namesakes cost what their callers cost, not callers times namesakes.
    void AddCallsTo(CallRelation::Builder &relation) const;
    // Calls found(procedure) for each listed procedure that a body of another kind (a
    // property's) calls by the callers' test, in list order. name, member and project are the
    // body's own.
    template <typename Found>
    void ForEachCalleeOf(const QString &body, const QString &name, const QString &member, int project, Found &&found);

private:
    struct Item {
        NodeIndex node = kNoNode;
        ProcedureBody body;              // empty when the procedure has no body
        const QString *name = nullptr;   // as listed
        const QString *member = nullptr; // the member key, as listed
        bool isPrivate = false;
        std::int32_t project = 0;
        std::int32_t keyPattern = 0;        // the key, in the automaton
        std::int32_t namePattern = 0;       // the name after the key's first "."
        std::int32_t listedNamePattern = 0; // the name as listed (the same unless the member key holds a ".")
    };
    using PatternLists = std::vector<std::vector<std::int32_t>>;
    // A run of list indexes [first, end): the items of one project, which the list holds together.
    struct Range {
        std::int32_t first;
        std::int32_t end;
    };
    // The projects whose bodies may call into project (itself first, then those that reference it),
    // or into which a body of project may call (itself and the projects it references), as runs of
    // list indexes in list order. A project alone: the whole list. Worked out once per project.
    std::span<const Range> RangesOf(std::int32_t project, bool callers) const;
    std::vector<Range> WorkOutRangesOf(std::int32_t project, bool callers) const;
    // Calls visit(i) for each i of the sorted list that lies in one of the sorted ranges, skipping
    // the rest by binary search, so that namesakes in projects that cannot call cost nothing.
    template <typename Visit>
    static void ForEachInRanges(std::span<const std::int32_t> list, std::span<const Range> ranges, Visit &&visit);

    // Which callers by bare name WalkCallers looks for: all, or only those that no set of namesakes
    // calls (those of the callee's own project and those of others count apart).
    struct BareCallers {
        bool ownProject = true;
        bool otherProjects = true;
    };
    // Calls found(caller, bare, byName) for each caller of the procedure, as ForEachCaller; byName
    // when the bare-name test alone would find it. Callers by bare name not looked for are found
    // only when they hold the key, and then only in the procedure's own project.
    template <typename Found> void WalkCallers(int procedure, BareCallers bareCallers, Found &&found) const;

    void FindCallees(NodeIndex target, std::vector<Link> &links);
    void FindCallers(NodeIndex target, std::vector<Link> &links);
    // Per pattern, the items whose key or other name pattern it is.
    PatternLists ItemsNamedBy(std::int32_t Item::*otherName) const;
    // Per pattern, items in list order, all in one array: pattern p's are items[first[p]] up to
    // items[first[p + 1]].
    struct PatternItems {
        std::vector<std::int32_t> first;
        std::vector<std::int32_t> items;
        std::span<const std::int32_t> Of(std::int32_t pattern) const
        {
            const auto p = static_cast<std::size_t>(pattern);
            return std::span<const std::int32_t>(items).subspan(static_cast<std::size_t>(first[p]),
                                                                static_cast<std::size_t>(first[p + 1] - first[p]));
        }
    };
    // Each item under the pattern patternOf(item) gives, none when it gives -1.
    template <typename PatternOf> PatternItems IndexItems(PatternOf &&patternOf) const;
    // The run of list indexes of the item's member.
    Range MemberRangeOf(std::int32_t item) const
    {
        return mMemberRanges[static_cast<std::size_t>(mMemberRun[static_cast<std::size_t>(item)])];
    }
    // One search of the automaton over every line of body: found(pattern) once per pattern it
    // holds, afterBlank(pattern) for each place where one stands right after a blank.
    template <typename Found, typename AfterBlank>
    void FindNamesInBody(const ProcedureBody &body, Found &&found, AfterBlank &&afterBlank)
    {
        mAutomaton.BeginSearch();
        body.ForEachLine([&](QStringView line) { mAutomaton.FindNamesIn(line, found, afterBlank); });
    }

    // The run of list indexes of the project's items (a project alone: the whole list).
    Range ProjectRangeOf(std::int32_t project) const
    {
        if (project >= 0 && static_cast<std::size_t>(project) < mProjectRange.size())
            return mProjectRange[static_cast<std::size_t>(project)];
        return Range{0, static_cast<std::int32_t>(mItems.size())};
    }
    // Whether a client project may call the item (from a project referencing its own).
    bool MayBeCalledByClients(std::int32_t item) const
    {
        return mGroup && mGroup->callableFromOutside[static_cast<std::size_t>(item)];
    }
    // The key without its project's prefix, as a body of its project names it ("File.Open" of a
    // member keyed "[File]").
    QString KeyInProject(const QString &key, std::int32_t project) const
    {
        return MemberNameOfKey(mGroup ? key.mid(mGroup->keyPrefixLength[static_cast<std::size_t>(project)]) : key);
    }
    // Whether a body of project from may call item callee of another project.
    bool MayCallAcross(std::int32_t from, std::int32_t callee) const
    {
        return mGroup && mGroup->MayCallAcross(from, mItems[static_cast<std::size_t>(callee)].project, callee);
    }

    const ProjectTree &mTree;
    const GroupCalls *mGroup = nullptr;            // the load keeps it while the index is used
    std::vector<Range> mProjectRange;              // per project
    std::vector<Range> mMemberRanges;              // each member's items, in list order
    Range mWholeList{0, 0};                        // what RangesOf gives for a project alone
    std::vector<std::vector<Range>> mCallerRanges; // per project of a group: RangesOf(project, true)
    std::vector<std::vector<Range>> mCalleeRanges; // and RangesOf(project, false)
    std::vector<std::int32_t> mMemberRun;          // per item: its member's run in mMemberRanges
    // Scratch lists of ForEachCaller, kept to spare an allocation per procedure.
    mutable std::vector<std::int32_t> mScratchKey;
    mutable std::vector<std::int32_t> mScratchName;
    mutable std::vector<Range> mScratchRanges;
    std::vector<std::vector<std::int32_t>> mReferencedBy; // per project: the projects that reference it
    std::vector<Item> mItems;
    NameAutomaton mAutomaton;
    PatternLists mBodiesHolding; // per pattern, the items whose body holds it, in list order
    // Per item, the patterns its body holds right after a blank (the call tree's test of a bare
    // name): item i's are mAfterBlank[mAfterBlankFirst[i]] up to mAfterBlankFirst[i + 1].
    std::vector<std::int32_t> mAfterBlank;
    std::vector<std::int32_t> mAfterBlankFirst;
    std::int32_t mEmptyNamePattern = -1; // the empty name, which every body holds
    std::vector<std::int32_t> mItemOfNode;
    // Made when first needed: per item, the patterns its body holds (as mAfterBlank); per pattern,
    // the items whose key it is and the public ones whose other listed name it is (callees), and
    // those whose key or name in the key it is (other bodies).
    std::vector<std::int32_t> mPatternsInBody;
    std::vector<std::int32_t> mPatternsInBodyFirst;
    PatternItems mItemsByKey;
    PatternItems mItemsByListedName;
    // A private procedure is called by its bare name only from its own member: kept apart, so that
    // the namesakes of other members cost nothing.
    PatternItems mPrivateByListedName;
    PatternLists mItemsByName;
    std::vector<std::uint32_t> mPatternMark; // per pattern: the callee search that found it
    // Per pattern: the callee search that found it right after a blank (the call tree's bare test).
    std::vector<std::uint32_t> mBlankMark;
    std::uint32_t mSearch = 0;
    std::vector<std::int32_t> mCandidates;
};

template <typename Visit>
void CallIndex::ForEachInRanges(std::span<const std::int32_t> list, std::span<const Range> ranges, Visit &&visit)
{
    auto at = list.begin();
    for (const Range &range : ranges) {
        at = std::lower_bound(at, list.end(), range.first);
        for (; at != list.end() && *at < range.end; ++at)
            visit(*at);
    }
}

template <typename Found> void CallIndex::WalkCallers(int procedure, BareCallers bareCallers, Found &&found) const
{
    const auto self = static_cast<std::int32_t>(procedure);
    const Item &callee = mItems[static_cast<std::size_t>(self)];
    const auto &byKey = mBodiesHolding[static_cast<std::size_t>(callee.keyPattern)];
    const auto &byName = mBodiesHolding[static_cast<std::size_t>(callee.namePattern)];
    const bool everyBodyHoldsName = callee.namePattern == mEmptyNamePattern;

    // The bodies that hold the key or the name, among the projects that may call the callee, in
    // list order; a body that holds the key is a qualified caller.
    const std::span<const Range> ranges = RangesOf(callee.project, true);
    std::vector<std::int32_t> &withKey = mScratchKey;
    std::vector<std::int32_t> &withName = mScratchName;
    withKey.clear();
    withName.clear();
    ForEachInRanges(byKey, ranges, [&](std::int32_t i) { withKey.push_back(i); });
    // A private procedure's bare name calls it only from its own member.
    std::vector<Range> &nameRanges = mScratchRanges;
    nameRanges.clear();
    if (callee.isPrivate) {
        if (bareCallers.ownProject)
            nameRanges.push_back(MemberRangeOf(self));
    } else {
        const std::int32_t own = ProjectRangeOf(callee.project).first;
        for (const Range &range : ranges) {
            if (range.first == own ? bareCallers.ownProject : bareCallers.otherProjects)
                nameRanges.push_back(range);
        }
    }
    if (everyBodyHoldsName) {
        for (const Range &range : nameRanges) {
            for (std::int32_t i = range.first; i < range.end; ++i)
                withName.push_back(i);
        }
    } else {
        ForEachInRanges(byName, nameRanges, [&](std::int32_t i) { withName.push_back(i); });
    }
    // Walk the two sorted lists together.
    constexpr std::int32_t kEnd = std::numeric_limits<std::int32_t>::max();
    std::size_t k = 0;
    std::size_t n = 0;
    while (true) {
        const std::int32_t fromKey = k < withKey.size() ? withKey[k] : kEnd;
        const std::int32_t fromName = n < withName.size() ? withName[n] : kEnd;
        const std::int32_t i = std::min(fromKey, fromName);
        if (i == kEnd)
            break;
        const bool holdsKey = fromKey == i;
        const bool holdsName = fromName == i;
        if (holdsKey)
            ++k;
        if (holdsName)
            ++n;
        const Item &caller = mItems[static_cast<std::size_t>(i)];
        if (i == self || caller.node == kNoNode)
            continue;
        const bool otherName = *caller.name != *callee.name;
        if (caller.project != callee.project) {
            if (holdsName && otherName && MayCallAcross(caller.project, self))
                found(static_cast<int>(i), true, true);
            continue;
        }
        // A body holding the key holds the name too, which the key ends with.
        const bool byBareName =
            (holdsName || holdsKey) && otherName && (*caller.member == *callee.member || !callee.isPrivate);
        if (holdsKey)
            found(static_cast<int>(i), false, byBareName);
        else if (byBareName)
            found(static_cast<int>(i), true, true);
    }
}

template <typename Found>
void CallIndex::ForEachCalleeOf(const QString &body, const QString &name, const QString &member, int project,
                                Found &&found)
{
    if (mItemsByName.empty())
        mItemsByName = ItemsNamedBy(&Item::namePattern);
    std::vector<std::int32_t> candidates;
    const std::span<const Range> ranges = RangesOf(static_cast<std::int32_t>(project), false);
    const auto add = [&](std::int32_t i) { candidates.push_back(i); };
    mAutomaton.FindNames(
        body, [&](int pattern) { ForEachInRanges(mItemsByName[static_cast<std::size_t>(pattern)], ranges, add); });
    if (mEmptyNamePattern >= 0)
        ForEachInRanges(mItemsByName[static_cast<std::size_t>(mEmptyNamePattern)], ranges, add);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const std::int32_t i : candidates) {
        const Item &callee = mItems[static_cast<std::size_t>(i)];
        const bool holdsName = callee.namePattern == mEmptyNamePattern || mAutomaton.WasFound(callee.namePattern);
        if (callee.project != project) {
            if (holdsName && name != *callee.name && MayCallAcross(project, i))
                found(static_cast<int>(i));
            continue;
        }
        if (mAutomaton.WasFound(callee.keyPattern) ||
            (holdsName && name != *callee.name && (member == *callee.member || !callee.isPrivate)))
            found(static_cast<int>(i));
    }
}
