#pragma once

#include "base/TextMatch.h"
#include "project/CallTreeLinks.h"
#include "project/ProjectTree.h"

#include <cstdint>
#include <functional>
#include <vector>

// Finds the nodes of a tree whose text holds a text, as the find field compares (TextMatch), in
// display order: depth first, parent before children. Call and caller nodes count. Each text is
// folded once per search; a call node shares its target's, so a tree of a million nodes is
// searched in one walk of its structure.
//
// When the tree's call trees grow on demand, the search walks the nodes that exist, or also the
// call trees not grown yet (SearchUngrown): a node with a match somewhere below it is grown on the
// way, one with none is passed like a leaf, so only the way to each match is ever grown.
class TreeSearch final {
public:
    TreeSearch(const ProjectTree &tree, QStringView query);

    // Makes the search go into call trees not grown yet: grow(node) is asked to grow a node the
    // search enters. The text of every node that could be grown is matched now, on the tree's
    // thread; FindMatchesBelow must then run before the next Next.
    void SearchUngrown(const CallTreeLinks &links, std::function<void(NodeIndex)> grow);
    // Works out, from the links alone (so on any thread while the tree changes), which procedures
    // have a match below a node standing for them at each depth. going(done, count) is asked as
    // it goes; false when it said no, and the search then stays within the nodes that exist.
    bool FindMatchesBelow(const std::function<bool(std::int64_t done, std::int64_t count)> &going = {});

    bool Matches(NodeIndex node);
    // The next (or previous) matching node after from in display order, going round past the end
    // (wrapped is then set); from itself is found last. kNoNode when no node matches; with from
    // kNoNode the search starts before the first node (after the last, backwards).
    NodeIndex Next(NodeIndex from, bool forward, bool *wrapped = nullptr);

    // The node after (before) node in display order; kNoNode past the last (before the first).
    static NodeIndex NextInDisplayOrder(const ProjectTree &tree, NodeIndex node);
    static NodeIndex PreviousInDisplayOrder(const ProjectTree &tree, NodeIndex node);

private:
    enum Known : std::uint8_t { kUnknown, kNo, kYes };
    Known &Slot(NodeIndex node);
    // Grows the node when the call trees not grown yet are searched and it has a match below it.
    void GrowIfMatchBelow(NodeIndex node);
    NodeIndex Step(NodeIndex node, bool forward);
    // The last node of the subtree in display order, growing the way to a match below.
    NodeIndex LastOfSubtree(NodeIndex node);

    const ProjectTree &mTree;
    TextMatch mMatch;
    // Per plain node, whether its text matches; for call nodes per target and way of showing.
    std::vector<Known> mPlain;
    std::vector<Known> mShownWithMember;

    // Searching the call trees not grown yet: per call depth, per procedure node, whether a node
    // at that depth standing for it has a match below it.
    const CallTreeLinks *mLinks = nullptr;
    std::function<void(NodeIndex)> mGrow;
    std::vector<std::vector<std::uint8_t>> mBelow;
};
