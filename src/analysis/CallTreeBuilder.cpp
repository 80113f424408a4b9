#include "analysis/CallTreeBuilder.h"

#include "analysis/CallReading.h"
#include "analysis/ProcedureList.h"

#include <algorithm>
#include <limits>

CallTreeBuilder::CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                                 const CallRelation *relation)
    : mTree(tree), mProcedures(procedures),
      mMaxNodes(static_cast<NodeIndex>(std::clamp<std::int64_t>(maxNodes, 0, std::numeric_limits<NodeIndex>::max()))),
      mRelation(relation)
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
    const auto target = static_cast<std::size_t>(mTree.Target(node));
    if (target >= mItemOfNode.size() || mItemOfNode[target] < 0)
        return;
    if (!mRelation) {
        mOwnRelation = ReadCallsAsText({mTree, mProcedures, {}, nullptr, {}},
                                       direction == CallRelation::Direction::Callers ? ViewSwitches::TreeMode::Rev
                                                                                     : ViewSwitches::TreeMode::Call);
        mRelation = &*mOwnRelation;
    }
    mRelation->ForEachTreeLink(mProcedures, mItemOfNode[target], direction, [&](const CallLink &link) {
        if (mCut)
            return;
        const NodeIndex child = mProcedures.At(link.procedure).node;
        if (!mTree.IsValid(child) || mTree.IsCallNode(child))
            return; // a procedure whose node could not be added stands for nothing
        if (mTree.Count() >= mMaxNodes) {
            mCut = true;
            return;
        }
        mTree.AddCallNode(node, child, link.showMember);
    });
}
