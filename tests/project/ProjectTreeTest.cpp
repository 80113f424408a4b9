/*
 * Exercises ProjectTree on hand-built trees, and Problem::ToString on fixed values. Nodes are
 * numbered in order of creation and found by case-sensitive key. A node's level is the count of
 * separators in its full path of texts. Call nodes added under a procedure or another call node
 * take their key from the chain of target keys joined by "@". The tests also cover refused
 * additions, sorting, ticking one or many subtrees, a display-order walk over a very deep chain,
 * shared keys seen through FindAll, and call nodes added out of turn.
 */
#include "project/ProjectTree.h"
#include "project/Problem.h"
#include "project/TreeText.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Root, one folder, a member, two procedures.
struct SmallTree {
    // Nodes 0 to 4 in creation order, which the counts and rows below rely on.
    ProjectTree tree;
    NodeIndex root, file, modA, main, calc;
    SmallTree()
    {
        root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
        // Only the folder is given a second, selected image; the other nodes leave it None.
        file = tree.Add(root, "File", "ファイル", ImageKey::Folder1, ImageKey::Folder2);
        modA = tree.Add(file, "modA", "modA.bas(modA)", ImageKey::Module);
        main = tree.Add(modA, "modA.Main", "Public Sub Main", ImageKey::Sub);
        calc = tree.Add(modA, "modA.Calc", "Private Function Calc", ImageKey::Function);
    }
};

} // namespace

TEST(ProjectTree, NumbersNodesInOrderOfCreationAndFindsThemByKey)
{
    SmallTree t;
    EXPECT_EQ(t.tree.Count(), 5);
    EXPECT_EQ(t.tree.Find(u"modA.Calc"), t.calc);
    EXPECT_EQ(t.tree.Find(u"modA.calc"), kNoNode); // keys are case-sensitive
    EXPECT_EQ(t.tree.Parent(t.calc), t.modA);
    // Row is the place among siblings, and Calc is modA's second child.
    EXPECT_EQ(t.tree.Row(t.calc), 1);
    EXPECT_EQ(t.tree.SelectedImage(t.file), ImageKey::Folder2);
    EXPECT_EQ(t.tree.SelectedImage(t.modA), ImageKey::None);
}

