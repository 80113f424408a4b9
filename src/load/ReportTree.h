#pragma once

#include "load/LoadedProject.h"
#include "project/ProjectTree.h"

#include <atomic>
#include <cstdint>

// The tree a report is written from when the window grows call trees on demand: the tree as the
// command line's load grows it (every call or caller tree to the depth limit, node by node in
// order of creation, within the node budget), with the window's ticks. A node the window has grown
// keeps its tick; one it has not grown yet takes the tick of the nearest node above it that the
// window has, as it would when grown.
struct ReportTree {
    ProjectTree tree;
    // The budget when it cut the trees; 0 when they are whole.
    std::int64_t cutAtNodes = 0;
    bool stopped = false;
};

// shown: the window's tree (a copy that nothing changes meanwhile); project: the load it was grown
// from, whose callTrees say how. Polls stop at every node.
ReportTree GrowReportTree(const ProjectTree &shown, const LoadedProject &project,
                          std::int64_t maxNodes = kDefaultNodeBudget, const std::atomic<bool> *stop = nullptr);
