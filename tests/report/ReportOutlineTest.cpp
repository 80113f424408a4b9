/*
 * Checks ReportOutline, which turns a ProjectTree into the report's indented lines. A node is
 * written when it is ticked or has a ticked node below it, with one full stop per level, and the
 * project line is always written first. A literal recursive form of that rule serves as the
 * reference: on generated trees with call nodes, the outline's lines and its inclusion answers
 * must match it node for node. Other tests load a demo project with a form, two modules, a
 * reference and a title, tick given keys and compare whole outlines. One builds a chain of call
 * nodes deep enough to rule out a recursive walk.
 */
#include "ReportFixture.h"

#include "report/ReportOutline.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Whole outlines are compared as one string, so a failure prints every line.
std::string Joined(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

// The inclusion rule and the walk in their literal, recursive form: the reference that the
// one-pass outline must equal.
bool LiteralIsNodeIncluded(const ProjectTree &tree, NodeIndex node)
{
    // A ticked node is included without looking further. An unticked one searches its whole
    // subtree, and the collector asks again at every level, so the cost grows with depth times
    // size.
    if (tree.Checked(node))
        return true;
    for (NodeIndex child : tree.Children(node)) {
        if (LiteralIsNodeIncluded(tree, child))
            return true;
    }
    return false;
}

void LiteralCollectReportLines(const ProjectTree &tree, NodeIndex parent, int level, QStringList &lines)
{
    for (NodeIndex child : tree.Children(parent)) {
        if (!LiteralIsNodeIncluded(tree, child))
            continue;
        // The level's full stops, one space, then the node text unchanged. The project line is
        // level 1, so this is called with 2 for its children.
        lines.append(QString(level, u'.') + u' ' + tree.Text(child));
        LiteralCollectReportLines(tree, child, level + 1, lines);
    }
}

// The modules are listed modB before modA, to show that the File folder is reported sorted.
const char *kDemoProject = "Type=Exe\n"
                           "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\n"
                           "Form=Main.frm\n"
                           "Module=modB; b.bas\n"
                           "Module=modA; a.bas\n"
                           "Title=\"デモ\"\n";

// Returns the fixture so that TickOnly or Tree can follow in the same expression.
ReportFixture &LoadDemo(ReportFixture &fixture)
{
    fixture.WriteMember("Main.frm", "VERSION 5.00\n"
                                    "Begin VB.Form frmMain\n"
                                    "End\n"
                                    "Private Const LIMIT = 10\n"
                                    "Private Sub Form_Load()\n"
                                    "End Sub\n"
                                    "Private Sub Form_Unload(Cancel As Integer)\n"
                                    "End Sub\n");
    fixture.WriteMember("a.bas", "Public Sub Go()\nEnd Sub\n");
    fixture.WriteMember("b.bas", "Public Sub Stop()\nEnd Sub\n");
    fixture.Load();
    return fixture;
}

} // namespace

TEST(ReportOutline, WorkedOutlineHoldsTheTickedDeclarationAndWhatContainsIt)
{
    ReportFixture fixture(kDemoProject);
    LoadDemo(fixture).TickOnly({"frmMain.Form_Load"});
    EXPECT_EQ(Joined(ReportOutline(fixture.Tree()).Lines()),
              Joined({". Demo.vbp", ".. ファイル", "... Main.frm(frmMain)", ".... Private Sub Form_Load"}));
}

TEST(ReportOutline, ReportsWhatIsTickedOrHoldsATick)
{
    ReportFixture fixture(kDemoProject);
    LoadDemo(fixture);
    struct Case {
        const char *what;
        QStringList ticked;
        QStringList lines;
    } cases[] = {
        {"only the project node", {}, {". Demo.vbp"}},
        {"a ticked node with unticked children", {"Info"}, {". Demo.vbp", ".. 情報"}},
        {"the sorted File folder is reported sorted, unticked siblings left out",
         {"File", "modB", "modA", "modA.Go"},
         {". Demo.vbp", ".. ファイル", "... a.bas(modA)", ".... Public Sub Go", "... b.bas(modB)"}},
        {"every tick, depth first, parent before children",
         {"Info", "TITLE", "Reference", "stdole2.tlb", "frmMain.LIMIT", "modB.Stop"},
         {". Demo.vbp", ".. 情報", "... タイトル デモ", ".. 参照設定", "... stdole2.tlb(OLE Automation)", ".. ファイル",
          "... b.bas(modB)", ".... Public Sub Stop", "... Main.frm(frmMain)", ".... Private Const LIMIT"}},
    };
    for (const Case &c : cases) {
        // TickOnly unticks everything first, so each case starts from the same state.
        fixture.TickOnly(c.ticked);
        EXPECT_EQ(Joined(ReportOutline(fixture.Tree()).Lines()), Joined(c.lines)) << c.what;
    }
}

