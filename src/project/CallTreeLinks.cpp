/*
 * Per-procedure child lists for call or caller trees, each filled from the Source the first time
 * Of asks for it, with mDone marking filled slots so an empty list is never asked for again.
 * GrowCount and Grow add a list under a tree node only when the node is valid, has no children and
 * is above the depth limit. FindGrowing grows nodes along a key's path, and CutTrees reports
 * procedures whose nodes got fewer children than their lists hold. Complete fills every remaining
 * list and then drops the Source.
 */
#include "project/CallTreeLinks.h"

#include <algorithm>

// A negative nodeCount gives an empty table, so every Of returns an empty span.
CallTreeLinks::CallTreeLinks(NodeIndex nodeCount, int depthLimit, Source source)
    : mDepthLimit(depthLimit), mSource(std::move(source)), mLinks(static_cast<std::size_t>(std::max(nodeCount, 0))),
      mDone(mLinks.size(), 0)
{
}

std::span<const CallTreeLinks::Link> CallTreeLinks::Of(NodeIndex target) const
{
    const auto slot = static_cast<std::size_t>(target);
    if (target < 0 || slot >= mLinks.size())
        return {};
    // The slot is marked done even when there is no Source, so its list then stays empty for good.
    if (!mDone[slot]) {
        mDone[slot] = 1;
        if (mSource)
            mSource(target, mLinks[slot]);
    }
    return mLinks[slot];
}

bool CallTreeLinks::Complete(const std::function<bool(NodeIndex done, NodeIndex count)> &going)
{
    const auto count = static_cast<NodeIndex>(mLinks.size());
    for (NodeIndex node = 0; node < count; ++node) {
        if (going && !going(node, count))
            return false;
        Of(node);
    }
    // Every slot is done by now, so the Source would never be called again.
    mSource = nullptr;
    return true;
}

bool CallTreeLinks::CanGrow(const ProjectTree &tree, NodeIndex node) const
{
    return GrowCount(tree, node) > 0;
}

int CallTreeLinks::GrowCount(const ProjectTree &tree, NodeIndex node) const
{
    // With a depth limit of 3, a node at depth 3 gets nothing, and so does one already grown.
    if (!tree.IsValid(node) || tree.ChildCount(node) > 0 || tree.Depth(node) >= mDepthLimit)
        return 0;
    return static_cast<int>(Of(tree.Target(node)).size());
}

int CallTreeLinks::Grow(ProjectTree &tree, NodeIndex node) const
{
    const int count = GrowCount(tree, node);
    if (count == 0)
        return 0;
    const bool ticked = tree.Checked(node);
    for (const Link &link : Of(tree.Target(node))) {
        const NodeIndex child = tree.AddCallNode(node, link.procedure, link.showMember);
        tree.SetChecked(child, ticked);
    }
    return count;
}

NodeIndex CallTreeLinks::FindGrowing(ProjectTree &tree, QStringView key,
                                     const std::function<void(NodeIndex)> &grow) const
{
    if (const NodeIndex found = tree.Find(key); found != kNoNode)
        return found;
    // A procedure key may itself hold "@", so each "@" may end it; below it the way is grown as it
    // is walked.
    for (qsizetype at = key.indexOf(u'@'); at >= 0; at = key.indexOf(u'@', at + 1)) {
        // For the key "P@Q@R" this tries "P" with "Q@R" below it, then "P@Q" with "R".
        const NodeIndex procedure = tree.Find(key.left(at));
        // The part left of "@" must name a procedure node, not a call node.
        if (procedure == kNoNode || tree.IsCallNode(procedure))
            continue;
        const NodeIndex found = tree.FindBelow(procedure, key.sliced(at + 1), [&](NodeIndex node) {
            if (CanGrow(tree, node))
                grow(node);
        });
        if (found != kNoNode)
            return found;
    }
    return kNoNode;
}

std::vector<NodeIndex> CallTreeLinks::CutTrees(const ProjectTree &tree) const
{
    // Only targets below both counts can have lists here.
    std::vector<std::uint8_t> cut(static_cast<std::size_t>(std::min(tree.Count(), NodeCount())), 0);
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        const NodeIndex target = tree.Target(node);
        // A node with as many children as its list holds is whole.
        if (target < 0 || target >= static_cast<NodeIndex>(cut.size()) || tree.Depth(node) >= mDepthLimit ||
            static_cast<std::size_t>(tree.ChildCount(node)) >= Of(target).size())
            continue;
        // The procedure whose tree the node stands in.
        NodeIndex top = node;
        // A call node's chain of parents ends at the procedure node its tree hangs from.
        while (tree.IsCallNode(top))
            top = tree.Parent(top);
        cut[static_cast<std::size_t>(top)] = 1;
    }
    std::vector<NodeIndex> procedures;
    for (std::size_t node = 0; node < cut.size(); ++node) {
        if (cut[node])
            procedures.push_back(static_cast<NodeIndex>(node));
    }
    return procedures;
}
