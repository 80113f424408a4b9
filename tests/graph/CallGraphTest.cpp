// Call graphs: the DOT text of a small project, the depth, the bounds on boxes and arrows, the
// picture, the layout read back as boxes and arrows, the plain layout that stands in for
// Graphviz's, and the layout in a child process with the answer it sends back.

#include "graph/CallGraph.h"
#include "graph/GraphDrawing.h"
#include "graph/GraphLayoutJob.h"
#include "graph/GraphRenderer.h"
#include "graph/LayeredLayout.h"
#include "support/LoadedLibraries.h"
#include "support/TempProject.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Init is called by Form_Load and calls LoadAll, which calls Calc; Calc calls LoadAll back.
LoadedProject LoadSmallProject(TempProject &project)
{
    // Procedures are numbered in the order read, Init 0, LoadAll 1, Calc 2, Form_Load 3, which the
    // DOT ids p0 to p3 below and ProcedureOfId both follow.
    project.Write("p.vbp", "Type=Exe\nModule=modMain; modMain.bas\nForm=frmMain.frm\n");
    project.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\n"
                                 "Public Sub Init()\n    Call LoadAll\nEnd Sub\n"
                                 "Public Sub LoadAll()\n    x = Calc(1)\nEnd Sub\n"
                                 "Private Function Calc(n)\n    Call LoadAll\nEnd Function\n");
    project.Write("frmMain.frm", "VERSION 5.00\nBegin VB.Form frmMain\nEnd\nAttribute VB_Name = \"frmMain\"\n"
                                 "Private Sub Form_Load()\n    modMain.Init\nEnd Sub\n");
    return project.Load("p.vbp");
}

// Builds the graph centred on the procedure with this key; depth and both bounds default to
// CallGraph's own constants unless a case sets them.
CallGraph GraphOf(const LoadedProject &project, const QString &key, int depth = CallGraph::kDefaultDepth,
                  int mostBoxes = CallGraph::kMostBoxes, int mostArrows = CallGraph::kMostArrows)
{
    return CallGraph::Build(project.procedures, project.xref.Relation(), project.procedures.IndexOf(key), depth,
                            mostBoxes, mostArrows);
}

// Labels in the graph's box order, so comparisons check order as well as content.
QStringList Labels(const CallGraph &graph)
{
    QStringList labels;
    for (const CallGraphBox &box : graph.Boxes())
        labels << box.label;
    return labels;
}

} // namespace

TEST(CallGraph, DrawsCallersOnTheLeftAndCalleesOnTheRightAsDot)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
    // Boxes come nearest first: Init, then Form_Load and LoadAll one call away, then Calc two
    // away; rankdir=LR lays callers out to the left of the bold centre.
    EXPECT_EQ(GraphOf(loaded, "modMain.Init").ToDot(), "digraph calls {\n"
                                                       "  graph [rankdir=LR];\n"
                                                       "  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n"
                                                       "  p0 [id=\"p0\", label=\"modMain.Init\", style=bold];\n"
                                                       "  p3 [id=\"p3\", label=\"frmMain.Form_Load\"];\n"
                                                       "  p1 [id=\"p1\", label=\"modMain.LoadAll\"];\n"
                                                       "  p2 [id=\"p2\", label=\"modMain.Calc\"];\n"
                                                       "  p3 -> p0;\n"
                                                       "  p0 -> p1;\n"
                                                       "  p1 -> p2;\n"
                                                       "}\n");
    // The cycle of two is drawn both ways, each procedure once.
    const CallGraph calc = GraphOf(loaded, "modMain.Calc", 1);
    // LoadAll is both caller and callee of Calc but gets a single box, with one arrow each way.
    EXPECT_EQ(Labels(calc), QStringList({"modMain.Calc", "modMain.LoadAll"}));
    EXPECT_EQ(calc.Edges().size(), 2u);
}

