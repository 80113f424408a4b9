// The call and caller trees of the expansion pass: the documented example, the edge cases, the
// node budget, progress and stopping, and agreement with the literal form of the pass.

#include "analysis/CallTrees.h"
#include "LiteralCallTrees.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"
#include "support/Corpus.h"
#include "support/SyntheticProject.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

using Mode = ViewSwitches::TreeMode;

// Load options for one tree mode: Call turns on only the call tree, Rev only the caller tree, None
// neither. The budget defaults to a million nodes, far above what the small projects here make, so
// only tests that pass a budget of their own see a cut.
LoadOptions OptionsFor(Mode mode, std::int64_t maxNodes = 1000000)
{
    LoadOptions options;
    options.switches.Call = mode == Mode::Call;
    options.switches.Rev = mode == Mode::Rev;
    options.maxNodes = maxNodes;
    return options;
}

// The call nodes in order of creation, "key  text  image" each.
QStringList CallNodes(const ProjectTree &tree)
{
    // Walks the nodes by index, which is their order of creation, and keeps the call nodes only;
    // every other node is left out, so an empty list means the pass added no call node.
    QStringList lines;
    for (NodeIndex i = 0; i < tree.Count(); ++i) {
        if (tree.IsCallNode(i))
            lines << tree.Key(i) + "  " + tree.Text(i) + "  " + ImageKeyName(tree.Image(i));
    }
    return lines;
}

// Puts the VB_Name line first so the member's name comes from the file text; the procedures follow
// unchanged.
QString Module(const QString &name, const QString &procedures)
{
    return "Attribute VB_Name = \"" + name + "\"\n" + procedures;
}

// A project of modules modA and modB (when given), loaded in the given mode.
LoadedProject LoadModules(Mode mode, const QString &modA, const QString &modB = QString())
{
    TempProject project;
    // modA is always listed; each Module line gives a member its name and its file.
    QString vbp = "Type=Exe\nModule=modA; modA.bas\n";
    project.Write("modA.bas", Module("modA", modA));
    // A null QString, not an empty one, means no second member: an empty modB still writes
    // modB.bas holding only its VB_Name line.
    if (!modB.isNull()) {
        vbp += "Module=modB; modB.bas\n";
        project.Write("modB.bas", Module("modB", modB));
    }
    project.Write("p.vbp", vbp);
    return project.Load("p.vbp", OptionsFor(mode));
}

void WriteWorkedExample(TempProject &project)
{
    // Init calls LoadAll, which calls Calc, and the form's Form_Load enters the chain through the
    // qualified name modMain.Init. So the call tree has chains of one, two and three call nodes
    // under LoadAll, Init and Form_Load.
    project.Write("Example.vbp", "Type=Exe\nModule=modMain; modMain.bas\nForm=frmMain.frm\n");
    // LoadAll reaches Calc after a blank in x = Calc(1); Calc = n begins with the function's own
    // name and is no call.
    project.Write("modMain.bas", Module("modMain", "Public Sub Init()\n"
                                                   "    Call LoadAll\n"
                                                   "End Sub\n"
                                                   "Public Sub LoadAll()\n"
                                                   "    x = Calc(1)\n"
                                                   "End Sub\n"
                                                   "Private Function Calc(n)\n"
                                                   "    Calc = n\n"
                                                   "End Function\n"));
    // Form_Load calls by member and name, so its call node shows no member in brackets.
    project.Write("frmMain.frm", "VERSION 5.00\n"
                                 "Begin VB.Form frmMain\n"
                                 "End\n"
                                 "Attribute VB_Name = \"frmMain\"\n"
                                 "Private Sub Form_Load()\n"
                                 "    modMain.Init\n"
                                 "End Sub\n");
}

