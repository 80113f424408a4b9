/*
 * Finds the tree nodes whose text matches a query, in display order, caching one verdict per
 * target node so that call nodes sharing a target are matched once. Matches fills the cache
 * lazily. SearchUngrown pre-matches every procedure text reachable through CallTreeLinks;
 * FindMatchesBelow then builds per-depth flags, which GrowIfMatchBelow reads so that Step and
 * LastOfSubtree grow only nodes with a match below. Next repeats Step from the start node and
 * wraps round at either end.
 */
#include "project/TreeSearch.h"

// Both caches hold one unknown slot per node that exists now; a call node is looked up through its
// target, so nodes grown later need no slot of their own.
TreeSearch::TreeSearch(const ProjectTree &tree, QStringView query)
    : mTree(tree), mMatch(query), mPlain(static_cast<std::size_t>(tree.Count()), kUnknown),
      mShownWithMember(static_cast<std::size_t>(tree.Count()), kUnknown)
{
}

TreeSearch::Known &TreeSearch::Slot(NodeIndex node)
{
    // A call node's text is its target's, with the member in brackets when shown so.
    if (mTree.IsCallNode(node)) {
        const auto target = static_cast<std::size_t>(mTree.Target(node));
        // The text with the member and the text without it differ, so each target has two slots.
        return mTree.ShowsMember(node) ? mShownWithMember[target] : mPlain[target];
    }
    return mPlain[static_cast<std::size_t>(node)];
}

bool TreeSearch::Matches(NodeIndex node)
{
    if (mMatch.IsEmpty() || !mTree.IsValid(node))
        return false;
    Known &known = Slot(node);
    // A thousand call nodes for one target without member share this slot, so that text is matched
    // only once.
    if (known == kUnknown)
        known = mMatch.Matches(mTree.Text(node)) ? kYes : kNo;
    return known == kYes;
}

void TreeSearch::SearchUngrown(const CallTreeLinks &links, std::function<void(NodeIndex)> grow)
{
    mLinks = &links;
    mGrow = std::move(grow);
    mBelow.clear();
    if (mMatch.IsEmpty())
        return;
    // Every text a node not grown yet can have: a procedure's, with or without its member.
    const NodeIndex count = std::min<NodeIndex>(links.NodeCount(), static_cast<NodeIndex>(mPlain.size()));
    for (NodeIndex node = 0; node < count; ++node) {
        for (const CallTreeLinks::Link &link : links.Of(node)) {
            // These are the same slots Slot picks for a call node with that target and way of
            // showing.
            Known &known = (link.showMember ? mShownWithMember : mPlain)[static_cast<std::size_t>(link.procedure)];
            if (known == kUnknown)
                known = mMatch.Matches(mTree.CallText(link.procedure, link.showMember)) ? kYes : kNo;
        }
    }
}

bool TreeSearch::FindMatchesBelow(const std::function<bool(std::int64_t done, std::int64_t count)> &going)
{
    if (!mLinks || mMatch.IsEmpty())
        return false;
    const NodeIndex count = std::min<NodeIndex>(mLinks->NodeCount(), static_cast<NodeIndex>(mPlain.size()));
    const int depths = mLinks->DepthLimit();
    // From the deepest level up: a node at the limit has nothing below it; one above has a match
    // below when a child matches or has one below itself.
    std::vector<std::vector<std::uint8_t>> below(static_cast<std::size_t>(std::max(depths, 0)));
    // With depths 3, level 2 is built first with no deeper level, so a node is flagged only for a
    // directly matching link; level 1 also counts a child flagged at level 2.
    for (int depth = depths - 1; depth >= 0; --depth) {
        auto &level = below[static_cast<std::size_t>(depth)];
        level.assign(static_cast<std::size_t>(count), 0);
        const std::vector<std::uint8_t> *deeper =
            depth + 1 < depths ? &below[static_cast<std::size_t>(depth) + 1] : nullptr;
        for (NodeIndex node = 0; node < count; ++node) {
            // With depths 3 and count 100, depth 1 at node 5 reports done 105 of 300. Stopping
            // here leaves mBelow empty, as SearchUngrown left it.
            if (going && !going(std::int64_t{depths - 1 - depth} * count + node, std::int64_t{depths} * count))
                return false;
            for (const CallTreeLinks::Link &link : mLinks->Of(node)) {
                const auto child = static_cast<std::size_t>(link.procedure);
                if ((link.showMember ? mShownWithMember : mPlain)[child] == kYes || (deeper && (*deeper)[child])) {
                    level[static_cast<std::size_t>(node)] = 1;
                    break;
                }
            }
        }
    }
    // Only a finished pass is kept.
    mBelow = std::move(below);
    return true;
}

