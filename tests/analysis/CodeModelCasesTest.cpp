// The code model's rules, one small project per rule or per fault users met: the calls it gives,
// the places references list, and the states of the procedures. Calls and references come from
// the one model, so every case also checks that each call it expects has its place among the
// callee's references.

#include "analysis/CrossReference.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

struct File {
    const char *name;
    const char *text;
};

// One project per rule, and what loading it must show. Cases are aggregates filled in field order,
// so a case names fields only up to the last one it needs and the rest stay empty. Procedure keys
// are "member.procedure", with "/Get", "/Let" or "/Set" after a property, and brackets around a
// member named like the tree's folders.
struct Case {
    const char *rule;
    std::vector<File> files;                    // modules (.bas), classes (.cls), forms (.frm), controls (.ctl)
    std::vector<const char *> calls;            // "caller>callee" that must be there
    std::vector<const char *> noCalls;          // "caller>callee" that must not
    // Lines count the text as written to disk. A module or class gets a VB_Name line on top, so in
    // the first case of the first test "x = GetPath(...)" is the sixth line of its case text but
    // is listed as "modA:7".
    std::vector<const char *> references;       // "key@member:line" (line from 1) that must be listed
    std::vector<const char *> used;             // procedures that are not unused
    std::vector<const char *> review;           // procedures that need review
    std::vector<const char *> usedDeclarations; // declarations not in the unused list
    std::vector<const char *> unused;           // procedures that are unused (directly or not)
    std::vector<const char *> noReferences;     // "key@member:line" that must not be listed
    std::vector<const char *> reasons;          // "key|text" the review reason of key holds
    // These lines go between the Type and Name lines and the member lines, as "Title=..." and
    // "CondComp=..." do in the cases below.
    const char *projectLines = "";              // more lines of the project file
};

// A member's text: its VB_Name line, unless the text begins with a form's or control's header.
QString MemberText(const QString &base, const char *text)
{
    // A form's or control's text carries its own header and VB_Name attribute, so it is written
    // unchanged and its lines count from its VERSION line. Every other text gains one line at the
    // top.
    const QString body = QString::fromUtf8(text);
    return body.startsWith(QLatin1StringView("VERSION"))
               ? body
               : QStringLiteral("Attribute VB_Name = \"%1\"\n").arg(base) + body;
}

// The project file's line for a member file, by its extension.
QString MemberLine(const QString &name)
{
    // The base is the text before the first dot, so "clsProject.cls" gives "clsProject", which
    // names the Class and Module lines. Forms and controls are listed by file name only, and any
    // other extension becomes a Module line.
    const QString base = name.section(u'.', 0, 0);
    if (name.endsWith(QLatin1StringView(".cls")))
        return QStringLiteral("Class=%1; %2\n").arg(base, name);
    if (name.endsWith(QLatin1StringView(".frm")))
        return QStringLiteral("Form=%1\n").arg(name);
    if (name.endsWith(QLatin1StringView(".ctl")))
        return QStringLiteral("UserControl=%1\n").arg(name);
    return QStringLiteral("Module=%1; %2\n").arg(base, name);
}

// Writes each of the case's members, and then the project file p.vbp that lists them in the case's
// order, into the folder that CheckCase loads afterwards.
void WriteCase(TempProject &folder, const Case &c)
{
    // The case's extra project lines come right after the Type and Name lines.
    QString vbp = QStringLiteral("Type=Exe\nName=\"Cases\"\n") + QString::fromUtf8(c.projectLines);
    for (const File &file : c.files) {
        const QString name = QString::fromUtf8(file.name);
        vbp += MemberLine(name);
        // The name in a member's header is its file name up to the first dot, the same base that
        // MemberLine uses.
        folder.Write(name, MemberText(name.section(u'.', 0, 0), file.text));
    }
    folder.Write("p.vbp", vbp);
}

// Cuts at the first occurrence of at, and a key keeps anything that stands before that mark.
// "CView.Refresh|modA.bas:6" gives "CView.Refresh" and "modA.bas:6", and "CBox.Caption$@CBox:9"
// gives "CBox.Caption$" and "CBox:9".
std::pair<QString, QString> Split(const char *text, char16_t at)
{
    const QString whole = QString::fromUtf8(text);
    const qsizetype split = whole.indexOf(at);
    return {whole.left(split), whole.mid(split + 1)};
}

// True when callee is among the callees that the cross reference's relation lists for caller. The
// callback runs for every callee, and the flag only ever turns from false to true.
bool Calls(const LoadedProject &project, int caller, int callee)
{
    bool found = false;
    project.xref.Relation().ForEachCallee(caller, [&](int p) { found = found || p == callee; });
    return found;
}

// Lists the places that refer to key as "member:line", where member is the tree key of the member
// holding the place.
QStringList PlacesOf(const LoadedProject &project, const QString &key)
{
    QStringList places;
    const NodeIndex node = project.tree.Find(key);
    // An unknown key yields the single entry "no node", which matches no "member:line" place. An
    // expected reference therefore fails with that text in its message, while an unwanted one
    // passes.
    if (node == kNoNode)
        return {QStringLiteral("no node")};
    for (const ReferencePlace &place : project.references.Of(node))
        places << QStringLiteral("%1:%2")
                      .arg(project.tree.Key(project.references.MemberAt(place.member).node))
                      .arg(place.line + 1);
    return places;
}

