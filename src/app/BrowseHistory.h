#pragma once

#include "project/ProjectTree.h"

#include <vector>

// The nodes the user went to by jumps and by clicks in the procedure list, to go back and forth
// between them as in a web browser. Going back or forth itself adds nothing; going somewhere new
// from the middle of the history drops the steps ahead.
class BrowseHistory final {
public:
    void Clear();
    // The user went from one node to another (from may be kNoNode).
    void Go(NodeIndex from, NodeIndex to);
    bool CanGoBack() const { return mAt > 0; }
    bool CanGoForward() const { return mAt + 1 < static_cast<int>(mNodes.size()); }
    // The node to show; kNoNode when there is no step that way.
    NodeIndex Back();
    NodeIndex Forward();

private:
    std::vector<NodeIndex> mNodes;
    int mAt = -1; // the entry shown now
};
