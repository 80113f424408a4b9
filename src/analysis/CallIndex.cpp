#include "analysis/CallIndex.h"

#include "analysis/ProcedureList.h"

namespace {

// The name part of a procedure key: what follows its first "." (the whole key without one).
QString NameInKey(const QString &key)
{
    return key.mid(key.indexOf(u'.') + 1);
}

} // namespace

CallIndex::CallIndex(const ProjectTree &tree, const ProcedureList &procedures, const GroupCalls *group)
    : mTree(tree), mGroup(group)
{
    const auto nodes = static_cast<std::size_t>(tree.Count());
    mItemOfNode.assign(nodes, -1);
    mItems.reserve(static_cast<std::size_t>(procedures.Count()));
    for (const ProcedureItem &listed : procedures.Items()) {
        Item item;
        // The list and the tree are made together, so each item's node is the node of its key;
        // an item whose node could not be added stands for nothing.
        if (tree.IsValid(listed.node) && !tree.IsCallNode(listed.node)) {
            item.node = listed.node;
            item.body = tree.Body(listed.node);
            mItemOfNode[static_cast<std::size_t>(listed.node)] = static_cast<std::int32_t>(mItems.size());
        }
        item.name = &listed.name;
        item.member = &listed.member;
        item.isPrivate = listed.scope == QLatin1String("PRIVATE");
        item.project = listed.project;
        // A body names a procedure by its key within its own project.
        const QString key = KeyInProject(listed.key, listed.project);
        item.keyPattern = mAutomaton.AddName(key);
        const QString name = NameInKey(key);
        item.namePattern = mAutomaton.AddName(name);
        if (name.isEmpty())
            mEmptyNamePattern = item.namePattern;
        item.listedNamePattern = name == listed.name ? item.namePattern : mAutomaton.AddName(listed.name);
        mItems.push_back(item);
    }
    mAutomaton.Build();

    // The scanner lists each member's procedures together.
    mMemberRun.resize(mItems.size());
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const bool sameMember =
            i > 0 && mItems[i].project == mItems[i - 1].project && *mItems[i].member == *mItems[i - 1].member;
        if (!sameMember)
            mMemberRanges.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(i)});
        ++mMemberRanges.back().end;
        mMemberRun[i] = static_cast<std::int32_t>(mMemberRanges.size()) - 1;
    }

    // The list holds each project's items together, in the group's order.
    if (mGroup) {
        const std::size_t projects = mGroup->references.size();
        mProjectRange.assign(projects, Range{0, 0});
        mReferencedBy.assign(projects, {});
        for (std::size_t i = mItems.size(); i-- > 0;) {
            const auto project = static_cast<std::size_t>(mItems[i].project);
            if (project < projects) {
                mProjectRange[project].first = static_cast<std::int32_t>(i);
                if (mProjectRange[project].end == 0)
                    mProjectRange[project].end = static_cast<std::int32_t>(i) + 1;
            }
        }
        for (std::size_t from = 0; from < projects; ++from) {
            for (const std::int32_t to : mGroup->references[from])
                mReferencedBy[static_cast<std::size_t>(to)].push_back(static_cast<std::int32_t>(from));
        }
        for (std::size_t project = 0; project < projects; ++project) {
            mCallerRanges.push_back(WorkOutRangesOf(static_cast<std::int32_t>(project), true));
            mCalleeRanges.push_back(WorkOutRangesOf(static_cast<std::int32_t>(project), false));
        }
    }
    mWholeList = Range{0, static_cast<std::int32_t>(mItems.size())};

    // One pass over every body: which keys and names each one holds. Bodies are taken in list
    // order, so each pattern's items come out in list order.
    mBodiesHolding.resize(static_cast<std::size_t>(mAutomaton.NameCount()));
    std::vector<std::uint32_t> afterBlankIn(mBodiesHolding.size(), 0); // per pattern: the body (+ 1) that has it
    mAfterBlankFirst.reserve(mItems.size() + 1);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        mAfterBlankFirst.push_back(static_cast<std::int32_t>(mAfterBlank.size()));
        if (mItems[i].body.IsEmpty())
            continue;
        FindNamesInBody(
            mItems[i].body,
            [&](int pattern) {
                mBodiesHolding[static_cast<std::size_t>(pattern)].push_back(static_cast<std::int32_t>(i));
            },
            [&](int pattern) {
                auto &in = afterBlankIn[static_cast<std::size_t>(pattern)];
                if (in != i + 1) {
                    in = static_cast<std::uint32_t>(i + 1);
                    mAfterBlank.push_back(pattern);
                }
            });
    }
    mAfterBlankFirst.push_back(static_cast<std::int32_t>(mAfterBlank.size()));
}

