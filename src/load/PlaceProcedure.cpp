/*
 * Finds the procedure holding a line in one pass over a member's children, keeping the listed
 * procedure node with the greatest declaration line not past it.
 */
#include "load/PlaceProcedure.h"

NodeIndex ProcedureAtLine(const LoadedProject &project, NodeIndex member, int line)
{
    const ProjectTree &tree = project.tree;
    if (!tree.IsValid(member))
        return kNoNode;
    NodeIndex found = kNoNode;
    int foundLine = 0;
    for (const NodeIndex child : tree.Children(member)) {
        const int declared = project.sources.lines.Of(child);
        if (declared <= 0 || declared > line || declared < foundLine || tree.IsCallNode(child) ||
            project.procedures.IndexOf(tree.Key(child)) < 0)
            continue;
        found = child;
        foundLine = declared;
    }
    return found;
}
