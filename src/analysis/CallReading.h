#pragma once

#include "analysis/CallRelation.h"
#include "analysis/GroupCalls.h"
#include "analysis/MemberFacts.h"
#include "project/ViewSwitches.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class CallIndex;
class CodeModel;
class ProcedureList;
class ProjectTree;

// What a reading of calls reads: the tree with its procedures' bodies (ProjectTree::Body), the
// procedure list, the facts of every member (their sources and property bodies), and for a group
// how its projects call one another (null for a project alone).
struct CallReadingInput {
    const ProjectTree &tree;
    const ProcedureList &procedures;
    std::span<const MemberFacts> members;
    const GroupCalls *group = nullptr;
    // The code model of the members, in the same order (vb/CodeModel.h): what the code reading of
    // calls and the references are worked out from. Null when neither is read.
    const CodeModel *model = nullptr;
    // Per declaration of the model, its procedure-list item or -1 (ListIndexOfDeclarations), worked
    // out once for the load; worked out again by whoever reads the model when it does not fit.
    std::span<const std::int32_t> listIndex;
};

// The calls of one load, read one way: the relation, and for the text rule the index of names its
// call and caller trees are grown with, procedure by procedure as their nodes are first expanded.
// The index reads the tree's bodies: keep it, and them, while the trees grow.
struct ReadCallsResult {
    CallRelation relation;
    std::unique_ptr<CallIndex> textIndex; // null for the code reading
};

// Reads every body once and says who calls whom.
ReadCallsResult ReadCalls(CallReading reading, const CallReadingInput &input);

// The reading by the text rule, with its index: Q calls P when Q's body holds P's key, or holds P's
// name (what follows the key's first ".") while Q's name differs from P's and either both are in one
// member or P is not private.
CallRelation ReadCallsAsText(CallIndex &index, const CallReadingInput &input);