TEST(ProjectTree, RefusesDuplicateKeysMissingParentsAndASecondRoot)
{
    SmallTree t;
    struct Case {
        NodeIndex parent;
        QString relativeKey;
        bool byKey;
        const char *why;
    } cases[] = {
        {t.modA, "", false, "duplicate key"},
        {kNoNode, "", false, "second root"},
        {99, "", false, "parent out of range"},
        {kNoNode, "nowhere", true, "relative key absent"},
    };
    // Each refused add must return kNoNode, fill the error text and leave the count at five. The
    // duplicate case reuses modA.Main's key under modA, and the last case adds by a relative key
    // that does not exist.
    for (const Case &c : cases) {
        QString error;
        const NodeIndex added = c.byKey ? t.tree.Add(c.relativeKey, "new", "new", ImageKey::Sub, ImageKey::None, &error)
                                        : t.tree.Add(c.parent, c.parent == t.modA ? "modA.Main" : "new", "x",
                                                     ImageKey::Sub, ImageKey::None, &error);
        EXPECT_EQ(added, kNoNode) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
    EXPECT_EQ(t.tree.Count(), 5);
}

TEST(ProjectTree, LevelsCountSeparatorsInTextsToo)
{
    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex ref = tree.Add(root, "Reference", "参照設定", ImageKey::Folder1);
    const NodeIndex odd = tree.Add(ref, "x.tlb", "x.tlb(Hello! World)", ImageKey::Reference);
    const NodeIndex below = tree.Add(odd, "x.tlb.y", "y", ImageKey::Const);
    const NodeIndex member = tree.Add(ref, "m", "..\\Shared\\m.bas(m)", ImageKey::Module);
    // Level counts every separator in the full path. The "!" inside x.tlb's text lifts it from 2
    // to 3, and its child to 4.
    EXPECT_EQ(tree.Level(root), 0);
    EXPECT_EQ(tree.Level(ref), 1);
    EXPECT_EQ(tree.Level(odd), 3);
    EXPECT_EQ(tree.Level(below), 4);
    EXPECT_EQ(tree.Level(member), 2); // backslashes do not count
    EXPECT_EQ(tree.FullPath(below), "p.vbp!参照設定!x.tlb(Hello! World)!y");
}

TEST(ProjectTree, CallNodesMakeKeysAndTextsFromTheirTargets)
{
    SmallTree t;
    const NodeIndex modB = t.tree.Add(t.file, "modB", "modB.bas(modB)", ImageKey::Module);
    const NodeIndex init = t.tree.Add(modB, "modB.Init", "Public Sub Init", ImageKey::Sub);
    // Main calls Init, which calls Calc, which calls Calc again. Each key appends "@" and the
    // target key, and the true flag appends the member in brackets to the text.
    const NodeIndex n1 = t.tree.AddCallNode(t.main, init, false);
    const NodeIndex n2 = t.tree.AddCallNode(n1, t.calc, true);
    const NodeIndex n3 = t.tree.AddCallNode(n2, t.calc, true);
    EXPECT_EQ(t.tree.Key(n3), "modA.Main@modB.Init@modA.Calc@modA.Calc");
    EXPECT_EQ(t.tree.Text(n1), "Public Sub Init");
    EXPECT_EQ(t.tree.Text(n2), "Private Function Calc[modA]");
    EXPECT_EQ(t.tree.Image(n2), ImageKey::Function);
    // Depth counts the call steps below the procedure, 3. Level counts the "!" separators in
    // p.vbp!ファイル!modA.bas(modA)!Public Sub Main plus the three call texts, 6.
    EXPECT_EQ(t.tree.Depth(n3), 3);
    EXPECT_EQ(t.tree.Level(n3), 6);
    EXPECT_EQ(t.tree.Target(n3), t.calc);
    // A procedure is its own target.
    EXPECT_EQ(t.tree.Target(t.calc), t.calc);
    EXPECT_EQ(t.tree.Find(u"modA.Main@modB.Init@modA.Calc@modA.Calc"), n3);
    EXPECT_EQ(t.tree.Find(u"modA.Main@modB.Init"), n1);
    EXPECT_EQ(t.tree.Find(u"modA.Main@modB.Nope"), kNoNode);
}

TEST(ProjectTree, CallNodeLevelsCountSeparatorsInTheTargetTextAndMember)
{
    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
    const NodeIndex member = tree.Add(file, "m!x", "m.bas(m!x)", ImageKey::Module);
    const NodeIndex odd = tree.Add(member, "m!x.Odd", "Public Sub Odd!", ImageKey::Sub);
    const NodeIndex plain = tree.AddCallNode(odd, odd, false);
    const NodeIndex bare = tree.AddCallNode(plain, odd, true);
    // The member key and texts hold "!" here. The rule must hold for the procedure and for call
    // nodes with and without the member suffix.
    for (const NodeIndex node : {odd, plain, bare})
        EXPECT_EQ(tree.Level(node), tree.FullPath(node).count(ProjectTree::kPathSeparator)) << node;
}

TEST(ProjectTree, ProcedureNamesEndingInTheTypeCharacterKeepTheirTarget)
{
    SmallTree t;
    const NodeIndex total = t.tree.Add(t.modA, "modA.Total@", "Public Function Total@", ImageKey::Function);
    const NodeIndex call = t.tree.AddCallNode(total, t.calc, true);
    const NodeIndex back = t.tree.AddCallNode(t.main, total, true);
    // Total's key ends in "@", so the call key holds "@@". Depth and target must still come out
    // right, and Main's call to Total keeps Total as its target.
    EXPECT_EQ(t.tree.Key(call), "modA.Total@@modA.Calc");
    EXPECT_EQ(t.tree.Find(u"modA.Total@@modA.Calc"), call);
    EXPECT_EQ(t.tree.Find(u"modA.Main@modA.Total@"), back);
    EXPECT_EQ(t.tree.Depth(call), 1);
    EXPECT_EQ(t.tree.Target(back), total);
}

TEST(ProjectTree, SortsChildrenWithoutRegardToCaseAndTicksSubtrees)
{
    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "r", "r", ImageKey::Project);
    for (const char *text : {"b", "B", "a", "C", "_x"})
        tree.Add(root, text, text, ImageKey::Module);
    tree.SortChildren(root);
    QStringList order;
    for (NodeIndex child : tree.Children(root))
        order << tree.Text(child) + QString::number(tree.Row(child));
    // After sorting, rows follow the new order. The keys b and B are distinct, and the expected
    // list puts B before b.
    EXPECT_EQ(order, QStringList({"_x0", "a1", "B2", "b3", "C4"}));

    tree.SetAllChecked(true);
    const NodeIndex b = tree.Find(u"b");
    const NodeIndex leaf = tree.Add(b, "b.leaf", "leaf", ImageKey::Sub);
    tree.SetChecked(leaf, true);
    // Unticking b's subtree clears b and the leaf added after SetAllChecked, but leaves root
    // ticked.
    tree.SetSubtreeChecked(b, false);
    EXPECT_FALSE(tree.Checked(b));
    EXPECT_FALSE(tree.Checked(leaf));
    EXPECT_TRUE(tree.Checked(root));
}

TEST(ProjectTree, DisplayOrderIsDepthFirstAndSurvivesDeepTrees)
{
    ProjectTree tree;
    NodeIndex at = tree.Add(kNoNode, "r", "r", ImageKey::Project);
    const NodeIndex proc = tree.Add(at, "m.P", "Sub P", ImageKey::Sub);
    at = proc;
    // Builds a chain 100000 call nodes deep. The walk must visit all 100002 nodes and end at the
    // deepest one.
    for (int i = 0; i < 100000; ++i)
        at = tree.AddCallNode(at, proc, false);
    int visited = 0;
    NodeIndex last = kNoNode;
    VisitInDisplayOrder(tree, [&](NodeIndex n) {
        ++visited;
        last = n;
    });
    EXPECT_EQ(visited, tree.Count());
    EXPECT_EQ(last, at);
}