TEST(CallGraph, DepthBoundsTheLevelsOnEachSide)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
    // Form_Load has no callers, so only the callee side grows: depth 0 keeps the centre alone,
    // each step adds one level of the chain, and 9 runs past its end.
    const struct {
        int depth;
        QStringList labels;
    } cases[] = {
        {0, {"frmMain.Form_Load"}},
        {1, {"frmMain.Form_Load", "modMain.Init"}},
        {2, {"frmMain.Form_Load", "modMain.Init", "modMain.LoadAll"}},
        {9, {"frmMain.Form_Load", "modMain.Init", "modMain.LoadAll", "modMain.Calc"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Labels(GraphOf(loaded, "frmMain.Form_Load", c.depth)), c.labels) << c.depth;
    // A key naming no procedure gives a graph without boxes.
    EXPECT_TRUE(GraphOf(loaded, "modMain.Nothing").Boxes().empty());
}

TEST(CallGraph, KeepsTheNearestBoxesAndCountsTheRest)
{
    // Hub has 150 callers, each with one caller of its own: 301 procedures within two levels.
    TempProject project;
    QString module = "Attribute VB_Name = \"modA\"\nSub Hub()\nEnd Sub\n";
    for (int i = 0; i < 150; ++i) {
        // Names are zero-padded to three digits, Near000 to Near149 and Far000 to Far149, and each
        // Far calls the Near of its number.
        module += QStringLiteral("Sub Near%1()\n    Hub\nEnd Sub\n").arg(i, 3, 10, QChar('0'));
        module += QStringLiteral("Sub Far%1()\n    Near%1\nEnd Sub\n").arg(i, 3, 10, QChar('0'));
    }
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", module);
    const LoadedProject loaded = project.Load("p.vbp");
    const CallGraph graph = GraphOf(loaded, "modA.Hub");
    // With the default bounds 200 boxes are drawn: 199 procedures plus the dashed box, so 301 −
    // 199 = 102 are left out.
    ASSERT_EQ(graph.Boxes().size(), 200u);
    EXPECT_EQ(graph.LeftOut(), 102);
    EXPECT_EQ(graph.Boxes().back().label, "ほか 102 件");
    // The dashed box stands for no procedure.
    EXPECT_EQ(graph.Boxes().back().procedure, -1);
    int nearCount = 0;
    int previousDistance = 0;
    // i + 1 skips the dashed box; callers have negative levels, so abs gives the distance, which
    // must never shrink along the list.
    for (std::size_t i = 0; i + 1 < graph.Boxes().size(); ++i) {
        const int distance = std::abs(graph.Boxes()[i].level);
        EXPECT_GE(distance, previousDistance);
        previousDistance = distance;
        nearCount += distance == 1;
    }
    // All 150 Near boxes come before any Far, leaving 199 − 1 − 150 = 48 places for Far callers.
    EXPECT_EQ(nearCount, 150);
    // Arrows only between boxes drawn: each Near to Hub and the 48 Far callers kept.
    EXPECT_EQ(graph.Edges().size(), 150u + 48u);
    // With room for 1000 boxes all 301 procedures are drawn and no dashed box is added.
    EXPECT_EQ(GraphOf(loaded, "modA.Hub", 2, 1000).Boxes().size(), 301u);
}

TEST(CallGraph, RendersSvgWithOneElementPerBox)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
    const CallGraph graph = GraphOf(loaded, "modMain.Init");
    // Render runs before the availability check so that a build without Graphviz is checked to
    // fail with a message naming it.
    const GraphRenderer::Result picture = GraphRenderer::Render(graph.ToDot());
    if (!GraphRenderer::IsAvailable()) {
        EXPECT_FALSE(picture.Rendered());
        EXPECT_TRUE(picture.error.contains("Graphviz"));
        GTEST_SKIP() << "built without Graphviz";
    }
    ASSERT_TRUE(picture.Rendered()) << picture.error.toStdString();
    EXPECT_TRUE(picture.svg.startsWith("<?xml"));
    for (const CallGraphBox &box : graph.Boxes()) {
        // Graphviz writes each node as a group with the box id from the DOT and its label as text,
        // both in UTF-8.
        EXPECT_TRUE(picture.svg.contains("<g id=\"" + box.id.toUtf8() + "\" class=\"node\">")) << box.id.toStdString();
        EXPECT_TRUE(picture.svg.contains(">" + box.label.toUtf8() + "</text>")) << box.label.toStdString();
        // An id pN maps back to procedure N; the dashed box's id "more" maps to -1.
        EXPECT_EQ(CallGraph::ProcedureOfId(box.id), box.procedure);
    }
    EXPECT_EQ(CallGraph::ProcedureOfId("more"), -1);

    // A DOT text cut off mid-edge is refused and leaves the SVG empty.
    const GraphRenderer::Result broken = GraphRenderer::Render("digraph { a -> ");
    EXPECT_FALSE(broken.Rendered());
    EXPECT_TRUE(broken.svg.isEmpty());
}

