// Call graphs: the DOT text of a small project, the depth, the bound on boxes, and the picture.

#include "graph/CallGraph.h"
#include "graph/GraphRenderer.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// Init is called by Form_Load and calls LoadAll, which calls Calc; Calc calls LoadAll back.
LoadedProject LoadSmallProject(TempProject &project)
{
    project.Write("p.vbp", "Type=Exe\nModule=modMain; modMain.bas\nForm=frmMain.frm\n");
    project.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\n"
                                 "Public Sub Init()\n    Call LoadAll\nEnd Sub\n"
                                 "Public Sub LoadAll()\n    x = Calc(1)\nEnd Sub\n"
                                 "Private Function Calc(n)\n    Call LoadAll\nEnd Function\n");
    project.Write("frmMain.frm", "VERSION 5.00\nBegin VB.Form frmMain\nEnd\nAttribute VB_Name = \"frmMain\"\n"
                                 "Private Sub Form_Load()\n    modMain.Init\nEnd Sub\n");
    return project.Load("p.vbp");
}

CallGraph GraphOf(const LoadedProject &project, const QString &key, int depth = CallGraph::kDefaultDepth,
                  int mostBoxes = CallGraph::kMostBoxes)
{
    return CallGraph::Build(project.procedures, project.xref.Relation(), project.procedures.IndexOf(key), depth,
                            mostBoxes);
}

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
    EXPECT_EQ(Labels(calc), QStringList({"modMain.Calc", "modMain.LoadAll"}));
    EXPECT_EQ(calc.Edges().size(), 2u);
}

TEST(CallGraph, DepthBoundsTheLevelsOnEachSide)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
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
    EXPECT_TRUE(GraphOf(loaded, "modMain.Nothing").Boxes().empty());
}

TEST(CallGraph, KeepsTheNearestBoxesAndCountsTheRest)
{
    // Hub has 150 callers, each with one caller of its own: 301 procedures within two levels.
    TempProject project;
    QString module = "Attribute VB_Name = \"modA\"\nSub Hub()\nEnd Sub\n";
    for (int i = 0; i < 150; ++i) {
        module += QStringLiteral("Sub Near%1()\n    Hub\nEnd Sub\n").arg(i, 3, 10, QChar('0'));
        module += QStringLiteral("Sub Far%1()\n    Near%1\nEnd Sub\n").arg(i, 3, 10, QChar('0'));
    }
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", module);
    const LoadedProject loaded = project.Load("p.vbp");
    const CallGraph graph = GraphOf(loaded, "modA.Hub");
    ASSERT_EQ(graph.Boxes().size(), 200u);
    EXPECT_EQ(graph.LeftOut(), 102);
    EXPECT_EQ(graph.Boxes().back().label, "ほか 102 件");
    EXPECT_EQ(graph.Boxes().back().procedure, -1);
    int nearCount = 0;
    int previousDistance = 0;
    for (std::size_t i = 0; i + 1 < graph.Boxes().size(); ++i) {
        const int distance = std::abs(graph.Boxes()[i].level);
        EXPECT_GE(distance, previousDistance);
        previousDistance = distance;
        nearCount += distance == 1;
    }
    EXPECT_EQ(nearCount, 150);
    // Arrows only between boxes drawn: each Near to Hub and the 48 Far callers kept.
    EXPECT_EQ(graph.Edges().size(), 150u + 48u);
    EXPECT_EQ(GraphOf(loaded, "modA.Hub", 2, 1000).Boxes().size(), 301u);
}

TEST(CallGraph, RendersSvgWithOneElementPerBox)
{
    TempProject project;
    const LoadedProject loaded = LoadSmallProject(project);
    const CallGraph graph = GraphOf(loaded, "modMain.Init");
    const GraphRenderer::Result picture = GraphRenderer::RenderSvg(graph.ToDot());
    if (!GraphRenderer::IsAvailable()) {
        EXPECT_FALSE(picture.Rendered());
        EXPECT_TRUE(picture.error.contains("Graphviz"));
        GTEST_SKIP() << "built without Graphviz";
    }
    ASSERT_TRUE(picture.Rendered()) << picture.error.toStdString();
    EXPECT_TRUE(picture.svg.startsWith("<?xml"));
    for (const CallGraphBox &box : graph.Boxes()) {
        EXPECT_TRUE(picture.svg.contains("<g id=\"" + box.id.toUtf8() + "\" class=\"node\">")) << box.id.toStdString();
        EXPECT_TRUE(picture.svg.contains(">" + box.label.toUtf8() + "</text>")) << box.label.toStdString();
        EXPECT_EQ(CallGraph::ProcedureOfId(box.id), box.procedure);
    }
    EXPECT_EQ(CallGraph::ProcedureOfId("more"), -1);

    const GraphRenderer::Result broken = GraphRenderer::RenderSvg("digraph { a -> ");
    EXPECT_FALSE(broken.Rendered());
    EXPECT_TRUE(broken.svg.isEmpty());
}

TEST(CallGraph, EscapesLabelsForDot)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub A\\\"B()\nEnd Sub\nSub 集計()\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_TRUE(GraphOf(loaded, "modA.A\\\"B").ToDot().contains("label=\"modA.A\\\\\\\"B\""));
    if (!GraphRenderer::IsAvailable())
        GTEST_SKIP() << "built without Graphviz";
    const GraphRenderer::Result picture = GraphRenderer::RenderSvg(GraphOf(loaded, "modA.集計").ToDot());
    ASSERT_TRUE(picture.Rendered());
    EXPECT_TRUE(picture.svg.contains(">modA.集計</text>"));
}