// Loads the project with the fast pass and with the literal one and expects the same tree and the
// same problems.
void ExpectSameAsLiteral(const QString &path, Mode mode, std::int64_t maxNodes)
{
    const LoadedProject fast = LoadProject(path, OptionsFor(mode, maxNodes));
    LoadOptions literalOptions = OptionsFor(mode, maxNodes);
    // Only the pass is swapped; mode and budget stay the same, so any difference comes from the
    // pass alone.
    literalOptions.expandPass = ExpandCallTreesLiterally;
    const LoadedProject literal = LoadProject(path, literalOptions);
    // One test runs many paths, modes and budgets, so every failure names all three.
    const QString where = QStringLiteral("%1 mode %2 budget %3").arg(path).arg(static_cast<int>(mode)).arg(maxNodes);
    ASSERT_TRUE(fast.loaded) << where.toStdString();
    // An empty description means the two trees agree; otherwise the text says where they differ.
    EXPECT_EQ(DescribeTreeDifference(literal.tree, fast.tree).toStdString(), "") << where.toStdString();
    // Problems are compared as text and in order, so a cut message and its place must match too.
    QStringList fastProblems, literalProblems;
    for (const Problem &p : fast.problems)
        fastProblems << p.ToString();
    for (const Problem &p : literal.problems)
        literalProblems << p.ToString();
    EXPECT_EQ(fastProblems, literalProblems) << where.toStdString();
}

} // namespace

TEST(CallTrees, WorkedExampleCallTree)
{
    TempProject project;
    WriteWorkedExample(project);
    const LoadedProject loaded = project.Load("Example.vbp", OptionsFor(Mode::Call));
    // Nodes come level by level: the first-level calls of Init, LoadAll and Form_Load, then the
    // two at depth two, then Form_Load's third level, six in all. Bare calls within modMain show
    // the member in brackets; the qualified call from the form does not.
    EXPECT_EQ(CallNodes(loaded.tree),
              QStringList({"modMain.Init@modMain.LoadAll  Public Sub LoadAll[modMain]  SUB",
                           "modMain.LoadAll@modMain.Calc  Private Function Calc[modMain]  FUNCTION",
                           "frmMain.Form_Load@modMain.Init  Public Sub Init  SUB",
                           "modMain.Init@modMain.LoadAll@modMain.Calc  Private Function Calc[modMain]  FUNCTION",
                           "frmMain.Form_Load@modMain.Init@modMain.LoadAll  Public Sub LoadAll[modMain]  SUB",
                           "frmMain.Form_Load@modMain.Init@modMain.LoadAll@modMain.Calc  "
                           "Private Function Calc[modMain]  FUNCTION"}));
    // Six call nodes stay far under the default budget, so there is no cut message.
    EXPECT_TRUE(loaded.problems.isEmpty());
}

TEST(CallTrees, WorkedExampleCallerTree)
{
    TempProject project;
    WriteWorkedExample(project);
    const LoadedProject loaded = project.Load("Example.vbp", OptionsFor(Mode::Rev));
    // Keys run from callee to caller. Each called procedure gets a chain up through its callers:
    // Init one level, LoadAll two, Calc three, again six nodes made level by level. Form_Load has
    // the EVENT image, and only the callers reached by a bare Call show [modMain].
    EXPECT_EQ(
        CallNodes(loaded.tree),
        QStringList({"modMain.Init@frmMain.Form_Load  Private Sub Form_Load  EVENT",
                     "modMain.LoadAll@modMain.Init  Public Sub Init[modMain]  SUB",
                     "modMain.Calc@modMain.LoadAll  Public Sub LoadAll[modMain]  SUB",
                     "modMain.LoadAll@modMain.Init@frmMain.Form_Load  Private Sub Form_Load  EVENT",
                     "modMain.Calc@modMain.LoadAll@modMain.Init  Public Sub Init[modMain]  SUB",
                     "modMain.Calc@modMain.LoadAll@modMain.Init@frmMain.Form_Load  Private Sub Form_Load  EVENT"}));
}

