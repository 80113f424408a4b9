/*
 * Builds the call relation from calls given one at a time, then answers counts from the finished
 * lists. While calls arrive callee by callee with rising callers, the Builder keeps them as
 * per-callee caller lists. Once that order breaks, it falls back to packed caller-callee pairs.
 * Sets of namesakes and their calls are kept apart from direct calls. Finish turns everything into
 * Lists, flat arrays of per-owner ranges, derives each reverse direction with TurnedRound, and
 * drops direct calls that a called set already gives, so CallerCount and CalleeCount can add
 * direct and set entries without counting a pair twice.
 */
#include "analysis/CallRelation.h"

#include "analysis/ProcedureList.h"

#include <algorithm>
#include <limits>

namespace {

// The number AddSet gives an empty set, whose calls call nothing.
constexpr std::int32_t kEmptySet = std::numeric_limits<std::int32_t>::min();

// Packs owner into the high 32 bits and item into the low 32, so sorting the packed values orders
// by owner, then item, for non-negative indexes; owner 3, item 7 gives 3 << 32 | 7.
std::uint64_t Pair(std::int32_t owner, std::int32_t item)
{
    return static_cast<std::uint64_t>(owner) << 32 | static_cast<std::uint32_t>(item);
}

} // namespace

// The flags are indexed by procedure, and their size later becomes the relation's Count().
CallRelation::Builder::Builder(int procedureCount)
    : mCount(procedureCount), mCalledByOther(static_cast<std::size_t>(procedureCount), 0)
{
}

void CallRelation::Builder::AddCall(std::int32_t caller, std::int32_t callee)
{
    // Self-calls are dropped before either store sees them.
    if (caller == callee)
        return;
    if (mOrdered) {
        // mCallerStart holds the start of every callee's list up to the one being given.
        if (callee > mLastCallee) {
            // Pads a start for every callee skipped over with the current end, leaving their lists
            // empty; from the initial {0} with callee 2, two zeros are pushed, so callees 1 and 2
            // both start at 0 and back() is callee 2's start.
            while (mCallerStart.size() <= static_cast<std::size_t>(callee))
                mCallerStart.push_back(static_cast<std::int32_t>(mCallers.size()));
            mLastCallee = callee;
            mCallers.push_back(caller);
            return;
        }
        if (callee == mLastCallee) {
            // back() is where mLastCallee's list begins, so equality means that list is still
            // empty and any caller may open it, including the very first call of callee 0;
            // otherwise callers must rise to keep the list sorted.
            const bool first = mCallers.size() == static_cast<std::size_t>(mCallerStart.back());
            if (first || caller > mCallers.back()) {
                mCallers.push_back(caller);
                return;
            }
            if (caller == mCallers.back())
                return; // the same call again
        }
        // A lower callee, or a lower caller for the same callee, breaks the order: everything
        // gathered so far is turned into pairs and this call joins them.
        LeaveOrder();
    }
    mCalls.push_back(Pair(caller, callee));
}

void CallRelation::Builder::LeaveOrder()
{
    mOrdered = false;
    for (std::size_t callee = 0; callee + 1 < mCallerStart.size(); ++callee) {
        for (std::int32_t c = mCallerStart[callee]; c < mCallerStart[callee + 1]; ++c)
            mCalls.push_back(Pair(mCallers[static_cast<std::size_t>(c)], static_cast<std::int32_t>(callee)));
    }
    // The last callee's range has no closing start, so it runs to the end of mCallers and is
    // copied separately.
    for (auto c = static_cast<std::size_t>(mCallerStart.back()); c < mCallers.size(); ++c)
        mCalls.push_back(Pair(mCallers[c], mLastCallee));
    // mOrdered stays false from here on, so these reset lists are not used again.
    mCallers = {};
    mCallerStart = {0};
}

std::int32_t CallRelation::Builder::AddSet(std::span<const std::int32_t> procedures)
{
    // An empty set gets kEmptySet, which the set-call methods ignore; a single procedure p is
    // numbered -1 - p (p = 4 gives -5), so its calls become plain calls of p.
    if (procedures.empty())
        return kEmptySet;
    if (procedures.size() == 1)
        return -1 - procedures.front();
    mSetMembers.insert(mSetMembers.end(), procedures.begin(), procedures.end());
    mSetStart.push_back(static_cast<std::int32_t>(mSetMembers.size()));
    mSetCalledByOther.push_back(0);
    // Sets of two or more are numbered from 0 in the order added: after the first, mSetStart is
    // {0, n}, giving 2 - 2 = 0; mSetCalledByOther grows alongside with one flag per set.
    return static_cast<std::int32_t>(mSetStart.size()) - 2;
}