// Loads the case's project under the code reading with references and checks every expectation.
void CheckCase(const Case &c)
{
    // Every failure below carries the case's rule, which tells apart the many cases run by one
    // test.
    SCOPED_TRACE(c.rule);
    // Each case has its own folder, so no file of one case is seen by another.
    TempProject folder;
    WriteCase(folder, c);
    const LoadedProject project = folder.Load("p.vbp", TempProject::CodeWithReferences());
    // ASSERT_TRUE leaves only this function, so a case that does not load skips its checks and the
    // test goes on to the next case.
    ASSERT_TRUE(project.loaded);
    // gtest builds the streamed message only when the check fails, so first() is read only when
    // problems has an entry.
    EXPECT_TRUE(project.problems.isEmpty()) << project.problems.first().ToString().toStdString();
    // A procedure named "As" counts as a phantom; no case may produce one in any member.
    for (const ProcedureItem &item : project.procedures.Items())
        EXPECT_NE(item.name, QStringLiteral("As")) << "a phantom procedure in " << item.member.toStdString();
    // Looks a key up and records a failure when the project has no such procedure. It returns the
    // negative index so that the caller skips the checks that depend on it.
    const auto index = [&](const QString &key) {
        const int p = project.procedures.IndexOf(key);
        EXPECT_GE(p, 0) << key.toStdString();
        return p;
    };
    // Each entry reads "caller>callee", for example "modA.Main>modA.GetPath": both ends must exist
    // and the relation must hold.
    for (const char *edge : c.calls) {
        const auto [caller, callee] = Split(edge, u'>');
        const int from = index(caller);
        const int to = index(callee);
        if (from < 0 || to < 0)
            continue;
        EXPECT_TRUE(Calls(project, from, to)) << edge;
        // The place of every call is among the callee's references.
        const QString member = caller.section(u'.', 0, 0);
        bool placed = false;
        for (const QString &place : PlacesOf(project, callee))
            placed = placed || place.startsWith(member + u':');
        EXPECT_TRUE(placed) << edge << " has no place in the references";
    }
    // Unlike calls, an end the project lacks is no failure here. IndexOf is used directly, and
    // such an edge is simply not checked.
    for (const char *edge : c.noCalls) {
        const auto [caller, callee] = Split(edge, u'>');
        const int from = project.procedures.IndexOf(caller);
        const int to = project.procedures.IndexOf(callee);
        if (from >= 0 && to >= 0) {
            EXPECT_FALSE(Calls(project, from, to)) << edge;
        }
    }
    // Each "key@member:line" must be one of PlacesOf's entries; on failure, all of that key's
    // entries are printed, separated by spaces.
    for (const char *reference : c.references) {
        const auto [key, place] = Split(reference, u'@');
        EXPECT_TRUE(PlacesOf(project, key).contains(place))
            << reference << ": " << PlacesOf(project, key).join(u' ').toStdString();
    }
    // Only UseState::Used passes; NeedsReview or either unused state fails.
    for (const char *key : c.used) {
        if (const int p = index(QString::fromUtf8(key)); p >= 0) {
            EXPECT_EQ(project.xref.State(p), UseState::Used) << key;
        }
    }
    for (const char *key : c.review) {
        if (const int p = index(QString::fromUtf8(key)); p >= 0) {
            EXPECT_EQ(project.xref.State(p), UseState::NeedsReview) << key;
        }
    }
    // The key must differ from the tree key of every unused declaration. A key that names nothing
    // in the tree also passes.
    for (const char *key : c.usedDeclarations) {
        for (const NodeIndex node : project.unusedDeclarations)
            EXPECT_NE(project.tree.Key(node), QString::fromUtf8(key));
    }
    // Either unused state passes, and the message names the state actually found.
    for (const char *key : c.unused) {
        if (const int p = index(QString::fromUtf8(key)); p >= 0) {
            EXPECT_TRUE(project.xref.State(p) == UseState::Unused ||
                        project.xref.State(p) == UseState::UnusedIndirectly)
                << key << " is " << CrossReference::StateText(project.xref.State(p)).toStdString();
        }
    }
    // A key the tree lacks gives "no node" and so passes.
    for (const char *reference : c.noReferences) {
        const auto [key, place] = Split(reference, u'@');
        EXPECT_FALSE(PlacesOf(project, key).contains(place)) << reference;
    }
    // Each "key|text" only requires the reason to contain text, for example "modA.bas:4" in
    // "CTests.TestOne|modA.bas:4".
    for (const char *reason : c.reasons) {
        const auto [key, text] = Split(reason, u'|');
        if (const int p = index(key); p >= 0) {
            const QString given = project.xref.ReviewReason(project.procedures, p);
            EXPECT_TRUE(given.contains(text)) << key.toStdString() << ": " << given.toStdString();
        }
    }
}

} // namespace

