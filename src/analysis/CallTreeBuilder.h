#pragma once

#include "analysis/CallIndex.h"
#include "project/ProjectTree.h"

#include <cstdint>
#include <memory>

class ProcedureList;

// Grows call and caller trees below nodes of one loaded tree, within a node budget: no node is
// added once the tree holds that many nodes.
class CallTreeBuilder final {
public:
    // index: a call index of the tree to grow the trees with; null: one is made when needed.
    CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                    CallIndex *index = nullptr);
    ~CallTreeBuilder();

    // Adds to node the procedures that its target calls.
    void BuildCallTree(NodeIndex node);
    // Adds to node the procedures that call its target.
    void BuildCallerTree(NodeIndex node);

    // Whether the budget kept a node from being added.
    bool WasCut() const { return mCut; }

private:
    void AddCallNodes(NodeIndex node, CallIndex::Direction direction);

    ProjectTree &mTree;
    const ProcedureList &mProcedures;
    NodeIndex mMaxNodes;
    bool mCut = false;
    std::unique_ptr<CallIndex> mOwnIndex;
    CallIndex *mIndex = nullptr;
};
