// The cross reference of a load: member facts, call counts, the roots and both unused states.

#include "analysis/CrossReference.h"
#include "analysis/MemberFacts.h"
#include "base/SourceText.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char *key;
    UseState state;
};

void ExpectStates(const LoadedProject &project, std::initializer_list<Expected> expected)
{
    // Every state lookup below indexes the cross reference by procedure index, so it must hold
    // exactly one entry per listed procedure.
    ASSERT_EQ(project.xref.Count(), project.procedures.Count());
    for (const Expected &e : expected) {
        // IndexOf gives a negative index for a key that is not listed; the ASSERT then returns
        // from this helper, so the expected entries after it go unchecked.
        const int p = project.procedures.IndexOf(e.key);
        ASSERT_GE(p, 0) << e.key;
        // Both sides go through CrossReference::StateText, so the check is on how each state is
        // written, and a failure prints that text.
        EXPECT_EQ(CrossReference::StateText(project.xref.State(p)), CrossReference::StateText(e.state)) << e.key;
    }
}

// Short aliases that keep the expectation tables below on one line per procedure.
constexpr UseState kUsed = UseState::Used;
constexpr UseState kUnused = UseState::Unused;
constexpr UseState kIndirect = UseState::UnusedIndirectly;

} // namespace

// The form text has two elements of the control array txtName, a BeginProperty block, a
// commented-out WithEvents name, a local WithEvents inside a procedure, and a property without a
// scope word; each one checks what the reader keeps or skips.
TEST(MemberFacts, ReadsControlsEventSourcesInterfacesAndPropertyBodies)
{
    const QStringList lines = QString("VERSION 5.00\n"
                                      "Begin VB.Form frmMain\n"
                                      "   Begin VB.TextBox txtName\n"
                                      "      Index = 0\n"
                                      "   End\n"
                                      "   Begin VB.TextBox txtName\n"
                                      "      Index = 1\n"
                                      "   End\n"
                                      "   BeginProperty Font\n"
                                      "   EndProperty\n"
                                      "   Begin VB.Menu mnu_File\n"
                                      "   End\n"
                                      "End\n"
                                      "Attribute VB_Name = \"frmMain\"\n"
                                      "Implements Shapes.IShape\n"
                                      "Private WithEvents mConn As ADODB.Connection ' WithEvents mNot\n"
                                      "Dim WithEvents mTimer As CTimer, WithEvents mClock As CTimer\n"
                                      "Private mPlain As Long\n"
                                      "Public Property Get Area() As Double\n"
                                      "    Area = Compute(1) ' not Other\n"
                                      "End Property\n"
                                      "Private Sub Form_Load()\n"
                                      "    Dim WithEvents mLocal As CTimer\n"
                                      "End Sub\n"
                                      "Property Let Size(v As Long)\n"
                                      "    mSize = v\n"
                                      "End Property\n")
                                  .split('\n');
    const MemberFacts facts = ReadMemberFacts(SourceText::FromLines(lines));
    // txtName appears once although two array elements declare it, and neither the Font block nor
    // the form itself counts as a control.
    EXPECT_EQ(facts.controls, QStringList({"txtName", "mnu_File"}));
    // mNot sits in a comment and mLocal inside Form_Load, so neither counts; two WithEvents on one
    // Dim line are both read.
    EXPECT_EQ(facts.withEventsVariables, QStringList({"mConn", "mTimer", "mClock"}));
    // The library qualifier Shapes is dropped, leaving only the interface name.
    EXPECT_EQ(facts.implementedNames, QStringList({"IShape"}));
    // Only property bodies are gathered; the Sub Form_Load between them adds no entry.
    ASSERT_EQ(facts.properties.size(), 2u);
    EXPECT_EQ(facts.properties[0].name, "Area");
    // Indentation is stripped and each body line ends in CRLF; the cut comment leaves its
    // preceding space in place.
    EXPECT_EQ(facts.properties[0].body, "Area = Compute(1) \r\n"); // as the scanner cuts comments
    EXPECT_EQ(facts.properties[1].name, "Size");
    // A Property Let with no scope word is read like the public Property Get.
    EXPECT_EQ(facts.properties[1].body, "mSize = v\r\n");
}

