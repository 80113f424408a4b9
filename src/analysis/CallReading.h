#pragma once

#include "analysis/CallRelation.h"
#include "analysis/GroupCalls.h"
#include "analysis/MemberFacts.h"
#include "project/ViewSwitches.h"

#include <QString>

#include <span>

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
    // Each project's Name (of its project file), in the load's order; a type "Lib.T" names a class
    // of the project called Lib.
    std::span<const QString> projectNames;
};

// Reads every body once and says who calls whom. treeMode: which trees will be grown from the
// relation (the text reading works out only their links).
CallRelation ReadCalls(CallReading reading, const CallReadingInput &input, ViewSwitches::TreeMode treeMode);

// The reading by the text rule: Q calls P when Q's body holds P's key, or holds P's name (what
// follows the key's first ".") while Q's name differs from P's and either both are in one member
// or P is not private. The call tree wants a blank before a bare name; the caller tree does not.
CallRelation ReadCallsAsText(const CallReadingInput &input, ViewSwitches::TreeMode treeMode);
