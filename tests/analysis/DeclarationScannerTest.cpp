/*
 * Checks the declaration scanner against small VB6 sources. Each case builds a tree with one
 * project root and one member, runs ScanDeclarations on the source, and compares four things with
 * expected strings: the member's child nodes, the procedure list items, the recorded problems and
 * the stored bodies. Further tests cover comment stripping, how ending lines such as "End Sub" are
 * found in any letter case, the designer section, and overlong names. One test checks that a text
 * read once without its line table gives the same results as pre-split lines. Another compares
 * FindProcedureEnd with a line-by-line EndsProcedure search on seeded random inputs.
 */
#include "analysis/DeclarationScanner.h"
#include "base/TextCodec.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Fixture for one scan. The constructor does all the scanning, so the accessors below only read
// finished results.
struct Scan {
    ProjectTree tree;
    ProcedureList procedures;
    ProblemList problems;
    // Every declaration is added as a child of this node, so Nodes reads only these children.
    NodeIndex member = kNoNode;

    Scan(const QString &kind, const QString &source, ViewSwitches switches = {})
    {
        // The member needs a project root above it. Its key "m" is why every expected declaration
        // key starts with "m.".
        const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
        // The member's image is derived from the kind string passed in, e.g. "FORM" or "MODULE".
        member = tree.Add(root, "m", "m.x(m)", ImageKeyFromName(kind));
        // The source is split into lines before scanning. Default switches apply unless a test
        // passes its own.
        ScanDeclarations({tree, procedures, problems, switches}, member, kind, TextCodec::SplitLines(source), "m.x");
    }
    // "key|text|image" for every declaration node.
    QStringList Nodes() const
    {
        QStringList out;
        for (NodeIndex child : tree.Children(member))
            out << tree.Key(child) + '|' + tree.Text(child) + '|' + ImageKeyName(tree.Image(child));
        return out;
    }
    // "name|scope|kind" for every list item.
    QStringList Items() const
    {
        QStringList out;
        for (const ProcedureItem &item : procedures.Items())
            out << item.name + '|' + item.scope + '|' + item.kind;
        return out;
    }
    // A body is stored as the tag of its procedure's node, and each kept line ends in CR LF, as
    // the expected strings below show.
    QString Body(const char *key) const { return tree.Tag(tree.Find(QString::fromUtf8(key))); }
};

} // namespace