// Each handler below matches one root rule, or comes close to one without matching, and the load
// must mark it accordingly.
TEST(CrossReference, EachRootRuleKeepsAProcedureUsed)
{
    TempProject project;
    // Form, standard module and class members together let the test tell module-only roots such as
    // Main from roots valid in any member.
    project.Write("p.vbp", "Type=Exe\nForm=frmMain.frm\nModule=modMain; modMain.bas\nClass=clsShape; clsShape.cls\n");
    project.Write("frmMain.frm", "VERSION 5.00\n"
                                 "Begin VB.Form frmMain\n"
                                 "   Begin VB.CommandButton cmdOK\n"
                                 "   End\n"
                                 "   Begin VB.TextBox txtName\n"
                                 "      Index = 0\n"
                                 "   End\n"
                                 "   Begin VB.Menu mnu_File\n"
                                 "   End\n"
                                 "End\n"
                                 "Attribute VB_Name = \"frmMain\"\n"
                                 "Implements IShape\n"
                                 "Private WithEvents mConn As Connection\n"
                                 "Private Sub FORM_Load()\n"
                                 "End Sub\n"
                                 "Private Sub cmdOK_Click()\n"
                                 "End Sub\n"
                                 "Private Sub txtName_Change(Index As Integer)\n"
                                 "End Sub\n"
                                 "Private Sub mnu_File_Click()\n"
                                 "End Sub\n"
                                 "Private Sub MCONN_WillConnect()\n"
                                 "End Sub\n"
                                 "Private Sub IShape_Draw()\n"
                                 "End Sub\n"
                                 "Private Sub frmMain_Load()\n"
                                 "End Sub\n"
                                 "Private Sub cmdGone_Click()\n"
                                 "End Sub\n"
                                 "Private Function CalcSet_KKouzou()\n"
                                 "End Function\n");
    // The lower-case main and the module-level Class_Initialize check that root names match in any
    // letter case and in any kind of member.
    project.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\n"
                                 "Sub main()\n"
                                 "    Helper\n"
                                 "End Sub\n"
                                 "Public Sub Helper()\n"
                                 "End Sub\n"
                                 "Public Sub Class_Initialize()\n"
                                 "End Sub\n");
    // Area is a property, so ComputeArea's only caller is not a listed procedure.
    project.Write("clsShape.cls", "VERSION 1.0 CLASS\n"
                                  "BEGIN\n"
                                  "  MultiUse = -1\n"
                                  "END\n"
                                  "Attribute VB_Name = \"clsShape\"\n"
                                  "Public Sub Main()\n"
                                  "End Sub\n"
                                  "Public Property Get Area() As Double\n"
                                  "    Area = ComputeArea()\n"
                                  "End Property\n"
                                  "Private Function ComputeArea() As Double\n"
                                  "End Function\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ExpectStates(loaded, {
                             {"frmMain.FORM_Load", kUsed},         // Form, in any letter case
                             {"frmMain.cmdOK_Click", kUsed},       // a control
                             {"frmMain.txtName_Change", kUsed},    // a control array
                             {"frmMain.mnu_File_Click", kUsed},    // a control whose name holds "_"
                             {"frmMain.MCONN_WillConnect", kUsed}, // a WithEvents variable
                             {"frmMain.IShape_Draw", kUsed},       // an implemented interface
                             {"frmMain.frmMain_Load", kUnused},    // the form is no control of itself
                             {"frmMain.cmdGone_Click", kUnused},   // no such control
                             {"frmMain.CalcSet_KKouzou", kUnused}, // listed as EVENT, but no handler
                             {"modMain.main", kUsed},              // Main of a standard module
                             {"modMain.Helper", kUsed},            // reached from a root
                             {"modMain.Class_Initialize", kUsed},  // Class, in any member
                             {"clsShape.Main", kUnused},           // Main of a class is no root
                             {"clsShape.ComputeArea", kUsed},      // called from a property only
                         });
    // The property is a caller for the states only: the counts stay those of the listed procedures.
    EXPECT_EQ(loaded.xref.CallerCount(loaded.procedures.IndexOf("clsShape.ComputeArea")), 0);
    // The expected 4 is exactly the four kUnused entries in the table above, so no other procedure
    // of this project may be unused.
    EXPECT_EQ(loaded.xref.UnusedCount(), 4);
}

