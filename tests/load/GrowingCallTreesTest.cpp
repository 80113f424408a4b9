// Call trees grown on demand: the links they grow from, growing along a key, finding in trees not
// grown yet, and the tree a report is written from, which must be the tree the whole load grows,
// with the ticks the window gave.

#include "analysis/LiteralCallTrees.h"
#include "load/ProjectLoad.h"
#include "load/ReportTree.h"
#include "project/TreeSearch.h"
#include "support/Corpus.h"
#include "support/SyntheticProject.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Mode = ViewSwitches::TreeMode;

LoadOptions OptionsFor(Mode mode, CallReading reading, bool onDemand, std::int64_t maxNodes = kDefaultNodeBudget)
{
    LoadOptions options;
    options.switches.Call = mode == Mode::Call;
    options.switches.Rev = mode == Mode::Rev;
    options.switches.calls = reading;
    options.maxNodes = maxNodes;
    options.growTreesOnDemand = onDemand;
    return options;
}

QString TickDifference(const ProjectTree &expected, const ProjectTree &actual)
{
    for (NodeIndex i = 0; i < std::min(expected.Count(), actual.Count()); ++i) {
        if (expected.Checked(i) != actual.Checked(i))
            return QStringLiteral("%1 ticked %2, expected %3")
                .arg(actual.Key(i))
                .arg(actual.Checked(i))
                .arg(expected.Checked(i));
    }
    return QString();
}

// Every call node key of a whole tree, in order of creation.
std::vector<QString> CallNodeKeys(const ProjectTree &tree)
{
    std::vector<QString> keys;
    for (NodeIndex i = 0; i < tree.Count(); ++i) {
        if (tree.IsCallNode(i))
            keys.push_back(tree.Key(i));
    }
    return keys;
}

// Loads the project whole and on demand, ticks and unticks the same nodes in both (in the window's
// tree after growing the way to them), and expects the report's tree to be the whole one.
void ExpectReportTreeIsWholeTree(const QString &path, Mode mode, CallReading reading, std::int64_t maxNodes)
{
    const std::string where = QStringLiteral("%1 mode %2 reading %3 budget %4")
                                  .arg(path)
                                  .arg(static_cast<int>(mode))
                                  .arg(static_cast<int>(reading))
                                  .arg(maxNodes)
                                  .toStdString();
    LoadedProject whole = LoadProject(path, OptionsFor(mode, reading, false, maxNodes));
    LoadedProject shown = LoadProject(path, OptionsFor(mode, reading, true));
    ASSERT_TRUE(whole.loaded && shown.loaded) << where;
    ASSERT_TRUE(shown.callTrees) << where;
    EXPECT_EQ(shown.cutAtNodes, 0) << where;
    const CallTreeLinks &links = *shown.callTrees;
    const auto grow = [&](NodeIndex node) { links.Grow(shown.tree, node); };

    // Unticks a deep call node, ticks one of its ancestors' subtrees back partly, unticks a
    // procedure the window never opened and a member: the orders a user clicks in.
    const std::vector<QString> callKeys = CallNodeKeys(whole.tree);
    std::vector<std::pair<QString, bool>> clicks;
    if (!callKeys.empty()) {
        const QString deep = callKeys[callKeys.size() * 2 / 3];
        NodeIndex procedure = whole.tree.Find(deep);
        while (whole.tree.IsCallNode(procedure))
            procedure = whole.tree.Parent(procedure);
        clicks.push_back({whole.tree.Key(procedure), false});
        clicks.push_back({deep, true});
        clicks.push_back({callKeys[callKeys.size() / 3], false});
        clicks.push_back({callKeys.back(), false});
    }
    if (!whole.procedures.Items().empty()) {
        clicks.push_back({whole.tree.Key(whole.procedures.Items().back().node), false});
        clicks.push_back({whole.procedures.Items().front().member, false});
    }
    for (const auto &[key, ticked] : clicks) {
        const NodeIndex inWhole = whole.tree.Find(key);
        const NodeIndex inShown = links.FindGrowing(shown.tree, key, grow);
        ASSERT_NE(inWhole, kNoNode) << where << " " << key.toStdString();
        ASSERT_NE(inShown, kNoNode) << where << " " << key.toStdString();
        EXPECT_EQ(shown.tree.Key(inShown), key) << where;
        whole.tree.SetSubtreeChecked(inWhole, ticked);
        shown.tree.SetSubtreeChecked(inShown, ticked);
    }

    const ReportTree report = GrowReportTree(shown.tree, shown, maxNodes);
    EXPECT_FALSE(report.stopped) << where;
    EXPECT_EQ(report.cutAtNodes, whole.cutAtNodes) << where;
    EXPECT_EQ(DescribeTreeDifference(whole.tree, report.tree).toStdString(), "") << where;
    EXPECT_EQ(TickDifference(whole.tree, report.tree).toStdString(), "") << where;
}

} // namespace

