// A code model built with the member readings of an earlier build (its unchanged members taken, not
// read) must be the very model a build reading every member makes: the same declarations, uses,
// namesake sets, names and unnamed calls, number for number. Each case edits one member of a small
// project and builds twice more, so that readings taken from taken readings are checked too. A
// member's reading depends on its own text alone: which words are reserved is decided by each
// token's text, whatever another member wrote first.

#include "base/SourceText.h"
#include "vb/CodeModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One member as the builder takes it. project is an index into the list Build passes to Finish, so
// 0 is Lib1 and 1 is Lib2. text uses "\n" line ends.
struct Member {
    const char *name;
    int project;
    MemberKind kind;
    QString text;
};

using Members = std::vector<Member>;

// Six members, five in Lib1 and modF in Lib2. Together they hold a default property, a WithEvents
// handler, Shared declared in both modD and modE, a Japanese variable name, a label with GoTo, a
// With block and a class named through the other project. The edit cases below pick their member
// by its index in this list.
Members Project()
{
    return {
        {"modA", 0, MemberKind::Module,
         "Attribute VB_Name = \"modA\"\n"
         "Public Total As Long\n"
         "Public Const LIMIT = 10\n"
         "Public Type Pair\n    Left As Long\n    Right As clsB\nEnd Type\n"
         "Public Enum Colour\n    Red\n    Blue\nEnd Enum\n"
         "Public Sub Main()\n    Dim b As New clsB\n    b.Count = LIMIT\n    Call Helper(b.Count)\n"
         "    CallByName b, \"Refresh\", VbMethod\n    frmC.Show\nEnd Sub\n"
         "Public Function Helper(ByVal n As Long) As Long\n    Static calls\n    ReDim buffer(n) As Byte\n"
         "    Helper = Helper(n - 1)\n    GoTo done\n"
         "done:\n    Total = Total + 1\nEnd Function\n"
         "Private Sub Unused()\n    Dim p As Pair\n    p.Left = Red\nEnd Sub\n"},
        {"clsB", 0, MemberKind::Class,
         "VERSION 1.0 CLASS\nAttribute VB_Name = \"clsB\"\n"
         "Private mCount As Long\n"
         "Public Event Changed()\n"
         "Public Property Get Count() As Long\nAttribute Count.VB_UserMemId = 0\n    Count = mCount\nEnd Property\n"
         "Public Property Let Count(ByVal value As Long)\n    mCount = value\n    RaiseEvent Changed\nEnd Property\n"
         "Public Sub Refresh()\n    With Me\n        .Count = .Count + 1\n        If .Name Like \"a*\" Then .Count = "
         "0\n"
         "    End With\nEnd Sub\n"},
        {"frmC", 0, MemberKind::Form,
         "VERSION 5.00\nBegin VB.Form frmC\n   Begin VB.CommandButton cmdGo\n   End\n"
         "   Begin VB.TextBox txtName\n   End\nEnd\nAttribute VB_Name = \"frmC\"\n"
         "Private WithEvents mB As clsB\n"
         "Private Sub cmdGo_Click()\n    Set mB = New clsB\n    txtName.Text = Helper(LIMIT)\n    Main\nEnd Sub\n"
         "Private Sub mB_Changed()\n    Helper 1\nEnd Sub\n"},
        {"modD", 0, MemberKind::Module,
         "Attribute VB_Name = \"modD\"\n"
         "Public Sub Helper2()\n    Dim 数量 As Long\n    数量 = Total\n    Shared\nEnd Sub\n"
         "Public Sub Shared()\nEnd Sub\n"},
        {"modE", 0, MemberKind::Module,
         "Attribute VB_Name = \"modE\"\n"
         "Public Sub Shared()\n    Helper2\nEnd Sub\n"},
        // A second project of the group using the first's class.
        {"modF", 1, MemberKind::Module,
         "Attribute VB_Name = \"modF\"\n"
         "Sub Main()\n    Dim b As Lib1.clsB\n    b.Refresh\n    Shared\nEnd Sub\n"},
    };
}

// One build's result: the model, the readings kept for a later build, and how many member readings
// were taken from the earlier build instead of read.
struct Built {
    CodeModel model;
    std::shared_ptr<const CodeReadings> readings;
    int taken = 0;
};

// With earlier null every member is read. Otherwise the readings of unchanged members may be taken
// from earlier.
Built Build(const Members &members, std::shared_ptr<const CodeReadings> earlier)
{
    // The texts live here until Build returns, after Finish has run. unique_ptr keeps each text's
    // address fixed as the vector grows, since the builder is given raw pointers.
    std::vector<std::unique_ptr<SourceText>> sources;
    CodeModelBuilder builder;
    // Without this, KeptReadings would give the next build nothing to reuse, and the second build
    // of each check would read every member again.
    builder.KeepReadings();
    if (earlier)
        builder.ReuseReadings(std::move(earlier));
    for (const Member &member : members) {
        sources.push_back(std::make_unique<SourceText>(member.text));
        builder.AddMember({QString::fromUtf8(member.name), member.project, member.kind, sources.back().get()});
    }
    // Lib2 lists project 0 among its references, which is what lets modF name Lib1.clsB.
    const std::vector<CodeProjectInput> projects = {{QStringLiteral("Lib1"), {}}, {QStringLiteral("Lib2"), {0}}};
    CodeModel model = builder.Finish(projects);
    return {std::move(model), builder.KeptReadings(), builder.TakenReadings()};
}