TEST(CrossReference, ComponentProjectsKeepEveryProcedureOfAClassThatIsNotDeclaredPrivateOrFriend)
{
    // One project type as written in the .vbp Type line, paired with whether it makes a component
    // project.
    struct Case {
        const char *type;
        // The lower-case "oleexe" and the quoted "Control" require the Type value to be matched
        // without regard to case and quotes.
        bool component;
    } cases[] = {{"OleDll", true}, {"oleexe", true}, {"\"Control\"", true}, {"Exe", false}};
    for (const Case &c : cases) {
        // A fresh folder per case, so no file of an earlier case leaks into the next load.
        TempProject project;
        project.Write("p.vbp", QStringLiteral("Type=%1\nClass=clsApi; clsApi.cls\nUserControl=ctlGauge.ctl\n"
                                              "Module=modApi; modApi.bas\n")
                                   .arg(c.type));
        // One procedure per scope: Public, none, Friend and Private.
        project.Write("clsApi.cls", "Attribute VB_Name = \"clsApi\"\n"
                                    "Public Sub Open()\nEnd Sub\n"
                                    "Sub NoScope()\nEnd Sub\n"
                                    "Friend Sub ForFriends()\nEnd Sub\n"
                                    "Private Sub Hidden()\nEnd Sub\n");
        // A public function of a user control, which a component exposes like a public class
        // procedure.
        project.Write("ctlGauge.ctl", "VERSION 5.00\nBegin VB.UserControl ctlGauge\nEnd\n"
                                      "Attribute VB_Name = \"ctlGauge\"\n"
                                      "Public Function Percent()\nEnd Function\n");
        // A public procedure of a standard module, which stays unused even in component projects.
        project.Write("modApi.bas", "Attribute VB_Name = \"modApi\"\nPublic Sub Exported()\nEnd Sub\n");
        const LoadedProject loaded = project.Load("p.vbp");
        SCOPED_TRACE(c.type);
        // Component cases expect the exposed procedures to be Used; the Exe case expects the same
        // procedures to be Unused.
        const UseState kept = c.component ? kUsed : kUnused;
        // No scope word lists as PRIVATE in a class, yet a client can call it.
        EXPECT_EQ(loaded.procedures.At(loaded.procedures.IndexOf("clsApi.NoScope")).scope, "PRIVATE");
        ExpectStates(loaded, {{"clsApi.Open", kept},
                              {"clsApi.NoScope", kept},
                              {"clsApi.ForFriends", kUnused}, // Friend: inside its project only
                              {"clsApi.Hidden", kUnused},
                              {"ctlGauge.Percent", kept},
                              {"modApi.Exported", kUnused}});
    }
}

TEST(CrossReference, ProceduresNoRootReachesAreUnusedIndirectly)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    // Main and Live call each other from a root; PingA and PingB call only each other; Dead is
    // never called but calls ChainA, which calls ChainB; Recurse calls only itself, by its
    // qualified name.
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    Call Live\nEnd Sub\n"
                              "Sub Live()\n    Call Main ' a root called back stays used\nEnd Sub\n"
                              "Private Sub PingA()\n    PingB\nEnd Sub\n"
                              "Private Sub PingB()\n    PingA\nEnd Sub\n"
                              "Sub Dead()\n    ChainA\nEnd Sub\n"
                              "Sub ChainA()\n    ChainB\nEnd Sub\n"
                              "Sub ChainB()\nEnd Sub\n"
                              "Sub Recurse()\n    Call modA.Recurse\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    // Unused means no caller at all; UnusedIndirectly means callers exist, yet no root reaches any
    // of them.
    ExpectStates(loaded, {{"modA.Main", kUsed},
                          {"modA.Live", kUsed},
                          {"modA.PingA", kIndirect},
                          {"modA.PingB", kIndirect},
                          {"modA.Dead", kUnused},
                          {"modA.ChainA", kIndirect},
                          {"modA.ChainB", kIndirect},
                          {"modA.Recurse", kUnused}}); // calling itself is no call
    // With true only unused procedures are listed, in list order, as key, caller count, callee
    // count and state text; for example, Dead has 0 callers and 1 callee (ChainA), while Recurse
    // has 0 and 0 because its self-call is not counted.
    EXPECT_EQ(FormatCrossReferenceLines(loaded.procedures, loaded.xref, true), "modA.PingA\t1\t1\t未使用(間接)\n"
                                                                               "modA.PingB\t1\t1\t未使用(間接)\n"
                                                                               "modA.Dead\t0\t1\t未使用\n"
                                                                               "modA.ChainA\t1\t1\t未使用(間接)\n"
                                                                               "modA.ChainB\t1\t0\t未使用(間接)\n"
                                                                               "modA.Recurse\t0\t0\t未使用\n");
}