void CallRelation::Builder::AddSetCall(std::int32_t caller, std::int32_t set)
{
    if (set == kEmptySet)
        return;
    // A negative number other than kEmptySet is a set of one, turned back into its procedure; a
    // set call whose caller is a member is kept, and the reading side leaves the caller out.
    if (set < 0)
        AddCall(caller, -1 - set);
    else
        mSetCalls.push_back(Pair(caller, set));
}

void CallRelation::Builder::AddCallFromOther(std::int32_t callee)
{
    mCalledByOther[static_cast<std::size_t>(callee)] = 1;
}

void CallRelation::Builder::AddSetCallFromOther(std::int32_t set)
{
    if (set == kEmptySet)
        return;
    // A set's flag is spread to its members in Finish, once the member lists exist.
    if (set < 0)
        AddCallFromOther(-1 - set);
    else
        mSetCalledByOther[static_cast<std::size_t>(set)] = 1;
}

void CallRelation::Builder::AddNamedUnresolved(std::int32_t procedure, UnresolvedPlace place)
{
    // The arrays are made only at the first unresolved name, so a relation with none keeps them
    // empty, which IsNamedUnresolved checks.
    if (mNamedUnresolved.empty()) {
        mNamedUnresolved.assign(static_cast<std::size_t>(mCount), 0);
        mUnresolvedPlaces.assign(static_cast<std::size_t>(mCount), {});
    }
    const auto at = static_cast<std::size_t>(procedure);
    if (mNamedUnresolved[at])
        return;
    mNamedUnresolved[at] = 1;
    mUnresolvedPlaces[at] = place;
}

// Counts each owner's pairs one slot ahead in start, then takes running sums; items keep pair
// order, which lines up only because pairs are sorted by owner. Pairs (0,2), (0,5), (2,1) with
// count 3 give start {0, 2, 2, 3} and items {2, 5, 1}.
CallRelation::Lists CallRelation::Lists::FromSortedPairs(const std::vector<std::uint64_t> &pairs, std::size_t count)
{
    Lists lists;
    lists.start.assign(count + 1, 0);
    lists.items.reserve(pairs.size());
    for (const std::uint64_t pair : pairs) {
        ++lists.start[static_cast<std::size_t>(pair >> 32) + 1];
        lists.items.push_back(static_cast<std::int32_t>(pair & 0xffffffffu));
    }
    for (std::size_t o = 0; o < count; ++o)
        lists.start[o + 1] += lists.start[o];
    return lists;
}

// A counting sort in which every item must be below count, and fill tracks the next free slot of
// each turned list. Lists 0: [1, 2] and 1: [2] with count 3 give start {0, 0, 1, 3} and items {0,
// 0, 1}.
CallRelation::Lists CallRelation::Lists::TurnedRound(std::size_t count) const
{
    Lists turned;
    turned.start.assign(count + 1, 0);
    for (const std::int32_t item : items)
        ++turned.start[static_cast<std::size_t>(item) + 1];
    for (std::size_t i = 0; i < count; ++i)
        turned.start[i + 1] += turned.start[i];
    turned.items.resize(items.size());
    std::vector<std::int32_t> fill(turned.start.begin(), turned.start.end() - 1);
    // Owners in order, so each turned list is in owner order.
    for (std::size_t owner = 0; owner + 1 < start.size(); ++owner) {
        for (std::int32_t at = start[owner]; at < start[owner + 1]; ++at) {
            const auto item = static_cast<std::size_t>(items[static_cast<std::size_t>(at)]);
            turned.items[static_cast<std::size_t>(fill[item]++)] = static_cast<std::int32_t>(owner);
        }
    }
    return turned;
}

