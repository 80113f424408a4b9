#pragma once

#include "project/ProjectTree.h"

#include <QString>
#include <QStringView>

#include <functional>

// Calls visit for every node in display order: depth first, parent before children, children in
// their order. Does not recurse, so trees of any depth are safe.
void VisitInDisplayOrder(const ProjectTree &tree, const std::function<void(NodeIndex)> &visit);

// The tree as text, one node a line in display order: level TAB key TAB text TAB image, LF. Handed
// to write in pieces of about 64K characters, each ending at a line end, so that a tree of
// millions of nodes never stands in memory as one text.
void WriteTreeLines(const ProjectTree &tree, const std::function<void(QStringView)> &write);
// The same as one string, for small trees.
QString FormatTreeLines(const ProjectTree &tree);

// What a writer of lines collects before it hands them on.
inline constexpr qsizetype kOutputPieceSize = 64 * 1024;

// One node's line of that text, its LF included.
QString FormatTreeLine(const ProjectTree &tree, NodeIndex node);