// Most runs draw no graph: Graphviz's libraries are loaded for the first one, not at the start.
TEST(GraphRenderer, LoadsGraphvizWhenTheFirstGraphIsDrawn)
{
#ifndef KESTRUNE_GRAPHVIZ_LIBRARY
    GTEST_SKIP() << "Graphviz is linked in, or this build has none";
#endif
    const std::optional<bool> loadedAtStart = IsLibraryLoaded("libgvc.so");
    if (!loadedAtStart)
        GTEST_SKIP() << "this system does not say which libraries are loaded";
    EXPECT_FALSE(*loadedAtStart);
    EXPECT_FALSE(*IsLibraryLoaded("libcgraph.so"));
    // The first Render loads Graphviz, so it must succeed before the library is checked again.
    const GraphRenderer::Result picture = GraphRenderer::Render("digraph { a -> b }");
    ASSERT_TRUE(picture.Rendered()) << picture.error.toStdString();
    EXPECT_TRUE(*IsLibraryLoaded("libgvc.so"));
}

TEST(CallGraph, EscapesLabelsForDot)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    // The C++ literal makes one VB name with a backslash followed by a quote, and one in kanji.
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub A\\\"B()\nEnd Sub\nSub 集計()\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    // In the DOT label the backslash is doubled and the quote escaped, giving label="modA.A\\\"B".
    EXPECT_TRUE(GraphOf(loaded, "modA.A\\\"B").ToDot().contains("label=\"modA.A\\\\\\\"B\""));
    if (!GraphRenderer::IsAvailable())
        GTEST_SKIP() << "built without Graphviz";
    const GraphRenderer::Result picture = GraphRenderer::Render(GraphOf(loaded, "modA.集計").ToDot());
    ASSERT_TRUE(picture.Rendered());
    // The kanji label reaches the SVG text unchanged.
    EXPECT_TRUE(picture.svg.contains(">modA.集計</text>"));
}

namespace {

// The clique of TempProject::WriteClique, loaded.
LoadedProject LoadClique(TempProject &project, int n)
{
    // n procedures in modA, each calling every other, so n·(n − 1) calls in all: 20 give 380, 50
    // give 2450.
    project.WriteClique(n);
    return project.Load("p.vbp");
}

} // namespace

