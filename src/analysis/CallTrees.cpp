#include "analysis/CallTrees.h"

#include "analysis/CallTreeBuilder.h"

#include <algorithm>

bool ExpandCallTrees(ExpansionTarget &target, const ExpansionOptions &options)
{
    // The builder works out callee and caller lists only when first asked, so in mode None it
    // costs nothing.
    CallTreeBuilder builder(target.tree, target.procedures, options.maxNodes, target.index);
    if (options.mode != ViewSwitches::TreeMode::None) {
        // Room for the budget up front (address space only until used), up to a bound so that a
        // huge budget asks for no more than a few hundred megabytes.
        constexpr std::int64_t kMostReserved = 4000000;
        target.tree.Reserve(static_cast<NodeIndex>(std::min(options.maxNodes, kMostReserved)));
    }
    return RunExpansionPass(target, options, builder);
}

QString CallTreeCutMessage(ViewSwitches::TreeMode mode, std::int64_t maxNodes)
{
    const QString trees =
        mode == ViewSwitches::TreeMode::Rev ? QStringLiteral("逆引きツリー") : QStringLiteral("呼出ツリー");
    return QStringLiteral("%1はノード数の上限 %2 で打ち切られました").arg(trees).arg(maxNodes);
}
