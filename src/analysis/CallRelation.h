#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

class ProcedureList;

// One node that a call or caller tree gets below a node standing for some procedure: the procedure
// (by procedure-list index) the new node stands for, and whether its text shows that procedure's
// member in brackets.
struct CallLink {
    std::int32_t procedure = -1;
    bool showMember = false;
};

// Where the code names a procedure without the reading being able to tell what runs there: the
// reason it may be called at run time although no call of it was found.
struct UnresolvedPlace {
    enum class Kind : std::uint8_t {
        MemberOfUnknownObject, // "obj.Name" where obj's type is unknown (Object, Variant, a chain)
        NameInString,          // the name as a string where it is called by name (CallByName)
        DefaultMember,         // a member the host or the object's default call runs unnamed
        HandedOut,             // a public member of a class whose instance is handed to code outside
    };
    Kind kind = Kind::MemberOfUnknownObject;
    std::int32_t member = -1; // the member's index among the load's members
    std::int32_t line = -1;   // from 0
};

// Who calls whom among the listed procedures, by list index, as one reading of the bodies found it
// (CallReading.h fills it): the relation behind the counts, the unused states, the call graph and
// the CSV. The code reading's call and caller trees grow from the relation too, a child showing its
// member when it lies in another member than its parent's procedure; the text rule's trees apply
// tests of their own to the bodies (the call tree wants a blank before a bare name, the caller tree
// does not), which its index works out when a node is first expanded.
//
// A bare name that several procedures share (one utility module listed under many names, or many
// projects holding a copy of it) calls all of them. Such a call is kept once, as a call of the set
// of namesakes, not once per namesake: N namesakes each called from N places cost N + N, not N × N.
// The readings keep two things true, which keep the counts exact without listing every pair: the
// sets one procedure calls share no procedure, and the sets holding one procedure share no caller.
class CallRelation final {
public:
    enum class Direction { Callees, Callers };

    CallRelation() = default;

    // Collects calls and sorts them into the relation. Calls given callee by callee in list order,
    // each callee's callers in list order (as the text rule finds them), go straight into their
    // lists; any other order is sorted at the end, at twice the memory a call.
    class Builder final {
    public:
        explicit Builder(int procedureCount);
        // caller calls callee (a pair given twice counts once; a procedure calling itself is kept out).
        void AddCall(std::int32_t caller, std::int32_t callee);
        // A set of namesakes, ascending list indexes; returns its number for AddSetCall. A set of one
        // is kept as that procedure.
        std::int32_t AddSet(std::span<const std::int32_t> procedures);
        // caller calls every procedure of the set but itself. A call of a procedure given directly
        // as well is kept once.
        void AddSetCall(std::int32_t caller, std::int32_t set);
        // A body that is no listed procedure (a property's) calls the procedure, or the set.
        void AddCallFromOther(std::int32_t callee);
        void AddSetCallFromOther(std::int32_t set);
        // The code names the procedure where the reading cannot tell what is called (a method of an
        // object of unknown type, a name given as a string); the first place given is kept.
        void AddNamedUnresolved(std::int32_t procedure, UnresolvedPlace place = {});
        // The call and caller trees grow from this relation.
        void SetTreesFollowRelation() { mTreesFollow = true; }
        CallRelation Finish();

    private:
        void LeaveOrder();

        int mCount;
        // In order: the callers, callee by callee (mCallerStart as in the relation).
        bool mOrdered = true;
        std::vector<std::int32_t> mCallerStart{0};
        std::vector<std::int32_t> mCallers;
        std::int32_t mLastCallee = 0;
        // Out of order: caller << 32 | callee.
        std::vector<std::uint64_t> mCalls;
        // The sets of more than one procedure, and their calls: caller << 32 | set. A set of one is
        // numbered -1 - its procedure, and its calls are calls of that procedure.
        std::vector<std::int32_t> mSetStart{0};
        std::vector<std::int32_t> mSetMembers;
        std::vector<std::uint64_t> mSetCalls;
        std::vector<std::uint8_t> mSetCalledByOther;
        std::vector<std::uint8_t> mCalledByOther;
        std::vector<std::uint8_t> mNamedUnresolved;
        std::vector<UnresolvedPlace> mUnresolvedPlaces;
        bool mTreesFollow = false;
    };

    int Count() const { return static_cast<int>(mCalledByOther.size()); }
    // The distinct procedures that call the procedure, and those it calls, in list order: f(int);
    // nothing for a procedure the relation does not hold.
    template <typename F> void ForEachCaller(int procedure, F &&f) const;
    template <typename F> void ForEachCallee(int procedure, F &&f) const;
    // How many ForEachCaller and ForEachCallee give (0 for a procedure the relation does not hold).
    int CallerCount(int procedure) const;
    int CalleeCount(int procedure) const;
    // The callees of one procedure after another, for a walk through the calls that visits each
    // procedure once: a set of namesakes is given whole the first time only (the walk has seen all of
    // it then), in no particular order, and may include the procedure itself.
    class Walk final {
    public:
        explicit Walk(const CallRelation &relation) : mRelation(relation), mSetSeen(relation.SetCount(), 0) {}
        template <typename F> void ForEachCallee(int procedure, F &&f);