TEST(CodeModelCases, EachRuleGivesItsCallsReferencesAndStates)
{
    // Cases here name fields only up to usedDeclarations. In the ReDim case, modA's lines are its
    // VB_Name line, mItems (2), mOther (3), Sub Grow (4), the ReDim Preserve (5), ReDim fresh (6)
    // and the sum (7). So mItems is listed at modA:5 and modA:7 and must stay out of the unused
    // declarations.
    const Case cases[] = {
        {"a Function named before '.' without parentheses is called, and its type qualifies what follows",
         {{"modA.bas", "Public Function GetActiveProject() As clsProject\nEnd Function\n"
                       "Public Function GetPath(s)\nEnd Function\n"
                       "Sub Main()\n    x = GetPath(GetActiveProject.FileName)\nEnd Sub\n"},
          {"clsProject.cls", "Public Property Get FileName() As String\nEnd Property\n"}},
         {"modA.Main>modA.GetActiveProject", "modA.Main>modA.GetPath"},
         {},
         {"clsProject.FileName/Get@modA:7", "modA.GetActiveProject@modA:7"},
         {"modA.GetActiveProject", "modA.GetPath"},
         {},
         {}},
        {"a chain is followed link by link through declared types",
         {{"modA.bas", "Public PDImages As New clsImages\n"
                       "Sub Main()\n    PDImages.GetActiveImage.MainSelection.GetCompositeMaskDIB 1\nEnd Sub\n"},
          {"clsImages.cls", "Public Function GetActiveImage() As clsImage\nEnd Function\n"},
          {"clsImage.cls", "Public Property Get MainSelection() As clsSelection\nEnd Property\n"},
          {"clsSelection.cls", "Public Sub GetCompositeMaskDIB(n)\nEnd Sub\n"}},
         {"modA.Main>clsImages.GetActiveImage", "modA.Main>clsSelection.GetCompositeMaskDIB"},
         {},
         {"clsImage.MainSelection/Get@modA:4"},
         {"clsSelection.GetCompositeMaskDIB"},
         {},
         {}},
        {"an indexed qualifier is a call in the tree and a place in the references",
         {{"modA.bas", "Sub Main()\n    Dim docs(3) As clsDoc\n    docs(1).Save\nEnd Sub\n"},
          {"clsDoc.cls", "Public Sub Save()\nEnd Sub\n"}},
         {"modA.Main>clsDoc.Save"},
         {},
         {"clsDoc.Save@modA:4"},
         {},
         {},
         {}},
        {"ReDim of a module-level array resizes it; with nothing of the name in scope it declares a local",
         {{"modA.bas",
           "Private mItems() As Long\nPrivate mOther() As Long\n"
           "Sub Grow()\n    ReDim Preserve mItems(10)\n    ReDim fresh(3)\n    x = mItems(1) + fresh(1)\nEnd Sub\n"}},
         {},
         {},
         {"modA.mItems@modA:5", "modA.mItems@modA:7"},
         {},
         {},
         {"modA.mItems"}},
        {"a numbered or labelled line is read as the statement after its number or label",
         {{"modA.bas", "Sub Main()\n50010  Dim reg As clsRegistry\n50020  reg.CreateKey \"x\"\n"
                       "Again: reg.Flush\nEnd Sub\n"},
          {"clsRegistry.cls", "Public Sub CreateKey(k)\nEnd Sub\nPublic Sub Flush()\nEnd Sub\n"}},
         {"modA.Main>clsRegistry.CreateKey", "modA.Main>clsRegistry.Flush"},
         {},
         {},
         {},
         {},
         {}},
        {"a public variable named like a class is the variable, resolved to its own type",
         {{"modA.bas", "Public CorDateTime As New CorDateTimeStatic\nSub Main()\n    CorDateTime.Today\nEnd Sub\n"},
          {"CorDateTime.cls", "Public Sub Today()\nEnd Sub\n"},
          {"CorDateTimeStatic.cls", "Public Sub Today()\nEnd Sub\n"}},
         {"modA.Main>CorDateTimeStatic.Today"},
         {"modA.Main>CorDateTime.Today"},
         {"modA.CorDateTime@modA:4"},
         {},
         {},
         {}},
        {"names hold characters beyond ASCII",
         {{"modA.bas", "Sub DLine()\nEnd Sub\nSub DLine○(a, b)\nEnd Sub\nSub int∑()\nEnd Sub\n"
                       "Sub Main()\n    Call DLine○(X1, 円D)\n    int∑\nEnd Sub\n"}},
         {"modA.Main>modA.DLine○", "modA.Main>modA.int∑"},
         {"modA.Main>modA.DLine"},
         {},
         {},
         {},
         {}},
        {"AddressOf takes an address: no call, but the procedure runs as a handler does",
         {{"modA.bas", "Sub Main()\n    SetTimer 0, 0, 10, AddressOf TimerProc\nEnd Sub\n"
                       "Public Sub TimerProc(ByVal h As Long)\n    Tick\nEnd Sub\nSub Tick()\nEnd Sub\n"}},
         {"modA.TimerProc>modA.Tick"},
         {"modA.Main>modA.TimerProc"},
         {"modA.TimerProc@modA:3"},
         {"modA.TimerProc", "modA.Tick"},
         {},
         {}},
        {"property procedures are listed callers and callees: read, assigned or set, each runs its accessor",
         {{"modA.bas", "Sub Main()\n    Dim inv As New clsInventory\n    inv.Count = 3\n    Set inv.Items = Nothing\n"
                       "    x = inv.Count\nEnd Sub\nSub Helper()\nEnd Sub\n"},
          {"clsInventory.cls", "Private mCount As Long\n"
                               "Public Property Get Count() As Long\n    Helper\n    Count = mCount\nEnd Property\n"
                               "Public Property Let Count(v As Long)\n    mCount = v\nEnd Property\n"
                               "Public Property Set Items(c As Object)\nEnd Property\n"
                               "Public Property Get Unread() As Long\nEnd Property\n"}},
         {"modA.Main>clsInventory.Count/Let", "modA.Main>clsInventory.Items/Set", "modA.Main>clsInventory.Count/Get",
          "clsInventory.Count/Get>modA.Helper"},
         {"modA.Main>clsInventory.Items/Get"},
         {"clsInventory.Count/Let@modA:4", "clsInventory.Count/Get@modA:6", "clsInventory.Items/Set@modA:5"},
         {"modA.Helper", "clsInventory.Count/Get", "clsInventory.Count/Let"},
         {},
         {}},
        {"a Friend procedure declared twice under #If keeps both bodies",
         {{"clsHook.cls", "#If VBA7 Then\nFriend Function Hook(ByVal p As LongPtr) As Long\n    First\nEnd Function\n"
                          "#Else\nFriend Function Hook(ByVal p As Long) As Long\n    Second\nEnd Function\n#End If\n"},
          {"modA.bas", "Public Sub First()\nEnd Sub\nPublic Sub Second()\nEnd Sub\n"}},
         {"clsHook.Hook>modA.First", "clsHook.Hook>modA.Second"},
         {},
         {},
         {},
         {},
         {}},
        {"a one-line procedure ends on its own line and hides nothing after it",
         {{"modA.bas", "Function f1$(X): f1$ = Format$(X, \"0.0\"): End Function\n"
                       "Sub After()\n    Helper\nEnd Sub\nSub Helper()\nEnd Sub\n"}},
         {"modA.After>modA.Helper"},
         {},
         {"modA.Helper@modA:4"},
         {},
         {},
         {}},
        {"a Static Function, a declaration after a tab and \"end sub\" in a string are read as code",
         {{"modA.bas", "Public Static Function Counter() As Long\nEnd Function\n"
                       "\tPublic Sub Tabbed()\n    s = \"end sub\"\n    Helper\nEnd Sub\nSub Helper()\nEnd Sub\n"
                       "Sub Main()\n    x = Counter\n    Tabbed\nEnd Sub\n"}},
         {"modA.Tabbed>modA.Helper", "modA.Main>modA.Counter", "modA.Main>modA.Tabbed"},
         {},
         {},
         {},
         {},
         {}},
        {"a Type's field named like a keyword is a field, and an Enum named as a parameter's type is used",
         {{"modA.bas", "Public Type Shape\n    sUB As Long\n    type As Long\nEnd Type\n"
                       "Public Enum Protocol\n    Tcp\nEnd Enum\n"
                       "Public Sub Connect(ByVal a As Long, _\n    Optional ByVal p As Protocol)\n    Helper\nEnd Sub\n"
                       "Sub Helper()\nEnd Sub\n"}},
         {"modA.Connect>modA.Helper"},
         {},
         {"modA.Protocol@modA:10"},
         {},
         {},
         {"modA.Protocol"}},
        {"a Type left without its End ends where a procedure begins",
         {{"modA.bas", "Private Type Broken\n    X As Long\nSub Main()\n    Helper\nEnd Sub\nSub Helper()\nEnd Sub\n"}},
         {"modA.Main>modA.Helper"},
         {},
         {},
         {"modA.Helper"},
         {},
         {}},
        {"a name in a string or after an object of unknown type needs review",
         {{"modA.bas",
           "Sub Main()\n    Dim o As Object\n    o.Refresh\n    CallByName o, \"Repaint\", VbMethod\nEnd Sub\n"},
          {"clsView.cls", "Public Sub Refresh()\nEnd Sub\nPublic Sub Repaint()\nEnd Sub\n"}},
         {},
         {"modA.Main>clsView.Refresh"},
         {},
         {},
         {"clsView.Refresh", "clsView.Repaint"},
         {}},
        {"innermost first: a parameter hides a module's name, the module's own hides another's",
         {{"modA.bas", "Public Sub Work()\nEnd Sub\nSub Main(Work)\n    Work\nEnd Sub\nSub Other()\n    Tidy\nEnd Sub\n"
                       "Private Sub Tidy()\nEnd Sub\n"},
          {"modB.bas", "Public Sub Tidy()\nEnd Sub\n"}},
         {"modA.Other>modA.Tidy"},
         {"modA.Main>modA.Work", "modA.Other>modB.Tidy"},
         {},
         {},
         {},
         {}},
        {"a single-line If's statement assigns; With New names its class",
         {{"modA.bas", "Sub Main()\n    Dim d As New clsDoc\n    If x Then d.Ready = True Else d.Close2\n"
                       "    With New clsDoc\n        .Close2\n    End With\nEnd Sub\n"},
          {"clsDoc.cls", "Public Property Let Ready(v)\nEnd Property\nPublic Sub Close2()\nEnd Sub\n"}},
         {"modA.Main>clsDoc.Close2"},
         {},
         {"clsDoc.Ready/Let@modA:4", "clsDoc.Close2@modA:4", "clsDoc.Close2@modA:6"},
         {},
         {},
         {}},
    };
    // Every case runs even when an earlier one fails, since CheckCase leaves only itself on a
    // fatal failure.
    for (const Case &c : cases)
        CheckCase(c);
}

