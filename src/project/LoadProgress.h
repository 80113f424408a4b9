#pragma once

#include "project/ProjectTree.h"

#include <cstdint>

// What a load reports while it runs: the project-file line it is at, or the node of the
// expansion pass it visits. Called on the loading thread; the consumer decides what to build
// from it (the tree may be read, not changed, during the call).
struct LoadProgress {
    enum class Phase { Reading, Expanding };
    Phase phase = Phase::Reading;
    std::int64_t index = 0; // 1-based: the line, or the node's number
    std::int64_t count = 0; // lines of the project file, or nodes in the tree now
    const ProjectTree *tree = nullptr;
    NodeIndex node = kNoNode; // the visited node while expanding
};
