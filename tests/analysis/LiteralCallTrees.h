#pragma once

#include "analysis/CallTrees.h"

#include <QString>

// The expansion pass in its plain, literal form: every visited node below the depth limit
// searches its target's body (or every candidate's body) once per procedure-list item, with no
// index and nothing reused. The fast pass must give exactly the same tree; this is the yardstick.
// A node's target and depth are read from the tree (the procedure it stands for, the number of
// call levels), which for names without "@" is the part of the key after the last "@" and the
// number of "@" in it.
bool ExpandCallTreesLiterally(ExpansionTarget &target, const ExpansionOptions &options);

// The first difference between two trees in what the user can see and in the order of creation
// (number, parent, key, text, image, level, depth), or an empty string when they are the same.
QString DescribeTreeDifference(const ProjectTree &expected, const ProjectTree &actual);
