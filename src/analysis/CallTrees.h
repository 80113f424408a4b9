#pragma once

#include "analysis/CallIndex.h"
#include "analysis/CallRelation.h"
#include "analysis/ProcedureList.h"
#include "project/CallTreeLinks.h"
#include "project/LoadProgress.h"
#include "project/Problem.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// Call nodes are expanded only while their own call depth is below the depth limit, so the deepest
// call nodes are that many levels below their procedure. This is the limit unless one is chosen.
inline constexpr int kCallDepthLimit = 10;
// No node is added to a tree once it holds this many, unless another budget is chosen.
inline constexpr std::int64_t kDefaultNodeBudget = 1000000;

// What the expansion pass grows trees in: the tree, the procedure list, and where a cut by the
// budget is reported.
struct ExpansionTarget {
    ProjectTree &tree;
    const ProcedureList &procedures;
    ProblemList &problems;
    QString problemFile;
    // Set when the node budget kept a node from being added.
    bool cut = false;
    // Who calls whom, read before the pass: the code reading's trees grow from it.
    const CallRelation *relation = nullptr;
    // The text rule's index of the bodies, which its trees grow with; null: the pass makes one when
    // the trees do not follow the relation.
    CallIndex *textIndex = nullptr;
    // The links the trees grow from, read before; null: the pass reads them from the two above.
    const CallTreeLinks *links = nullptr;
};

struct ExpansionOptions {
    ViewSwitches::TreeMode mode = ViewSwitches::TreeMode::Call;
    // No node is added once the tree holds this many.
    std::int64_t maxNodes = kDefaultNodeBudget;
    const std::atomic<bool> *stop = nullptr;            // polled at every node
    std::function<void(const LoadProgress &)> progress; // told of every node
    // Call levels below a procedure, 1 to kCallDepthLimit.
    int depthLimit = kCallDepthLimit;

    bool StopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

// The expansion pass at the end of a load: visits every node in order of creation, also the call
// nodes it adds, reporting progress and polling the stop request at each, and grows call or caller
// trees under the procedures as the switches say, within the node budget of the options. A cut by
// the budget is recorded as a problem. Returns false when it was stopped.
bool ExpandCallTrees(ExpansionTarget &target, const ExpansionOptions &options);
// A form of the pass; benchmarks and tests put others in place of ExpandCallTrees to time or compare
// them.
using ExpansionPass = std::function<bool(ExpansionTarget &, const ExpansionOptions &)>;

// The links of the call (mode Call) or caller trees (Rev) of a loaded tree, worked out per procedure
// when first asked for: from the relation when the trees follow it (the code reading), else by the
// text rule through textIndex, or an index of the tree's bodies made when first needed. The tree,
// the list, the relation and the index must keep what they hold until the links are Complete.
CallTreeLinks ReadCallTreeLinks(const ProjectTree &tree, const ProcedureList &procedures, ViewSwitches::TreeMode mode,
                                int depthLimit, const CallRelation *relation, CallIndex *textIndex);

// The problem text of a pass that the node budget cut.
QString CallTreeCutMessage(ViewSwitches::TreeMode mode, std::int64_t maxNodes);

// The visiting part of the pass, for any builder that has BuildCallTree(node),
// BuildCallerTree(node) and WasCut(): the pass above runs it with the fast builder.
template <typename Builder>
bool RunExpansionPass(ExpansionTarget &target, const ExpansionOptions &options, Builder &builder)
{
    ProjectTree &tree = target.tree;
    const ViewSwitches::TreeMode mode = options.mode;
    bool stopped = false;
    // The count is read afresh at every step: the nodes added are visited by the same pass.
    for (NodeIndex i = 0; i < tree.Count(); ++i) {
        if (options.progress)
            options.progress({LoadProgress::Phase::Expanding, i + 1, tree.Count(), &tree, i});
        if (options.StopRequested()) {
            stopped = true;
            break;
        }
        // Once the budget has cut, no node can be added any more; the rest is only visited.
        if (builder.WasCut() || tree.Depth(i) >= options.depthLimit)
            continue;
        if (mode == ViewSwitches::TreeMode::Call)
            builder.BuildCallTree(i);
        else if (mode == ViewSwitches::TreeMode::Rev)
            builder.BuildCallerTree(i);
    }
    target.cut = builder.WasCut();
    if (builder.WasCut())
        target.problems.append({target.problemFile, 0, CallTreeCutMessage(mode, options.maxNodes)});
    return !stopped;
}
