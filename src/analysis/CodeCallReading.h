#pragma once

#include "analysis/CallRelation.h"

struct CallReadingInput;

// The reading of calls as code ("字句解析"): every procedure and property body is split into tokens
// (VbTokens.h) and each name is resolved as VB resolves it.
CallRelation ReadCallsAsCode(const CallReadingInput &input);
