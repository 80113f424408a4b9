#pragma once

#include "project/CallTreeLinks.h"
#include "project/ProjectTree.h"

#include <cstdint>

// Grows call and caller trees below nodes of one loaded tree from their links, within a node
// budget: no node is added once the tree holds that many nodes.
class CallTreeBuilder final {
public:
    CallTreeBuilder(ProjectTree &tree, const CallTreeLinks &links, std::int64_t maxNodes);

    // Adds to node the nodes its links give: the procedures its target calls, or those that call
    // it, as the links were read.
    void BuildCallTree(NodeIndex node) { AddCallNodes(node); }
    void BuildCallerTree(NodeIndex node) { AddCallNodes(node); }

    // Whether the budget kept a node from being added.
    bool WasCut() const { return mCut; }

private:
    void AddCallNodes(NodeIndex node);

    ProjectTree &mTree;
    const CallTreeLinks &mLinks;
    NodeIndex mMaxNodes;
    bool mCut = false;
};
