#pragma once

#include "base/TextMatch.h"
#include "project/ProjectTree.h"

#include <vector>

// Finds the nodes of a tree whose text holds a text, as the find field compares (TextMatch), in
// display order: depth first, parent before children. Call and caller nodes count. Each text is
// folded once per search; a call node shares its target's, so a tree of a million nodes is
// searched in one walk of its structure.
class TreeSearch final {
public:
    TreeSearch(const ProjectTree &tree, QStringView query);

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

    const ProjectTree &mTree;
    TextMatch mMatch;
    // Per plain node, whether its text matches; for call nodes per target and way of showing.
    std::vector<Known> mPlain;
    std::vector<Known> mShownWithMember;
};
