#include "analysis/CallTreeBuilder.h"

#include <algorithm>
#include <limits>

CallTreeBuilder::CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                                 CallIndex *index)
    : mTree(tree), mProcedures(procedures),
      mMaxNodes(static_cast<NodeIndex>(std::clamp<std::int64_t>(maxNodes, 0, std::numeric_limits<NodeIndex>::max()))),
      mIndex(index)
{
}

CallTreeBuilder::~CallTreeBuilder() = default;

void CallTreeBuilder::BuildCallTree(NodeIndex node)
{
    AddCallNodes(node, CallIndex::Direction::Callees);
}

void CallTreeBuilder::BuildCallerTree(NodeIndex node)
{
    AddCallNodes(node, CallIndex::Direction::Callers);
}

void CallTreeBuilder::AddCallNodes(NodeIndex node, CallIndex::Direction direction)
{
    if (!mIndex) {
        mOwnIndex = std::make_unique<CallIndex>(mTree, mProcedures);
        mIndex = mOwnIndex.get();
    }
    for (const CallLink &link : mIndex->LinksOf(mTree.Target(node), direction)) {
        if (mTree.Count() >= mMaxNodes) {
            mCut = true;
            return;
        }
        mTree.AddCallNode(node, link.procedure, link.bare);
    }
}