TEST(ReportOutline, TheProjectLineIsWrittenEvenWhenItsTickIsOff)
{
    ReportFixture fixture(kDemoProject);
    // Unticks the project node as well.
    LoadDemo(fixture).Tree().SetAllChecked(false);
    const ReportOutline outline(fixture.Tree());
    EXPECT_EQ(outline.Lines(), QStringList({". Demo.vbp"}));
    // The project line is written although the root itself does not count as included.
    EXPECT_FALSE(outline.IsNodeIncluded(fixture.Tree().Root()));
}

TEST(ReportOutline, TextsWithBlanksFullStopsAndSeparatorsAreKeptAsTheyAre)
{
    ProjectTree tree;
    // Add takes parent, key, text and image; kNoNode as the parent makes the root.
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex folder = tree.Add(root, "Info", "情報", ImageKey::Folder1);
    // Leading and trailing blanks, full stops and a "!" must all come through as written.
    tree.Add(folder, "Info.a", " .. a!b  ", ImageKey::InfoItem);
    tree.SetAllChecked(true);
    // The level is the depth in the tree; a "!" in a text does not make the line deeper.
    EXPECT_EQ(ReportOutline(tree).Lines(), QStringList({". p.vbp", ".. 情報", "...  .. a!b  "}));
}

TEST(ReportOutline, OnePassEqualsTheLiteralRuleOnGeneratedTreesWithCallNodes)
{
    // A fixed seed, so each failing round can be reproduced.
    std::mt19937 random(4);
    for (int round = 0; round < 20; ++round) {
        ProjectTree tree;
        const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
        std::vector<NodeIndex> procedures;
        std::vector<NodeIndex> all{root};
        const NodeIndex file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
        all.push_back(file);
        for (int m = 0; m < 5; ++m) {
            const QString member = QStringLiteral("mod%1").arg(m);
            const NodeIndex memberNode = tree.Add(file, member, member + ".bas", ImageKey::Module);
            all.push_back(memberNode);
            for (int p = 0; p < 4; ++p) {
                const QString name = QStringLiteral("P%1").arg(p);
                procedures.push_back(tree.Add(memberNode, member + u'.' + name, name, ImageKey::Sub));
                all.push_back(procedures.back());
            }
        }
        // Call nodes hang below procedures and below other call nodes, added in any order.
        std::vector<NodeIndex> parents = procedures;
        // 200 call nodes, each placed under a random procedure or an earlier call node and
        // pointing at a random procedure.
        for (int i = 0; i < 200; ++i) {
            const NodeIndex parent = parents[random() % parents.size()];
            const NodeIndex call = tree.AddCallNode(parent, procedures[random() % procedures.size()], random() % 2);
            parents.push_back(call);
            all.push_back(call);
        }
        // About 3 in 100 nodes are ticked, so most nodes are left out and inclusion often hangs on
        // a tick deep below.
        for (NodeIndex node : all)
            tree.SetChecked(node, random() % 100 < 3);

        // The reference starts with the project line, which the outline writes whatever its tick.
        QStringList expected{". p.vbp"};
        LiteralCollectReportLines(tree, root, 2, expected);
        const ReportOutline outline(tree);
        EXPECT_EQ(Joined(outline.Lines()), Joined(expected)) << "round " << round;
        for (NodeIndex node : all)
            EXPECT_EQ(outline.IsNodeIncluded(node), LiteralIsNodeIncluded(tree, node)) << "node " << node;
    }
}

TEST(ReportOutline, ReportsATreeDeeperThanAnyStackWouldHold)
{
    ProjectTree tree;
    NodeIndex at = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex procedure = tree.Add(at, "m.P", "P", ImageKey::Sub);
    at = procedure;
    // A chain of 200000 call nodes, each below the last; only the deepest one is ticked.
    for (int i = 0; i < 200000; ++i)
        at = tree.AddCallNode(at, procedure, false);
    tree.SetChecked(at, true);
    const ReportOutline outline(tree);
    // Root, procedure and 200000 calls give 200002 lines. The root is level 1 and the procedure
    // level 2, so the last call is at level 200002.
    ASSERT_EQ(outline.Count(), 200002);
    EXPECT_EQ(outline.Level(outline.Count() - 1), 200002);
}