void CallIndex::AddCallsTo(CallRelation::Builder &relation) const
{
    // The namesakes a bare name calls alike: by the name (as patterned and as listed, which the
    // test compares) and by whom a caller may reach them as: the public ones of one project from
    // inside it, the private ones of one member from inside it, those a client may call from the
    // projects that reference theirs.
    enum class Reach : std::int32_t { Project, Member, Clients };
    struct Namesake {
        std::int32_t namePattern;
        std::int32_t listedNamePattern;
        Reach reach;
        std::int32_t where; // the project, or for Member the member's run
        std::int32_t item;
        auto operator<=>(const Namesake &) const = default;
    };
    std::vector<Namesake> namesakes;
    namesakes.reserve(mItems.size());
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const Item &item = mItems[i];
        const auto at = static_cast<std::int32_t>(i);
        if (item.isPrivate) {
            namesakes.push_back({item.namePattern, item.listedNamePattern, Reach::Member, mMemberRun[i], at});
        } else {
            namesakes.push_back({item.namePattern, item.listedNamePattern, Reach::Project, item.project, at});
            if (MayBeCalledByClients(at))
                namesakes.push_back({item.namePattern, item.listedNamePattern, Reach::Clients, item.project, at});
        }
    }
    std::sort(namesakes.begin(), namesakes.end());

    // Per item, whether its bare name reaches it as one of a set, from its project and from others.
    std::vector<std::uint8_t> inSet(mItems.size(), 0);
    std::vector<std::uint8_t> inClientSet(mItems.size(), 0);
    std::vector<std::int32_t> members;
    std::vector<Range> callerRanges;
    for (std::size_t first = 0; first < namesakes.size();) {
        std::size_t end = first + 1;
        const Namesake &set = namesakes[first];
        while (end < namesakes.size() && namesakes[end].namePattern == set.namePattern &&
               namesakes[end].listedNamePattern == set.listedNamePattern && namesakes[end].reach == set.reach &&
               namesakes[end].where == set.where)
            ++end;
        if (end - first < 2) {
            first = end;
            continue;
        }
        members.clear();
        for (std::size_t s = first; s < end; ++s) {
            members.push_back(namesakes[s].item);
            (set.reach == Reach::Clients ? inClientSet : inSet)[static_cast<std::size_t>(namesakes[s].item)] = 1;
        }
        const std::int32_t number = relation.AddSet(members);
        const QString &name = *mItems[static_cast<std::size_t>(set.item)].name;
        callerRanges.clear();
        if (set.reach == Reach::Member) {
            callerRanges.push_back(mMemberRanges[static_cast<std::size_t>(set.where)]);
        } else if (set.reach == Reach::Project) {
            callerRanges.push_back(ProjectRangeOf(set.where));
        } else {
            for (const std::int32_t client : mReferencedBy[static_cast<std::size_t>(set.where)]) {
                if (client != set.where)
                    callerRanges.push_back(mProjectRange[static_cast<std::size_t>(client)]);
            }
            std::sort(callerRanges.begin(), callerRanges.end(),
                      [](const Range &a, const Range &b) { return a.first < b.first; });
        }
        const auto call = [&](std::int32_t i) {
            const Item &caller = mItems[static_cast<std::size_t>(i)];
            if (caller.node != kNoNode && *caller.name != name)
                relation.AddSetCall(i, number);
        };
        if (set.namePattern == mEmptyNamePattern) {
            for (const Range &range : callerRanges) {
                for (std::int32_t i = range.first; i < range.end; ++i)
                    call(i);
            }
        } else {
            ForEachInRanges(mBodiesHolding[static_cast<std::size_t>(set.namePattern)], callerRanges, call);
        }
        first = end;
    }

    // The rest callee by callee: calls by key, and by a bare name that no set answers for.
    for (std::size_t p = 0; p < mItems.size(); ++p) {
        const BareCallers bare{!inSet[p], !inClientSet[p]};
        WalkCallers(static_cast<int>(p), bare, [&](int caller, bool, bool byName) {
            const bool sameProject = mItems[static_cast<std::size_t>(caller)].project == mItems[p].project;
            const bool bySet = byName && !(sameProject ? bare.ownProject : bare.otherProjects);
            if (!bySet)
                relation.AddCall(caller, static_cast<std::int32_t>(p));
        });
    }
}

