#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <vector>

class CallGraph;

// A plain layout of a call graph, made without Graphviz in no time to speak of: one column a level,
// callers on the left and callees on the right as in Graphviz's layout, the boxes of a column in
// the graph's order, the arrows straight from column to column. It stands in when Graphviz takes
// too long; the picture has the same element ids as Graphviz's ("p12"), so boxes can be found and
// clicked the same way.
class LayeredLayout final {
public:
    explicit LayeredLayout(const CallGraph &graph);

    // Where each box of the graph is, by box index, in the picture's units (points, as Graphviz).
    const std::vector<QRectF> &Boxes() const { return mBoxes; }
    QSizeF Size() const { return mSize; }
    // The picture as SVG (UTF-8).
    QByteArray ToSvg() const;

private:
    const CallGraph &mGraph;
    std::vector<QRectF> mBoxes;
    QSizeF mSize;
};
