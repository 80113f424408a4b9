#pragma once

#include "project/ProjectTree.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// What the call or caller trees of a load are made of: for each procedure node, the nodes that a
// node standing for it gets below it, in order, and how many call levels the trees go below their
// procedure. The children of a call node depend only on the procedure it stands for, so one list
// per procedure grows every node standing for it, at load time for the reports or one node at a
// time as the window opens them.
//
// The lists are worked out per procedure when first asked for, from whatever reading of calls the
// load made (the Source); Complete works out the rest, after which the table no longer needs the
// reading and may be read from any thread.
class CallTreeLinks final {
public:
    struct Link {
        NodeIndex procedure = kNoNode; // the procedure node the new node stands for
        bool showMember = false;       // its text names the procedure's member in brackets
    };
    // Fills links with what a node standing for target gets; leaves it empty for a node that is no
    // procedure.
    using Source = std::function<void(NodeIndex target, std::vector<Link> &links)>;

    CallTreeLinks() = default;
    // nodeCount: the nodes of the tree before any call node (every procedure node among them).
    CallTreeLinks(NodeIndex nodeCount, int depthLimit, Source source);

    int DepthLimit() const { return mDepthLimit; }
    // The nodes of the tree before any call node: the nodes that have lists.
    NodeIndex NodeCount() const { return static_cast<NodeIndex>(mLinks.size()); }
    // The links of a node standing for target, worked out now when they were not yet: only one
    // thread may ask until the table is Complete.
    std::span<const Link> Of(NodeIndex target) const;
    // Works out every list not yet asked for and lets the reading go. going(done, count) is asked
    // before each node; when it says no, Complete returns false at once and the table stays as it
    // is.
    bool Complete(const std::function<bool(NodeIndex done, NodeIndex count)> &going = {});

    // Whether the node may get children it has not got yet: it stands for a procedure that calls
    // (or is called), it is less deep than the limit, and nothing has been added below it.
    bool CanGrow(const ProjectTree &tree, NodeIndex node) const;
    // Adds the node's children, ticked as the node is; returns how many. Nothing when it cannot grow.
    int Grow(ProjectTree &tree, NodeIndex node) const;
    // How many children Grow would add.
    int GrowCount(const ProjectTree &tree, NodeIndex node) const;

    // The node with that key, as ProjectTree::Find, growing the call nodes on the way to it when
    // they have not been grown yet: grow(node) is asked to grow each (the window tells its views).
    // kNoNode when no node has or would have the key.
    NodeIndex FindGrowing(ProjectTree &tree, QStringView key, const std::function<void(NodeIndex)> &grow) const;

    // The procedure nodes whose call or caller trees in the tree are not whole: some node of the
    // tree above the depth limit has fewer children than it would get (what a node budget cut), in
    // the order of the nodes.
    std::vector<NodeIndex> CutTrees(const ProjectTree &tree) const;

private:
    int mDepthLimit = 0;
    // Worked out when first asked for, also through a constant table.
    mutable Source mSource;
    mutable std::vector<std::vector<Link>> mLinks; // per node of the tree before any call node
    mutable std::vector<std::uint8_t> mDone;
};
