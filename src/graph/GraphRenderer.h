#pragma once

#include <QByteArray>
#include <QString>

// Lays out a graph in Graphviz's DOT language with Graphviz's dot layout, used as a library, and
// writes the one layout twice with Graphviz's own writers: as SVG, for saving, and as Graphviz's
// JSON, which says where each box and arrow is (GraphDrawing reads it) for the window to draw
// itself. Only the layout and the core writers of Graphviz are loaded, so the picture does not
// depend on the fonts installed: text widths are Graphviz's own estimates. Graphviz keeps global
// state, so calls from several threads wait for each other.
class GraphRenderer final {
public:
    struct Result {
        QByteArray svg;    // UTF-8
        QByteArray layout; // Graphviz's JSON of the same layout
        QString error;     // why nothing could be rendered; empty when svg and layout hold the picture
        bool Rendered() const { return error.isEmpty(); }
    };

    static Result Render(const QString &dot);
    // False in a build without Graphviz, where Render only says why it cannot.
    static bool IsAvailable();
};
