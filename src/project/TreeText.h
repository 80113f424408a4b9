#pragma once

#include "base/PieceWriter.h"
#include "project/ProjectTree.h"

#include <QString>
#include <QStringView>

#include <cstdint>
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

// One node's line of that text, its LF included.
QString FormatTreeLine(const ProjectTree &tree, NodeIndex node);

// The bytes of text in UTF-8 as QString::toUtf8 makes them ("?" for a lone surrogate), counted
// without making them.
std::int64_t Utf8Size(QStringView text);

// The bytes WriteTreeLines writes in UTF-8, worked out without making the lines: of every line, or,
// when chosen is given, of the lines FormatTreeLine makes for the nodes it accepts. chosen sees
// every node once, in display order. A call node's key is measured as its parent's and its
// target's, and each target's key and text are measured once, so a tree of a million call nodes
// with long names costs a walk of its structure.
std::int64_t TreeLinesSize(const ProjectTree &tree, const std::function<bool(NodeIndex)> &chosen = {});
// A bound of TreeLinesSize(tree) that reads no text, only lengths: a quick answer to whether the
// listing fits a bound, which is nearly always far larger.
std::int64_t TreeLinesMostSize(const ProjectTree &tree);
