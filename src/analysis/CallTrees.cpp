/*
 * Chooses where a tree's links come from, runs the expansion pass with a budgeted builder, and
 * words the message for a cut. Links come either from the call relation, through a map from
 * procedure nodes to list indexes, or from a text index of the bodies made on first use.
 * ExpandCallTrees reads links only when none were given and a tree mode is set, then reserves room
 * and hands the visiting to RunExpansionPass.
 */
#include "analysis/CallTrees.h"

#include "analysis/CallTreeBuilder.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

CallTreeLinks ReadCallTreeLinks(const ProjectTree &tree, const ProcedureList &procedures, ViewSwitches::TreeMode mode,
                                int depthLimit, const CallRelation *relation, CallIndex *textIndex)
{
    const NodeIndex count = tree.Count();
    const auto direction =
        mode == ViewSwitches::TreeMode::Rev ? CallRelation::Direction::Callers : CallRelation::Direction::Callees;
    if (relation && relation->TreesFollowRelation()) {
        // Procedure nodes are all made before any call node; call nodes stand for them.
        auto itemOfNode = std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(count), -1);
        // The map is held through a shared pointer so copies of the links' function share it;
        // nodes of no procedure keep -1.
        for (int p = 0; p < procedures.Count(); ++p) {
            const NodeIndex node = procedures.At(p).node;
            if (tree.IsValid(node) && !tree.IsCallNode(node))
                (*itemOfNode)[static_cast<std::size_t>(node)] = p;
        }
        return CallTreeLinks(count, depthLimit,
                             [&tree, &procedures, relation, direction,
                              itemOfNode](NodeIndex target, std::vector<CallTreeLinks::Link> &links) {
                                 const std::int32_t item = (*itemOfNode)[static_cast<std::size_t>(target)];
                                 // A target that maps to no procedure gets no links.
                                 if (item < 0)
                                     return;
                                 relation->ForEachTreeLink(procedures, item, direction, [&](const CallLink &link) {
                                     const NodeIndex child = procedures.At(link.procedure).node;
                                     // Only valid procedure nodes are kept, so each link from this
                                     // path points at a procedure node.
                                     if (tree.IsValid(child) && !tree.IsCallNode(child))
                                         links.push_back({child, link.showMember});
                                 });
                             });
    }
    // The text rule tests the bodies its own way; an index is made when first needed.
    std::shared_ptr<CallIndex> ownIndex;
    const auto indexDirection =
        mode == ViewSwitches::TreeMode::Rev ? CallIndex::Direction::Callers : CallIndex::Direction::Callees;
    return CallTreeLinks(count, depthLimit,
                         [&tree, &procedures, textIndex, ownIndex,
                          indexDirection](NodeIndex target, std::vector<CallTreeLinks::Link> &links) mutable {
                             // On the first call without a given index, the mutable lambda makes
                             // one and keeps it alive through its captured ownIndex; later calls
                             // reuse it.
                             if (!textIndex) {
                                 ownIndex = std::make_shared<CallIndex>(tree, procedures);
                                 textIndex = ownIndex.get();
                             }
                             textIndex->FindLinks(target, indexDirection, links);
                         });
}

bool ExpandCallTrees(ExpansionTarget &target, const ExpansionOptions &options)
{
    CallTreeLinks ownLinks;
    // For mode None, ownLinks stays empty, and the pass builds nothing anyway.
    if (!target.links && options.mode != ViewSwitches::TreeMode::None)
        ownLinks = ReadCallTreeLinks(target.tree, target.procedures, options.mode, options.depthLimit, target.relation,
                                     target.textIndex);
    CallTreeBuilder builder(target.tree, target.links ? *target.links : ownLinks, options.maxNodes);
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
    // QT_TRANSLATE_NOOP marks both sentences for the translation tools; translate looks up the
    // chosen one under the same context, and %1 takes the budget.
    return QCoreApplication::translate("CallTrees", text).arg(maxNodes);
}