// VB's less common wiring, where a reading that only follows names would call live code unused.
TEST(CodeModelCases, LessCommonWiringKeepsLiveCodeUsed)
{
    const Case cases[] = {
        {"members named like the tree's folders and settings load, keyed in brackets",
         {{"modA.bas", "Sub Main()\n    Dim f As New File\n    f.ReadAll\n    InfoSub\n    Info.InfoSub\nEnd Sub\n"},
          {"File.cls", "Public Sub ReadAll()\nEnd Sub\n"},
          {"Info.bas", "Public Sub InfoSub()\n    Helper\nEnd Sub\nPrivate Sub Helper()\nEnd Sub\n"},
          {"TITLE.bas", "Public Sub Shown()\nEnd Sub\n"}},
         {"modA.Main>[File].ReadAll", "modA.Main>[Info].InfoSub", "[Info].InfoSub>[Info].Helper"},
         {},
         {"[File].ReadAll@modA:4", "[Info].InfoSub@modA:5", "[Info].InfoSub@modA:6"},
         {"[File].ReadAll", "[Info].InfoSub", "[Info].Helper"},
         {},
         {},
         {"[TITLE].Shown"},
         {},
         {},
         "Title=\"Cases\"\n"},
        {"a property implementing an interface is used as the Subs and Functions implementing one are",
         {{"IShape.cls", "Public Property Get Area() As Double\nEnd Property\n"
                         "Public Property Let Area(ByVal v As Double)\nEnd Property\nPublic Sub Draw()\nEnd Sub\n"},
          {"CCircle.cls", "Implements IShape\nPrivate Property Get IShape_Area() As Double\n    Helper\nEnd Property\n"
                          "Private Property Let IShape_Area(ByVal v As Double)\nEnd Property\n"
                          "Private Sub IShape_Draw()\nEnd Sub\nPrivate Sub Helper()\nEnd Sub\n"
                          "Private Property Get Radius() As Double\nEnd Property\n"},
          {"modA.bas", "Sub Main()\n    Dim s As IShape\n    Set s = New CCircle\n    x = s.Area\nEnd Sub\n"}},
         {"CCircle.IShape_Area/Get>CCircle.Helper"},
         {},
         {},
         {"CCircle.IShape_Area/Get", "CCircle.IShape_Area/Let", "CCircle.IShape_Draw", "CCircle.Helper"},
         {},
         {},
         {"CCircle.Radius/Get"}},
        {"an Enum declared in a class is named alone, through its name, and as a type anywhere in the project",
         {{"CItems.cls",
           "Public Enum ItemKind\n    ikBig\n    ikSmall\nEnd Enum\nPrivate Enum Hidden\n    hdOne\nEnd Enum\n"},
          {"modA.bas",
           "Sub Main()\n    Dim k As ItemKind\n    k = ikBig\n    k = ItemKind.ikSmall\n    k = hdOne\nEnd Sub\n"}},
         {},
         {},
         {"CItems.ItemKind@modA:3", "CItems.ItemKind@modA:4", "CItems.ItemKind@modA:5"},
         {},
         {},
         {"CItems.ItemKind"},
         {},
         {"CItems.Hidden@modA:6"}},
        {"an index on an object or its value runs its default member; For Each its enumerator",
         {{"CItems.cls", "Public Property Get Item(ByVal i As Long) As CItem\nAttribute Item.VB_UserMemId = 0\n"
                         "End Property\nPublic Function NewEnum() As IUnknown\nAttribute NewEnum.VB_UserMemId = -4\n"
                         "End Function\nPublic Property Get Count() As Long\nEnd Property\n"},
          {"CItem.cls", "Public Property Get Size() As Long\nEnd Property\n"
                        "Public Property Get Value() As String\nAttribute Value.VB_UserMemId = 0\nEnd Property\n"},
          {"modA.bas", "Sub Main()\n    Dim c As New CItems\n    Debug.Print c(1).Size\n    Dim x As CItem\n"
                       "    For Each x In c\n    Next\n    Dim s As String\n    s = x\nEnd Sub\n"
                       "Sub Arrays()\n    Dim many(3) As CItems\n    n = many(1).Count\nEnd Sub\n"}},
         {"modA.Main>CItems.Item/Get", "modA.Main>CItem.Size/Get", "modA.Main>CItems.NewEnum",
          "modA.Main>CItem.Value/Get", "modA.Arrays>CItems.Count/Get"},
         {"modA.Arrays>CItems.Item/Get"},
         {"CItems.Item/Get@modA:4", "CItem.Size/Get@modA:4", "CItems.NewEnum@modA:6", "CItem.Value/Get@modA:9"},
         {"CItems.Item/Get", "CItem.Size/Get", "CItems.NewEnum", "CItem.Value/Get"}},
        {"an instance handed to code outside the project leaves its public procedures to review",
         {{"CTests.cls", "Public Sub TestOne()\nEnd Sub\nPrivate Sub Hidden()\nEnd Sub\n"},
          {"CKept.cls", "Public Sub Run()\nEnd Sub\n"},
          {"CHandler.cls", "Public Sub OnEvent()\nEnd Sub\nPublic Sub Register(lib As Object)\n"
                           "    Set lib.Handler = Me\nEnd Sub\n"},
          {"modA.bas", "Sub Main()\n    Dim suite As Object\n    suite.Add New CTests\n"
                       "    Dim col As New Collection\n    col.Add New CKept\n    Dim h As New CHandler\n"
                       "    h.Register suite\nEnd Sub\n"}},
         {},
         {},
         {},
         {"CHandler.Register"},
         {"CTests.TestOne", "CHandler.OnEvent"},
         {},
         {"CTests.Hidden", "CKept.Run"},
         {},
         {"CTests.TestOne|modA.bas:4", "CHandler.OnEvent|CHandler.cls:5"}},
        {"a branch of #If that is never compiled declares and calls nothing; one that may be is read",
         {{"modA.bas", "#If False Then\nPrivate LvwArrangeNone, LvwArrangeAuto\n#End If\n"
                       "Public Enum LvwArrange\n    LvwArrangeNone\n    LvwArrangeAuto\nEnd Enum\n"
                       "#Const LOGGING = 1\n"
                       "Sub Main()\n    x = LvwArrangeNone\n#If DEBUGMODE Then\n    DumpState\n#ElseIf LOGGING Then\n"
                       "    WriteLog\n#Else\n    Quiet\n#End If\n#If Win64 Then\n    Wide\n#Else\n    Narrow\n#End If\n"
                       "#If 0 Then\n    Never\n#End If\nEnd Sub\n"
                       "Sub DumpState()\nEnd Sub\nSub WriteLog()\nEnd Sub\nSub Quiet()\nEnd Sub\nSub Wide()\nEnd Sub\n"
                       "Sub Narrow()\nEnd Sub\nSub Never()\nEnd Sub\n"}},
         {"modA.Main>modA.WriteLog", "modA.Main>modA.Wide", "modA.Main>modA.Narrow"},
         {"modA.Main>modA.DumpState", "modA.Main>modA.Quiet", "modA.Main>modA.Never"},
         {"modA.LvwArrange@modA:11"},
         {},
         {},
         {"modA.LvwArrange"},
         {"modA.DumpState", "modA.Quiet", "modA.Never"},
         {},
         {},
         "CondComp=\"DEBUGMODE = 0\"\n"},
        {"a name with a type character is VBA's function unless the project's declaration has that type",
         {{"CBox.cls", "Public Property Get Left() As Single\nEnd Property\n"
                       "Public Function Caption$()\nEnd Function\n"
                       "Public Sub Draw()\n    s = Left$(\"abc\", 1)\n    n = Left\n    t = Caption$\nEnd Sub\n"}},
         {"CBox.Draw>CBox.Left/Get", "CBox.Draw>CBox.Caption$"},
         {},
         {"CBox.Left/Get@CBox:8", "CBox.Caption$@CBox:9"},
         {},
         {},
         {},
         {},
         {"CBox.Left/Get@CBox:7"}},
        {"a container's name of a user control reaches the Extender for the Extender's members",
         {{"ctlGauge.ctl", "VERSION 5.00\nBegin VB.UserControl ctlGauge\nEnd\nAttribute VB_Name = \"ctlGauge\"\n"
                           "Public Property Let Visible(ByVal v As Boolean)\nEnd Property\n"
                           "Public Property Let Caption(ByVal v As String)\nEnd Property\n"},
          {"frmMain.frm", "VERSION 5.00\nBegin VB.Form frmMain\n   Begin Cases.ctlGauge ctlGauge1\n   End\nEnd\n"
                          "Attribute VB_Name = \"frmMain\"\nPrivate Sub Form_Load()\n    ctlGauge1.Visible = False\n"
                          "    ctlGauge1.Caption = \"x\"\n    ctlGauge1.Object.Visible = True\nEnd Sub\n"}},
         {"frmMain.Form_Load>ctlGauge.Caption/Let", "frmMain.Form_Load>ctlGauge.Visible/Let"},
         {},
         {"ctlGauge.Caption/Let@frmMain:9", "ctlGauge.Visible/Let@frmMain:10"},
         {},
         {},
         {},
         {},
         {"ctlGauge.Visible/Let@frmMain:8"}},
        {"a late-bound name can reach only what an object's member can be, as the use runs it",
         {{"modB.bas", "Public Sub SendKeys(s)\nEnd Sub\n"},
          {"CView.cls",
           "Public Sub Refresh()\nEnd Sub\nPrivate Sub Repaint()\nEnd Sub\n"
           "Public Property Get Value() As Long\nEnd Property\nPublic Property Let Value(v As Long)\nEnd Property\n"
           "Public Sub CFB()\nEnd Sub\n"},
          {"modA.bas",
           "Option Explicit\nSub Main()\n    Dim o As Object\n    o.SendKeys \"x\"\n    o.Refresh\n    o.Repaint\n"
           "    x = o.Value\n    y = CipherMode.CFB\nEnd Sub\n"}},
         {},
         {},
         {},
         {},
         {"CView.Refresh", "CView.Value/Get"},
         {},
         {"modB.SendKeys", "CView.Repaint", "CView.Value/Let", "CView.CFB"},
         {},
         {"CView.Refresh|modA.bas:6", "CView.Value/Get|modA.bas:8"}},
        {"a procedure named in its own body keeps the chain it heads",
         {{"CA.cls", "Public Function F() As CB\n    Me.F.G\nEnd Function\n"}, {"CB.cls", "Public Sub G()\nEnd Sub\n"}},
         {"CA.F>CB.G"}},
    };
    // In the late-bound case, modA's lines are VB_Name (1), Option Explicit (2), Sub Main (3), Dim
    // (4), o.SendKeys (5), o.Refresh (6), o.Repaint (7) and x = o.Value (8). So the reasons for
    // Refresh and Value/Get must hold modA.bas:6 and modA.bas:8.
    for (const Case &c : cases)
        CheckCase(c);
}

