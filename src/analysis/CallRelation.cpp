#include "analysis/CallRelation.h"

#include "analysis/CallIndex.h"

CallRelation::CallRelation(CallIndex &index, int procedureCount, std::span<const OtherCaller> otherCallers)
{
    const auto count = static_cast<std::size_t>(procedureCount);
    mCallerStart.reserve(count + 1);
    std::vector<std::int32_t> calleeCount(count, 0);
    for (int p = 0; p < procedureCount; ++p) {
        index.ForEachCaller(p, [&](int caller, bool) {
            mCallers.push_back(caller);
            ++calleeCount[static_cast<std::size_t>(caller)];
        });
        mCallerStart.push_back(static_cast<std::int32_t>(mCallers.size()));
    }

    // The callees: the same pairs, turned round; taking the callees in list order keeps each list
    // in list order.
    mCalleeStart.assign(count + 1, 0);
    for (std::size_t q = 0; q < count; ++q)
        mCalleeStart[q + 1] = mCalleeStart[q] + calleeCount[q];
    mCallees.resize(mCallers.size());
    std::vector<std::int32_t> fill(mCalleeStart.begin(), mCalleeStart.end() - 1);
    for (std::size_t p = 0; p < count; ++p) {
        for (std::int32_t c = mCallerStart[p]; c < mCallerStart[p + 1]; ++c) {
            const auto q = static_cast<std::size_t>(mCallers[static_cast<std::size_t>(c)]);
            mCallees[static_cast<std::size_t>(fill[q]++)] = static_cast<std::int32_t>(p);
        }
    }

    mCalledByOther.assign(count, 0);
    for (const OtherCaller &other : otherCallers) {
        if (other.body && !other.body->isEmpty())
            index.ForEachCalleeOf(*other.body, other.name, other.member, other.project,
                                  [&](int p) { mCalledByOther[static_cast<std::size_t>(p)] = 1; });
    }
}