TEST(CallTrees, EdgeCases)
{
    // modB is a plain pointer so that a case can leave it null; the loop turns null into the null
    // QString LoadModules checks for.
    struct Case {
        const char *what;
        Mode mode;
        const char *modA;
        const char *modB; // null: no second member
        QStringList expected;
    } cases[] = {
        {"an empty body gets no call nodes",
         Mode::Call,
         "Public Sub Empty()\nEnd Sub\nPublic Sub Go()\n Call Empty\nEnd Sub\n",
         nullptr,
         {"modA.Go@modA.Empty  Public Sub Empty[modA]  SUB"}},
        {"an empty body gets no caller nodes, though called",
         Mode::Rev,
         "Public Sub Empty()\nEnd Sub\nPublic Sub Go()\n Call Empty\nEnd Sub\n",
         nullptr,
         {}},
        {"the call tree finds Init in ' InitAll'",
         Mode::Call,
         "Public Sub Init()\nx = 1\nEnd Sub\nPublic Sub Go()\n Call InitAll\nEnd Sub\n",
         nullptr,
         {"modA.Go@modA.Init  Public Sub Init[modA]  SUB"}},
        {"the caller tree of Init lists a body with InitAll",
         Mode::Rev,
         "Public Sub Init()\nx = 1\nEnd Sub\nPublic Sub Go()\nInitAll\nEnd Sub\n",
         nullptr,
         {"modA.Init@modA.Go  Public Sub Go[modA]  SUB"}},
        {"a line that begins with the name is no call for the call tree",
         Mode::Call,
         "Public Sub Refresh()\nx = 1\nEnd Sub\nPublic Sub Go()\nRefresh\nEnd Sub\n",
         nullptr,
         {}},
        {"Me.Refresh and (Refresh are no calls for the call tree",
         Mode::Call,
         "Public Sub Refresh()\nx = 1\nEnd Sub\nPublic Sub Go()\nMe.Refresh\ny = (Refresh)\nEnd Sub\n",
         nullptr,
         {}},
        {"Me.Refresh is a call for the caller tree",
         Mode::Rev,
         "Public Sub Refresh()\nx = 1\nEnd Sub\nPublic Sub Go()\nMe.Refresh\nEnd Sub\n",
         nullptr,
         {"modA.Refresh@modA.Go  Public Sub Go[modA]  SUB"}},
        {"another letter case is no call",
         Mode::Call,
         "Public Sub Refresh()\nx = 1\nEnd Sub\nPublic Sub Go()\n Call refresh\nEnd Sub\n",
         nullptr,
         {}},
        {"another letter case is no caller",
         Mode::Rev,
         "Public Sub Refresh()\nx = 1\nEnd Sub\nPublic Sub Go()\n Call REFRESH\nEnd Sub\n",
         nullptr,
         {}},
        {"a private procedure of another member only by its qualified name",
         Mode::Call,
         "Public Sub Go()\n Call Hidden\nEnd Sub\nPublic Sub Go2()\n Call modB.Hidden\nEnd Sub\n",
         "Private Sub Hidden()\nx = 1\nEnd Sub\n",
         {"modA.Go2@modB.Hidden  Private Sub Hidden  SUB"}},
        {"a private callee has no caller of another member by its bare name",
         Mode::Rev,
         "Public Sub Go()\n Call Hidden\nEnd Sub\nPublic Sub Go2()\n Call modB.Hidden\nEnd Sub\n",
         "Private Sub Hidden()\nx = 1\nEnd Sub\n",
         {"modB.Hidden@modA.Go2  Public Sub Go2  SUB"}},
        {"a bare call to a public name lists every member's procedure of that name",
         Mode::Call,
         "Public Sub Init()\nx = 1\nEnd Sub\nPublic Sub Go()\n Call Init\nEnd Sub\n",
         "Public Sub Init()\nx = 2\nEnd Sub\n",
         {"modA.Go@modA.Init  Public Sub Init[modA]  SUB", "modA.Go@modB.Init  Public Sub Init[modB]  SUB"}},
        {"one Init never calls the other Init by bare name in the caller tree",
         Mode::Rev,
         "Public Sub Init()\n Call Init\nEnd Sub\n",
         "Public Sub Init()\n Call Init\nEnd Sub\n",
         {}},
        {"a qualified call shows no member in brackets",
         Mode::Call,
         "Public Sub Go()\n modB.Work\nEnd Sub\n",
         "Public Sub Work()\nx = 1\nEnd Sub\n",
         {"modA.Go@modB.Work  Public Sub Work  SUB"}},
        {"a procedure is never its own caller", Mode::Rev, "Public Sub Go()\n modA.Go\nEnd Sub\n", nullptr, {}},
    };
    // Several cases load the same source in both modes, because the two trees read names by
    // different rules: Me.Refresh, for one, is no call for the call tree and a call for the caller
    // tree. A failure prints the case's text.
    for (const Case &c : cases) {
        const LoadedProject loaded = LoadModules(c.mode, c.modA, c.modB ? QString(c.modB) : QString());
        EXPECT_EQ(CallNodes(loaded.tree), c.expected) << c.what;
    }
}