TEST(CodeModelCases, PropertiesTakePartInTheListTheStatesAndTheTrees)
{
    // Files are written by hand here, so each text carries its own VB_Name line and its lines
    // count as written.
    TempProject folder;
    // The user control is listed in the project with no form holding it.
    folder.Write("p.vbp", "Type=Exe\nName=\"Props\"\nModule=modA; modA.bas\nClass=clsInventory; clsInventory.cls\n"
                          "UserControl=ctlGauge.ctl\n");
    folder.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub Main()\n    Dim inv As New clsInventory\n"
                             "    x = inv.Count\nEnd Sub\n");
    folder.Write("clsInventory.cls", "Attribute VB_Name = \"clsInventory\"\n"
                                     "Public Property Get Count() As Long\nEnd Property\n"
                                     "Public Property Get Unread() As Long\nEnd Property\n");
    folder.Write("ctlGauge.ctl", "VERSION 5.00\nBegin VB.UserControl ctlGauge\nEnd\n"
                                 "Attribute VB_Name = \"ctlGauge\"\n"
                                 "Public Property Get Value() As Long\nEnd Property\n"
                                 "Private Property Get Hidden() As Long\nEnd Property\n");
    // Starts from the code reading with references and also turns on the Call switch.
    LoadOptions options = TempProject::CodeWithReferences();
    options.switches.Call = true;
    const LoadedProject project = folder.Load("p.vbp", options);
    ASSERT_TRUE(project.loaded);
    // Each key must be found, must be of kind PROPERTY, and must have the given state.
    const struct {
        const char *key;
        UseState state;
    } cases[] = {
        {"clsInventory.Count/Get", UseState::Used},    // read by Main
        {"clsInventory.Unread/Get", UseState::Unused}, // nobody reads it
        {"ctlGauge.Value/Get", UseState::Used},        // its container reads it
        {"ctlGauge.Hidden/Get", UseState::Unused},     // private to the control
    };
    for (const auto &c : cases) {
        const int p = project.procedures.IndexOf(c.key);
        // A key the list lacks ends the test, before At is asked for a negative index.
        ASSERT_GE(p, 0) << c.key;
        EXPECT_EQ(project.procedures.At(p).kind, QStringLiteral("PROPERTY")) << c.key;
        EXPECT_EQ(project.xref.State(p), c.state) << c.key;
    }
    // A property's node in a call tree shows its text and its member.
    const NodeIndex main = project.tree.Find(u"modA.Main");
    ASSERT_NE(main, kNoNode);
    QStringList children;
    // The read of inv.Count must be Main's only child. It is shown as the property's declaration
    // followed by its member in brackets.
    for (const NodeIndex child : project.tree.Children(main))
        children << project.tree.Text(child);
    EXPECT_EQ(children, QStringList{"Public Property Get Count[clsInventory]"});

    // The text reading lists no property.
    const LoadedProject asText = folder.Load("p.vbp");
    EXPECT_LT(asText.procedures.IndexOf(u"clsInventory.Count/Get"), 0);
}

