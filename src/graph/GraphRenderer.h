#pragma once

#include <QByteArray>
#include <QString>

// Lays out a graph in Graphviz's DOT language with Graphviz's dot layout, used as a library, and
// renders it as SVG. Only the layout and the SVG renderer of Graphviz are loaded, so the picture
// does not depend on the fonts installed: text widths are Graphviz's own estimates. Graphviz keeps
// global state, so calls from several threads wait for each other.
class GraphRenderer final {
public:
    struct Result {
        QByteArray svg; // UTF-8
        QString error;  // why nothing could be rendered; empty when svg holds the picture
        bool Rendered() const { return error.isEmpty(); }
    };

    static Result RenderSvg(const QString &dot);
    // False in a build without Graphviz, where RenderSvg only says why it cannot.
    static bool IsAvailable();
};