TEST(CallGraph, KeepsTheNearestArrowsAndCountsTheRestInTheDashedBox)
{
    // At depth 2 every procedure of a clique is met, and the default box bound holds all of them
    // in these cases; the numbers put the default arrow bound at 400, as 50 procedures make 2450
    // arrows and 2050 are left out. A dashed box is added only when something is left out, so 21
    // procedures, with 420 arrows, give 22 boxes.
    const struct {
        int procedures;
        int depth;
        int mostBoxes;
        int mostArrows;
        std::size_t boxes; // the dashed one included
        int arrowsLeftOut;
        QString dashed; // empty: no dashed box
    } cases[] = {
        // 380 arrows: all drawn, no dashed box, as before there was a bound on arrows.
        {20, 2, CallGraph::kMostBoxes, CallGraph::kMostArrows, 20, 0, ""},
        {21, 2, CallGraph::kMostBoxes, CallGraph::kMostArrows, 22, 20, "ほか 20 本"},
        {50, 2, CallGraph::kMostBoxes, CallGraph::kMostArrows, 51, 2450 - 400, "ほか 2050 本"},
        {100, 2, CallGraph::kMostBoxes, CallGraph::kMostArrows, 101, 9900 - 400, "ほか 9500 本"},
        // Boxes and arrows both left out: 19 procedures kept, 19·18 arrows among them.
        {30, 2, 20, 100, 20, 342 - 100, "ほか 11 件、ほか 242 本"},
        // Every place taken by a procedure: the farthest gives its place to the dashed box.
        {20, 2, 20, 100, 20, 342 - 100, "ほか 1 件、ほか 242 本"},
        // One level: only the calls to and from the graph's procedure are met.
        {100, 1, CallGraph::kMostBoxes, CallGraph::kMostArrows, 100, 0, ""},
    };
    for (const auto &c : cases) {
        TempProject project;
        const LoadedProject loaded = LoadClique(project, c.procedures);
        const CallGraph graph = GraphOf(loaded, "modA.P000", c.depth, c.mostBoxes, c.mostArrows);
        const std::string name = std::to_string(c.procedures) + " procedures, " + std::to_string(c.mostBoxes) +
                                 " boxes, " + std::to_string(c.mostArrows) + " arrows";
        ASSERT_EQ(graph.Boxes().size(), c.boxes) << name;
        EXPECT_EQ(graph.ArrowsLeftOut(), c.arrowsLeftOut) << name;
        // The dashed box is not a procedure, so it is taken off the count of drawn boxes.
        const int drawnBoxes = static_cast<int>(c.boxes) - (c.dashed.isEmpty() ? 0 : 1);
        // Arrows drawn are those among drawn boxes less those left out, capped by the bound; at
        // depth 1 only the 2·(boxes − 1) arrows at the centre are met. For 21 procedures: 21·20 −
        // 20 = 400; for 30 with bounds 20 and 100: 19·18 − 242 = 100.
        EXPECT_EQ(graph.Edges().size(),
                  static_cast<std::size_t>(std::min(drawnBoxes * (drawnBoxes - 1) - c.arrowsLeftOut,
                                                    c.depth == 1 ? 2 * (drawnBoxes - 1) : c.mostArrows)))
            << name;
        const QString dot = graph.ToDot();
        // Each drawn arrow is one " -> " in the DOT, and the dashed box adds none.
        EXPECT_EQ(dot.count(" -> "), static_cast<qsizetype>(graph.Edges().size())) << name;
        if (c.dashed.isEmpty()) {
            // Without a dashed box the last box is a procedure and no dashed style is written.
            EXPECT_GE(graph.Boxes().back().procedure, 0) << name;
            EXPECT_FALSE(dot.contains("dashed")) << name;
            continue;
        }
        EXPECT_EQ(graph.Boxes().back().procedure, -1) << name;
        EXPECT_EQ(graph.Boxes().back().label, c.dashed) << name;
        // The dashed box is written as node more with its count label.
        EXPECT_TRUE(dot.contains("  more [id=\"more\", label=\"" + c.dashed + "\", style=dashed];\n")) << name;
        // The nearest arrows are the ones kept: every call to or from the graph's procedure.
        int touching = 0;
        // Box 0 is the centre P000; in a clique it calls and is called by each other drawn box,
        // and all those arrows are kept before any other.
        for (const CallGraphEdge &edge : graph.Edges())
            touching += edge.caller == 0 || edge.callee == 0;
        EXPECT_EQ(touching, 2 * (drawnBoxes - 1)) << name;
    }
}