TEST(CodeModelCases, OnlyAStringThatIsCalledByNameNeedsReview)
{
    TempProject folder;
    // The project file has no Name line; the test needs only the two members.
    folder.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\nClass=clsView; clsView.cls\n");
    // Each line of Main puts a name of clsView in a string at a different argument: CallByName's
    // second, the same inside parentheses after v.Owner, InvokeHook's second, a MsgBox's text and
    // title, and CallByName's third.
    folder.Write("modA.bas", "Attribute VB_Name = \"modA\"\nSub Main()\n    Dim v As New clsView\n"
                             "    CallByName v, \"Repaint\", VbMethod\n"
                             "    x = CallByName(v.Owner, \"Resize\", VbGet)\n"
                             "    InvokeHook v, \"Rotate\", 1\n"
                             "    MsgBox \"Redraw\", vbOKOnly, \"Refresh\"\n"
                             "    CallByName v, Name, \"Reset\"\nEnd Sub\n");
    folder.Write("clsView.cls", "Attribute VB_Name = \"clsView\"\n"
                                "Public Sub Repaint()\nEnd Sub\nPublic Function Resize()\nEnd Function\n"
                                "Public Sub Rotate()\nEnd Sub\nPublic Sub Redraw()\nEnd Sub\n"
                                "Public Sub Refresh()\nEnd Sub\nPublic Sub Reset()\nEnd Sub\n"
                                "Public Function Owner() As clsView\nEnd Function\n");
    // Nothing asserts the load here; a key the list lacks stops the test at ASSERT_GE.
    const LoadedProject project = folder.Load("p.vbp", TempProject::CodeWithReferences());
    const struct {
        const char *key;
        UseState state;
    } cases[] = {
        {"clsView.Repaint", UseState::NeedsReview}, // CallByName's second argument
        {"clsView.Resize", UseState::NeedsReview},  // the same in parentheses, after a chain
        {"clsView.Rotate", UseState::NeedsReview},  // InvokeHook's
        {"clsView.Redraw", UseState::Unused},       // a message's text
        {"clsView.Refresh", UseState::Unused},      // a caption
        {"clsView.Reset", UseState::Unused},        // CallByName's third argument
    };
    for (const auto &c : cases) {
        const int p = project.procedures.IndexOf(c.key);
        ASSERT_GE(p, 0) << c.key;
        EXPECT_EQ(project.xref.State(p), c.state) << c.key;
    }
}