    private:
        const CallRelation &mRelation;
        std::vector<std::uint8_t> mSetSeen;
    };
    // Whether a body that is no listed procedure calls the procedure.
    bool IsCalledByOther(int procedure) const { return mCalledByOther[static_cast<std::size_t>(procedure)] != 0; }
    // Whether the code names the procedure where the reading cannot tell what is called.
    bool IsNamedUnresolved(int procedure) const
    {
        return !mNamedUnresolved.empty() && mNamedUnresolved[static_cast<std::size_t>(procedure)] != 0;
    }
    // The first place that names it so; only for a procedure IsNamedUnresolved.
    const UnresolvedPlace &UnresolvedPlaceOf(int procedure) const
    {
        return mUnresolvedPlaces[static_cast<std::size_t>(procedure)];
    }

    // Whether the call and caller trees grow from the relation (ForEachTreeLink), as the code
    // reading's do; the text rule's grow by its own tests.
    bool TreesFollowRelation() const { return mTreesFollow; }
    // Calls link(CallLink) for each node that a call tree (Callees) or caller tree (Callers) grown
    // from the relation gets below a node standing for the procedure, in order.
    template <typename Link>
    void ForEachTreeLink(const ProcedureList &procedures, int procedure, Direction direction, Link &&link) const;

private:
    using List = std::span<const std::int32_t>;
    // Each list in one array, one owner after another: owner o's entries are [start[o], start[o + 1]).
    struct Lists {
        std::vector<std::int32_t> start{0};
        std::vector<std::int32_t> items;
        List Of(std::size_t owner) const
        {
            return {items.data() + start[owner], static_cast<std::size_t>(start[owner + 1] - start[owner])};
        }
        // Lists from pairs sorted by owner then item (owner << 32 | item), for owners [0, count).
        static Lists FromSortedPairs(const std::vector<std::uint64_t> &pairs, std::size_t count);
        // The same pairs turned round, item by item, each list in owner order.
        Lists TurnedRound(std::size_t count) const;
    };
    static bool Holds(List list, std::int32_t item) { return std::binary_search(list.begin(), list.end(), item); }
    bool Has(int procedure) const { return procedure >= 0 && procedure < Count(); }
    std::size_t SetCount() const { return mSetMembers.start.size() - 1; }
    List SetMembers(std::int32_t set) const { return mSetMembers.Of(static_cast<std::size_t>(set)); }
    // The procedure's direct callers and callees, those of its sets.
    List At(const Lists &lists, int procedure) const { return lists.Of(static_cast<std::size_t>(procedure)); }
    // Whether two procedures lie in different members.
    static bool InOtherMembers(const ProcedureList &procedures, int a, int b);
    // Gives the sorted union of the lists, without one item, to f.
    template <typename F>
    static void ForEachInUnion(List first, const std::vector<List> &others, std::int32_t without, F &&f);

    Lists mCallees;    // per procedure, the procedures it calls itself
    Lists mCallers;    // per procedure, the procedures that call it itself
    Lists mSetMembers; // per set, its procedures
    Lists mSetsCalled; // per procedure, the sets it calls
    Lists mSetCallers; // per set, the procedures that call it
    Lists mSetsOf;     // per procedure, the sets that hold it
    std::vector<std::uint8_t> mCalledByOther;
    std::vector<std::uint8_t> mNamedUnresolved;     // empty when nothing was
    std::vector<UnresolvedPlace> mUnresolvedPlaces; // as mNamedUnresolved
    bool mTreesFollow = false;
};

template <typename F>
void CallRelation::ForEachInUnion(List first, const std::vector<List> &others, std::int32_t without, F &&f)
{
    if (others.empty()) {
        for (const std::int32_t item : first) {
            if (item != without)
                f(static_cast<int>(item));
        }
        return;
    }
    std::vector<std::int32_t> all(first.begin(), first.end());
    for (const List list : others)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    std::int32_t last = -1;
    for (const std::int32_t item : all) {
        if (item != last && item != without)
            f(static_cast<int>(item));
        last = item;
    }
}

template <typename F> void CallRelation::ForEachCaller(int procedure, F &&f) const
{
    if (!Has(procedure))
        return;
    std::vector<List> others;
    for (const std::int32_t set : At(mSetsOf, procedure))
        others.push_back(mSetCallers.Of(static_cast<std::size_t>(set)));
    ForEachInUnion(At(mCallers, procedure), others, procedure, f);
}

template <typename F> void CallRelation::ForEachCallee(int procedure, F &&f) const
{
    if (!Has(procedure))
        return;
    std::vector<List> others;
    for (const std::int32_t set : At(mSetsCalled, procedure))
        others.push_back(SetMembers(set));
    ForEachInUnion(At(mCallees, procedure), others, procedure, f);
}

template <typename F> void CallRelation::Walk::ForEachCallee(int procedure, F &&f)
{
    if (!mRelation.Has(procedure))
        return;
    for (const std::int32_t callee : mRelation.At(mRelation.mCallees, procedure))
        f(static_cast<int>(callee));
    for (const std::int32_t set : mRelation.At(mRelation.mSetsCalled, procedure)) {
        if (mSetSeen[static_cast<std::size_t>(set)])
            continue;
        mSetSeen[static_cast<std::size_t>(set)] = 1;
        for (const std::int32_t callee : mRelation.SetMembers(set))
            f(static_cast<int>(callee));
    }
}

template <typename Link>
void CallRelation::ForEachTreeLink(const ProcedureList &procedures, int procedure, Direction direction,
                                   Link &&link) const
{
    const auto give = [&](int other) { link(CallLink{other, InOtherMembers(procedures, procedure, other)}); };
    if (direction == Direction::Callees)
        ForEachCallee(procedure, give);
    else
        ForEachCaller(procedure, give);
}
