#pragma once

#include "analysis/CallRelation.h"
#include "project/ProjectTree.h"

#include <cstdint>
#include <optional>
#include <vector>

class ProcedureList;

// Grows call and caller trees below nodes of one loaded tree from a call relation, within a node
// budget: no node is added once the tree holds that many nodes.
class CallTreeBuilder final {
public:
    // relation: who calls whom, read before the pass; null: the bodies are read by the text rule
    // when first needed.
    CallTreeBuilder(ProjectTree &tree, const ProcedureList &procedures, std::int64_t maxNodes,
                    const CallRelation *relation = nullptr);

    // Adds to node the procedures that its target calls.
    void BuildCallTree(NodeIndex node);
    // Adds to node the procedures that call its target.
    void BuildCallerTree(NodeIndex node);

    // Whether the budget kept a node from being added.
    bool WasCut() const { return mCut; }

private:
    void AddCallNodes(NodeIndex node, CallRelation::Direction direction);

    ProjectTree &mTree;
    const ProcedureList &mProcedures;
    NodeIndex mMaxNodes;
    bool mCut = false;
    std::optional<CallRelation> mOwnRelation;
    const CallRelation *mRelation = nullptr;
    std::vector<std::int32_t> mItemOfNode; // per procedure node: its list index
};
