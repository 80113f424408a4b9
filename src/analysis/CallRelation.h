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
// the CSV. The code reading's call and caller trees grow from the relation too, a child showing its
// member when it lies in another member than its parent's procedure; the text rule's trees apply
// tests of their own to the bodies (the call tree wants a blank before a bare name, the caller tree
// does not), which its index works out when a node is first expanded.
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
        // A body that is no listed procedure (a property's) calls the procedure.
        void AddCallFromOther(std::int32_t callee);
        // The code names the procedure where the reading cannot tell what is called (a method of an
        // object of unknown type, a name given as a string).
        void AddNamedUnresolved(std::int32_t procedure);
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
        std::vector<std::uint8_t> mCalledByOther;
        std::vector<std::uint8_t> mNamedUnresolved;
        bool mTreesFollow = false;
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

    // Whether the call and caller trees grow from the relation (ForEachTreeLink), as the code
    // reading's do; the text rule's grow by its own tests.
    bool TreesFollowRelation() const { return mTreesFollow; }
    // Calls link(CallLink) for each node that a call tree (Callees) or caller tree (Callers) grown
    // from the relation gets below a node standing for the procedure, in order.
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
    bool mTreesFollow = false;
};

template <typename Link>
void CallRelation::ForEachTreeLink(const ProcedureList &procedures, int procedure, Direction direction,
                                   Link &&link) const
{
    if (procedure < 0 || procedure >= Count())
        return;
    for (const std::int32_t other : direction == Direction::Callees ? CalleesOf(procedure) : CallersOf(procedure))
        link(CallLink{other, InOtherMembers(procedures, procedure, other)});
}