TEST(GrowingCallTrees, IsTheWholeLoadsTreeWithTheWindowsTicks)
{
    QTemporaryDir folder;
    const QString tricky = SyntheticProject::Tricky(7).WriteTo(folder.path() + "/tricky");
    const QStringList projects = {QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp"),
                                  QStringLiteral(KESTRUNE_SAMPLES_DIR "/Orders/Orders.vbp"), tricky};
    for (const QString &path : projects) {
        for (const Mode mode : {Mode::Call, Mode::Rev}) {
            for (const CallReading reading : {CallReading::Text, CallReading::Code}) {
                // Whole, and cut by a budget a little above the tree without call nodes.
                ExpectReportTreeIsWholeTree(path, mode, reading, kDefaultNodeBudget);
                const LoadedProject plain = LoadProject(path, OptionsFor(Mode::None, reading, true));
                ExpectReportTreeIsWholeTree(path, mode, reading, plain.tree.Count() + 7);
            }
        }
    }
}

TEST(GrowingCallTrees, IsTheWholeLoadsTreeOnRealProjects)
{
    const QStringList projects = CorpusProjects() + CorpusGroups();
    if (projects.isEmpty())
        GTEST_SKIP() << "no corpus beside the checkout";
    for (const QString &path : projects)
        ExpectReportTreeIsWholeTree(path, Mode::Call, CallReading::Code, 200000);
}

TEST(GrowingCallTrees, GrowingMakesTheSameNodesAsTheWholeLoad)
{
    QTemporaryDir folder;
    const QString path = SyntheticProject::Tricky(3).WriteTo(folder.path());
    for (const Mode mode : {Mode::Call, Mode::Rev}) {
        const LoadedProject whole = LoadProject(path, OptionsFor(mode, CallReading::Code, false));
        LoadedProject shown = LoadProject(path, OptionsFor(mode, CallReading::Code, true));
        ASSERT_TRUE(shown.callTrees);
        const CallTreeLinks &links = *shown.callTrees;
        // Before anything is opened the tree has no call node, and a procedure that calls can grow.
        EXPECT_TRUE(CallNodeKeys(shown.tree).empty());
        // Grown level by level, in the whole load's order of creation, the trees are the same.
        for (NodeIndex node = 0; node < shown.tree.Count(); ++node)
            links.Grow(shown.tree, node);
        EXPECT_EQ(DescribeTreeDifference(whole.tree, shown.tree).toStdString(), "");
        // Every node is ticked as its parent was when it grew.
        EXPECT_EQ(TickDifference(whole.tree, shown.tree).toStdString(), "");
        // A node grows once, and not at the depth limit.
        for (NodeIndex node = 0; node < shown.tree.Count(); ++node) {
            EXPECT_FALSE(links.CanGrow(shown.tree, node));
            EXPECT_EQ(links.Grow(shown.tree, node), 0);
        }
    }
}

TEST(GrowingCallTrees, FindGrowingGrowsOnlyTheWayToTheKey)
{
    QTemporaryDir folder;
    const QString path = SyntheticProject::Tricky(5).WriteTo(folder.path());
    const LoadedProject whole = LoadProject(path, OptionsFor(Mode::Call, CallReading::Code, false));
    const std::vector<QString> keys = CallNodeKeys(whole.tree);
    ASSERT_FALSE(keys.empty());
    const QString deepest = *std::max_element(
        keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.count(u'@') < b.count(u'@'); });
    LoadedProject shown = LoadProject(path, OptionsFor(Mode::Call, CallReading::Code, true));
    const CallTreeLinks &links = *shown.callTrees;
    std::vector<NodeIndex> grown;
    const auto grow = [&](NodeIndex node) {
        grown.push_back(node);
        links.Grow(shown.tree, node);
    };
    const NodeIndex found = links.FindGrowing(shown.tree, deepest, grow);
    ASSERT_NE(found, kNoNode);
    EXPECT_EQ(shown.tree.Key(found), deepest);
    // Only the nodes on the way (one per level, more where a target's key begins another's).
    EXPECT_LE(grown.size(), static_cast<std::size_t>(deepest.count(u'@') * 2));
    // Found again without growing; a key no node has or would have is not found.
    grown.clear();
    EXPECT_EQ(links.FindGrowing(shown.tree, deepest, grow), found);
    EXPECT_TRUE(grown.empty());
    for (const QString &missing : {deepest + "@nothing.Here", QString("nothing.Here@x.Y"), QString("@"), QString()})
        EXPECT_EQ(links.FindGrowing(shown.tree, missing, grow), kNoNode) << missing.toStdString();
}