TEST(CallTrees, RecursionRunsDownToTheDepthLimit)
{
    struct Case {
        const char *what;
        Mode mode;
        const char *modA;
        QString top;       // the procedure whose tree is checked
        QStringList chain; // the keys its single chain of nodes goes through, repeating
    } cases[] = {
        {"a procedure naming itself qualified is its own child",
         Mode::Call,
         "Public Sub Go()\n If a Then modA.Go\nEnd Sub\n",
         "modA.Go",
         {"modA.Go"}},
        {"mutual recursion, call tree",
         Mode::Call,
         "Public Sub A()\n Call B\nEnd Sub\nPublic Sub B()\n Call A\nEnd Sub\n",
         "modA.A",
         {"modA.B", "modA.A"}},
        {"mutual recursion, caller tree",
         Mode::Rev,
         "Public Sub A()\n Call B\nEnd Sub\nPublic Sub B()\n Call A\nEnd Sub\n",
         "modA.A",
         {"modA.B", "modA.A"}},
        {"a name ending in @ keeps the depth and the target",
         Mode::Call,
         "Public Function Total@()\n Total@ = Main2\nEnd Function\nPublic Function Main2()\n x = "
         "Total@()\nEnd Function\n",
         "modA.Main2",
         {"modA.Total@", "modA.Main2"}},
    };
    for (const Case &c : cases) {
        const LoadedProject loaded = LoadModules(c.mode, c.modA);
        const ProjectTree &tree = loaded.tree;
        // The walk starts at the procedure node found by its plain key.
        NodeIndex at = tree.Find(c.top);
        ASSERT_NE(at, kNoNode) << c.what;
        QString key = c.top;
        // One child per level down to the limit, and none below.
        for (int depth = 1; depth <= kCallDepthLimit; ++depth) {
            // ASSERT ends this case at the first level that branches or stops early, since the
            // walk below would follow the wrong node.
            ASSERT_EQ(tree.ChildCount(at), 1) << c.what << " at depth " << depth;
            at = tree.Children(at).front();
            key += "@" + c.chain.at((depth - 1) % c.chain.size());
            EXPECT_EQ(tree.Key(at), key) << c.what;
            EXPECT_EQ(tree.Depth(at), depth) << c.what;
            // Target is the procedure node a call node stands for; its key is the plain procedure
            // key, without the path.
            EXPECT_EQ(tree.Key(tree.Target(at)), c.chain.at((depth - 1) % c.chain.size())) << c.what;
            // The long key must lead back to the same node at every depth.
            EXPECT_EQ(tree.Find(key), at) << c.what;
        }
        // Below kCallDepthLimit the pass adds nothing, though the recursion goes on in the source.
        EXPECT_EQ(tree.ChildCount(at), 0) << c.what;
    }
}

TEST(CallTrees, NameEndingInAtSignKeepsItsKeyTextAndDepth)
{
    // Main calls Total@ and Total@ calls Sum; the lines that begin with a function's own name are
    // assignments, so they add no child.
    const LoadedProject loaded = LoadModules(Mode::Call, "Public Function Total@()\n Total@ = Sum(1)\nEnd Function\n"
                                                         "Public Function Sum(n)\n Sum = n\nEnd Function\n"
                                                         "Public Sub Main()\n x = Total@()\nEnd Sub\n");
    // Keys join names with @, so Total@ followed by the join reads @@; text and image still come
    // from the right procedure.
    EXPECT_EQ(CallNodes(loaded.tree),
              QStringList({"modA.Total@@modA.Sum  Public Function Sum[modA]  FUNCTION",
                           "modA.Main@modA.Total@  Public Function Total@[modA]  FUNCTION",
                           "modA.Main@modA.Total@@modA.Sum  Public Function Sum[modA]  FUNCTION"}));
    const ProjectTree &tree = loaded.tree;
    const NodeIndex deepest = tree.Find(u"modA.Main@modA.Total@@modA.Sum");
    ASSERT_NE(deepest, kNoNode);
    // The depth counts calls down from Main, two, not @ signs: the key holds three.
    EXPECT_EQ(tree.Depth(deepest), 2);
    // The parent's target is the whole name Total@, so its trailing @ is not taken as a join.
    EXPECT_EQ(tree.Key(tree.Target(tree.Parent(deepest))), "modA.Total@");
}