TEST(CallGraph, PlainLayoutPutsCallersLeftAndCalleesRightInColumns)
{
    // Form_Load → Init → LoadAll ⇄ Calc, from Init; and a clique whose boxes and arrows are cut, so
    // that there is a dashed box, arrows within one column and arrows back to the left.
    TempProject small;
    TempProject dense;
    const LoadedProject smallProject = LoadSmallProject(small);
    const LoadedProject denseProject = LoadClique(dense, 12);
    // The dense graph is a 12 clique cut to 8 boxes and 30 arrows.
    const CallGraph graphs[] = {GraphOf(smallProject, "modMain.Init"), GraphOf(denseProject, "modA.P000", 2, 8, 30)};
    for (const CallGraph &graph : graphs) {
        const LayeredLayout plain(graph);
        const GraphDrawing &layout = plain.Drawing();
        const std::vector<CallGraphBox> &boxes = graph.Boxes();
        ASSERT_EQ(layout.boxes.size(), boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const QRectF &box = layout.boxes[i].rect;
            EXPECT_EQ(layout.boxes[i].id, boxes[i].id);
            // Each box lies inside the drawing, whose origin is (0, 0).
            EXPECT_TRUE(QRectF(QPointF(0, 0), layout.size).contains(box)) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const QRectF &other = layout.boxes[j].rect;
                // j < i checks each pair once: no two boxes may overlap.
                EXPECT_FALSE(box.intersects(other)) << i << " " << j;
                // A lower level wholly to the left, the same level in one column.
                if (boxes[j].level < boxes[i].level) {
                    EXPECT_LT(other.right(), box.left()) << i << " " << j;
                } else if (boxes[j].level == boxes[i].level) {
                    // Boxes of one level share their column's centre, allowing 0.01 for rounding.
                    EXPECT_LT(std::abs(other.center().x() - box.center().x()), 0.01) << i << " " << j;
                }
            }
        }
        // One group a box, as Graphviz names them, with its label; one a drawn arrow.
        const QString svg = QString::fromUtf8(LayeredLayout(graph).ToSvg());
        EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(100).toStdString();
        for (const CallGraphBox &box : boxes) {
            EXPECT_TRUE(svg.contains("<g id=\"" + box.id + "\" class=\"node\">")) << box.id.toStdString();
            EXPECT_TRUE(svg.contains(">" + box.label + "</text>")) << box.label.toStdString();
        }
        EXPECT_EQ(svg.count("class=\"edge\""), static_cast<qsizetype>(graph.Edges().size()));
        // Dash strokes appear exactly when the graph has its dashed box, that is when a box or an
        // arrow was left out.
        EXPECT_EQ(svg.contains("stroke-dasharray"), graph.LeftOut() + graph.ArrowsLeftOut() > 0);
        // No coordinate is ever out of the numbers.
        EXPECT_FALSE(svg.contains(QRegularExpression("nan|inf", QRegularExpression::CaseInsensitiveOption)));
    }
    // 8 places hold 7 procedures and the dashed box, so 12 − 7 = 5 are left out; 7·6 = 42 arrows
    // among them, 30 drawn, 12 left out.
    EXPECT_EQ(graphs[1].Boxes().back().label, "ほか 5 件、ほか 12 本");
    // An empty graph still makes a picture.
    EXPECT_TRUE(LayeredLayout(CallGraph()).ToSvg().contains("</svg>"));
}

TEST(CallGraph, LaysOutInAChildThatIsGivenUpPastItsBudget)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
    const QString dot = GraphOf(loaded, "modMain.Init").ToDot();
    bool tookTooLong = true;
    // tookTooLong starts true so the check below shows that RenderWithin clears it when the child
    // finishes within its budget of 60000.
    const GraphRenderer::Result inChild = GraphLayoutJob::RenderWithin(dot, 60000, &tookTooLong);
    if (!GraphRenderer::IsAvailable()) {
        EXPECT_FALSE(inChild.Rendered());
        GTEST_SKIP() << "built without Graphviz";
    }
    EXPECT_FALSE(tookTooLong);
    ASSERT_TRUE(inChild.Rendered()) << inChild.error.toStdString();
    // The same picture and layout as laid out here.
    const GraphRenderer::Result here = GraphRenderer::Render(dot);
    // The child's SVG and layout are byte for byte those made in this process.
    EXPECT_EQ(inChild.svg, here.svg);
    EXPECT_EQ(inChild.layout, here.layout);

    // What Graphviz says about a broken graph comes back from the child.
    const GraphRenderer::Result broken = GraphLayoutJob::RenderWithin("digraph { a -> ", 60000, &tookTooLong);
    EXPECT_FALSE(tookTooLong);
    EXPECT_FALSE(broken.Rendered());
    EXPECT_TRUE(broken.error.contains("could not be read")) << broken.error.toStdString();

    // No time at all: given up, nothing drawn.
    const GraphRenderer::Result late = GraphLayoutJob::RenderWithin(dot, 0, &tookTooLong);
    EXPECT_TRUE(tookTooLong);
    EXPECT_FALSE(late.Rendered());
    EXPECT_TRUE(late.svg.isEmpty());
}

