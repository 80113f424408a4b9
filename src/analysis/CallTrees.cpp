#include "analysis/CallTrees.h"

#include "analysis/CallTreeBuilder.h"

#include <QCoreApplication>

#include <algorithm>

bool ExpandCallTrees(ExpansionTarget &target, const ExpansionOptions &options)
{
    CallTreeBuilder builder(target.tree, target.procedures, options.maxNodes, target.relation, target.textIndex);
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
    // Whole sentences, so that each translates as a whole.
    const char *text = mode == ViewSwitches::TreeMode::Rev
                           ? QT_TRANSLATE_NOOP("CallTrees", "逆引きツリーはノード数の上限 %1 で打ち切られました")
                           : QT_TRANSLATE_NOOP("CallTrees", "呼出ツリーはノード数の上限 %1 で打ち切られました");
    return QCoreApplication::translate("CallTrees", text).arg(maxNodes);
}
