#include "analysis/CallTreeBuilder.h"

#include "analysis/ProcedureList.h"

#include <algorithm>
#include <limits>

CallTreeBuilder::CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                                 const CallRelation *relation, CallIndex *textIndex)
    : mTree(tree), mProcedures(procedures),
      mMaxNodes(static_cast<NodeIndex>(std::clamp<std::int64_t>(maxNodes, 0, std::numeric_limits<NodeIndex>::max()))),
      mRelation(relation), mIndex(textIndex)
{
    // Procedure nodes are all made before the pass; call nodes stand for them.
    mItemOfNode.assign(static_cast<std::size_t>(tree.Count()), -1);
    for (int p = 0; p < procedures.Count(); ++p) {
        const NodeIndex node = procedures.At(p).node;
        if (tree.IsValid(node) && !tree.IsCallNode(node))
            mItemOfNode[static_cast<std::size_t>(node)] = p;
    }
}

void CallTreeBuilder::BuildCallTree(NodeIndex node)
{
    AddCallNodes(node, CallRelation::Direction::Callees);
}

void CallTreeBuilder::BuildCallerTree(NodeIndex node)
{
    AddCallNodes(node, CallRelation::Direction::Callers);
}

void CallTreeBuilder::AddCallNodes(NodeIndex node, CallRelation::Direction direction)
{
    const NodeIndex target = mTree.Target(node);
    if (mRelation && mRelation->TreesFollowRelation()) {
        const auto slot = static_cast<std::size_t>(target);
        if (slot >= mItemOfNode.size() || mItemOfNode[slot] < 0)
            return;
        mRelation->ForEachTreeLink(mProcedures, mItemOfNode[slot], direction, [&](const CallLink &link) {
            const NodeIndex child = mProcedures.At(link.procedure).node;
            if (!mCut && mTree.IsValid(child) && !mTree.IsCallNode(child))
                AddCallNode(node, child, link.showMember);
        });
        return;
    }
    if (!mIndex) {
        mOwnIndex = std::make_unique<CallIndex>(mTree, mProcedures);
        mIndex = mOwnIndex.get();
    }
    const auto indexDirection =
        direction == CallRelation::Direction::Callers ? CallIndex::Direction::Callers : CallIndex::Direction::Callees;
    for (const CallIndex::Link &link : mIndex->LinksOf(target, indexDirection)) {
        if (mCut)
            return;
        AddCallNode(node, link.procedure, link.bare);
    }
}

void CallTreeBuilder::AddCallNode(NodeIndex node, NodeIndex procedure, bool showMember)
{
    if (mTree.Count() >= mMaxNodes) {
        mCut = true;
        return;
    }
    mTree.AddCallNode(node, procedure, showMember);
}
