// Calls read as code: one small project in which each procedure shows one rule of the reading, and
// the callees each procedure must get; then the states, the trees and a group.

#include "analysis/CrossReference.h"
#include "support/SampleGroup.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// Starts from the options with no call trees and switches the reading of calls to Code; a tree is
// built only when a mode is passed.
LoadOptions ReadAsCode(ViewSwitches::TreeMode mode = ViewSwitches::TreeMode::None)
{
    LoadOptions options = TempProject::NoCallTrees();
    options.switches.calls = CallReading::Code;
    options.switches.Call = mode == ViewSwitches::TreeMode::Call;
    options.switches.Rev = mode == ViewSwitches::TreeMode::Rev;
    return options;
}

// Each rule of the reading has a procedure of its own, named after it.
void WriteRules(TempProject &project)
{
    // The project Name Rules lets modA write Rules.clsDoc and the form Rules.ctlGauge as qualified
    // types.
    project.Write("p.vbp", "Type=Exe\nName=\"Rules\"\nModule=modA; modA.bas\nModule=modB; modB.bas\n"
                           "Class=clsDoc; clsDoc.cls\nForm=frmMain.frm\nUserControl=ctlGauge.ctl\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"
                              "Option Explicit\n"
                              "Public gDoc As clsDoc\n"
                              "Private mDoc As New clsDoc\n"
                              "Public Function FD1$(x As Long)\n"
                              "    FD1$ = \"a\"\n" // the function's own name: no call
                              "End Function\n"
                              "Public Sub Helper()\n"
                              "End Sub\n"
                              "Public Sub Helper2(a, b)\n"
                              "End Sub\n"
                              "Public Sub Tidy()\n"
                              "End Sub\n"
                              "Sub StatementCall()\n"
                              "    Helper\n"
                              "Helper2 1, 2\n"
                              "End Sub\n"
                              "Sub TypeCharacter()\n"
                              "    s = FD1(3) & Fd1$(4)\n"
                              "End Sub\n"
                              "Sub StringsAndComments()\n"
                              "    s = \"Helper\" & \"say \"\"Helper2\"\" \"\n"
                              "    x = 1 ' Helper\n"
                              "    Rem Helper\n"
                              "    y = 2: Rem Helper2\n"
                              "    ' a comment goes on _\n"
                              "      Helper\n"
                              "End Sub\n"
                              "Sub LongerNames()\n"
                              "    HelperAll\n"
                              "    x = Helper2x + TidyUp\n"
                              "End Sub\n"
                              "Sub LetterCase()\n"
                              "    HELPER\n"
                              "End Sub\n"
                              "Sub ContinuedLines()\n"
                              "    Dim d As _\n"
                              "        clsDoc\n"
                              "    d.Save _\n"
                              "        : Tidy\n"
                              "End Sub\n"
                              "Sub MemberNames()\n"
                              "    frmMain.ShowTotals\n"
                              "    frmMain.Hidden\n" // private in the form
                              "    modB.Tidy\n"      // private in modB
                              "End Sub\n"
                              "Sub TypedLocal(ByVal p As clsDoc)\n"
                              "    Dim d As New Rules.clsDoc, n As Long\n"
                              "    p.Save: d.Close2\n"
                              "End Sub\n"
                              "Sub ModuleVariable()\n"
                              "    mDoc.Save\n"
                              "End Sub\n"
                              "Sub WithBlocks()\n"
                              "    With gDoc\n"
                              "        .Save\n"
                              "        If .Ready Then x = 1\n"
                              "        With frmMain\n"
                              "            .ShowTotals\n"
                              "        End With\n"
                              "        Call Foo(.Close2)\n"
                              "    End With\n"
                              "    With New clsDoc\n"
                              "        .Dynamic\n" // New names the class
                              "    End With\n"
                              "End Sub\n"
                              "Sub IndexedQualifier()\n"
                              "    Dim docs(3) As clsDoc\n"
                              "    docs(1).Save\n"
                              "End Sub\n"
                              "Sub ChainedQualifier()\n"
                              "    gDoc.Owner.Close2\n" // Owner As clsDoc: its Close2
                              "End Sub\n"
                              "Sub HiddenNames()\n"
                              "    Dim Helper As Long\n"
                              "    Helper = 1\n"
                              "    On Error GoTo Tidy\n"
                              "    Exit Sub\n"
                              "Tidy:\n"
                              "End Sub\n"
                              "Sub NamedArgument()\n"
                              "    Helper2 a:=1, Helper:=2\n"
                              "End Sub\n"
                              "Sub Unknown()\n"
                              "    Dim o As Object\n"
                              "    o.Late\n"
                              "    CallByName gDoc, \"Dynamic\", VbMethod\n"
                              "End Sub\n");
    // modB has a private Tidy of its own: a bare Tidy inside modB reaches it, a bare Tidy in the
    // form reaches modA's public one, and modB.Tidy from modA reaches neither.
    project.Write("modB.bas", "Attribute VB_Name = \"modB\"\n"
                              "Private Sub Tidy()\n"
                              "End Sub\n"
                              "Sub OwnNamesake()\n"
                              "    Tidy\n" // its own private Tidy, not modA's
                              "End Sub\n"
                              "Sub GlobalVariable()\n"
                              "    gDoc.Close2\n"
                              "End Sub\n");
    project.Write("clsDoc.cls", "VERSION 1.0 CLASS\n"
                                "Attribute VB_Name = \"clsDoc\"\n"
                                "Public Sub Save()\n"
                                "End Sub\n"
                                "Public Sub Close2()\n"
                                "End Sub\n"
                                "Public Function Ready() As Boolean\n"
                                "End Function\n"
                                "Public Function Owner() As clsDoc\n"
                                "End Function\n"
                                "Public Sub Late()\n"
                                "    Cleanup\n"
                                "End Sub\n"
                                "Public Sub Dynamic()\n"
                                "End Sub\n"
                                "Private Sub Cleanup()\n"
                                "End Sub\n"
                                "Public Sub Nobody()\n"
                                "End Sub\n"
                                "Public Function Item(i)\n"
                                "Attribute Item.VB_UserMemId = 0\n"
                                "End Function\n"
                                "Public Sub ViaMe()\n"
                                "    Me.Save\n"
                                "End Sub\n");
    // gauge1 is declared in the form as a Rules.ctlGauge, through which gauge1.Pulse reaches the
    // control's Pulse.
    project.Write("frmMain.frm", "VERSION 5.00\n"
                                 "Begin VB.Form frmMain\n"
                                 "   Caption = \"Main\"\n"
                                 "   Begin Rules.ctlGauge gauge1\n"
                                 "   End\n"
                                 "End\n"
                                 "Attribute VB_Name = \"frmMain\"\n"
                                 "Public Sub ShowTotals()\n"
                                 "End Sub\n"
                                 "Private Sub Hidden()\n"
                                 "End Sub\n"
                                 "Private Sub Form_Load()\n"
                                 "    gauge1.Pulse\n"
                                 "    Tidy\n" // modA's, not modB's private one
                                 "End Sub\n");
    project.Write("ctlGauge.ctl", "VERSION 5.00\n"
                                  "Begin VB.UserControl ctlGauge\n"
                                  "End\n"
                                  "Attribute VB_Name = \"ctlGauge\"\n"
                                  "Public Sub Pulse()\n"
                                  "End Sub\n");
}