// Every figure of a model as text, one line each, so that a difference shows where it is.
QStringList Describe(const CodeModel &model)
{
    QStringList lines;
    for (int n = 0; n < model.Names().Count(); ++n)
        lines << QStringLiteral("name %1 %2").arg(n).arg(model.Names().Name(n));
    for (std::size_t i = 0; i < model.Declarations().size(); ++i) {
        const Declaration &d = model.Declarations()[i];
        // QString::arg fills the lowest-numbered placeholder still open, so the .arg calls must
        // follow %1 to %21 in order. A new figure needs a placeholder and a call at the matching
        // place.
        lines << QStringLiteral("declaration %1: kind %2 scope %3 static %4 events %5 new %6 cond %7 member %8 "
                                "parent %9 name %10 at %11:%12+%13 from %14:%15 to %16 type %17.%18 unnamed %19 "
                                "array %20 character %21")
                     .arg(i)
                     .arg(static_cast<int>(d.kind))
                     .arg(static_cast<int>(d.scope))
                     .arg(d.isStatic)
                     .arg(d.withEvents)
                     .arg(d.isNew)
                     .arg(d.conditional)
                     .arg(d.member)
                     .arg(d.parent)
                     .arg(d.name)
                     .arg(d.line)
                     .arg(d.column)
                     .arg(d.length)
                     .arg(d.startLine)
                     .arg(d.startColumn)
                     .arg(d.endLine)
                     .arg(d.typeLibrary)
                     .arg(d.typeName)
                     .arg(model.IsCalledUnnamed(static_cast<std::int32_t>(i)))
                     .arg(d.isArray)
                     .arg(d.typeCharacter);
    }
    for (std::size_t i = 0; i < model.Uses().size(); ++i) {
        const Use &u = model.Uses()[i];
        lines << QStringLiteral("use %1: member %2 at %3:%4+%5 scope %6 name %7 target %8 kind %9 chain %10 "
                                "unnamed %11")
                     .arg(i)
                     .arg(u.member)
                     .arg(u.line)
                     .arg(u.column)
                     .arg(u.length)
                     .arg(u.scope)
                     .arg(u.name)
                     .arg(u.target.value)
                     .arg(static_cast<int>(u.kind))
                     .arg(u.throughChain)
                     .arg(u.unnamed);
    }
    // Namesake sets are listed by index with their declaration numbers, so a set that gains, loses
    // or reorders a member shows as a changed line.
    for (int s = 0; s < model.SetCount(); ++s) {
        QStringList items;
        for (const std::int32_t d : model.SetMembers(s))
            items << QString::number(d);
        lines << QStringLiteral("set %1: %2").arg(s).arg(items.join(u' '));
    }
    for (const HandedOut &handed : model.HandedOutInstances())
        lines << QStringLiteral("handed out %1 at %2:%3").arg(handed.member).arg(handed.placeMember).arg(handed.line);
    return lines;
}

// ASSERT_EQ stops at the first differing line, so a failure names the first figure that differs
// and not every line shifted after it. The line counts are compared only once the shared lines
// agree.
void ExpectSame(const CodeModel &incremental, const CodeModel &fresh)
{
    const QStringList a = Describe(incremental), b = Describe(fresh);
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "first difference at line " << i;
    }
    EXPECT_EQ(a.size(), b.size());
}

} // namespace