TEST(CodeModelCases, ALibraryLendsItsGlobalClassesEnumsAndInstancesToTheProjectsOfItsGroup)
{
    // Keys in a group are prefixed with the project's name and a colon, as in "Test:modT.Main".
    TempProject folder;
    // The group lists the test project as its startup project and the library second, with paths
    // relative to the group file.
    folder.Write("Group.vbg", "VBGROUP 5.0\nStartupProject=Test\\Test.vbp\nProject=Lib\\Lib.vbp\n");
    // The library is an OleDll with three classes and one standard module.
    folder.Write("Lib/Lib.vbp",
                 "Type=OleDll\nName=\"Lib\"\nClass=Constructors; Constructors.cls\n"
                 "Class=CorStatic; CorStatic.cls\nClass=CItems; CItems.cls\nModule=modLib; modLib.bas\n");
    // VB_GlobalNameSpace = True lets Constructors' public members be named alone in a project that
    // references the library. Its Friend Sub is one the test project must not reach.
    folder.Write("Lib/Constructors.cls",
                 "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                 "Attribute VB_Name = \"Constructors\"\nAttribute VB_GlobalNameSpace = True\n"
                 "Public Function NewBytes(ByVal a As Long, ByVal b As Long) As Long\nEnd Function\n"
                 "Public Property Get Cor() As CorStatic\nEnd Property\n"
                 "Friend Sub Internal()\nEnd Sub\n");
    folder.Write("Lib/CorStatic.cls", "VERSION 1.0 CLASS\nAttribute VB_Name = \"CorStatic\"\n"
                                      "Public Function NewStringBuilder() As Long\nEnd Function\n");
    folder.Write("Lib/CItems.cls", "VERSION 1.0 CLASS\nAttribute VB_Name = \"CItems\"\n"
                                   "Public Enum ItemKind\n    ikBig\nEnd Enum\n");
    folder.Write("Lib/modLib.bas", "Attribute VB_Name = \"modLib\"\nPublic Sub LibHelper()\nEnd Sub\n");
    // The reference points at the library's project file by a path relative to Test.vbp.
    folder.Write("Test/Test.vbp", "Type=Exe\nName=\"Test\"\nReference=*\\A..\\Lib\\Lib.vbp\nModule=modT; modT.bas\n");
    // modT's lines are VB_Name (1), Sub Main (2), NewBytes (3), Cor.NewStringBuilder (4), Dim k As
    // ItemKind (5), k = ikBig (6), LibHelper (7) and Internal (8).
    folder.Write("Test/modT.bas", "Attribute VB_Name = \"modT\"\nSub Main()\n    x = NewBytes(1, 2)\n"
                                  "    y = Cor.NewStringBuilder\n    Dim k As ItemKind\n    k = ikBig\n"
                                  "    LibHelper\n    Internal\nEnd Sub\n");
    const LoadedProject group = folder.Load("Group.vbg", TempProject::CodeWithReferences());
    ASSERT_TRUE(group.loaded);
    // The startup project's Main is the caller for every row of the table below.
    const int main = group.procedures.IndexOf(u"Test:modT.Main");
    ASSERT_GE(main, 0);
    const struct {
        const char *callee;
        bool called;
    } calls[] = {
        {"Lib:Constructors.NewBytes", true},      // a global class's member, named alone
        {"Lib:Constructors.Cor/Get", true},       // and what follows it through its type
        {"Lib:CorStatic.NewStringBuilder", true}, //
        {"Lib:modLib.LibHelper", false},          // a standard module lends nothing
        {"Lib:Constructors.Internal", false},     // a Friend member stays in its project
    };
    // Each callee must exist in the group, and whether Main calls it must equal the table's flag.
    for (const auto &c : calls) {
        const int callee = group.procedures.IndexOf(QString::fromUtf8(c.callee));
        ASSERT_GE(callee, 0) << c.callee;
        EXPECT_EQ(Calls(group, main, callee), c.called) << c.callee;
    }
    // The Enum of the library's class: as a type and by its member's name alone.
    EXPECT_EQ(PlacesOf(group, "Lib:CItems.ItemKind"), (QStringList{"Test:modT:5", "Test:modT:6"}));
}
