#pragma once

#include "analysis/ProcedureList.h"
#include "project/LoadedProject.h"
#include "project/ProjectTree.h"

// The expansion pass at the end of a load: visits every node in order of creation, reporting
// progress and polling the stop request at each, and grows call or caller trees under the
// procedures as the switches say. Returns false when it was stopped.
bool ExpandCallTrees(LoadedProject &project, const LoadOptions &options);