TEST(CallTrees, EveryModeVisitsEveryNodeInOrderAndReportsIt)
{
    TempProject project;
    WriteWorkedExample(project);
    // None is included: even with no trees the pass visits every node and reports it.
    for (const Mode mode : {Mode::None, Mode::Call, Mode::Rev}) {
        LoadOptions options = OptionsFor(mode);
        std::vector<LoadProgress> visits;
        // Progress from other phases is left out.
        options.progress = [&](const LoadProgress &progress) {
            if (progress.phase == LoadProgress::Phase::Expanding)
                visits.push_back(progress);
        };
        const LoadedProject loaded = project.Load("Example.vbp", options);
        const ProjectTree &tree = loaded.tree;
        // One visit per node, the nodes added during the pass included.
        ASSERT_EQ(static_cast<NodeIndex>(visits.size()), tree.Count());
        for (std::size_t v = 0; v < visits.size(); ++v) {
            // index counts from one and node from zero, so visit v is node v: nodes are visited in
            // creation order.
            EXPECT_EQ(visits[v].index, static_cast<std::int64_t>(v) + 1);
            EXPECT_EQ(visits[v].node, static_cast<NodeIndex>(v));
            // Each report carries the address of the returned project's tree.
            EXPECT_EQ(visits[v].tree, &tree);
            // count is the node count at the time of the report, so index never passes it.
            EXPECT_LE(visits[v].index, visits[v].count);
        }
        EXPECT_EQ(CallNodes(tree).isEmpty(), mode == Mode::None);
        // The count grows while the pass adds nodes.
        EXPECT_EQ(visits.back().count, tree.Count());
        // The first report sees only the nodes made before the pass; a tree mode adds nodes after
        // it, None adds none, so its first count is already the final one.
        EXPECT_EQ(visits.front().count < tree.Count(), mode != Mode::None);
    }
}

TEST(CallTrees, BudgetCutsTheTreesAtExactlyThatManyNodes)
{
    TempProject project;
    WriteWorkedExample(project);
    // The budget cases are written relative to this count with no trees.
    const NodeIndex withoutCalls = project.Load("Example.vbp", OptionsFor(Mode::None)).tree.Count();
    // The worked example makes six call nodes: base + 6 fits the call tree with no message, base +
    // 5 cuts its last node. The caller tree is cut at base + 2. A budget of 3 lies below the base
    // count: no loaded node is removed, no call node is added, and the message still quotes 3.
    struct Case {
        Mode mode;
        std::int64_t maxNodes;
        NodeIndex expectedCount;
        QString message; // empty: no cut
    } cases[] = {
        {Mode::Call, withoutCalls + 6, withoutCalls + 6, QString()},
        {Mode::Call, withoutCalls + 5, withoutCalls + 5, "呼出ツリーはノード数の上限 %1 で打ち切られました"},
        {Mode::Rev, withoutCalls + 2, withoutCalls + 2, "逆引きツリーはノード数の上限 %1 で打ち切られました"},
        {Mode::Call, 3, withoutCalls, "呼出ツリーはノード数の上限 %1 で打ち切られました"},
    };
    for (const Case &c : cases) {
        const LoadedProject loaded = project.Load("Example.vbp", OptionsFor(c.mode, c.maxNodes));
        ASSERT_TRUE(loaded.loaded);
        // A cut is not a stop: cancelled stays false.
        EXPECT_FALSE(loaded.cancelled);
        const ProjectTree &tree = loaded.tree;
        EXPECT_EQ(tree.Count(), c.expectedCount) << c.maxNodes;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(loaded.problems.isEmpty()) << c.maxNodes;
        } else {
            ASSERT_EQ(loaded.problems.size(), 1) << c.maxNodes;
            EXPECT_EQ(loaded.problems.front().file, loaded.path);
            EXPECT_EQ(loaded.problems.front().line, 0);
            // %1 is filled with the budget, not with the count reached, which differs in the
            // budget-3 case.
            EXPECT_EQ(loaded.problems.front().message, c.message.arg(c.maxNodes));
        }
        // The cut tree is finished like any other: ticked, no bodies left, every key findable.
        EXPECT_FALSE(tree.HasTags());
        // Every node is ticked and its key leads back to it, the node where the cut came included.
        for (NodeIndex i = 0; i < tree.Count(); ++i) {
            EXPECT_TRUE(tree.Checked(i));
            EXPECT_EQ(tree.Find(tree.Key(i)), i);
        }
    }
}

