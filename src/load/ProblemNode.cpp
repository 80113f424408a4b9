/*
 * Maps a load problem or an assessment place to a tree node, trying the most specific match first
 * and falling back to broader ones.
 */
#include "load/ProblemNode.h"

NodeIndex NodeOfProblem(const LoadedProject &project, const Problem &problem)
{
    const SourceMap &sources = project.sources;
    // An unread member matches only on both file and line; a member file then matches on path
    // alone, and its first match ends the search even when no child sits on the line.
    for (auto unread = sources.unread.constBegin(); unread != sources.unread.constEnd(); ++unread) {
        if (unread->problem.file == problem.file && unread->problem.line == problem.line)
            return unread.key();
    }
    for (auto member = sources.members.constBegin(); member != sources.members.constEnd(); ++member) {
        if (member->path != problem.file)
            continue;
        if (problem.line > 0) {
            for (const NodeIndex child : project.tree.Children(member.key())) {
                if (sources.lines.Of(child) == problem.line)
                    return child;
            }
        }
        return member.key();
    }
    for (const ProjectPart &part : project.projects) {
        if (part.path == problem.file)
            return part.root;
    }
    return kNoNode;
}

NodeIndex NodeOfPlace(const LoadedProject &project, const AssessmentPlace &place)
{
    // A procedure index out of range, or an item with no node, falls through to the key and line.
    if (place.procedure >= 0 && place.procedure < project.procedures.Count()) {
        if (const NodeIndex node = project.procedures.At(place.procedure).node; node != kNoNode)
            return node;
    }
    const NodeIndex member = project.tree.Find(place.nodeKey);
    if (member == kNoNode)
        return kNoNode;
    // A child declared on the place's line wins; otherwise the member itself is the answer.
    for (const NodeIndex child : project.tree.Children(member)) {
        if (project.sources.lines.Of(child) == place.line)
            return child;
    }
    return member;
}
