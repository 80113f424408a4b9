#include "project/TreeSearch.h"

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
        return mTree.ShowsMember(node) ? mShownWithMember[target] : mPlain[target];
    }
    return mPlain[static_cast<std::size_t>(node)];
}

bool TreeSearch::Matches(NodeIndex node)
{
    if (mMatch.IsEmpty() || !mTree.IsValid(node))
        return false;
    Known &known = Slot(node);
    if (known == kUnknown)
        known = mMatch.Matches(mTree.Text(node)) ? kYes : kNo;
    return known == kYes;
}

NodeIndex TreeSearch::NextInDisplayOrder(const ProjectTree &tree, NodeIndex node)
{
    if (tree.ChildCount(node) > 0)
        return tree.Children(node).front();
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
    if (row == 0)
        return tree.Parent(node);
    // The last node of the previous sibling's subtree.
    NodeIndex at = tree.Siblings(node)[static_cast<std::size_t>(row - 1)];
    while (tree.ChildCount(at) > 0)
        at = tree.Children(at).back();
    return at;
}

NodeIndex TreeSearch::Next(NodeIndex from, bool forward, bool *wrapped)
{
    if (wrapped)
        *wrapped = false;
    if (mTree.Count() == 0 || mMatch.IsEmpty())
        return kNoNode;
    const auto step = [&](NodeIndex node) {
        return forward ? NextInDisplayOrder(mTree, node) : PreviousInDisplayOrder(mTree, node);
    };
    // The first and the last node in display order, where a search goes round.
    const auto end = [&] {
        if (forward)
            return mTree.Root();
        NodeIndex at = mTree.Roots().back();
        while (mTree.ChildCount(at) > 0)
            at = mTree.Children(at).back();
        return at;
    };
    NodeIndex at = mTree.IsValid(from) ? step(from) : end();
    for (NodeIndex visited = 0; visited < mTree.Count(); ++visited) {
        if (at == kNoNode) {
            at = end();
            if (wrapped)
                *wrapped = true;
        }
        if (Matches(at))
            return at;
        if (at == from)
            return kNoNode;
        at = step(at);
    }
    return kNoNode;
}