namespace {

// Where each node's box is in Graphviz's SVG, by id, in the picture's coordinates: the polygon's
// points moved by the group's translation, as a viewer draws them. The layout's sizes are in
// rounded inches, so they agree within half a point.
QHash<QString, QRectF> SvgBoxes(const QString &svg)
{
    // Only the first translate found is taken, and it shifts every box.
    const QRegularExpressionMatch shift = QRegularExpression(R"(translate\(([-\d.]+) ([-\d.]+)\))").match(svg);
    const QPointF by(shift.captured(1).toDouble(), shift.captured(2).toDouble());
    QHash<QString, QRectF> boxes;
    QRegularExpressionMatchIterator nodes =
        QRegularExpression(R"re(<g id="(\w+)" class="node">\n<title>[^<]*</title>\n<polygon [^>]*points="([^"]+)")re")
            .globalMatch(svg);
    while (nodes.hasNext()) {
        const QRegularExpressionMatch node = nodes.next();
        std::vector<qreal> xs;
        std::vector<qreal> ys;
        // points reads "x,y x,y ..."; each pair is shifted and the box is the rectangle bounding
        // all of them.
        for (const QString &point : node.captured(2).split(u' ')) {
            const QStringList xy = point.split(u',');
            xs.push_back(xy[0].toDouble() + by.x());
            ys.push_back(xy[1].toDouble() + by.y());
        }
        const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
        const auto [top, bottom] = std::minmax_element(ys.begin(), ys.end());
        boxes.insert(node.captured(1), QRectF(QPointF(*left, *top), QPointF(*right, *bottom)));
    }
    return boxes;
}

bool Near(const QRectF &a, const QRectF &b)
{
    return std::abs(a.left() - b.left()) < 0.5 && std::abs(a.top() - b.top()) < 0.5 &&
           std::abs(a.right() - b.right()) < 0.5 && std::abs(a.bottom() - b.bottom()) < 0.5;
}

} // namespace

TEST(GraphDrawing, HasTheBoxesAndArrowsWhereGraphvizPutThem)
{
    if (!GraphRenderer::IsAvailable())
        GTEST_SKIP() << "built without Graphviz";
    // A bold box, Japanese labels, a dashed box, arrows both ways, back to the left and into one
    // column.
    TempProject small;
    TempProject dense;
    small.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    small.Write("modA.bas",
                "Attribute VB_Name = \"modA\"\nSub 集計()\n    明細\nEnd Sub\nSub 明細()\n    集計\nEnd Sub\n");
    const LoadedProject smallProject = small.Load("p.vbp");
    const LoadedProject denseProject = LoadClique(dense, 12);
    const CallGraph graphs[] = {GraphOf(smallProject, "modA.集計"), GraphOf(denseProject, "modA.P000", 2, 8, 30)};
    for (const CallGraph &graph : graphs) {
        const GraphRenderer::Result picture = GraphRenderer::Render(graph.ToDot());
        ASSERT_TRUE(picture.Rendered()) << picture.error.toStdString();
        QString why;
        const std::optional<GraphDrawing> drawing = GraphDrawing::FromGraphvizJson(picture.layout, &why);
        ASSERT_TRUE(drawing) << why.toStdString();
        const QString svg = QString::fromUtf8(picture.svg);
        // The width and height are read as whole points, digits only.
        const QRegularExpressionMatch size = QRegularExpression(R"(<svg width="(\d+)pt" height="(\d+)pt")").match(svg);
        EXPECT_EQ(drawing->size, QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()));

        const QHash<QString, QRectF> inSvg = SvgBoxes(svg);
        ASSERT_EQ(drawing->boxes.size(), graph.Boxes().size());
        for (const CallGraphBox &box : graph.Boxes()) {
            // Boxes are found by id, not by their place in the list.
            const int index = drawing->IndexOf(box.id);
            ASSERT_GE(index, 0) << box.id.toStdString();
            const DrawnBox &drawn = drawing->boxes[static_cast<std::size_t>(index)];
            EXPECT_EQ(drawn.label, box.label);
            EXPECT_TRUE(Near(drawn.rect, inSvg.value(box.id))) << box.id.toStdString();
            // The line follows the box: procedure -1 is the dashed box, level 0 the centre in
            // bold, any other solid.
            EXPECT_EQ(drawn.line, box.procedure < 0 ? DrawnLine::Dashed
                                  : box.level == 0  ? DrawnLine::Bold
                                                    : DrawnLine::Solid)
                << box.id.toStdString();
        }
        // One arrow a call, leaving its caller's box and its head touching its callee's.
        QSet<QString> calls;
        for (const CallGraphEdge &edge : graph.Edges())
            calls << graph.Boxes()[static_cast<std::size_t>(edge.caller)].id + "->" +
                         graph.Boxes()[static_cast<std::size_t>(edge.callee)].id;
        QSet<QString> arrows;
        for (const DrawnArrow &arrow : drawing->arrows) {
            const DrawnBox &from = drawing->boxes[static_cast<std::size_t>(arrow.from)];
            const DrawnBox &to = drawing->boxes[static_cast<std::size_t>(arrow.to)];
            const std::string name = (from.id + "->" + to.id).toStdString();
            arrows << from.id + "->" + to.id;
            // A curved path is a start point and three more per cubic Bézier piece, so its length
            // less one divides by 3.
            EXPECT_TRUE(arrow.curved && (arrow.path.size() - 1) % 3 == 0) << name;
            // The path starts on or within 1.5 points of the caller's box.
            EXPECT_TRUE(from.rect.adjusted(-1.5, -1.5, 1.5, 1.5).contains(arrow.path.front())) << name;
            ASSERT_EQ(arrow.head.size(), 3u) << name;
            // At least one of the three head points touches the callee's box, with the same slack.
            EXPECT_TRUE(std::any_of(arrow.head.begin(), arrow.head.end(), [&](const QPointF &point) {
                return to.rect.adjusted(-1.5, -1.5, 1.5, 1.5).contains(point);
            })) << name;
        }
        // Equal sets and equal counts together mean exactly one arrow per call.
        EXPECT_EQ(arrows, calls);
        EXPECT_EQ(drawing->arrows.size(), graph.Edges().size());
    }
}

namespace {

// A layout as Graphviz writes it, less what is not read: a bold box p1 and a box p2, and an arrow
// from p1 to p2.
const QByteArray kLayout = R"({"bb":"0,0,100,50","objects":[
 {"_gvid":0,"name":"p1","id":"p1","label":"modA.集計","pos":"30,25","width":"0.5","height":"0.5","style":"bold"},
 {"_gvid":1,"name":"p2","pos":"80,25","width":"0.5","height":"0.5"}],
 "edges":[{"_gvid":0,"tail":0,"head":1,"pos":"e,72,25 48,25 55,25 60,25 62,25"}]})";

} // namespace