// An empty list means the source must yield nothing. The default scope depends on the kind: a bare
// Sub is PUBLIC in a MODULE but PRIVATE in a CLASS. Property, Const, variable, Type, Enum, Declare
// and Event lines give nodes but no list items; only Sub and Function get items. A Dim with
// several names keeps the comma in its key ("m.a,"). A leading tab, Global, Static, Option,
// Attribute and Begin lines yield nothing.
TEST(DeclarationScanner, RecognisesDeclarationLines)
{
    struct Case {
        const char *kind;
        const char *source;
        QStringList nodes;
        QStringList items;
    } cases[] = {
        {"FORM",
         "Private Sub Form_Load()\nEnd Sub",
         {"m.Form_Load|Private Sub Form_Load|EVENT"},
         {"Form_Load|PRIVATE|EVENT"}},
        {"MODULE", "Sub Main()\nEnd Sub", {"m.Main|Sub Main|SUB"}, {"Main|PUBLIC|SUB"}},
        {"CLASS", "Sub Main()\nEnd Sub", {"m.Main|Sub Main|SUB"}, {"Main|PRIVATE|SUB"}},
        {"MODULE",
         "Public Function Calc(ByVal n As Long) As Long\nEnd Function",
         {"m.Calc|Public Function Calc|FUNCTION"},
         {"Calc|PUBLIC|FUNCTION"}},
        {"CLASS", "Friend Function F()\nEnd Function", {"m.F|Friend Function F|FUNCTION"}, {"F|FRIEND|FUNCTION"}},
        {"CLASS",
         "Public Property Get Value() As Long\nEnd Property\nProperty Let Value(ByVal v As Long)\nEnd Property",
         {"m.Value/Get|Public Property Get Value|PROPERTY", "m.Value/Let|Property Let Value|PROPERTY"},
         {}},
        {"MODULE", "Private Const MAX = 10 ' limit", {"m.MAX|Private Const MAX|CONST"}, {}},
        {"MODULE", "Const LIMIT = 5", {"m.LIMIT|Const LIMIT|CONST"}, {}},
        {"MODULE", "Dim a, b As Long", {"m.a,|Dim a,|DIM"}, {}},
        {"MODULE", "Private mItems(10) As String", {"m.mItems|Private mItems|PRIVATE"}, {}},
        {"MODULE", "Public gName As String", {"m.gName|Public gName|PUBLIC"}, {}},
        {"MODULE",
         "Private Type POINTAPI\n    x As Long\n    y As Long\nEnd Type",
         {"m.POINTAPI|Private Type POINTAPI|TYPE"},
         {}},
        {"MODULE", "Enum Colour\n  Red\nEnd Enum", {"m.Colour|Enum Colour|ENUM"}, {}},
        {"MODULE",
         "Declare Function GetTickCount Lib \"kernel32\" () As Long",
         {"m.GetTickCount|Declare Function GetTickCount|DECLARE"},
         {}},
        {"MODULE",
         "Private Declare Function GetSysColor Lib \"user32\" (ByVal n As Long) As Long",
         {"m.GetSysColor|Private Declare Function GetSysColor|DECLARE"},
         {}},
        {"FORM", "private sub foo()\nend sub", {"m.foo|private sub foo|SUB"}, {"foo|PRIVATE|SUB"}},
        {"FORM", "\tPrivate Sub Tabbed()\nEnd Sub", {}, {}},
        {"MODULE",
         "Global G As Long\nStatic Sub S()\nOption Explicit\nAttribute VB_Name = \"m\"\nBegin VB.Form f\nEnd",
         {},
         {}},
        {"CLASS", "Public Event Changed(ByVal n As Long)", {"m.Changed|Public Event Changed|EVENT"}, {}},
        {"CLASS", "Event Closed()", {"m.Closed|Event Closed|EVENT"}, {}},
        {"FORM", "Private WithEvents mDoc As Document", {"m.mDoc|Private WithEvents mDoc|PRIVATE"}, {}},
        {"CLASS", "Public WithEvents Conn As Connection", {"m.Conn|Public WithEvents Conn|PUBLIC"}, {}},
        {"FORM", "Dim WithEvents x As Y", {"m.x|Dim WithEvents x|DIM"}, {}},
        // Letters that upper-case into ASCII ones make a keyword as upper-casing the word makes it.
        {"MODULE", "ſub Long()\nEnd Sub", {"m.Long|ſub Long|SUB"}, {"Long|PUBLIC|SUB"}},
        {"MODULE", "prıvate Const A = 1", {"m.A|prıvate Const A|CONST"}, {}},
        {"MODULE", "dım D As Long", {"m.D|dım D|DIM"}, {}}, // the second letter, too
        {"MODULE", "Private CONﬅ B = 2", {"m.B|Private CONﬅ B|CONST"}, {}},
        {"MODULE", "Subs X()\nSu Y\nDimension Z\nＳｕｂ W()", {}, {}},
        // A "(" between words reads as a blank, in the text too.
        {"MODULE",
         "Private Declare Function(Beep Lib \"k\" () As Long",
         {"m.Beep|Private Declare Function Beep|DECLARE"},
         {}},
        {"MODULE", "Dim(a As Long", {"m.a|Dim a|DIM"}, {}},
        {"MODULE", "Private Sub(Odd(x)\nEnd Sub", {"m.Odd|Private Sub Odd|SUB"}, {"Odd|PRIVATE|SUB"}},
    };
    // Each case runs all three checks, and streams its source after each so that a failure names
    // the case.
    for (const Case &c : cases) {
        const Scan scan(c.kind, QString::fromUtf8(c.source));
        EXPECT_EQ(scan.Nodes(), c.nodes) << c.source;
        EXPECT_EQ(scan.Items(), c.items) << c.source;
        // No case here may record a problem, not even the lines that are ignored.
        EXPECT_TRUE(scan.problems.isEmpty()) << c.source;
    }
}