TEST(CallTrees, StopRequestEndsThePassAndKeepsTheNodesMade)
{
    TempProject project;
    WriteWorkedExample(project);
    // The pass reads this flag; the callback below sets it from inside the pass.
    std::atomic<bool> stop = false;
    LoadOptions options = OptionsFor(Mode::Call);
    options.stop = &stop;
    std::int64_t lastVisited = 0;
    // lastVisited keeps the 1-based index of the latest Expanding report, so it ends at the node
    // that saw the stop.
    options.progress = [&](const LoadProgress &progress) {
        if (progress.phase != LoadProgress::Phase::Expanding)
            return;
        lastVisited = progress.index;
        // Stop at the first call node.
        if (progress.tree->IsCallNode(progress.node))
            stop = true;
    };
    const LoadedProject loaded = project.Load("Example.vbp", options);
    EXPECT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.cancelled);
    const ProjectTree &tree = loaded.tree;
    // The node visited when the stop came is not expanded: the three first-level nodes only.
    EXPECT_EQ(CallNodes(tree).size(), 3);
    // Those three are the last nodes, the first at 0-based index Count - 3, that is 1-based Count
    // - 2: no node after it was visited.
    EXPECT_EQ(lastVisited, tree.Count() - 2);
    // Finishing still runs after a stop: no tags remain and every node is ticked.
    EXPECT_FALSE(tree.HasTags());
    for (NodeIndex i = 0; i < tree.Count(); ++i)
        EXPECT_TRUE(tree.Checked(i));
}

TEST(CallTrees, FastPassEqualsTheLiteralOneOnGeneratedProjects)
{
    // 100 seeds, two modes and two budgets make 400 comparisons.
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        TempProject project;
        const SyntheticProject generated = SyntheticProject::Tricky(seed);
        generated.WriteTo(project.Folder());
        // Small budgets cut most of these trees at different places; the large one lets the
        // smaller projects grow to the depth limit.
        for (const Mode mode : {Mode::Call, Mode::Rev}) {
            for (const std::int64_t maxNodes : {60, 3000})
                ExpectSameAsLiteral(project.Path(generated.projectFile), mode, maxNodes);
        }
    }
}

// One module file listed under several member names (as projects that share a module list it), its
// procedures calling each other in the ways the text rule tells apart, so that every bare name has
// as many namesakes as the file has names.
TEST(CallTrees, FastPassEqualsTheLiteralOneOnNamesakes)
{
    const struct {
        const char *name;
        const char *body; // the shared module's procedures
        int names;        // members the file is listed under
    } cases[] = {
        {"bodies that hold only their own names",
         "Public Sub P1()\nEnd Sub\nPublic Sub P2()\nEnd Sub\nPublic Function P3()\nEnd Function\n", 5},
        {"bare names after a blank",
         "Public Sub P1()\n    Call P2\n    P3 1\nEnd Sub\nPublic Sub P2()\n    P1\nEnd Sub\n"
         "Public Sub P3(n)\nEnd Sub\n",
         4},
        {"names after no blank, and a name in a comment",
         "Public Sub P1()\n    x=P2\n    y = (P3)\n    ' P2\nEnd Sub\nPublic Function P2()\nEnd Function\n"
         "Public Function P3()\n  P3 = 1\nEnd Function\n",
         4},
        {"private namesakes, called from their member only",
         "Private Sub Q1()\n    Q2\nEnd Sub\nPrivate Sub Q2()\nEnd Sub\nPublic Sub P1()\n    Q1\n    Q2\nEnd Sub\n", 4},
        {"calls by key", "Public Sub P1()\n    M2.P2\n    M1.P1\nEnd Sub\nPublic Sub P2()\n    Call M3.P1\nEnd Sub\n",
         3},
    };
    for (const auto &c : cases) {
        TempProject project;
        QString members;
        // One line per name, M1 to Mn, each pointing at the same shared.bas.
        for (int n = 1; n <= c.names; ++n)
            members += QStringLiteral("Module=M%1; shared.bas\n").arg(n);
        project.Write("p.vbp", "Type=Exe\n" + members);
        // The file is written once for all the members that list it.
        project.Write("shared.bas", c.body);
        const QString path = project.Path("p.vbp");
        // ExpectSameAsLiteral names only path, mode and budget, and the path is the same for every
        // case here, so the case name is added to each failure.
        SCOPED_TRACE(c.name);
        for (const Mode mode : {Mode::Call, Mode::Rev}) {
            // A small and a large budget, in both modes.
            for (const std::int64_t maxNodes : {40, 20000})
                ExpectSameAsLiteral(path, mode, maxNodes);
        }
    }
}