// The keys of the procedures the procedure calls, in list order.
QStringList CalleeKeysOf(const LoadedProject &project, int procedure)
{
    // The relation gives callees as procedure indexes; each is turned back into its key through
    // the same project's procedure list.
    QStringList keys;
    project.xref.Relation().ForEachCallee(procedure, [&](int p) { keys << project.procedures.At(p).key; });
    return keys;
}

} // namespace

TEST(CodeCallReading, EachRuleGivesItsCallees)
{
    TempProject folder;
    WriteRules(folder);
    const LoadedProject project = folder.Load("p.vbp", ReadAsCode());
    ASSERT_TRUE(project.loaded);
    // The message reaches problems.first() only when the check fails, that is, only when the list
    // is not empty.
    EXPECT_TRUE(project.problems.isEmpty()) << project.problems.first().ToString().toStdString();

    // Callees come in procedure-list order, which follows the project lines: modA, modB, clsDoc,
    // frmMain, ctlGauge. So WithBlocks lists its clsDoc callees before frmMain.ShowTotals, though
    // .ShowTotals comes first in its text. Each callee appears once: FD1 and Fd1$ in TypeCharacter
    // give one entry, and HELPER counts for Helper.
    const struct {
        const char *caller;
        QStringList callees; // in the order of the procedure list
    } cases[] = {
        {"modA.FD1$", {}},
        {"modA.StatementCall", {"modA.Helper", "modA.Helper2"}},
        {"modA.TypeCharacter", {"modA.FD1$"}},
        {"modA.StringsAndComments", {}},
        {"modA.LongerNames", {}},
        {"modA.LetterCase", {"modA.Helper"}},
        {"modA.ContinuedLines", {"modA.Tidy", "clsDoc.Save"}},
        {"modA.MemberNames", {"frmMain.ShowTotals"}},
        {"modA.TypedLocal", {"clsDoc.Save", "clsDoc.Close2"}},
        {"modA.ModuleVariable", {"clsDoc.Save"}},
        {"modA.WithBlocks", {"clsDoc.Save", "clsDoc.Close2", "clsDoc.Ready", "clsDoc.Dynamic", "frmMain.ShowTotals"}},
        {"modA.IndexedQualifier", {"clsDoc.Save"}},
        {"modA.ChainedQualifier", {"clsDoc.Close2", "clsDoc.Owner"}},
        {"modA.HiddenNames", {}},
        {"modA.NamedArgument", {"modA.Helper2"}},
        {"modA.Unknown", {}},
        {"modB.OwnNamesake", {"modB.Tidy"}},
        {"modB.GlobalVariable", {"clsDoc.Close2"}},
        {"clsDoc.Late", {"clsDoc.Cleanup"}},
        {"clsDoc.ViaMe", {"clsDoc.Save"}},
        {"frmMain.Form_Load", {"modA.Tidy", "ctlGauge.Pulse"}},
    };
    for (const auto &c : cases) {
        const int p = project.procedures.IndexOf(c.caller);
        // A negative index means the key is missing, and it could not be looked up below.
        ASSERT_GE(p, 0) << c.caller;
        EXPECT_EQ(CalleeKeysOf(project, p), c.callees) << c.caller;
    }
}

