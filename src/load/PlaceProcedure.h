#pragma once

#include "load/LoadedProject.h"
#include "project/ProjectTree.h"

// The procedure node whose lines hold a line (numbered from 1) of a member: the last procedure of
// the member declared at or above the line, since a module's own declarations come before its
// procedures; kNoNode for a line above them all.
NodeIndex ProcedureAtLine(const LoadedProject &project, NodeIndex member, int line);
