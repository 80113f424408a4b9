/*
 * Adds a node's call or caller links below it in the loaded tree, up to the node budget.
 */
#include "analysis/CallTreeBuilder.h"

#include <algorithm>
#include <limits>

CallTreeBuilder::CallTreeBuilder(ProjectTree &tree, const CallTreeLinks &links, std::int64_t maxNodes)
    : mTree(tree), mLinks(links),
      mMaxNodes(static_cast<NodeIndex>(std::clamp<std::int64_t>(maxNodes, 0, std::numeric_limits<NodeIndex>::max())))
{
}

void CallTreeBuilder::AddCallNodes(NodeIndex node)
{
    for (const CallTreeLinks::Link &link : mLinks.Of(mTree.Target(node))) {
        // Checked before each add, so the tree never grows past the budget, and mCut stays set.
        if (mTree.Count() >= mMaxNodes) {
            mCut = true;
            return;
        }
        mTree.AddCallNode(node, link.procedure, link.showMember);
    }
}