std::span<const CallIndex::Range> CallIndex::RangesOf(std::int32_t project, bool callers) const
{
    if (!mGroup || project < 0 || static_cast<std::size_t>(project) >= mCallerRanges.size())
        return {&mWholeList, 1};
    return (callers ? mCallerRanges : mCalleeRanges)[static_cast<std::size_t>(project)];
}

std::vector<CallIndex::Range> CallIndex::WorkOutRangesOf(std::int32_t project, bool callers) const
{
    const auto all = static_cast<std::int32_t>(mItems.size());
    if (!mGroup || project < 0 || static_cast<std::size_t>(project) >= mProjectRange.size())
        return {Range{0, all}};
    std::vector<Range> ranges{mProjectRange[static_cast<std::size_t>(project)]};
    for (const std::int32_t other : callers ? mReferencedBy[static_cast<std::size_t>(project)]
                                            : mGroup->references[static_cast<std::size_t>(project)])
        ranges.push_back(mProjectRange[static_cast<std::size_t>(other)]);
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.first < b.first; });
    return ranges;
}

CallIndex::PatternLists CallIndex::ItemsNamedBy(std::int32_t Item::*otherName) const
{
    PatternLists items(static_cast<std::size_t>(mAutomaton.NameCount()));
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const Item &item = mItems[i];
        items[static_cast<std::size_t>(item.keyPattern)].push_back(static_cast<std::int32_t>(i));
        if (item.*otherName != item.keyPattern)
            items[static_cast<std::size_t>(item.*otherName)].push_back(static_cast<std::int32_t>(i));
    }
    return items;
}

template <typename PatternOf> CallIndex::PatternItems CallIndex::IndexItems(PatternOf &&patternOf) const
{
    PatternItems index;
    index.first.assign(static_cast<std::size_t>(mAutomaton.NameCount()) + 1, 0);
    for (const Item &item : mItems) {
        if (const std::int32_t pattern = patternOf(item); pattern >= 0)
            ++index.first[static_cast<std::size_t>(pattern) + 1];
    }
    for (std::size_t p = 1; p < index.first.size(); ++p)
        index.first[p] += index.first[p - 1];
    index.items.resize(static_cast<std::size_t>(index.first.back()));
    std::vector<std::int32_t> next(index.first.begin(), index.first.end() - 1);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (const std::int32_t pattern = patternOf(mItems[i]); pattern >= 0)
            index.items[static_cast<std::size_t>(next[static_cast<std::size_t>(pattern)]++)] =
                static_cast<std::int32_t>(i);
    }
    return index;
}

void CallIndex::FindLinks(NodeIndex target, Direction direction, std::vector<Link> &links)
{
    // A node made after the index is no procedure, so it has no body.
    if (target < 0 || static_cast<std::size_t>(target) >= mItemOfNode.size())
        return;
    if (direction == Direction::Callees)
        FindCallees(target, links);
    else
        FindCallers(target, links);
}