void TreeSearch::GrowIfMatchBelow(NodeIndex node)
{
    // mBelow is empty until FindMatchesBelow finishes, so mLinks is set whenever it is read.
    if (mBelow.empty() || !mLinks->CanGrow(mTree, node))
        return;
    const auto depth = static_cast<std::size_t>(mTree.Depth(node));
    const auto target = static_cast<std::size_t>(mTree.Target(node));
    // A depth past the limit or a target outside the pass's count grows nothing.
    if (depth < mBelow.size() && target < mBelow[depth].size() && mBelow[depth][target])
        mGrow(node);
}

NodeIndex TreeSearch::NextInDisplayOrder(const ProjectTree &tree, NodeIndex node)
{
    if (tree.ChildCount(node) > 0)
        return tree.Children(node).front();
    // Climbs until an ancestor has a next sibling; top-level nodes take their siblings from Roots.
    for (NodeIndex at = node; at != kNoNode; at = tree.Parent(at)) {
        const ChildRange siblings = tree.Siblings(at);
        const auto row = static_cast<std::size_t>(tree.Row(at));
        if (row + 1 < siblings.size())
            return siblings[row + 1];
    }
    return kNoNode;
}

NodeIndex TreeSearch::PreviousInDisplayOrder(const ProjectTree &tree, NodeIndex node)
{
    const int row = tree.Row(node);
    // The first root's parent is kNoNode, which means before the first node.
    if (row == 0)
        return tree.Parent(node);
    // The last node of the previous sibling's subtree.
    NodeIndex at = tree.Siblings(node)[static_cast<std::size_t>(row - 1)];
    while (tree.ChildCount(at) > 0)
        at = tree.Children(at).back();
    return at;
}

NodeIndex TreeSearch::LastOfSubtree(NodeIndex node)
{
    // Each node is grown before its children are read, so the descent enters grown call nodes.
    GrowIfMatchBelow(node);
    while (mTree.ChildCount(node) > 0) {
        node = mTree.Children(node).back();
        GrowIfMatchBelow(node);
    }
    return node;
}

NodeIndex TreeSearch::Step(NodeIndex node, bool forward)
{
    if (forward) {
        // Growing first lets NextInDisplayOrder step into the new first child.
        GrowIfMatchBelow(node);
        return NextInDisplayOrder(mTree, node);
    }
    const int row = mTree.Row(node);
    if (row == 0)
        return mTree.Parent(node);
    // LastOfSubtree is used instead of PreviousInDisplayOrder, so that subtrees not grown yet are
    // grown on the way back.
    return LastOfSubtree(mTree.Siblings(node)[static_cast<std::size_t>(row - 1)]);
}

NodeIndex TreeSearch::Next(NodeIndex from, bool forward, bool *wrapped)
{
    if (wrapped)
        *wrapped = false;
    if (mTree.Count() == 0 || mMatch.IsEmpty())
        return kNoNode;
    // The first and the last node in display order, where a search goes round.
    const auto end = [&] { return forward ? mTree.Root() : LastOfSubtree(mTree.Roots().back()); };
    // An invalid from, such as kNoNode, starts at the first node, or at the last node when going
    // backwards.
    NodeIndex at = mTree.IsValid(from) ? Step(from, forward) : end();
    // Every node is visited at most once; the count grows as the search grows nodes.
    for (NodeIndex visited = 0; visited < mTree.Count(); ++visited) {
        if (at == kNoNode) {
            at = end();
            if (wrapped)
                *wrapped = true;
        }
        if (Matches(at))
            return at;
        // from is tested for a match before this check, so it is found last; reaching it again
        // without a match means no node matches.
        if (at == from)
            return kNoNode;
        at = Step(at, forward);
    }
    return kNoNode;
}