CallRelation CallRelation::Builder::Finish()
{
    CallRelation relation;
    const auto count = static_cast<std::size_t>(mCount);
    // In order, the caller lists are already sorted and free of repeats by AddCall's checks, so no
    // sort is needed; padding gives every procedure a closing start.
    if (mOrdered) {
        // The callers' lists as given; the callees are the same pairs turned round.
        while (mCallerStart.size() <= count)
            mCallerStart.push_back(static_cast<std::int32_t>(mCallers.size()));
        relation.mCallers.start = std::move(mCallerStart);
        relation.mCallers.items = std::move(mCallers);
        relation.mCallees = relation.mCallers.TurnedRound(count);
    } else {
        // Sorting orders the pairs by caller then callee, and unique drops repeats, which yields
        // the callee lists directly.
        std::sort(mCalls.begin(), mCalls.end());
        mCalls.erase(std::unique(mCalls.begin(), mCalls.end()), mCalls.end());
        relation.mCallees = Lists::FromSortedPairs(mCalls, count);
        mCalls = {};
        relation.mCallers = relation.mCallees.TurnedRound(count);
    }

    // mSetStart holds one more entry than there are sets.
    const std::size_t sets = mSetStart.size() - 1;
    relation.mSetMembers.start = std::move(mSetStart);
    relation.mSetMembers.items = std::move(mSetMembers);
    // Sorted the same way, each procedure's called sets come out ascending, which Holds below
    // needs for its binary search.
    std::sort(mSetCalls.begin(), mSetCalls.end());
    mSetCalls.erase(std::unique(mSetCalls.begin(), mSetCalls.end()), mSetCalls.end());
    relation.mSetsCalled = Lists::FromSortedPairs(mSetCalls, count);
    mSetCalls = {};
    relation.mSetCallers = relation.mSetsCalled.TurnedRound(sets);
    relation.mSetsOf = relation.mSetMembers.TurnedRound(count);
    // Members of a set called from another body are marked here, so IsCalledByOther needs no set
    // lookup.
    for (std::size_t set = 0; set < sets; ++set) {
        if (mSetCalledByOther[set]) {
            for (const std::int32_t p : relation.mSetMembers.Of(set))
                mCalledByOther[static_cast<std::size_t>(p)] = 1;
        }
    }

    // A call given directly that a set's call gives too is kept once, as the set's.
    if (!relation.mSetsCalled.items.empty()) {
        // Rebuilds the callees caller by caller, dropping a direct callee when a set holding it is
        // among the caller's called sets: caller 1 calling 4 directly and the set {4, 7} keeps 4
        // only through the set. The caller lists are then turned round again to match.
        Lists callees;
        callees.start.reserve(count + 1);
        callees.items.reserve(relation.mCallees.items.size());
        for (std::size_t caller = 0; caller < count; ++caller) {
            const List called = relation.mSetsCalled.Of(caller);
            for (const std::int32_t callee : relation.mCallees.Of(caller)) {
                const List setsOfCallee = relation.mSetsOf.Of(static_cast<std::size_t>(callee));
                const bool inCalledSet = std::any_of(setsOfCallee.begin(), setsOfCallee.end(),
                                                     [&](std::int32_t set) { return Holds(called, set); });
                if (!inCalledSet)
                    callees.items.push_back(callee);
            }
            callees.start.push_back(static_cast<std::int32_t>(callees.items.size()));
        }
        relation.mCallees = std::move(callees);
        relation.mCallers = relation.mCallees.TurnedRound(count);
    }

    // Count() is the size of mCalledByOther, so it equals the builder's procedure count.
    relation.mCalledByOther = std::move(mCalledByOther);
    relation.mNamedUnresolved = std::move(mNamedUnresolved);
    relation.mUnresolvedPlaces = std::move(mUnresolvedPlaces);
    relation.mTreesFollow = mTreesFollow;
    return relation;
}

int CallRelation::CallerCount(int procedure) const
{
    if (!Has(procedure))
        return 0;
    // Each set holding the procedure adds its callers, less the procedure itself when it calls its
    // own set; direct callers {9} and one set called by {2, 5, procedure} give 1 + 3 - 1 = 3. This
    // is exact only because such sets share no caller and Finish dropped direct calls covered by
    // sets.
    auto count = static_cast<int>(At(mCallers, procedure).size());
    for (const std::int32_t set : At(mSetsOf, procedure)) {
        const List callers = mSetCallers.Of(static_cast<std::size_t>(set));
        count += static_cast<int>(callers.size()) - (Holds(callers, procedure) ? 1 : 0);
    }
    return count;
}

int CallRelation::CalleeCount(int procedure) const
{
    if (!Has(procedure))
        return 0;
    // Each called set adds its members, less the procedure when it is one; the sets one procedure
    // calls share no member, so no callee is counted twice.
    auto count = static_cast<int>(At(mCallees, procedure).size());
    for (const std::int32_t set : At(mSetsCalled, procedure)) {
        const List members = SetMembers(set);
        count += static_cast<int>(members.size()) - (Holds(members, procedure) ? 1 : 0);
    }
    return count;
}

bool CallRelation::InOtherMembers(const ProcedureList &procedures, int a, int b)
{
    const ProcedureItem &one = procedures.At(a);
    const ProcedureItem &other = procedures.At(b);
    // Differs when either the project or the member differs, which decides whether a tree node
    // shows its member.
    return one.project != other.project || one.member != other.member;
}