TEST(GraphDrawing, ReadsALayoutInThePicturesCoordinates)
{
    QString why;
    const std::optional<GraphDrawing> drawing = GraphDrawing::FromGraphvizJson(kLayout, &why);
    ASSERT_TRUE(drawing) << why.toStdString();
    // Graphviz's y goes up and its SVG has a margin of 4 points.
    EXPECT_EQ(drawing->size, QSizeF(108, 58));
    ASSERT_EQ(drawing->boxes.size(), 2u);
    EXPECT_EQ(drawing->boxes[0].id, "p1");
    EXPECT_EQ(drawing->boxes[0].label, "modA.集計");
    // p1 sits at (30, 25) and 0.5 inch is 36 points: left 30 − 18 + 4 = 16, and with y flipped,
    // top 50 − 25 − 18 + 4 = 11.
    EXPECT_EQ(drawing->boxes[0].rect, QRectF(16, 11, 36, 36));
    EXPECT_EQ(drawing->boxes[0].line, DrawnLine::Bold);
    // A box without a label is labelled with its name.
    EXPECT_EQ(drawing->boxes[1].label, "p2");
    ASSERT_EQ(drawing->arrows.size(), 1u);
    EXPECT_EQ(drawing->arrows[0].from, 0);
    EXPECT_EQ(drawing->arrows[0].to, 1);
    // The path starts at Graphviz's 48,25: x 48 + 4 = 52, y 50 − 25 + 4 = 29.
    EXPECT_EQ(drawing->arrows[0].path.front(), QPointF(52, 29));
    // The head from the line's end to the tip Graphviz gives, 0.35 of its length to either side.
    ASSERT_EQ(drawing->arrows[0].head.size(), 3u);
    // The line ends at 62,25, drawn at (66, 29); the tip 72,25 is (76, 29), 10 further, so the
    // base corners lie 3.5 below and above (66, 29).
    EXPECT_EQ(drawing->arrows[0].head[0], QPointF(66, 32.5));
    EXPECT_EQ(drawing->arrows[0].head[1], QPointF(76, 29));
    EXPECT_EQ(drawing->arrows[0].head[2], QPointF(66, 25.5));
}