void CallIndex::FindCallees(NodeIndex target, std::vector<Link> &links)
{
    if (mTree.Body(target).IsEmpty())
        return;
    const std::int32_t self = mItemOfNode[static_cast<std::size_t>(target)];
    if (self < 0)
        return;
    if (mItemsByKey.first.empty()) {
        // The pass over the bodies, turned round: per body, the patterns it holds.
        mPatternsInBodyFirst.assign(mItems.size() + 1, 0);
        for (const std::vector<std::int32_t> &bodies : mBodiesHolding) {
            for (const std::int32_t i : bodies)
                ++mPatternsInBodyFirst[static_cast<std::size_t>(i) + 1];
        }
        for (std::size_t i = 0; i < mItems.size(); ++i)
            mPatternsInBodyFirst[i + 1] += mPatternsInBodyFirst[i];
        mPatternsInBody.resize(static_cast<std::size_t>(mPatternsInBodyFirst.back()));
        std::vector<std::int32_t> next(mPatternsInBodyFirst.begin(), mPatternsInBodyFirst.end() - 1);
        for (std::size_t pattern = 0; pattern < mBodiesHolding.size(); ++pattern) {
            for (const std::int32_t i : mBodiesHolding[pattern])
                mPatternsInBody[static_cast<std::size_t>(next[static_cast<std::size_t>(i)]++)] =
                    static_cast<std::int32_t>(pattern);
        }
        mItemsByKey = IndexItems([](const Item &item) { return item.keyPattern; });
        // An item whose listed name is its key is found by the key.
        mItemsByListedName = IndexItems([](const Item &item) {
            return !item.isPrivate && item.listedNamePattern != item.keyPattern ? item.listedNamePattern : -1;
        });
        mPrivateByListedName = IndexItems([](const Item &item) {
            return item.isPrivate && item.listedNamePattern != item.keyPattern ? item.listedNamePattern : -1;
        });
        mPatternMark.assign(mBodiesHolding.size(), 0);
        mBlankMark.assign(mBodiesHolding.size(), 0);
    }
    // The list and the tree are made together: the target's key, name and member are its item's.
    const Item &caller = mItems[static_cast<std::size_t>(self)];

    // The procedures whose key or name the body holds; a bare name counts only after a space.
    if (++mSearch == 0) {
        std::fill(mPatternMark.begin(), mPatternMark.end(), 0u);
        std::fill(mBlankMark.begin(), mBlankMark.end(), 0u);
        mSearch = 1;
    }
    for (std::int32_t k = mAfterBlankFirst[static_cast<std::size_t>(self)];
         k < mAfterBlankFirst[static_cast<std::size_t>(self) + 1]; ++k)
        mBlankMark[static_cast<std::size_t>(mAfterBlank[static_cast<std::size_t>(k)])] = mSearch;
    mCandidates.clear();
    // Only the procedures of projects this body may call: namesakes elsewhere in a group cost nothing.
    const std::span<const Range> ranges = RangesOf(caller.project, false);
    const Range ownMember = MemberRangeOf(self);
    for (std::int32_t k = mPatternsInBodyFirst[static_cast<std::size_t>(self)];
         k < mPatternsInBodyFirst[static_cast<std::size_t>(self) + 1]; ++k) {
        const std::int32_t pattern = mPatternsInBody[static_cast<std::size_t>(k)];
        mPatternMark[static_cast<std::size_t>(pattern)] = mSearch;
        const auto add = [&](std::int32_t i) { mCandidates.push_back(i); };
        ForEachInRanges(mItemsByKey.Of(pattern), ranges, add);
        // A bare name calls only after a blank, and never the namesakes of the body's own
        // procedure: a name that fails that brings none of its namesakes in, so that a name listed
        // under many members costs what its calls cost.
        if (mBlankMark[static_cast<std::size_t>(pattern)] != mSearch || pattern == caller.namePattern)
            continue;
        ForEachInRanges(mItemsByListedName.Of(pattern), ranges, add);
        ForEachInRanges(mPrivateByListedName.Of(pattern), {&ownMember, 1}, add);
    }
    std::sort(mCandidates.begin(), mCandidates.end());
    mCandidates.erase(std::unique(mCandidates.begin(), mCandidates.end()), mCandidates.end());
    const auto holds = [&](std::int32_t pattern) { return mPatternMark[static_cast<std::size_t>(pattern)] == mSearch; };
    const auto holdsAfterBlank = [&](std::int32_t pattern) {
        return mBlankMark[static_cast<std::size_t>(pattern)] == mSearch;
    };
    // One name equals another exactly when the automaton gave them the same number.
    const auto namedAsTarget = [&](const Item &item) { return item.listedNamePattern == caller.namePattern; };

    for (const std::int32_t i : mCandidates) {
        const Item &item = mItems[static_cast<std::size_t>(i)];
        if (item.node == kNoNode)
            continue;
        if (item.project != caller.project) {
            if (!namedAsTarget(item) && MayCallAcross(caller.project, i) && holds(item.listedNamePattern) &&
                holdsAfterBlank(item.listedNamePattern))
                links.push_back({item.node, true});
            continue;
        }
        if (holds(item.keyPattern))
            links.push_back({item.node, false});
        else if (!namedAsTarget(item) && (*item.member == *caller.member || !item.isPrivate) &&
                 holds(item.listedNamePattern) && holdsAfterBlank(item.listedNamePattern))
            links.push_back({item.node, true});
    }
}

void CallIndex::FindCallers(NodeIndex target, std::vector<Link> &links)
{
    if (mTree.Body(target).IsEmpty())
        return;
    const std::int32_t self = mItemOfNode[static_cast<std::size_t>(target)];
    if (self < 0)
        return;
    ForEachCaller(self, [&](int caller, bool bare) {
        links.push_back({mItems[static_cast<std::size_t>(caller)].node, bare});
    });
}
