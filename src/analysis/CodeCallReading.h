#pragma once

#include "analysis/CallRelation.h"
#include "analysis/References.h"
#include "project/NodeLines.h"

struct CallReadingInput;

// The reading of calls as code ("字句解析"): every procedure and property body is split into tokens
// (VbTokens.h) and each name is resolved as VB resolves it.
CallRelation ReadCallsAsCode(const CallReadingInput &input);

// Where the code names each declaration and procedure node of the tree, by the same tokens and name
// rules. declarationLines: each declaration node's line (1-based), as the load records it.
References ReadReferences(const CallReadingInput &input, const NodeLines &declarationLines);
