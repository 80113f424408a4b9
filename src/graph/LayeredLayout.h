#pragma once

#include "graph/GraphDrawing.h"

#include <QByteArray>

class CallGraph;

// A plain layout of a call graph, made without Graphviz in no time to speak of: one column a level,
// callers on the left and callees on the right as in Graphviz's layout, the boxes of a column in
// the graph's order, the arrows straight from column to column. It stands in when Graphviz takes
// too long; the picture has the same element ids as Graphviz's ("p12"), so boxes can be found and
// clicked the same way.
class LayeredLayout final {
public:
    explicit LayeredLayout(const CallGraph &graph);

    // The boxes in the graph's order and the arrows in its order, in points as Graphviz's.
    const GraphDrawing &Drawing() const { return mDrawing; }
    // The picture as SVG (UTF-8).
    QByteArray ToSvg() const;

private:
    GraphDrawing mDrawing;
};
