#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class CallIndex;

// A body that calls listed procedures but is no listed procedure itself (a property's body, which
// the search for unused procedures reads as a caller).
struct OtherCaller {
    const QString *body = nullptr;
    QString member; // the member key
    QString name;
    int project = 0; // which project of a group the body belongs to
};

// Who calls whom among the listed procedures, by list index. Q calls P when Q is not P and Q's
// body holds P's key, or holds P's name (what follows the key's first ".") while Q's name
// differs from P's and either both are in one member or P is not private. This is the caller
// tree's test without its condition on P's own body, read from the index that grows the trees.
class CallRelation final {
public:
    CallRelation() = default;
    // index: the call index of the procedure list, which has read its bodies; the other callers'
    // bodies are searched with it.
    CallRelation(CallIndex &index, int procedureCount, std::span<const OtherCaller> otherCallers = {});

    int Count() const { return static_cast<int>(mCalledByOther.size()); }
    // The distinct procedures that call the procedure, and those it calls, in list order.
    std::span<const std::int32_t> CallersOf(int procedure) const { return Slice(mCallerStart, mCallers, procedure); }
    std::span<const std::int32_t> CalleesOf(int procedure) const { return Slice(mCalleeStart, mCallees, procedure); }
    // Whether one of the other callers calls the procedure.
    bool IsCalledByOther(int procedure) const { return mCalledByOther[static_cast<std::size_t>(procedure)] != 0; }

private:
    static std::span<const std::int32_t> Slice(const std::vector<std::int32_t> &start,
                                               const std::vector<std::int32_t> &list, int procedure)
    {
        const auto at = static_cast<std::size_t>(procedure);
        return {list.data() + start[at], static_cast<std::size_t>(start[at + 1] - start[at])};
    }

    // Each list in one array, procedure after procedure: procedure p's entries are
    // [start[p], start[p + 1]).
    std::vector<std::int32_t> mCalleeStart{0};
    std::vector<std::int32_t> mCallees;
    std::vector<std::int32_t> mCallerStart{0};
    std::vector<std::int32_t> mCallers;
    std::vector<std::uint8_t> mCalledByOther;
};
