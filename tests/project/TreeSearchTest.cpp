/*
 * Checks that TextMatch ignores width, letter case and half-width versus full-width katakana, and
 * checks how TreeSearch finds matches in a ProjectTree. The SearchTree fixture builds one small
 * tree for each test, and that tree includes call nodes. The tests expect TreeSearch to walk the
 * tree in display order, which is pre-order with each call node placed among its caller's
 * children. Searches go round at either end, and the stepping helpers stop with kNoNode instead.
 */
#include "project/TreeSearch.h"
#include "base/TextMatch.h"

#include <gtest/gtest.h>

// The last two false cases show that runs of spaces are not collapsed and that a missing word
// gives no match.
TEST(TextMatch, WidthLetterCaseAndKanaFormsDoNotCount)
{
    const struct {
        const char *query;
        const char *text;
        bool matches;
    } cases[] = {
        {"init", "Public Sub Init", true}, {"INIT", "Public Sub init", true},
        {"ｶﾝﾘ", "在庫カンリ", true},       {"カンリ", "ｶﾝﾘ画面", true},
        {"ＡＢＣ", "abc", true},           {"abc", "ＡＢＣの処理", true},
        {"１２", "Sub Proc12", true},      {"在庫", "Public Sub 在庫更新", true},
        {"かんり", "カンリ", false}, // hiragana and katakana are different letters
        {"Sub  Init", "Sub Init", false},  {"xyz", "Public Sub Init", false},
    };
    // On failure, each case prints both strings, so a broken case can be told apart from the
    // others.
    for (const auto &c : cases)
        EXPECT_EQ(TextMatch(QString::fromUtf8(c.query)).Matches(QString::fromUtf8(c.text)), c.matches)
            << c.query << " in " << c.text;
    // An empty query reports IsEmpty, and the search test below expects it to find nothing.
    EXPECT_TRUE(TextMatch(u"").IsEmpty());
}

namespace {

// P
//   File
//     modA            : Sub Main, Sub Calc (Main has a call node for Calc, Calc one for Main[modA])
//     modB            : Sub Calc
struct SearchTree {
    ProjectTree tree;
    // These fields hold each node's index so the tests can compare search results with the nodes
    // they expect.
    NodeIndex root, file, modA, main, calcA, modB, calcB, mainCallsCalc, calcCallsMain;
    SearchTree()
    {
        // The root has kNoNode as parent, and every other node hangs below it.
        root = tree.Add(kNoNode, "P.vbp", "P.vbp", ImageKey::Project);
        file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
        modA = tree.Add(file, "modA", "modA.bas(modA)", ImageKey::Module);
        main = tree.Add(modA, "modA.Main", "Public Sub Main", ImageKey::Sub);
        calcA = tree.Add(modA, "modA.Calc", "Private Sub Calc", ImageKey::Sub);
        modB = tree.Add(file, "modB", "modB.bas(modB)", ImageKey::Module);
        calcB = tree.Add(modB, "modB.Calc", "Public Sub Calc", ImageKey::Sub);
        // Call nodes are children of the calling procedure, so mainCallsCalc comes between main
        // and calcA in display order.
        mainCallsCalc = tree.AddCallNode(main, calcB, true);
        calcCallsMain = tree.AddCallNode(calcA, main, false);
    }
};

} // namespace

TEST(TreeSearch, FindsInDisplayOrderAcrossCallNodesAndGoesRound)
{
    SearchTree t;
    // Display order: P, File, modA, Main, [Calc[modB]], Calc(A), [Main], modB, Calc(B).
    TreeSearch calc(t.tree, u"calc");
    bool wrapped = true;
    // Starting from kNoNode searches from the top. The call node under Main matches "calc" before
    // calcA does, because it comes first in display order.
    EXPECT_EQ(calc.Next(kNoNode, true, &wrapped), t.mainCallsCalc);
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(calc.Next(t.mainCallsCalc, true, &wrapped), t.calcA);
    EXPECT_EQ(calc.Next(t.calcA, true, &wrapped), t.calcB);
    // From calcB, the last match, the search goes back to the top and sets wrapped.
    EXPECT_EQ(calc.Next(t.calcB, true, &wrapped), t.mainCallsCalc);
    EXPECT_TRUE(wrapped);
    // Searching backward from the first match goes round to the last match, calcB.
    EXPECT_EQ(calc.Next(t.mainCallsCalc, false, &wrapped), t.calcB);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(calc.Next(t.calcB, false, &wrapped), t.calcA);
    EXPECT_FALSE(wrapped);

    // A call node's text with its member in brackets counts as shown.
    TreeSearch member(t.tree, u"[modB]");
    EXPECT_EQ(member.Next(t.root, true), t.mainCallsCalc);
    // The start node is skipped until the search has gone all the way round, so the only match is
    // found again.
    EXPECT_EQ(member.Next(t.mainCallsCalc, true), t.mainCallsCalc); // the only one: found again
    TreeSearch main(t.tree, u"MAIN");
    // The search begins after the given node, so main itself is passed over and the call node
    // under calcA is found.
    EXPECT_EQ(main.Next(t.main, true), t.calcCallsMain);

    TreeSearch none(t.tree, u"nothing");
    EXPECT_EQ(none.Next(t.main, true, &wrapped), kNoNode);
    // An empty query matches nothing, even though the empty string is part of every text.
    EXPECT_EQ(TreeSearch(t.tree, u"").Next(t.main, true), kNoNode);
}

TEST(TreeSearch, StepsThroughEveryNodeInDisplayOrderBothWays)
{
    SearchTree t;
    const std::vector<NodeIndex> order = {t.root,  t.file,          t.modA, t.main, t.mainCallsCalc,
                                          t.calcA, t.calcCallsMain, t.modB, t.calcB};
    NodeIndex at = t.root;
    // Each step must land on the next entry of order, which covers all nine nodes.
    for (std::size_t i = 1; i < order.size(); ++i) {
        at = TreeSearch::NextInDisplayOrder(t.tree, at);
        EXPECT_EQ(at, order[i]);
    }
    // Stepping past the last node gives kNoNode rather than going round.
    EXPECT_EQ(TreeSearch::NextInDisplayOrder(t.tree, at), kNoNode);
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        EXPECT_EQ(TreeSearch::PreviousInDisplayOrder(t.tree, at), order[i - 1]);
        at = order[i - 1];
    }
    EXPECT_EQ(TreeSearch::PreviousInDisplayOrder(t.tree, t.root), kNoNode);
}
