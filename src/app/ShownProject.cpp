/*
 * Holds the shown project and, beside it, a hash from each procedure's declaration node to its
 * list item. Install rebuilds that hash every time a project is swapped in. The queries first map
 * a node through the tree's Target, so nodes that stand for the same declaration get the same
 * answer.
 */
#include "app/ShownProject.h"

std::unique_ptr<LoadedProject> ShownProject::Install(std::unique_ptr<LoadedProject> project)
{
    std::unique_ptr<LoadedProject> old = std::exchange(mProject, std::move(project));
    mProcedureOfNode.clear();
    const std::vector<ProcedureItem> &items = mProject->procedures.Items();
    mProcedureOfNode.reserve(static_cast<qsizetype>(items.size()));
    for (std::size_t item = 0; item < items.size(); ++item) {
        // Items with no node are left out. For two items with the same node, the later one
        // replaces the earlier.
        if (items[item].node != kNoNode)
            mProcedureOfNode.insert(items[item].node, static_cast<int>(item));
    }
    return old;
}

int ShownProject::ProcedureOf(NodeIndex node) const
{
    // The lookup key is the node's Target, so a node that targets a declaration finds that
    // declaration's item.
    return node == kNoNode ? -1 : mProcedureOfNode.value(mProject->tree.Target(node), -1);
}

bool ShownProject::HasSource(NodeIndex node) const
{
    if (node == kNoNode)
        return false;
    const NodeIndex target = mProject->tree.Target(node);
    const SourceMap &sources = mProject->sources;
    // A target counts when it is a member with a file, a declaration with lines, or a member that
    // could not be read.
    return sources.members.contains(target) || sources.lines.Has(target) || sources.unread.contains(target);
}