TEST(CallTrees, FastPassEqualsTheLiteralOneOnTheCorpus)
{
    const QStringList projects = CorpusProjects();
    // With no projects under KESTRUNE_CORPUS_DIR the test is skipped rather than failed.
    if (projects.isEmpty())
        GTEST_SKIP() << "no corpus at " << KESTRUNE_CORPUS_DIR;
    for (const QString &path : projects) {
        for (const Mode mode : {Mode::Call, Mode::Rev})
            ExpectSameAsLiteral(path, mode, 6000);
    }
}

TEST(CallTrees, CommandLineModeChoosesTheTrees)
{
    TempProject project;
    WriteWorkedExample(project);
    // Without --mode the report builds the call tree, so the first two cases expect the same line.
    // Each expected line is tab-separated: a leading number, then key, text and image.
    struct Case {
        QStringList arguments;
        const char *expectedLine; // a line the tree must hold, or null for no call nodes
    } cases[] = {
        {{}, "4\tmodMain.Init@modMain.LoadAll\tPublic Sub LoadAll[modMain]\tSUB\n"},
        {{"--mode", "call"}, "4\tmodMain.Init@modMain.LoadAll\tPublic Sub LoadAll[modMain]\tSUB\n"},
        {{"--mode", "rev"}, "4\tmodMain.LoadAll@modMain.Init\tPublic Sub Init[modMain]\tSUB\n"},
        {{"--mode", "none"}, nullptr},
    };
    for (const Case &c : cases) {
        QProcess process;
        // --tree prints the tree and --calls text picks the text reading; the case adds its mode,
        // and the project path comes last.
        process.start(KESTRUNE_REPORT_EXE, QStringList{"--tree", "--calls", "text"} + c.arguments +
                                               QStringList{project.Path("Example.vbp")});
        // At most 60 seconds, so a hang fails the test instead of blocking it.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // With --mode none no output may hold @, since in this project only call-node keys contain
        // it.
        if (c.expectedLine)
            EXPECT_TRUE(out.contains(c.expectedLine)) << out.toStdString();
        else
            EXPECT_FALSE(out.contains(u'@')) << out.toStdString();
    }
    QProcess process;
    // No --mode here, so the call tree is built and cut at 12 nodes.
    process.start(KESTRUNE_REPORT_EXE, {"--tree", "--max-nodes", "12", project.Path("Example.vbp")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    // One output line per node, so a budget of 12 prints 12 lines; the cut message goes to
    // standard error.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).count(u'\n'), 12);
    EXPECT_TRUE(
        QString::fromUtf8(process.readAllStandardError()).contains("呼出ツリーはノード数の上限 12 で打ち切られました"));
}

TEST(CallTrees, AChosenDepthEndsEveryTreeThatManyLevelsDown)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    // A and B call each other, so without a chosen depth both chains would run to kCallDepthLimit.
    project.Write("modA.bas", "Public Sub A()\n Call B\nEnd Sub\nPublic Sub B()\n Call A\nEnd Sub\n");
    for (const Mode mode : {Mode::Call, Mode::Rev}) {
        for (int depth = 1; depth <= kCallDepthLimit; ++depth) {
            LoadOptions options = OptionsFor(mode);
            // depthLimit ends each chain that many call levels down, tried from 1 up to the fixed
            // limit.
            options.depthLimit = depth;
            const LoadedProject loaded = project.Load("p.vbp", options);
            const ProjectTree &tree = loaded.tree;
            // A and B call each other: each has one chain of exactly depth call nodes.
            NodeIndex at = tree.Find(u"modA.A");
            for (int level = 1; level <= depth; ++level) {
                ASSERT_EQ(tree.ChildCount(at), 1) << depth << " at " << level;
                at = tree.Children(at).front();
            }
            EXPECT_EQ(tree.ChildCount(at), 0) << depth;
            // For depth 3: 5 + 1 + 1 + 2 * (1 + 3) = 15, each of A and B giving its procedure node
            // and three call nodes.
            EXPECT_EQ(tree.Count(), 5 + 1 + 1 + 2 * (1 + depth)); // root, folders, TYPE, member, chains
        }
    }
}
