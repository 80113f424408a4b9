#pragma once

#include "analysis/ProcedureList.h"
#include "project/LoadedProject.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"

#include <QString>

#include <cstdint>

// Call nodes are expanded only while their own call depth is below this, so the deepest call
// nodes are this many levels below their procedure.
inline constexpr int kCallDepthLimit = 10;

// The expansion pass at the end of a load: visits every node in order of creation, also the call
// nodes it adds, reporting progress and polling the stop request at each, and grows call or caller
// trees under the procedures as the switches say, within the node budget of the options. A cut by
// the budget is recorded as a problem. Returns false when it was stopped.
bool ExpandCallTrees(LoadedProject &project, const LoadOptions &options);

// The problem text of a pass that the node budget cut.
QString CallTreeCutMessage(ViewSwitches::TreeMode mode, std::int64_t maxNodes);
