#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// How a box's or an arrow's line is drawn, as CallGraph asks: the graph's procedure bold, the box
// of those left out dashed.
enum class DrawnLine { Solid, Bold, Dashed };

struct DrawnBox {
    QString id; // as in the DOT text and the SVG: "p12", "more"
    QString label;
    QRectF rect;
    DrawnLine line = DrawnLine::Solid;
};

struct DrawnArrow {
    int from = 0; // box indices
    int to = 0;
    // The first point, then three points for each cubic Bézier segment when curved; otherwise a
    // polyline. It ends where the head begins.
    std::vector<QPointF> path;
    bool curved = false;
    std::vector<QPointF> head; // a filled polygon; empty for an arrow without a head
    DrawnLine line = DrawnLine::Solid;
};

// A laid-out graph as data, for the window to draw with its own painting: where each box and
// arrow is, in points (Graphviz's unit) from the picture's top left corner, y downwards, the same
// coordinates as the SVG of the same layout.
struct GraphDrawing {
    QSizeF size;
    std::vector<DrawnBox> boxes;
    std::vector<DrawnArrow> arrows;

    // The box of that id, or -1.
    int IndexOf(const QString &id) const;

    // Reads Graphviz's "json0" output of a laid-out graph (its "json" reads the same). It comes from another process,
    // so anything missing, of the wrong kind or out of bounds makes the whole answer refused, with why in *error;
    // nothing is guessed.
    static std::optional<GraphDrawing> FromGraphvizJson(const QByteArray &json, QString *error);
};
