#include "app/BrowseHistory.h"

void BrowseHistory::Clear()
{
    mNodes.clear();
    mAt = -1;
}

void BrowseHistory::Go(NodeIndex from, NodeIndex to)
{
    mNodes.resize(static_cast<std::size_t>(mAt + 1));
    // Where the user came from is a step to go back to, unless it is where the history stands.
    if (from != kNoNode && (mNodes.empty() || mNodes.back() != from))
        mNodes.push_back(from);
    if (mNodes.empty() || mNodes.back() != to)
        mNodes.push_back(to);
    mAt = static_cast<int>(mNodes.size()) - 1;
}

NodeIndex BrowseHistory::Back()
{
    if (!CanGoBack())
        return kNoNode;
    return mNodes[static_cast<std::size_t>(--mAt)];
}

NodeIndex BrowseHistory::Forward()
{
    if (!CanGoForward())
        return kNoNode;
    return mNodes[static_cast<std::size_t>(++mAt)];
}