TEST(GraphDrawing, RefusesABrokenLayoutWhole)
{
    // Each case is kLayout with one piece replaced; checking the piece is there keeps a case from
    // silently testing the unchanged layout.
    const auto changed = [](const char *from, const char *to) {
        QByteArray layout = kLayout;
        EXPECT_TRUE(layout.contains(from)) << from;
        return layout.replace(from, to);
    };
    const struct {
        const char *name;
        QByteArray layout;
        const char *why;
    } cases[] = {
        {"nothing", "", "not JSON"},
        {"cut short", kLayout.left(kLayout.size() / 2), "not JSON"},
        {"a list", "[1, 2]", "not a graph"},
        {"no bounding box", changed(R"("bb":"0,0,100,50",)", ""), "bounding box"},
        {"a bounding box of three", changed("0,0,100,50", "0,0,100"), "bounding box"},
        {"not a number", changed("0,0,100,50", "0,0,nan,50"), "bounding box"},
        {"upside down", changed("0,0,100,50", "100,0,0,50"), "upside down"},
        {"boxes not a list", R"({"bb":"0,0,1,1","objects":3})", "boxes are not a list"},
        {"arrows not a list", R"({"bb":"0,0,1,1","edges":{}})", "arrows are not a list"},
        {"a box without a place", changed(R"("pos":"30,25",)", ""), "pos"},
        {"a box out of bounds", changed("30,25", "1e300,25"), "out of bounds"},
        {"a box of negative size",
         changed(R"("width":"0.5","height":"0.5","style")", R"("width":"-1","height":"0.5","style")"), "negative"},
        {"an arrow to no box", changed(R"("head":1)", R"("head":7)"), "joins no box"},
        {"an arrow to a box named by text", changed(R"("head":1)", R"("head":"1")"), "joins no box"},
        {"an arrow without its line", changed(R"(,"pos":"e,72,25 48,25 55,25 60,25 62,25")", ""), "no line"},
        {"a line of two points", changed("48,25 55,25 60,25 62,25", "48,25 55,25"), "no line"},
        {"a point of one number", changed("55,25", "55"), "numbers"},
        {"a point of text", changed("55,25", "55,x"), "numbers"},
        {"a tip of one number", changed("e,72,25", "e,72"), "numbers"},
    };
    // Every refusal returns no drawing and a reason starting with the same prefix and naming what
    // was wrong.
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(GraphDrawing::FromGraphvizJson(c.layout, &why)) << c.name;
        EXPECT_TRUE(why.startsWith("the layout could not be read: ") && why.contains(c.why))
            << c.name << ": " << why.toStdString();
    }
}

TEST(GraphLayoutJob, TakesTheChildsAnswerApartOrRefusesIt)
{
    // The header gives the layout's length in bytes: 4 takes "{  }", and everything after it,
    // newline included, is the SVG.
    const GraphRenderer::Result whole = GraphLayoutJob::ReadAnswer("kestrune-layout 4\n{  }<svg/>\n");
    ASSERT_TRUE(whole.Rendered()) << whole.error.toStdString();
    EXPECT_EQ(whole.layout, "{  }");
    EXPECT_EQ(whole.svg, "<svg/>\n");
    // Refused: empty, no header, a header with no newline, a length past the end, and a negative,
    // non-numeric or missing length.
    for (const QByteArray &broken : {QByteArray(), QByteArray("<svg/>"), QByteArray("kestrune-layout 4"),
                                     QByteArray("kestrune-layout 9\n{  }"), QByteArray("kestrune-layout -1\n{}"),
                                     QByteArray("kestrune-layout four\n{  }"), QByteArray("kestrune-layout \n")}) {
        const GraphRenderer::Result result = GraphLayoutJob::ReadAnswer(broken);
        EXPECT_FALSE(result.Rendered()) << broken.toStdString();
        // A refusal leaves both parts empty, so nothing half-read can be drawn.
        EXPECT_TRUE(result.svg.isEmpty() && result.layout.isEmpty()) << broken.toStdString();
    }
}