TEST(CrossReference, CountsDistinctCallersAndCalleesWithPrivateAndPublicNamesakes)
{
    TempProject project;
    // modA.Work is private and modB.Work is public, so a bare Work resolves differently depending
    // on the calling member.
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\nModule=modB; modB.bas\n");
    // Run names Work three times, once inside an expression, yet modA.Work gains only one caller
    // from it.
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Private Sub Work()\n    x = 1\nEnd Sub\n"
                              "Public Sub Run()\n    Work\n    Work\n    y = (Work)\nEnd Sub\n");
    // modB.Work calls modA.Work through its qualified key despite the private scope; its bare Work
    // names itself, which adds no call.
    project.Write("modB.bas", "Attribute VB_Name = \"modB\"\n"
                              "Public Sub Work()\n    Call modA.Work ' by key, private or not\n    Work\nEnd Sub\n"
                              "Private Sub Go()\n    Call Work\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    // Expected number of distinct callers and distinct callees for one procedure key.
    struct Count {
        const char *key;
        int callers;
        int callees;
    } counts[] = {
        {"modA.Work", 2, 0}, // modA.Run by name in its member, modB.Work by key
        {"modA.Run", 0, 2},  // both Work: its own private one and modB's public one
        {"modB.Work", 2, 1}, // modA.Run and modB.Go; its own name in its body is no call
        {"modB.Go", 0, 1},   // modA's Work is private to modA
    };
    for (const Count &c : counts) {
        const int p = loaded.procedures.IndexOf(c.key);
        ASSERT_GE(p, 0) << c.key;
        EXPECT_EQ(loaded.xref.CallerCount(p), c.callers) << c.key;
        EXPECT_EQ(loaded.xref.CalleeCount(p), c.callees) << c.key;
    }
    const int run = loaded.procedures.IndexOf("modA.Run");
    std::vector<int> callees;
    // Run's callees are gathered in the order the relation yields them.
    loaded.xref.Relation().ForEachCallee(run, [&](int p) { callees.push_back(p); });
    // modA's Work is listed before modB's, so the expected order follows the procedure list.
    EXPECT_EQ(callees,
              std::vector<int>({loaded.procedures.IndexOf("modA.Work"), loaded.procedures.IndexOf("modB.Work")}));
}

// The Call and Rev switches and the node budget only change the trees the load builds; the
// cross-reference lines must not change with them.
TEST(CrossReference, IsTheSameWhateverTreesTheLoadGrows)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Sub Main()\n    A\nEnd Sub\nSub A()\n    B\nEnd Sub\nSub B()\n    A\nEnd Sub\n");
    QString expected;
    // Each tuple gives the Call switch, the Rev switch and the node budget; the last case allows
    // only 8 nodes, far fewer than the other loads.
    for (const auto &[call, rev, budget] :
         {std::tuple{false, false, 1000000}, {true, false, 1000000}, {false, true, 1000000}, {true, false, 8}}) {
        LoadOptions options;
        options.switches.Call = call;
        options.switches.Rev = rev;
        options.maxNodes = budget;
        const LoadedProject loaded = project.Load("p.vbp", options);
        const QString lines = FormatCrossReferenceLines(loaded.procedures, loaded.xref, false);
        // The first load's lines become the reference, so every later load is compared with it.
        if (expected.isEmpty())
            expected = lines;
        EXPECT_EQ(lines, expected);
    }
    // A has two callers (Main and B) and calls B; B has one caller (A) and calls A. The empty
    // state column marks all three as used, since Main reaches the A-B cycle.
    EXPECT_EQ(expected, "modA.Main\t0\t1\t\nmodA.A\t2\t1\t\nmodA.B\t1\t1\t\n");
}