// A NUL glued to "Sub" makes a different word, so no procedure may be found. This must hold both
// when the word comes first and when it follows a scope word.
TEST(DeclarationScanner, AKeywordWithACharacterAfterItIsNoKeyword)
{
    for (const QString &source : {QStringLiteral("Sub%1 X()\nEnd Sub"), QStringLiteral("Private Sub%1 X()\nEnd Sub")}) {
        // arg inserts the NUL character right after "Sub".
        const Scan scan("MODULE", source.arg(QChar(u'\0')));
        EXPECT_TRUE(scan.procedures.Items().empty()) << source.toStdString();
    }
}

// After the first procedure, Const, Dim and Type lines count as local and are dropped. A line that
// starts with an explicit Private is still recorded: Z is kept, while X, y and T are not.
TEST(DeclarationScanner, LocalDeclarationsAfterTheFirstProcedureAreIgnored)
{
    const Scan scan("MODULE", "Sub A()\nEnd Sub\nConst X = 1\nDim y\nPrivate Const Z = 2\nType T\nEnd Type");
    EXPECT_EQ(scan.Nodes(), QStringList({"m.A|Sub A|SUB", "m.Z|Private Const Z|CONST"}));
}

// Worked counts. With all five switches off, only V/Get and Main remain. Turning Dim back on adds
// d and p, making 4, so the Private variable falls under Dim. With default switches, all eight
// appear: C, S, T, E, d, p, V/Get and Main.
TEST(DeclarationScanner, ViewSwitchesDropDeclarationsButNeverProcedures)
{
    const char *source = "Const C = 1\nDeclare Sub S Lib \"k\" ()\nType T\nEnd Type\nEnum E\nEnd Enum\n"
                         "Dim d\nPrivate p As Long\nPublic Property Get V()\nEnd Property\nSub Main()\nEnd Sub";
    ViewSwitches none;
    none.Const = none.Api = none.Type = none.Enum = none.Dim = false;
    EXPECT_EQ(Scan("MODULE", source, none).Nodes(),
              QStringList({"m.V/Get|Public Property Get V|PROPERTY", "m.Main|Sub Main|SUB"}));
    ViewSwitches onlyDim = none;
    onlyDim.Dim = true;
    EXPECT_EQ(Scan("MODULE", source, onlyDim).Nodes().size(), 4);
    EXPECT_EQ(Scan("MODULE", source).Nodes().size(), 8);
}

// Each body line is trimmed of blanks and has its comment cut. A body stops before its ending
// line. The apostrophe in "it's" starts a comment, so that line becomes x = "it, and a
// comment-only line becomes an empty line.
TEST(DeclarationScanner, BodiesRunToTheEndingLine)
{
    const Scan scan("MODULE", "Public Sub Work()\n"
                              "    x = \"it's\" ' comment\n"
                              "    ' only a comment\n"
                              "    Exit Sub\n"
                              "    Call Helper   \n"
                              "End Sub\n"
                              "Sub Empty()\n"
                              "End Sub\n"
                              "Function Stops()\n"
                              "  s = \"end function\"\n"
                              "  t = 1\n"
                              "End Function\n"
                              "Sub Unended()\n"
                              "  a = 1\n"
                              "  b = 2");
    EXPECT_EQ(scan.Body("m.Work"), "x = \"it\r\n\r\nExit Sub\r\nCall Helper\r\n");
    EXPECT_EQ(scan.Body("m.Empty"), "");
    // "end function" inside a literal ends the body; the rest becomes main-loop lines.
    EXPECT_EQ(scan.Body("m.Stops"), "");
    // A procedure with no ending line runs to the end of the text and is still listed below.
    EXPECT_EQ(scan.Body("m.Unended"), "a = 1\r\nb = 2\r\n");
    EXPECT_EQ(scan.Items(),
              QStringList({"Work|PUBLIC|SUB", "Empty|PUBLIC|SUB", "Stops|PUBLIC|FUNCTION", "Unended|PUBLIC|SUB"}));
}

