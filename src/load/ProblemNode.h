#pragma once

#include "load/LoadedProject.h"

// The node a problem of the load is about, for the problems window to show it: the member whose
// file could not be read, the member (or the declaration at the problem's line) of a member
// file's problem, or the project of a problem of its project file. kNoNode when none is.
NodeIndex NodeOfProblem(const LoadedProject &project, const Problem &problem);
