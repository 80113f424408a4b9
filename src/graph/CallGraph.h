#pragma once

#include <QString>

#include <vector>

class CallRelation;
class ProcedureList;

// One box of a call graph.
struct CallGraphBox {
    int procedure = -1; // its procedure-list item; -1 for the box that counts the boxes left out
    // How far from the graph's procedure: 0 for the procedure itself, -n for a caller n levels up,
    // n for a callee n levels down (a procedure on both sides keeps the side it was found on first).
    int level = 0;
    // "member.name"; for the box of those left out "ほか N 件" (boxes), "ほか N 本" (arrows) or
    // "ほか N 件、ほか M 本" (both)
    QString label;
    QString id; // the box's name in the DOT text and its element id in the SVG: "p" and the item
};

// A call from one box to another, by box index.
struct CallGraphEdge {
    int caller = 0;
    int callee = 0;
};

// The callers of one procedure up to some levels up and its callees as many levels down, one box a
// procedure, every call between two boxes found on the way drawn as an arrow. Boxes are taken level
// by level, callers before callees and each list in list order; past the most boxes allowed the
// rest is left out and one last box says how many. Arrows are taken in the order their calls were
// met, so the nearest first too; past the most arrows allowed the rest is left out and counted in
// the same box. Both bounds keep the layout of a densely calling project within seconds.
class CallGraph final {
public:
    static constexpr int kDefaultDepth = 2;
    static constexpr int kMostBoxes = 200; // the box counting those left out included
    static constexpr int kMostArrows = 400;

    static CallGraph Build(const ProcedureList &procedures, const CallRelation &relation, int procedure,
                           int depth = kDefaultDepth, int mostBoxes = kMostBoxes, int mostArrows = kMostArrows);

    const std::vector<CallGraphBox> &Boxes() const { return mBoxes; }
    const std::vector<CallGraphEdge> &Edges() const { return mEdges; }
    // How many procedures within the depth were left out.
    int LeftOut() const { return mLeftOut; }
    // How many arrows between the boxes drawn were left out.
    int ArrowsLeftOut() const { return mArrowsLeftOut; }
    // The box's procedure-list item for an element id of the SVG ("p12" → 12), or -1.
    static int ProcedureOfId(const QString &id);

    // The graph in Graphviz's DOT language, laid out left to right (callers on the left); the
    // graph's procedure is drawn bold, the box of those left out dashed.
    QString ToDot() const;

private:
    std::vector<CallGraphBox> mBoxes;
    std::vector<CallGraphEdge> mEdges;
    int mLeftOut = 0;
    int mArrowsLeftOut = 0;
};
