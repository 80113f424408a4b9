// Where code names declarations and procedures: each name rule, shadowing, Enum members, types in
// As, qualified names, private namesakes, comments, strings and longer names, exposed classes.

#include "analysis/References.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

LoadOptions ReadingReferences()
{
    LoadOptions options = TempProject::NoCallTrees();
    options.readReferences = true;
    return options;
}

// The places that name the node with the key, as "member:line" (line from 1).
QStringList PlacesOf(const LoadedProject &project, const QString &key)
{
    const NodeIndex node = project.tree.Find(key);
    if (node == kNoNode)
        return {QStringLiteral("no node %1").arg(key)};
    QStringList places;
    for (const ReferencePlace &place : project.references.Of(node))
        places << QStringLiteral("%1:%2")
                      .arg(project.tree.Key(project.references.MemberAt(place.member).node))
                      .arg(place.line + 1);
    return places;
}

QStringList KeysOf(const LoadedProject &project, const std::vector<NodeIndex> &nodes)
{
    QStringList keys;
    for (const NodeIndex node : nodes)
        keys << project.tree.Key(node);
    return keys;
}

} // namespace

TEST(References, EachNameRuleFindsItsPlacesAndNothingElse)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\nModule=modB; modB.bas\nClass=clsThing; clsThing.cls\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\n"                                     // 1
                              "Public Const MAX_ITEMS = 10\n"                                      // 2
                              "Public Const ONLY_QUALIFIED = MAX_ITEMS * 2\n"                      // 3
                              "Private Const SECRET = 1\n"                                         // 4
                              "Public gCount As Long\n"                                            // 5
                              "Public Enum Colour\n    Red = 1\n    Green\nEnd Enum\n"             // 6-9
                              "Public Type Point\n    X As Long\n    Y As Long\nEnd Type\n"        // 10-13
                              "Public Declare Function GetTickCount Lib \"kernel32\" () As Long\n" // 14
                              "Private Const UNUSED_ONE = 3\n"                                     // 15
                              "Public Sub Work(ByVal MAX_ITEMS As Long)\n"                         // 16
                              "    Dim gCount As Long\n"                                           // 17
                              "    gCount = MAX_ITEMS + SECRET\n"                                  // 18
                              "End Sub\n"                                                          // 19
                              "Public Function Twice(n As Long) As Long\n"                         // 20
                              "    Twice = n * 2\n"                                                // 21
                              "End Function\n");                                                   // 22
    project.Write("modB.bas", "Attribute VB_Name = \"modB\"\n"                                     // 1
                              "Private Const SECRET = 5\n"                                         // 2
                              "Private mLast As Point\n"                                           // 3
                              "Sub Main()\n"                                                       // 4
                              "    gCount = MAX_ITEMS + SECRET\n"                                  // 5
                              "    x = modA.ONLY_QUALIFIED\n"                                      // 6
                              "    y = Green ' MAX_ITEMS in a comment\n"                           // 7
                              "    s = \"MAX_ITEMS\": z = MAX_ITEMS_LONGER\n"                      // 8
                              "    t = GetTickCount() + Twice(2)\n"                                // 9
                              "    Dim th As New clsThing\n"                                       // 10
                              "    th.Size = 3\n"                                                  // 11
                              "    With th\n        .Size = .Size + 1\n    End With\n"             // 12-14
                              "End Sub\n");
    project.Write("clsThing.cls", "Attribute VB_Name = \"clsThing\"\n"
                                  "Private mSize As Long\n"
                                  "Public Property Get Size() As Long\n    Size = mSize\nEnd Property\n"
                                  "Public Property Let Size(v As Long)\n    mSize = v\nEnd Property\n");
    const LoadedProject loaded = project.Load("p.vbp", ReadingReferences());
    ASSERT_TRUE(loaded.loaded);
    const struct {
        const char *key;
        QStringList places;
    } cases[] = {
        // A parameter named alike hides it in Work; a comment, a string, a longer name are none.
        {"modA.MAX_ITEMS", {"modA:3", "modB:5"}},
        {"modA.ONLY_QUALIFIED", {"modB:6"}}, // only as Module.NAME
        {"modA.SECRET", {"modA:18"}},        // private: its own member only
        {"modB.SECRET", {"modB:5"}},         // the private namesake of the other member
        {"modA.gCount", {"modB:5"}},         // the local of Work hides it there
        {"modA.Colour", {"modB:7"}},         // through one of its members
        {"modA.Point", {"modB:3"}},          // only as a type
        {"modA.GetTickCount", {"modB:9"}},
        {"modA.Twice", {"modB:9"}}, // its own return value is no reference
        {"modA.UNUSED_ONE", {}},
        {"clsThing.mSize", {"clsThing:4", "clsThing:7"}},
        // A typed variable's member and the With block's: assigned, the Let; read, the Get.
        {"clsThing.Size/Get", {"modB:13"}},
        {"clsThing.Size/Let", {"modB:11", "modB:13"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlacesOf(loaded, c.key), c.places) << c.key;
    EXPECT_EQ(KeysOf(loaded, loaded.unusedDeclarations), (QStringList{"modA.UNUSED_ONE", "modB.mLast"}));

    // Going to the definition: what the name at a place names (line and column from 0).
    const std::int32_t modB = loaded.references.MemberNumberOf(loaded.tree.Find(u"modB"));
    const struct {
        int line;
        int column;
        QStringList targets;
    } spots[] = {
        {4, 4, {"modA.gCount"}},        // the first character of the name
        {4, 21, {"modA.MAX_ITEMS"}},    // its last one
        {4, 26, {"modB.SECRET"}},       // the private namesake of its own member
        {4, 11, {}},                    // the "=" between
        {10, 8, {"clsThing.Size/Let"}}, // the accessor an assignment runs
        {6, 20, {}},                    // a comment
    };
    for (const auto &spot : spots)
        EXPECT_EQ(KeysOf(loaded, loaded.references.TargetsAt(modB, spot.line, spot.column)), spot.targets)
            << spot.line << ":" << spot.column;
}

TEST(References, PublicDeclarationsOfAComponentsClassesAreNeverUnused)
{
    TempProject project;
    project.Write("p.vbp", "Type=Control\nClass=clsApi; clsApi.cls\nModule=modA; modA.bas\n");
    project.Write("clsApi.cls", "Attribute VB_Name = \"clsApi\"\n"
                                "Public Const EXPOSED = 1\n"
                                "Private Const HIDDEN = 2\n"
                                "Public Enum Mode\n    Fast\nEnd Enum\n");
    project.Write("modA.bas", "Attribute VB_Name = \"modA\"\nPublic Const IN_MODULE = 3\n");
    const LoadedProject loaded = project.Load("p.vbp", ReadingReferences());
    EXPECT_EQ(KeysOf(loaded, loaded.unusedDeclarations), (QStringList{"clsApi.HIDDEN", "modA.IN_MODULE"}));
}