// One module listed under several names: each bare name calls all its namesakes, which the relation
// keeps as one call of the set of them; the counts are those of the calls one by one.
TEST(CrossReference, NamesakesOfOneModuleListedUnderSeveralNamesCountAsCallsOfEach)
{
    TempProject project;
    // The same m.bas is listed as n0, n1 and n2 and has no VB_Name line, so every procedure in it
    // exists three times under different member names.
    project.Write("p.vbp", "Type=Exe\nModule=main; main.bas\nModule=n0; m.bas\nModule=n1; m.bas\nModule=n2; m.bas\n");
    // Main calls Alpha once through the qualified name n1 and once by bare name.
    project.Write("main.bas", "Attribute VB_Name = \"main\"\nSub Main()\n    n1.Alpha\n    Alpha\nEnd Sub\n");
    project.Write("m.bas", "Public Sub Alpha()\n    Beta\nEnd Sub\n"
                           "Public Sub Beta()\nEnd Sub\n"
                           "Private Sub Gamma()\n    Alpha\nEnd Sub\n");
    // One call reading paired with the full cross-reference text it must produce.
    const struct {
        CallReading reading;
        const char *lines;
    } cases[] = {
        // Text: a bare name calls every public namesake in the project, and Gamma calls each Alpha.
        {CallReading::Text, "main.Main\t0\t3\t\n"
                            "n0.Alpha\t4\t3\t\nn0.Beta\t3\t0\t\nn0.Gamma\t0\t3\t未使用\n"
                            "n1.Alpha\t4\t3\t\nn1.Beta\t3\t0\t\nn1.Gamma\t0\t3\t未使用\n"
                            "n2.Alpha\t4\t3\t\nn2.Beta\t3\t0\t\nn2.Gamma\t0\t3\t未使用\n"},
        // Code: a member's own procedure comes first; Main's n1.Alpha is one of the Alphas it calls.
        {CallReading::Code, "main.Main\t0\t3\t\n"
                            "n0.Alpha\t2\t1\t\nn0.Beta\t1\t0\t\nn0.Gamma\t0\t1\t未使用\n"
                            "n1.Alpha\t2\t1\t\nn1.Beta\t1\t0\t\nn1.Gamma\t0\t1\t未使用\n"
                            "n2.Alpha\t2\t1\t\nn2.Beta\t1\t0\t\nn2.Gamma\t0\t1\t未使用\n"},
    };
    // Both readings load the same folder with call trees off, and only the reading switch differs.
    for (const auto &c : cases) {
        LoadOptions options = TempProject::NoCallTrees();
        options.switches.calls = c.reading;
        const LoadedProject loaded = project.Load("p.vbp", options);
        // Text example: n0.Alpha has 4 callers (Main plus all three Gammas) and 3 callees (every
        // Beta). Code example: it has 2 callers (Main and n0.Gamma) and 1 callee (n0.Beta). In
        // both readings Main has 3 callees, and the private Gammas stay uncalled.
        EXPECT_EQ(FormatCrossReferenceLines(loaded.procedures, loaded.xref, false), QString::fromUtf8(c.lines));
    }
}

// Namesakes a client project calls by bare name across a group: one call of the set it may call.
TEST(CrossReference, ClientsCallEveryNamesakeAComponentServes)
{
    TempProject folder;
    // A group whose startup App references the component Svc through a relative project path.
    folder.Write("g.vbg", "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Svc\\Svc.vbp\n");
    // svc.cls is listed twice in Svc, as c0 and c1, so Serve and Own each exist in both classes.
    folder.Write("Svc/Svc.vbp", "Type=OleDll\nName=\"Svc\"\nClass=c0; svc.cls\nClass=c1; svc.cls\n");
    folder.Write("Svc/svc.cls", "Public Sub Serve()\nEnd Sub\nPrivate Sub Own()\n    Serve\nEnd Sub\n");
    folder.Write("App/App.vbp",
                 "Type=Exe\nName=\"App\"\nReference=*\\A..\\Svc\\Svc.vbp\nModule=modMain; modMain.bas\n");
    // Main calls Serve and the private Own by bare name; only the two public Serves can be reached
    // from App, giving Main 2 callees.
    folder.Write("App/modMain.bas", "Attribute VB_Name = \"modMain\"\nSub Main()\n    Serve: Own\nEnd Sub\n");
    const LoadedProject group = folder.Load("g.vbg");
    // The expected text only makes sense if both projects of the group loaded.
    ASSERT_TRUE(group.loaded);
    // Each Serve has 3 callers: App's Main and both Owns, since a bare Serve inside Svc reaches
    // both namesakes. Each Own has 2 callees but no caller, so it is unused; group keys carry the
    // project name before the colon.
    EXPECT_EQ(FormatCrossReferenceLines(group.procedures, group.xref, false),
              "App:modMain.Main\t0\t2\t\n"
              "Svc:c0.Serve\t3\t0\t\nSvc:c0.Own\t0\t2\t未使用\n"
              "Svc:c1.Serve\t3\t0\t\nSvc:c1.Own\t0\t2\t未使用\n");
}
