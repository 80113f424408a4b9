#pragma once

#include "analysis/ProcedureList.h"
#include "load/LoadedProject.h"

// The declarations nothing names (LoadedProject::unusedDeclarations) as rows shaped like the
// procedure list's, in tree order: name, member, scope, kind (the node's image name: CONST, DECLARE, TYPE, ENUM,
// DIM, PUBLIC or PRIVATE), the declaration as the tree shows it, and its line.
std::vector<ProcedureItem> UnusedDeclarationRows(const LoadedProject &project);