TEST(CodeCallReading, NamesOnObjectsOfUnknownTypeOrInStringsNeedReview)
{
    TempProject folder;
    WriteRules(folder);
    const LoadedProject project = folder.Load("p.vbp", ReadAsCode());
    // Each reason quotes the first place that puts a procedure under review: the o.Late line, the
    // CallByName line, Item's default-member attribute. Cleanup takes review from its caller Late,
    // whose key its reason names. Helper and Helper2 are called only from procedures nothing
    // calls, so they are unused indirectly; Nobody has no caller at all.
    const struct {
        const char *key;
        UseState state;
        const char *reason; // the first place that names it so, or the procedure under review that calls it
    } cases[] = {
        {"clsDoc.Late", UseState::NeedsReview, "型の分からないオブジェクトのメンバーとして名前が出ます (modA.bas:86)"},
        {"clsDoc.Cleanup", UseState::NeedsReview, "要確認の clsDoc.Late から呼ばれます"},
        {"clsDoc.Dynamic", UseState::NeedsReview, "名前が文字列で CallByName などに渡されます (modA.bas:87)"},
        {"clsDoc.Nobody", UseState::Unused, ""},
        {"clsDoc.Item", UseState::NeedsReview, "既定のメンバーです (clsDoc.cls:20)"}, // obj(i) calls it unnamed
        {"modA.Helper", UseState::UnusedIndirectly, ""},  // s = "Helper" calls nothing by name
        {"modA.Helper2", UseState::UnusedIndirectly, ""}, // called only from procedures nothing calls
        {"frmMain.Form_Load", UseState::Used, ""},
        {"ctlGauge.Pulse", UseState::Used, ""},
        {"modA.Tidy", UseState::Used, ""},
    };
    for (const auto &c : cases) {
        const int p = project.procedures.IndexOf(c.key);
        ASSERT_GE(p, 0) << c.key;
        // States are compared through StateText so that a failure prints readable text.
        EXPECT_EQ(CrossReference::StateText(project.xref.State(p)), CrossReference::StateText(c.state)) << c.key;
        EXPECT_EQ(project.xref.ReviewReason(project.procedures, p), QString::fromUtf8(c.reason)) << c.key;
    }
    EXPECT_GT(project.xref.ReviewCount(), 0);
    EXPECT_EQ(CrossReference::StateText(UseState::NeedsReview), QStringLiteral("要確認"));

    // The text rule never needs review.
    const LoadedProject asText = folder.Load("p.vbp");
    EXPECT_EQ(asText.xref.ReviewCount(), 0);
}