TEST(MemberReadings, ATakenReadingMakesTheModelAReadingMakes)
{
    const struct {
        const char *edit;
        int member;
        QString from, to; // the first occurrence replaced
    } cases[] = {
        {"a body changed", 0, "Total = Total + 1", "Total = Total + 2"},
        {"a call added", 2, "    Helper 1\n", "    Helper 1\n    Unknown.Thing 2\n    Refresh\n"},
        {"a procedure removed", 3, "Public Sub Shared()\nEnd Sub\n", ""},
        {"a public procedure renamed", 0, "Public Function Helper(", "Public Function Helped("},
        {"a Public variable added", 1, "Private mCount As Long\n", "Private mCount As Long\nPublic Extra As clsB\n"},
        {"a Public variable added to a module, shadowing a procedure", 3, "Attribute VB_Name = \"modD\"\n",
         "Attribute VB_Name = \"modD\"\nPublic Shared As Long\n"},
        {"the member's VB_Name changed", 1, "Attribute VB_Name = \"clsB\"", "Attribute VB_Name = \"clsRenamed\""},
        {"syntax broken mid-procedure", 0, "    Call Helper(b.Count)\n", "    Call Helper(b.Count\n    If Then (\n"},
        {"new names before every other member's", 0, "Public Total As Long\n",
         "Public Zebra As Yak\nPublic Total As Long\nPublic ｗｉｄｅ As Long\n"},
        {"a name first written as a variant of a keyword", 0, "Public Total As Long\n",
         "Public LI\u212AE As Long\nPublic Total As Long\n"},
        {"a name that ends in a type character", 1, "Attribute VB_Name = \"clsB\"", "Attribute VB_Name = \"clsB$$\""},
        {"a member emptied", 4, "Attribute VB_Name = \"modE\"\nPublic Sub Shared()\n    Helper2\nEnd Sub\n", ""},
        {"a member the same text as another's", 4, "Public Sub Shared()\n    Helper2\nEnd Sub\n",
         "Public Sub Helper2()\n    Dim 数量 As Long\n    数量 = Total\n    Shared\nEnd Sub\nPublic Sub Shared()\nEnd "
         "Sub\n"},
    };
    const Members original = Project();
    // Built once from scratch. Every case reuses its readings, so each edit is measured against
    // the same earlier build.
    const Built first = Build(original, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        Members edited = original;
        QString &text = edited[static_cast<std::size_t>(c.member)].text;
        // A from text missing from the member would leave the project unedited, and the case would
        // prove nothing.
        ASSERT_GE(text.indexOf(c.from), 0);
        text.replace(text.indexOf(c.from), c.from.size(), c.to);

        const Built incremental = Build(edited, first.readings);
        // With six members, at most two may be read again (the edited one and one more), so at
        // least four readings must be taken.
        EXPECT_GE(incremental.taken, static_cast<int>(original.size()) - 2);
        // The reference is a fresh build of the same edited text, with no readings to take.
        ExpectSame(incremental.model, Build(edited, nullptr).model);
        // Back to the original text, from the walks of the edited one.
        const Built back = Build(original, incremental.readings);
        EXPECT_GE(back.taken, static_cast<int>(original.size()) - 2);
        // Compared with the first build, so readings that passed through an incremental build must
        // still reproduce the original model exactly.
        ExpectSame(back.model, first.model);
    }
}

TEST(MemberReadings, AMemberInAnotherProjectOrOfAnotherKindIsReadAgain)
{
    const Members original = Project();
    const Built first = Build(original, nullptr);
    Members moved = original;
    // clsB and modD change places but keep their project and kind, so their readings must be found
    // whatever their order.
    std::swap(moved[1], moved[3]);
    moved[4].kind = MemberKind::Class; // its public names are no longer the project's
    // modF joins Lib1, where its Main now stands beside modA's Main.
    moved[5].project = 0;
    const Built again = Build(moved, first.readings);
    // The two swapped members are found by name; the one of another kind and the one of another
    // project are read again.
    EXPECT_EQ(again.taken, static_cast<int>(original.size()) - 2);
    // A fresh build is still the reference, since the taken count alone cannot show that the taken
    // readings were right.
    ExpectSame(again.model, Build(moved, nullptr).model);
}

TEST(MemberReadings, AReservedWordIsDecidedByItsOwnText)
{
    // "LI\u212AE" (with the Kelvin sign) folds as "LIKE" does, but is no keyword: it declares a
    // variable, which its own writing names, while "Like" stays the operator, whichever member
    // the load reads first.
    const QString declaring = "Attribute VB_Name = \"modK\"\nPublic LI\u212AE As Long\n";
    const QString using_ =
        "Attribute VB_Name = \"modL\"\nSub Main()\n    If x Like \"a*\" Then LI\u212AE = 1\nEnd Sub\n";
    // Running both orders shows that which member is added first does not change which spelling is
    // a keyword.
    for (const bool declaringFirst : {true, false}) {
        SCOPED_TRACE(declaringFirst ? "declared first" : "used first");
        Members members = {{"modK", 0, MemberKind::Module, declaring}, {"modL", 0, MemberKind::Module, using_}};
        if (!declaringFirst)
            std::swap(members[0], members[1]);
        const Built built = Build(members, nullptr);
        // The loop keeps the last Variable declaration. In these two members that is only the
        // Kelvin-sign name, since x is never declared.
        std::int32_t variable = -1;
        for (std::size_t d = 0; d < built.model.Declarations().size(); ++d) {
            if (built.model.Declarations()[d].kind == DeclarationKind::Variable)
                variable = static_cast<std::int32_t>(d);
        }
        ASSERT_GE(variable, 0);
        QStringList places;
        for (const Use &use : built.model.Uses()) {
            // Only uses resolved to that declaration count, so the operator Like must resolve to
            // none.
            if (use.target.IsDeclaration() && use.target.value == variable)
                places << QStringLiteral("%1:%2").arg(use.line).arg(use.column);
        }
        EXPECT_EQ(places, QStringList{"2:24"});
    }
}