TEST(DeclarationScanner, ATextScannedOnceWithoutItsLinesFoundFindsWhatItsLinesFind)
{
    // The same lines with each kind of line end, scanned as lines already split, as a text whose
    // lines were found, and as a text read once without them (as a declarations-only load reads
    // it): the same nodes, items, problems and lines, and the same bodies where they are kept.
    const QStringList lines = {"Attribute VB_Name = \"m\"",
                               "Private Const A = 1 ' end sub",
                               "Public x As Long",
                               "Sub One()",
                               "  s = \"end sub\" ' End Sub",
                               "  ' End Sub",
                               "  If x Then",
                               "  End If",
                               "End Sub",
                               "",
                               "Private Function Two(ByVal a As Long) As Long",
                               "  Two = a ' 合計を計算する",
                               "End Function",
                               "Sub One()",
                               "End Sub",
                               "Property Get Three() As Long",
                               "End Property",
                               "Sub Unended()",
                               "  a = 1"};
    // Each list follows tree or list order, so comparing the lists also compares order.
    struct Result {
        QStringList nodes;
        QStringList items;
        QStringList problems;
        QStringList bodies;
    };
    // keepBodies false is the declarations-only mode. Its bodies are never compared, only its
    // nodes, items and problems.
    const auto scan = [](const std::shared_ptr<const SourceText> &source, bool keepBodies) {
        ProjectTree tree;
        ProcedureList procedures;
        ProblemList problems;
        // Each node's recorded line number is folded into its node string, so line counting is
        // compared across all three ways of reading.
        NodeLines declarationLines;
        const ViewSwitches switches;
        const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
        const NodeIndex member = tree.Add(root, "m", "m.bas(m)", ImageKey::Module);
        ScanDeclarations({tree, procedures, problems, switches, &declarationLines, keepBodies}, member, "MODULE",
                         source, "m.bas");
        Result result;
        for (const NodeIndex child : tree.Children(member)) {
            result.nodes << tree.Key(child) + '|' + tree.Text(child) + '|' +
                                QString::number(declarationLines.Of(child));
            result.bodies << tree.Tag(child);
        }
        for (const ProcedureItem &item : procedures.Items())
            result.items << item.key + '|' + item.line + '|' + QString::number(item.lineNumber);
        for (const Problem &problem : problems)
            result.problems << QString::number(problem.line) + '|' + problem.message;
        return result;
    };
    // The reference result comes from the pre-split line list, with bodies kept.
    const Result expected = scan(std::make_shared<const SourceText>(SourceText::FromLines(lines)), true);
    // The three items are One, Two and Unended. Three is a Property, so it has no item, and the
    // second One is refused as a duplicate.
    ASSERT_EQ(expected.items.size(), 3);
    ASSERT_EQ(expected.problems.size(), 1); // the second One
    for (const QString separator : {"\r\n", "\n", "\r"}) {
        // The separator also follows the last line, so every text ends with a line end.
        const QString text = lines.join(separator) + separator;
        const Result split = scan(std::make_shared<const SourceText>(text), true);
        // LineTable::Left reads the text without its line table.
        const Result once = scan(std::make_shared<const SourceText>(text, SourceText::LineTable::Left), false);
        EXPECT_EQ(split.nodes, expected.nodes);
        EXPECT_EQ(split.items, expected.items);
        EXPECT_EQ(split.problems, expected.problems);
        EXPECT_EQ(split.bodies, expected.bodies);
        EXPECT_EQ(once.nodes, expected.nodes);
        EXPECT_EQ(once.items, expected.items);
        EXPECT_EQ(once.problems, expected.problems);
    }
}

