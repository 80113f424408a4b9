#include "analysis/CallTreeBuilder.h"

#include <algorithm>
#include <limits>

CallTreeBuilder::CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                                 CallIndex *callers)
    : mTree(tree), mProcedures(procedures),
      mMaxNodes(static_cast<NodeIndex>(std::clamp<std::int64_t>(maxNodes, 0, std::numeric_limits<NodeIndex>::max()))),
      mCallers(callers)
{
}

CallTreeBuilder::~CallTreeBuilder() = default;

void CallTreeBuilder::BuildCallTree(NodeIndex node)
{
    if (!mCallees)
        mCallees = std::make_unique<CallIndex>(mTree, mProcedures, CallIndex::Direction::Callees);
    AddCallNodes(node, *mCallees);
}

void CallTreeBuilder::BuildCallerTree(NodeIndex node)
{
    if (!mCallers) {
        mOwnCallers = std::make_unique<CallIndex>(mTree, mProcedures, CallIndex::Direction::Callers);
        mCallers = mOwnCallers.get();
    }
    AddCallNodes(node, *mCallers);
}

void CallTreeBuilder::AddCallNodes(NodeIndex node, CallIndex &index)
{
    for (const CallLink &link : index.LinksOf(mTree.Target(node))) {
        if (mTree.Count() >= mMaxNodes) {
            mCut = true;
            return;
        }
        mTree.AddCallNode(node, link.procedure, link.bare);
    }
}