namespace {

// Every match of a search round from the first node (forward) or the last (backward), by key.
QStringList SearchRound(TreeSearch &search, const ProjectTree &tree, bool forward)
{
    QStringList keys;
    NodeIndex first = search.Next(kNoNode, forward);
    for (NodeIndex at = first; at != kNoNode && keys.size() < 100000;) {
        keys << tree.Key(at);
        at = search.Next(at, forward);
        if (at == first)
            break;
    }
    return keys;
}

} // namespace

TEST(GrowingCallTrees, FindingInTreesNotGrownYetFindsWhatTheWholeTreeHolds)
{
    QTemporaryDir folder;
    const QStringList projects = {QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp"),
                                  SyntheticProject::Tricky(11).WriteTo(folder.path())};
    for (const QString &path : projects) {
        for (const Mode mode : {Mode::Call, Mode::Rev}) {
            const LoadedProject whole = LoadProject(path, OptionsFor(mode, CallReading::Code, false));
            ASSERT_EQ(whole.cutAtNodes, 0);
            bool foundCallNodes = false;
            for (const QString query : {"a", "Calc", "Main", "[", "nowhere at all"}) {
                for (const bool forward : {true, false}) {
                    const std::string where = QStringLiteral("%1 mode %2 \"%3\" %4")
                                                  .arg(path)
                                                  .arg(static_cast<int>(mode))
                                                  .arg(query, forward ? "forward" : "backward")
                                                  .toStdString();
                    TreeSearch wholeSearch(whole.tree, query);
                    const QStringList expected = SearchRound(wholeSearch, whole.tree, forward);
                    foundCallNodes = foundCallNodes || expected.filter(QStringLiteral("@")).size() > 0;

                    LoadedProject shown = LoadProject(path, OptionsFor(mode, CallReading::Code, true));
                    const CallTreeLinks &links = *shown.callTrees;
                    // Without the trees not grown yet, only the nodes that exist.
                    TreeSearch existing(shown.tree, query);
                    for (const QString &key : SearchRound(existing, shown.tree, forward))
                        EXPECT_FALSE(key.contains(u'@')) << where;
                    const NodeIndex before = shown.tree.Count();
                    TreeSearch search(shown.tree, query);
                    search.SearchUngrown(links, [&](NodeIndex node) { links.Grow(shown.tree, node); });
                    ASSERT_TRUE(search.FindMatchesBelow()) << where;
                    EXPECT_EQ(SearchRound(search, shown.tree, forward), expected) << where;
                    // Only the way to the matches has grown: no more nodes than the whole tree has, and
                    // none when nothing matches.
                    EXPECT_LE(shown.tree.Count(), whole.tree.Count()) << where;
                    if (expected.isEmpty())
                        EXPECT_EQ(shown.tree.Count(), before) << where;
                }
            }
            EXPECT_TRUE(foundCallNodes) << path.toStdString();
        }
    }
}

TEST(GrowingCallTrees, FindingInTreesNotGrownYetStopsWhenAsked)
{
    const LoadedProject whole =
        LoadProject(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp", OptionsFor(Mode::Call, CallReading::Code, true));
    TreeSearch search(whole.tree, u"a");
    search.SearchUngrown(*whole.callTrees, [](NodeIndex) { FAIL() << "nothing grows after a stop"; });
    int asked = 0;
    EXPECT_FALSE(search.FindMatchesBelow([&](std::int64_t done, std::int64_t count) {
        EXPECT_LT(done, count);
        return ++asked < 3;
    }));
    // The search then stays within the nodes that exist.
    const NodeIndex found = search.Next(kNoNode, true);
    EXPECT_NE(found, kNoNode);
}
