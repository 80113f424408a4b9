#pragma once

#include "project/ProjectTree.h"

#include <cstddef>
#include <vector>

// The source line (from 1) of each declaration node, kept by node number: a load records one for
// every declaration it reads, in the order of the nodes, and the source pane, the references and
// the problems look them up.
class NodeLines final {
public:
    void Set(NodeIndex node, int line)
    {
        const auto at = static_cast<std::size_t>(node);
        if (at >= mLines.size())
            mLines.resize(at + 1, 0);
        mLines[at] = line;
    }
    // 0 for a node without a line (no declaration).
    int Of(NodeIndex node) const
    {
        const auto at = static_cast<std::size_t>(node);
        return node >= 0 && at < mLines.size() ? mLines[at] : 0;
    }
    bool Has(NodeIndex node) const { return Of(node) > 0; }

private:
    std::vector<int> mLines;
};