TEST(ProjectTree, UntickingManySubtreesInOnePassEqualsUntickingThemOneByOne)
{
    SmallTree t;
    const NodeIndex a = t.tree.AddCallNode(t.main, t.calc, false);
    const NodeIndex b = t.tree.AddCallNode(t.main, t.main, false);
    t.tree.AddCallNode(a, t.main, false);
    const NodeIndex deep = t.tree.AddCallNode(b, t.calc, true);
    t.tree.AddCallNode(deep, t.main, false);
    // The sets include none, the root, a repeated node, a node inside another chosen subtree, and
    // both orders of nesting.
    const std::vector<std::vector<NodeIndex>> sets = {
        {}, {t.root}, {a}, {deep, a}, {t.calc, b, b}, {t.modA, deep}, {deep, t.file}};
    for (const auto &nodes : sets) {
        // Both copies start from the same tree, so the one-pass result is compared with the
        // one-by-one result node by node.
        ProjectTree one = t.tree;
        ProjectTree many = t.tree;
        one.SetAllChecked(true);
        many.SetAllChecked(true);
        for (const NodeIndex node : nodes)
            one.SetSubtreeChecked(node, false);
        many.SetSubtreesChecked(nodes, false);
        for (NodeIndex node = 0; node < one.Count(); ++node)
            EXPECT_EQ(many.Checked(node), one.Checked(node)) << nodes.size() << " " << node;
    }
}

TEST(ProjectTree, FindAllSeesAProcedureWhoseKeyLooksLikeACallNodesKey)
{
    // "X@modA.Calc" is a name the scanner takes; its key is the key of Main's call node of Calc
    // once Main is named X.
    SmallTree t;
    const NodeIndex x = t.tree.Add(t.modA, "modA.X", "Sub X", ImageKey::Sub);
    // This procedure's own key equals the key of X's call node of Calc. Find gives the procedure,
    // and FindAll gives both, procedure first.
    const NodeIndex odd = t.tree.Add(t.modA, "modA.X@modA.Calc", "Sub X@modA.Calc", ImageKey::Sub);
    const NodeIndex call = t.tree.AddCallNode(x, t.calc, false);
    EXPECT_EQ(t.tree.Key(call), t.tree.Key(odd));
    EXPECT_EQ(t.tree.Find(u"modA.X@modA.Calc"), odd);
    EXPECT_EQ(t.tree.FindAll(u"modA.X@modA.Calc"), (std::vector<NodeIndex>{odd, call}));
    EXPECT_EQ(t.tree.FindAll(u"modA.X"), (std::vector<NodeIndex>{x}));
    EXPECT_TRUE(t.tree.FindAll(u"modA.X@modA.Main").empty());
}

TEST(ProjectTree, CallNodesAddedOutOfTurnKeepTheirOrderAndRows)
{
    // The expansion pass adds a node's call nodes in one run; any other order must still give
    // the same children and rows.
    SmallTree t;
    // Call nodes of main and of first are added interleaved. Children and rows must still follow
    // the order of addition within each parent.
    const NodeIndex first = t.tree.AddCallNode(t.main, t.calc, false);
    const NodeIndex firstChild = t.tree.AddCallNode(first, t.main, false);
    const NodeIndex second = t.tree.AddCallNode(t.main, t.main, true);
    const NodeIndex lateChild = t.tree.AddCallNode(first, t.calc, false);
    EXPECT_EQ(std::vector<NodeIndex>(t.tree.Children(t.main).begin(), t.tree.Children(t.main).end()),
              (std::vector<NodeIndex>{first, second}));
    EXPECT_EQ(std::vector<NodeIndex>(t.tree.Children(first).begin(), t.tree.Children(first).end()),
              (std::vector<NodeIndex>{firstChild, lateChild}));
    EXPECT_EQ(t.tree.Row(second), 1);
    EXPECT_EQ(t.tree.Row(lateChild), 1);
    EXPECT_EQ(t.tree.ChildCount(first), 2);
    // Key lookup must still reach the late child under the first call node.
    EXPECT_EQ(t.tree.Find(u"modA.Main@modA.Calc@modA.Calc"), lateChild);
}

TEST(Problem, TextsHoldingPercentSignsAreWrittenAsTheyAre)
{
    const struct {
        Problem problem;
        // A line of 0 drops the line number, and percent signs in the path or the text stay
        // literal.
        const char *text;
    } cases[] = {
        {{"/p/x%1y/a.bas", 12, "Bad %3 line"}, "/p/x%1y/a.bas:12: Bad %3 line"},
        {{"/p/%2/a.bas", 0, "%1"}, "/p/%2/a.bas: %1"},
        {{"/p/a.bas", 7, "plain"}, "/p/a.bas:7: plain"},
    };
    // Files are named as the system writes paths ("\\p\\a.bas" on Windows).
    for (const auto &c : cases)
        EXPECT_EQ(c.problem.ToString(), QDir::toNativeSeparators(QString::fromUtf8(c.text))) << c.text;
}
