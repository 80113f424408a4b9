#pragma once

#include "load/LoadedProject.h"

// The node a problem of the load is about, for the problems window to show it: the member whose
// file could not be read, the member (or the declaration at the problem's line) of a member
// file's problem, or the project of a problem of its project file. kNoNode when none is.
NodeIndex NodeOfProblem(const LoadedProject &project, const Problem &problem);

// The node a place of the assessment is about, for the overview to show it: the procedure it stands
// in, the declaration at its line, its member, or the project of a project file's line. kNoNode
// when none is.
NodeIndex NodeOfPlace(const LoadedProject &project, const AssessmentPlace &place);
