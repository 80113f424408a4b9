#pragma once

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

// Who calls whom among the listed procedures, by list index, as one reading of the bodies found it
// (CallReading.h fills it): the relation behind the counts, the unused states, the call graph and
// the CSV, and the links the call and caller trees are grown with.
//
// The code reading grows its trees from the relation itself, a child showing its member when it
// lies in another member than its parent's procedure. The text reading's trees apply their own
// tests to the bodies, which differ from the relation's (the call tree wants a blank before a bare
// name, the caller tree does not), so that reading hands over its tree links apart.
class CallRelation final {
public:
    enum class Direction { Callees, Callers };

    CallRelation() = default;

    // Collects calls in any order; Finish sorts them into the relation.
    class Builder final {
    public:
        explicit Builder(int procedureCount);
        // caller calls callee (a pair given twice counts once; a procedure calling itself is kept out).
        void AddCall(std::int32_t caller, std::int32_t callee);
        // A body that is no listed procedure (a property's) calls the procedure.
        void AddCallFromOther(std::int32_t callee);
        // The code names the procedure where the reading cannot tell what is called (a method of an
        // object of unknown type, a name given as a string).
        void AddNamedUnresolved(std::int32_t procedure);
        // The tree links of one direction, per procedure in list order, when the trees do not follow
        // the relation; given once for every procedure, in list order.
        void AddTreeLinks(Direction direction, std::span<const CallLink> links);
        CallRelation Finish();

    private:
        int mCount;
        std::vector<std::uint64_t> mCalls; // caller << 32 | callee
        std::vector<std::uint8_t> mCalledByOther;
        std::vector<std::uint8_t> mNamedUnresolved;
        bool mOwnTrees = false;
        Direction mTreeDirection = Direction::Callees;
        std::vector<std::int32_t> mTreeStart{0};
        std::vector<CallLink> mTreeLinks;
    };

    int Count() const { return static_cast<int>(mCalledByOther.size()); }
    // The distinct procedures that call the procedure, and those it calls, in list order.
    std::span<const std::int32_t> CallersOf(int procedure) const { return Slice(mCallerStart, mCallers, procedure); }
    std::span<const std::int32_t> CalleesOf(int procedure) const { return Slice(mCalleeStart, mCallees, procedure); }
    // Whether a body that is no listed procedure calls the procedure.
    bool IsCalledByOther(int procedure) const { return mCalledByOther[static_cast<std::size_t>(procedure)] != 0; }
    // Whether the code names the procedure where the reading cannot tell what is called.
    bool IsNamedUnresolved(int procedure) const
    {
        return !mNamedUnresolved.empty() && mNamedUnresolved[static_cast<std::size_t>(procedure)] != 0;
    }

    // Calls link(CallLink) for each node that a call tree (Callees) or caller tree (Callers) gets
    // below a node standing for the procedure, in order.
    template <typename Link>
    void ForEachTreeLink(const ProcedureList &procedures, int procedure, Direction direction, Link &&link) const;

private:
    static std::span<const std::int32_t> Slice(const std::vector<std::int32_t> &start,
                                               const std::vector<std::int32_t> &list, int procedure)
    {
        const auto at = static_cast<std::size_t>(procedure);
        return {list.data() + start[at], static_cast<std::size_t>(start[at + 1] - start[at])};
    }
    // Whether two procedures lie in different members.
    static bool InOtherMembers(const ProcedureList &procedures, int a, int b);

    // Each list in one array, procedure after procedure: procedure p's entries are
    // [start[p], start[p + 1]).
    std::vector<std::int32_t> mCalleeStart{0};
    std::vector<std::int32_t> mCallees;
    std::vector<std::int32_t> mCallerStart{0};
    std::vector<std::int32_t> mCallers;
    std::vector<std::uint8_t> mCalledByOther;
    std::vector<std::uint8_t> mNamedUnresolved; // empty when nothing was
    // The trees' own links, for one direction; none when the trees follow the relation.
    bool mOwnTrees = false;
    Direction mTreeDirection = Direction::Callees;
    std::vector<std::int32_t> mTreeStart;
    std::vector<CallLink> mTreeLinks;
};

template <typename Link>
void CallRelation::ForEachTreeLink(const ProcedureList &procedures, int procedure, Direction direction,
                                   Link &&link) const
{
    if (procedure < 0 || procedure >= Count())
        return;
    if (mOwnTrees) {
        if (direction != mTreeDirection)
            return;
        const auto at = static_cast<std::size_t>(procedure);
        for (std::int32_t i = mTreeStart[at]; i < mTreeStart[at + 1]; ++i)
            link(mTreeLinks[static_cast<std::size_t>(i)]);
        return;
    }
    for (const std::int32_t other : direction == Direction::Callees ? CalleesOf(procedure) : CallersOf(procedure))
        link(CallLink{other, InOtherMembers(procedures, procedure, other)});
}