TEST(DeclarationScanner, ContinuedDeclarationsKeepTheirContinuationInTheBody)
{
    // The declaration's text keeps only the words before the " _" mark. The continuation line
    // opens the body.
    const Scan scan("MODULE", "Public Sub Long_ _\n    (ByVal a As Long)\n    Go\nEnd Sub");
    EXPECT_EQ(scan.Nodes(), QStringList({"m.Long_|Public Sub Long_|EVENT"}));
    EXPECT_EQ(scan.Body("m.Long_"), "(ByVal a As Long)\r\nGo\r\n");
}

// Trimming of blanks happens before the cut, so "x = 1 ' c" keeps the blank before its apostrophe.
// Tabs are never trimmed. The cut happens even inside a string literal, and Rem is not treated as
// a comment.
TEST(StripComment, CutsAtTheFirstApostropheAndTrimsSpacesOnly)
{
    struct Case {
        const char *line;
        const char *result;
    } cases[] = {
        {"  x = 1  ", "x = 1"},
        {"' all comment", ""},
        {"x = 1 ' c", "x = 1 "},
        {"s = \"a'b\"", "s = \"a"},
        {"\tx\t", "\tx\t"},
        {"Rem not cut", "Rem not cut"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripComment(QString::fromUtf8(c.line)), QString::fromUtf8(c.result)) << c.line;
}

TEST(DeclarationScanner, DuplicatesAndShortLinesBecomeProblems)
{
    const Scan scan("FORM", "Public Event A()\n"
                            "Public Event A(n)\n"    // the same event again: skipped
                            "Private Declare _\n"    // too few words
                            "Private Sub\n"          // too few words, flag unchanged
                            "Const AfterShort = 1\n" // still recorded: no procedure seen yet
                            "#If X Then\n"
                            "Private Sub Twice()\n"
                            "  a = 1\n"
                            "End Sub\n"
                            "#Else\n"
                            "Private Sub Twice()\n" // duplicate procedure: body consumed
                            "  Dim local\n"
                            "End Sub\n"
                            "#End If\n"
                            "Public Sub  Gap()\n" // two blanks: the name is empty
                            "  Dim inBody\n"
                            "End Sub\n"
                            "Private  mGap As Long\n");
    EXPECT_EQ(scan.Nodes(), QStringList({"m.A|Public Event A|EVENT", "m.AfterShort|Const AfterShort|CONST",
                                         "m.Twice|Private Sub Twice|SUB"}));
    EXPECT_EQ(scan.Items(), QStringList({"Twice|PRIVATE|SUB"}));
    // The stored body belongs to the first Twice. The duplicate's lines are consumed without
    // replacing it.
    EXPECT_EQ(scan.Body("m.Twice"), "a = 1\r\n");
    QList<int> lines;
    for (const Problem &p : scan.problems)
        lines << p.line;
    EXPECT_EQ(lines, QList<int>({2, 3, 4, 11, 15, 18}));
}

// A 255-character name is accepted, and a 256-character one is refused with exactly one problem.
// After a refused Sub, its body is still consumed and B is still recorded, which gives 1 node and
// 1 item. A 255-character Dim gives a node but no item.
TEST(DeclarationScanner, NamesLongerThanAnyVbNameAreReportedAndLeftOut)
{
    const QString longest(255, u'n');
    const QString tooLong(256, u'n');
    const struct {
        QString source;
        int nodes;
        int items;
        bool refused;
    } cases[] = {
        {"Public Sub " + longest + "()\nEnd Sub", 1, 1, false},
        {"Public Sub " + tooLong + "()\n  Call X\nEnd Sub\nSub B()\nEnd Sub", 1, 1, true},
        {"Const " + tooLong + " = 1", 0, 0, true},
        {"Public Property Get " + QString(16 << 20, u'p') + "()\nEnd Property", 0, 0, true},
        {"Private " + tooLong + " As Long", 0, 0, true},
        {"Dim " + longest + " As Long", 1, 0, false},
    };
    for (const auto &c : cases) {
        const Scan scan("MODULE", c.source);
        EXPECT_EQ(scan.Nodes().size(), c.nodes) << c.source.left(40).toStdString();
        EXPECT_EQ(scan.Items().size(), c.items) << c.source.left(40).toStdString();
        // ASSERT stops the case here, so first() below always has an element.
        ASSERT_EQ(scan.problems.size(), c.refused ? 1 : 0) << c.source.left(40).toStdString();
        if (c.refused) {
            EXPECT_TRUE(scan.problems.first().message.contains(QStringLiteral("長すぎます")));
            // The message must stay under 200 characters, even for the 16 Mi-character property
            // name.
            EXPECT_LT(scan.problems.first().message.size(), 200);
        }
    }
}

TEST(DeclarationScanner, EndingLinesAreFoundInAnyLetterCaseAsACaseInsensitiveSearchFindsThem)
{
    // The body runs up to the first line that holds the ending in any letter case, comments cut
    // off; "ſ" folds into "s" as Qt's case-insensitive search has it.
    const struct {
        const char *ending;
        bool ends;
    } cases[] = {
        {"End Sub", true},
        {"END SUB", true},
        {"end sub ' done", true},
        {"x = 1: End Sub", true},
        {"  eNd sUb  ", true},
        {"End ſub", true},
        {"' End Sub", false},
        {"EndSub", false},
        {"End  Sub", false},
        {"End Function", false},
        {"End Su", false},
        {"Ｅnd Sub", false},
        // Far into a line, and across the stretches of sixteen characters the search looks at.
        {"Let abcdefghijk = 1: End Sub", true},
        {"aaaaaaaaaaaaaaaEnd Sub", true},
        {"aaaaaaaaaaaaaaaaEnd Sub: x = 1234567890", true},
        {"eeeeeeeeeeeeeeeeeeeeEEnd sub", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaEnd Su", false},
    };
    for (const auto &c : cases) {
        const Scan scan("MODULE", QStringLiteral("Sub A()\n  x = 1\n%1\n  y = 2\nEnd Sub\nSub B()\nEnd Sub")
                                      .arg(QString::fromUtf8(c.ending)));
        EXPECT_EQ(scan.Body("m.A"),
                  c.ends ? QString("x = 1\r\n")
                         : QString("x = 1\r\n") + StripComment(QString::fromUtf8(c.ending)) + "\r\ny = 2\r\n")
            << c.ending;
    }
}

TEST(DeclarationScanner, TheEndOfABodyIsTheFirstLineThatEndsItLineByLine)
{
    // Lines of every kind for the search over the body as one text: endings in any case and
    // spacing, ones behind an apostrophe or cut by the line's end, "end " in other words, lines
    // ending in "end" before a line starting with " sub", comments with and without "end", and
    // empty lines.
    const QStringList pieces = {"End Sub", "  end sub ' done", "x = 1 ' End Sub", "' End Function", "If a Then End",
                                " sub x", "Friend Sub F()", "End Function", "End Subroutine", "EndSub", "End  Sub",
                                "End ſub", "Call Append(x) ' 合計を計算する", "msg = \"処理が完了しました\"",
                                "msg = \"end sub\"", "", "    ", "Blend Sub", "end su", "e", "'",
                                // Characters whose low byte is a line end, an apostrophe, "d" or a
                                // blank, which a search that reads bytes must not take for them.
                                "x = \u010A\u0127end\u0120sub", "\u0164 \u0127 End Sub", "\u0D0A\u0A0D end\u0D0A sub"};
    // Both endings are given in lower case; matching them must ignore letter case.
    const QLatin1StringView endings[] = {QLatin1StringView("end sub"), QLatin1StringView("end function")};
    // The fixed seed makes any failing round repeat exactly.
    QRandomGenerator random(404);
    for (int round = 0; round < 400; ++round) {
        QStringList lines;
        // Between 0 and 13 lines per round, so empty inputs are covered too.
        const int count = static_cast<int>(random.bounded(0, 14));
        for (int i = 0; i < count; ++i)
            lines << pieces.at(static_cast<int>(random.bounded(static_cast<quint32>(pieces.size()))));
        // The same lines split from one text with each kind of line end (after the last line too,
        // at times, and always after an empty last line), and kept as they were given.
        const QString separator = QStringList{"\r\n", "\n", "\r"}.at(round % 3);
        // An empty last line needs a trailing separator, or the split would lose it and the line
        // count check would fail.
        const bool endsInSeparator = !lines.isEmpty() && (round % 2 == 1 || lines.back().isEmpty());
        const SourceText sources[] = {SourceText(lines.join(separator) + (endsInSeparator ? separator : QString())),
                                      SourceText::FromLines(lines)};
        for (const SourceText &source : sources) {
            // The raw text and the given list must split into the same number of lines.
            ASSERT_EQ(source.LineCount(), lines.size()) << round;
            for (const QLatin1StringView ending : endings) {
                // from goes up to lines.size(), so a search starting past the last line is checked
                // too; it must then stop at lines.size().
                for (qsizetype from = 0; from <= lines.size(); ++from) {
                    // Reference: the first line at or after from for which EndsProcedure holds, or
                    // the line count if no line does.
                    qsizetype expected = from;
                    while (expected < lines.size() && !EndsProcedure(source.Line(expected), ending))
                        ++expected;
                    // The walk is advanced from lines over the raw text. FindProcedureEnd must
                    // then leave Number() at the reference index.
                    LineWalk walk(source.Text());
                    for (qsizetype i = 0; i < from; ++i)
                        walk.Next();
                    FindProcedureEnd(walk, ending);
                    ASSERT_EQ(walk.Number(), expected)
                        << qPrintable(lines.join(u'|')) << " from " << from << " " << ending.data();
                }
            }
        }
    }
}

TEST(DeclarationScanner, TheDesignersSectionDeclaresNothing)
{
    // A property named like a keyword inside the designer's blocks is no declaration and no problem;
    // what follows the section is read as before.
    const Scan form("FORM", "VERSION 5.00\n"
                            "Object = \"{CDE57A40-8B86-11D0-B3C6-00A0C90AEA82}#1.0#0\"; \"MSDATGRD.OCX\"\n"
                            "Begin VB.Form frmMain\n"
                            "   Begin MSDataGridLib.DataGrid grid\n"
                            "      BeginProperty Column00\n"
                            "         BeginProperty DataFormat {6D835690-900B-11D0-9484-00A0C91110ED}\n"
                            "            Type = 0\n"
                            "            Format = \"\"\n"
                            "         EndProperty\n"
                            "      EndProperty\n"
                            "   End\n"
                            "   Private = 1\n"
                            "End\n"
                            "Attribute VB_Name = \"frmMain\"\n"
                            "Private Type Point\n    X As Long\nEnd Type\n"
                            "Public Sub Begin()\nEnd Sub\n");
    EXPECT_TRUE(form.problems.isEmpty()) << form.problems.first().ToString().toStdString();
    // Only the Type after the section and the Sub named Begin are found. "Private = 1" inside the
    // form block is not a declaration.
    EXPECT_EQ(form.Nodes(), (QStringList{"m.Point|Private Type Point|TYPE", "m.Begin|Public Sub Begin|SUB"}));
}
