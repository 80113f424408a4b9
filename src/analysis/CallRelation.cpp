#include "analysis/CallRelation.h"

#include "analysis/ProcedureList.h"

#include <algorithm>

CallRelation::Builder::Builder(int procedureCount)
    : mCount(procedureCount), mCalledByOther(static_cast<std::size_t>(procedureCount), 0)
{
}

void CallRelation::Builder::AddCall(std::int32_t caller, std::int32_t callee)
{
    if (caller == callee)
        return;
    if (mOrdered) {
        // mCallerStart holds the start of every callee's list up to the one being given.
        if (callee > mLastCallee) {
            while (mCallerStart.size() <= static_cast<std::size_t>(callee))
                mCallerStart.push_back(static_cast<std::int32_t>(mCallers.size()));
            mLastCallee = callee;
            mCallers.push_back(caller);
            return;
        }
        if (callee == mLastCallee) {
            const bool first = mCallers.size() == static_cast<std::size_t>(mCallerStart.back());
            if (first || caller > mCallers.back()) {
                mCallers.push_back(caller);
                return;
            }
            if (caller == mCallers.back())
                return; // the same call again
        }
        LeaveOrder();
    }
    mCalls.push_back(static_cast<std::uint64_t>(caller) << 32 | static_cast<std::uint32_t>(callee));
}

void CallRelation::Builder::LeaveOrder()
{
    mOrdered = false;
    for (std::size_t callee = 0; callee + 1 < mCallerStart.size(); ++callee) {
        for (std::int32_t c = mCallerStart[callee]; c < mCallerStart[callee + 1]; ++c)
            mCalls.push_back(static_cast<std::uint64_t>(mCallers[static_cast<std::size_t>(c)]) << 32 | callee);
    }
    for (auto c = static_cast<std::size_t>(mCallerStart.back()); c < mCallers.size(); ++c)
        mCalls.push_back(static_cast<std::uint64_t>(mCallers[c]) << 32 | static_cast<std::uint32_t>(mLastCallee));
    mCallers = {};
    mCallerStart = {0};
}

void CallRelation::Builder::AddCallFromOther(std::int32_t callee)
{
    mCalledByOther[static_cast<std::size_t>(callee)] = 1;
}

void CallRelation::Builder::AddNamedUnresolved(std::int32_t procedure)
{
    if (mNamedUnresolved.empty())
        mNamedUnresolved.assign(static_cast<std::size_t>(mCount), 0);
    mNamedUnresolved[static_cast<std::size_t>(procedure)] = 1;
}

CallRelation CallRelation::Builder::Finish()
{
    CallRelation relation;
    const auto count = static_cast<std::size_t>(mCount);
    if (mOrdered) {
        // The callers' lists as given; the callees are the same pairs turned round, and taking the
        // callees in list order keeps each list in list order.
        while (mCallerStart.size() <= count)
            mCallerStart.push_back(static_cast<std::int32_t>(mCallers.size()));
        relation.mCallerStart = std::move(mCallerStart);
        relation.mCallers = std::move(mCallers);
        std::vector<std::int32_t> calleeCount(count, 0);
        for (const std::int32_t caller : relation.mCallers)
            ++calleeCount[static_cast<std::size_t>(caller)];
        relation.mCalleeStart.assign(count + 1, 0);
        for (std::size_t q = 0; q < count; ++q)
            relation.mCalleeStart[q + 1] = relation.mCalleeStart[q] + calleeCount[q];
        relation.mCallees.resize(relation.mCallers.size());
        std::vector<std::int32_t> fill(relation.mCalleeStart.begin(), relation.mCalleeStart.end() - 1);
        for (std::size_t p = 0; p < count; ++p) {
            for (std::int32_t c = relation.mCallerStart[p]; c < relation.mCallerStart[p + 1]; ++c) {
                const auto q = static_cast<std::size_t>(relation.mCallers[static_cast<std::size_t>(c)]);
                relation.mCallees[static_cast<std::size_t>(fill[q]++)] = static_cast<std::int32_t>(p);
            }
        }
    } else {
        std::sort(mCalls.begin(), mCalls.end());
        mCalls.erase(std::unique(mCalls.begin(), mCalls.end()), mCalls.end());
        // Sorted by caller, then callee: the callee lists in list order, one caller after another.
        relation.mCalleeStart.assign(count + 1, 0);
        relation.mCallees.reserve(mCalls.size());
        std::vector<std::int32_t> callerCount(count, 0);
        for (const std::uint64_t call : mCalls) {
            const auto caller = static_cast<std::size_t>(call >> 32);
            const auto callee = static_cast<std::int32_t>(call & 0xffffffffu);
            ++relation.mCalleeStart[caller + 1];
            relation.mCallees.push_back(callee);
            ++callerCount[static_cast<std::size_t>(callee)];
        }
        for (std::size_t p = 0; p < count; ++p)
            relation.mCalleeStart[p + 1] += relation.mCalleeStart[p];
        relation.mCallerStart.assign(count + 1, 0);
        for (std::size_t p = 0; p < count; ++p)
            relation.mCallerStart[p + 1] = relation.mCallerStart[p] + callerCount[p];
        relation.mCallers.resize(mCalls.size());
        std::vector<std::int32_t> fill(relation.mCallerStart.begin(), relation.mCallerStart.end() - 1);
        for (const std::uint64_t call : mCalls) {
            const auto callee = static_cast<std::size_t>(call & 0xffffffffu);
            relation.mCallers[static_cast<std::size_t>(fill[callee]++)] = static_cast<std::int32_t>(call >> 32);
        }
    }
    relation.mCalledByOther = std::move(mCalledByOther);
    relation.mNamedUnresolved = std::move(mNamedUnresolved);
    relation.mTreesFollow = mTreesFollow;
    return relation;
}

bool CallRelation::InOtherMembers(const ProcedureList &procedures, int a, int b)
{
    const ProcedureItem &one = procedures.At(a);
    const ProcedureItem &other = procedures.At(b);
    return one.project != other.project || one.member != other.member;
}
