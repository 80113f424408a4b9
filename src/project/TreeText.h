#pragma once

#include "project/ProjectTree.h"

#include <QString>

#include <functional>

// Calls visit for every node in display order: depth first, parent before children, children in
// their order. Does not recurse, so trees of any depth are safe.
void VisitInDisplayOrder(const ProjectTree &tree, const std::function<void(NodeIndex)> &visit);

// The tree as text, one node a line in display order: level TAB key TAB text TAB image, LF.
QString FormatTreeLines(const ProjectTree &tree);
// One node's line of that text, its LF included.
QString FormatTreeLine(const ProjectTree &tree, NodeIndex node);
