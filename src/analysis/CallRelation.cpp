#include "analysis/CallRelation.h"

#include "analysis/ProcedureList.h"

#include <algorithm>

CallRelation::Builder::Builder(int procedureCount)
    : mCount(procedureCount), mCalledByOther(static_cast<std::size_t>(procedureCount), 0)
{
}

void CallRelation::Builder::AddCall(std::int32_t caller, std::int32_t callee)
{
    if (caller != callee)
        mCalls.push_back(static_cast<std::uint64_t>(caller) << 32 | static_cast<std::uint32_t>(callee));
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

void CallRelation::Builder::AddTreeLinks(Direction direction, std::span<const CallLink> links)
{
    mOwnTrees = true;
    mTreeDirection = direction;
    mTreeLinks.insert(mTreeLinks.end(), links.begin(), links.end());
    mTreeStart.push_back(static_cast<std::int32_t>(mTreeLinks.size()));
}

CallRelation CallRelation::Builder::Finish()
{
    CallRelation relation;
    const auto count = static_cast<std::size_t>(mCount);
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

    // The callers: the same pairs turned round; taking the callers in list order keeps each list in
    // list order.
    relation.mCallerStart.assign(count + 1, 0);
    for (std::size_t p = 0; p < count; ++p)
        relation.mCallerStart[p + 1] = relation.mCallerStart[p] + callerCount[p];
    relation.mCallers.resize(mCalls.size());
    std::vector<std::int32_t> fill(relation.mCallerStart.begin(), relation.mCallerStart.end() - 1);
    for (const std::uint64_t call : mCalls) {
        const auto callee = static_cast<std::size_t>(call & 0xffffffffu);
        relation.mCallers[static_cast<std::size_t>(fill[callee]++)] = static_cast<std::int32_t>(call >> 32);
    }

    relation.mCalledByOther = std::move(mCalledByOther);
    relation.mNamedUnresolved = std::move(mNamedUnresolved);
    relation.mOwnTrees = mOwnTrees;
    relation.mTreeDirection = mTreeDirection;
    if (mOwnTrees) {
        // A procedure not given (the list grew after the reading) gets no links.
        mTreeStart.resize(count + 1, mTreeStart.back());
        relation.mTreeStart = std::move(mTreeStart);
        relation.mTreeLinks = std::move(mTreeLinks);
    }
    return relation;
}

bool CallRelation::InOtherMembers(const ProcedureList &procedures, int a, int b)
{
    const ProcedureItem &one = procedures.At(a);
    const ProcedureItem &other = procedures.At(b);
    return one.project != other.project || one.member != other.member;
}