TEST(CodeCallReading, TreesFollowTheRelationAndShowAnotherMemberInBrackets)
{
    TempProject folder;
    WriteRules(folder);
    for (const auto mode : {ViewSwitches::TreeMode::Call, ViewSwitches::TreeMode::Rev}) {
        const LoadedProject project = folder.Load("p.vbp", ReadAsCode(mode));
        const ProjectTree &tree = project.tree;
        // The call tree of ContinuedLines shows its own member's Tidy bare and clsDoc's Save with
        // [clsDoc]. The callers of Close2 come in procedure-list order, each from another member
        // and so in brackets.
        const char *key = mode == ViewSwitches::TreeMode::Call ? "modA.ContinuedLines" : "clsDoc.Close2";
        const QStringList expected = mode == ViewSwitches::TreeMode::Call
                                         ? QStringList{"Public Sub Tidy", "Public Sub Save[clsDoc]"}
                                         : QStringList{"Sub TypedLocal[modA]", "Sub WithBlocks[modA]",
                                                       "Sub ChainedQualifier[modA]", "Sub GlobalVariable[modB]"};
        const NodeIndex node = tree.Find(QString::fromLatin1(key));
        ASSERT_NE(node, kNoNode) << key;
        QStringList texts;
        // Children in their stored order, which the expected lists follow.
        for (const NodeIndex child : tree.Children(node))
            texts << tree.Text(child);
        EXPECT_EQ(texts, expected) << key;
    }
}

TEST(CodeCallReading, ClientsCallWhatAReferencedComponentServesAndNoFriend)
{
    TempProject folder;
    // The group starts App, whose project references Svc's project file; keys in a group carry the
    // project name and a colon in front.
    folder.Write("g.vbg", "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Svc\\Svc.vbp\n");
    folder.Write("Svc/Svc.vbp", "Type=OleDll\nName=\"Svc\"\nClass=clsSvc; clsSvc.cls\n");
    folder.Write("Svc/clsSvc.cls", "Attribute VB_Name = \"clsSvc\"\n"
                                   "Public Sub Serve()\nEnd Sub\n"
                                   "Friend Sub Inside()\nEnd Sub\n"
                                   "Private Sub Own()\nEnd Sub\n");
    folder.Write("App/App.vbp",
                 "Type=Exe\nName=\"App\"\nReference=*\\A..\\Svc\\Svc.vbp\nModule=modMain; modMain.bas\n");
    // s is declared with the qualified type Svc.clsSvc, t with the bare class name.
    folder.Write("App/modMain.bas", "Attribute VB_Name = \"modMain\"\n"
                                    "Sub Main()\n"
                                    "    Dim s As New Svc.clsSvc, t As clsSvc\n"
                                    "    s.Serve: s.Inside: s.Own\n"
                                    "    t.Serve\n"
                                    "End Sub\n");
    const LoadedProject group = folder.Load("g.vbg", ReadAsCode());
    ASSERT_TRUE(group.loaded);
    const int main = group.procedures.IndexOf("App:modMain.Main");
    ASSERT_GE(main, 0);
    // Only Serve is a callee: Inside is Friend and Own is Private, and App reaches neither. The
    // list holds Serve once, whether or not t.Serve resolves to it too.
    EXPECT_EQ(CalleeKeysOf(group, main), QStringList{"Svc:clsSvc.Serve"});
}
