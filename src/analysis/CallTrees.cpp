#include "analysis/CallTrees.h"

#include "analysis/CallTreeBuilder.h"

#include <algorithm>
#include <optional>

bool ExpandCallTrees(LoadedProject &project, const LoadOptions &options)
{
    ProjectTree &tree = project.tree;
    const ViewSwitches::TreeMode mode = options.switches.Mode();
    std::optional<CallTreeBuilder> builder;
    if (mode != ViewSwitches::TreeMode::None) {
        builder.emplace(tree, project.procedures, options.maxNodes);
        // Room for the budget up front (address space only until used), up to a bound so that a
        // huge budget asks for no more than a few hundred megabytes.
        constexpr std::int64_t kMostReserved = 4000000;
        tree.Reserve(static_cast<NodeIndex>(std::min(options.maxNodes, kMostReserved)));
    }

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
        if (!builder || builder->WasCut() || tree.Depth(i) >= kCallDepthLimit)
            continue;
        if (mode == ViewSwitches::TreeMode::Call)
            builder->BuildCallTree(i);
        else
            builder->BuildCallerTree(i);
    }
    if (builder && builder->WasCut())
        project.problems.append({project.path, 0, CallTreeCutMessage(mode, options.maxNodes)});
    return !stopped;
}

QString CallTreeCutMessage(ViewSwitches::TreeMode mode, std::int64_t maxNodes)
{
    const QString trees = mode == ViewSwitches::TreeMode::Rev ? QStringLiteral("逆引きツリー") : QStringLiteral("呼出ツリー");
    return QStringLiteral("%1はノード数の上限 %2 で打ち切られました").arg(trees).arg(maxNodes);
}
