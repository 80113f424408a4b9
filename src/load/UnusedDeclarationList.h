#pragma once

#include "analysis/ProcedureList.h"
#include "load/LoadedProject.h"

// The declarations nothing names (LoadedProject::unusedDeclarations) as rows of the procedure
// list, in tree order: name, member, scope, kind (the node's image name: CONST, DECLARE, TYPE, ENUM,
// DIM, PUBLIC or PRIVATE), the declaration as the tree shows it, and its line.
ProcedureList UnusedDeclarationList(const LoadedProject &project);
