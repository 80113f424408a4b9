#pragma once

#include "analysis/CallIndex.h"
#include "analysis/CallRelation.h"
#include "project/ProjectTree.h"

#include <cstdint>
#include <memory>
#include <vector>

class ProcedureList;

// Grows call and caller trees below nodes of one loaded tree from a call relation, within a node
// budget: no node is added once the tree holds that many nodes.
class CallTreeBuilder final {
public:
    // relation: who calls whom, read before the pass; the trees grow from it when they follow it
    // (the code reading), else by the text rule through textIndex, or an index made when first
    // needed.
    CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                    const CallRelation *relation = nullptr, CallIndex *textIndex = nullptr);

    // Adds to node the procedures that its target calls.
    void BuildCallTree(NodeIndex node);
    // Adds to node the procedures that call its target.
    void BuildCallerTree(NodeIndex node);

    // Whether the budget kept a node from being added.
    bool WasCut() const { return mCut; }

private:
    void AddCallNodes(NodeIndex node, CallRelation::Direction direction);
    // Adds the call node unless the budget is spent.
    void AddCallNode(NodeIndex node, NodeIndex procedure, bool showMember);

    ProjectTree &mTree;
    const ProcedureList &mProcedures;
    NodeIndex mMaxNodes;
    bool mCut = false;
    const CallRelation *mRelation = nullptr;
    std::unique_ptr<CallIndex> mOwnIndex;
    CallIndex *mIndex = nullptr;
    std::vector<std::int32_t> mItemOfNode; // per procedure node: its list index
};
