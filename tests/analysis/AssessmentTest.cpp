// The assessment of small projects: each row it gives (controls, components, Declares by library,
// constructs with their places, dead weight), written out as text and compared whole, so that a
// row too many is caught as surely as one missing.

#include "analysis/Assessment.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// One file of the temporary project: its path relative to the project folder and its entire text.
struct File {
    const char *name;
    const char *text;
};

// One project and the rows expected from each table; every list is compared in order with what
// Rows gives, so both the order and the count of rows matter.
struct Case {
    const char *what;
    std::vector<File> files; // p.vbp among them
    QStringList controls;    // "TYPE=count:forms"
    QStringList components;  // "Object|Reference FILE found=0|1 uses=N"
    QStringList libraries;   // "LIB: DECLARE<caller,caller; ..."
    QStringList constructs;  // "NAME: file:line, ..." for each construct found
    QStringList unused;      // "key=lines" for unused procedures, then declarations
};

// Shows a place as file:line, for example "modA.bas:3".
QString Place(const AssessmentPlace &place)
{
    return QStringLiteral("%1:%2").arg(place.file).arg(place.line);
}

// Turns one table of the assessment into strings; any table name other than the four checked gives
// the unused rows.
QStringList Rows(const Assessment &a, const char *table)
{
    QStringList rows;
    const QLatin1StringView which(table);
    if (which == QLatin1StringView("controls")) {
        for (const auto &type : a.controls)
            rows << QStringLiteral("%1=%2:%3").arg(type.type).arg(type.places.size()).arg(type.forms.join(u','));
    } else if (which == QLatin1StringView("components")) {
        for (const auto &c : a.components)
            rows << QStringLiteral("%1 %2 found=%3 uses=%4")
                        .arg(c.reference ? "Reference" : "Object", QString(c.file).section(u'\\', -1))
                        .arg(c.found ? 1 : 0)
                        .arg(c.uses);
    } else if (which == QLatin1StringView("libraries")) {
        for (const auto &library : a.libraries) {
            QStringList declares;
            for (const auto &d : library.declares)
                declares << d.name + u'<' + d.callers.join(u',');
            rows << library.name + QStringLiteral(": ") + declares.join(QStringLiteral("; "));
        }
    } else if (which == QLatin1StringView("constructs")) {
        for (const auto &count : a.constructs) {
            // Constructs with no places are skipped, so a case lists only the constructs it
            // expects to find.
            if (count.places.empty())
                continue;
            QStringList places;
            for (const auto &place : count.places)
                places << Place(place);
            rows << QString::fromUtf8(AssessedConstructName(count.construct)) + QStringLiteral(": ") +
                        places.join(QStringLiteral(", "));
        }
    } else {
        // Unused procedures come first and declarations second, so "modA.Unused=4" comes before
        // "modA.MessageBox=1".
        for (const auto *list : {&a.unusedProcedures, &a.unusedDeclarations}) {
            for (const auto &item : *list)
                rows << QStringLiteral("%1=%2").arg(item.key).arg(item.lines);
        }
    }
    return rows;
}

const char *const kForms =
    "Type=Exe\n"
    "Reference=*\\G{00025E01-0000-0000-C000-000000000046}#5.0#0#C:\\Program Files\\DAO\\dao360.dll#Microsoft DAO 3.6 "
    "Object Library\n"
    "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\n"
    "Object={3B7C8863-D78F-101B-B9B5-04021C009402}#1.2#0; RICHTX32.OCX\n"
    "Form=frmA.frm\nForm=frmB.frm\nModule=modA; modA.bas\nName=\"Forms\"\n";

const char *const kFormA = "VERSION 5.00\n"
                           "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\n"
                           "Begin VB.Form frmA\n"
                           "   LinkTopic       =   \"frmA\"\n"
                           "   Begin VB.TextBox Text1\n"
                           "   End\n"
                           "   Begin VB.TextBox Text2\n"
                           "   End\n"
                           "   Begin MSComctlLib.ListView lv\n"
                           "   End\n"
                           "   Begin VB.Data Data1\n"
                           "   End\n"
                           "End\n"
                           "Attribute VB_Name = \"frmA\"\n"
                           "Private Sub Form_Load()\n"
                           "    Text1.LinkMode = 1\n"
                           "End Sub\n";

const char *const kFormB = "VERSION 5.00\n"
                           "Begin VB.Form frmB\n"
                           "   LinkMode        =   1  'Source\n"
                           "   Begin VB.TextBox Text1\n"
                           "   End\n"
                           "End\n"
                           "Attribute VB_Name = \"frmB\"\n";

const char *const kFormsModule = "Attribute VB_Name = \"modA\"\n"
                                 "Sub Main()\n"
                                 "    frmA.Show\n"
                                 "    Load frmB\n"
                                 "    Dim f As New frmB\n"
                                 "End Sub\n";

// Two modules, with no forms and no references, so its case expects empty control and component
// tables.
const char *const kCode = "Type=Exe\nModule=modA; modA.bas\nModule=modB; modB.bas\nName=\"Code\"\n";

const char *const kModuleA =
    "Attribute VB_Name = \"modA\"\n"
    "Option Explicit\n"
    "Option Base 1\n"
    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
    "Private Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Dest As Any, Src As Any, ByVal n As "
    "Long)\n"
    "Private Declare Function MessageBox Lib \"user32.dll\" Alias \"MessageBoxA\" (ByVal h As Long, ByVal t As "
    "String) As Long\n"
    "Private Declare Function GetDC Lib \"USER32\" (ByVal h As Long) As Long\n"
    "Private Type Rec\n"
    "    Name As String * 20\n"
    "End Type\n"
    "Public gAny\n"
    "Public gVar As Variant\n"
    "Public gObj As Object\n"
    "Sub Main()\n"
    "    Dim s$\n"
    "    Dim o As Object\n"
    "    Set o = CreateObject(\"Scripting.Dictionary\")\n"
    "    On Error Resume Next\n"
    "    CopyMemory ByVal VarPtr(s), ByVal StrPtr(s), 4\n"
    "    gAny = GetTickCount() + GetDC(0) + Len(gVar) + Len(gObj)\n"
    "    GoSub Work\n"
    "    Printer.Print \"x\"\n"
    "    Exit Sub\n"
    "Work:\n"
    "    GoTo Done\n"
    "Done:\n"
    "    Return\n"
    "End Sub\n"
    "Private Sub Unused()\n"
    "    On Error GoTo Fail\n"
    "Fail:\n"
    "End Sub\n";

const char *const kModuleB = "Attribute VB_Name = \"modB\"\n"
                             "DefLng A-Z\n"
                             "Public Sub Helper()\n"
                             "    Dim k\n"
                             "    k = 1\n"
                             "End Sub\n";

} // namespace

// Each case writes its files, loads p.vbp with measuring on and checks all five tables, labelling
// any failure with the case's what.
TEST(Assessment, SmallProjectsGiveTheirRows)
{
    const Case cases[] = {
        {"forms: controls by type, components with the forms naming them, DDE, the Data control, DAO, default "
         "instances",
         {{"p.vbp", kForms},
          {"frmA.frm", kFormA},
          {"frmB.frm", kFormB},
          {"modA.bas", kFormsModule},
          {"MSCOMCTL.OCX", ""}},
         {"VB.TextBox=3:frmA,frmB", "MSComctlLib.ListView=1:frmA", "VB.Data=1:frmA"},
         {"Reference dao360.dll found=0 uses=-1", "Object MSCOMCTL.OCX found=1 uses=1",
          "Object RICHTX32.OCX found=0 uses=0"},
         {},
         {"フォームの既定のインスタンス: modA.bas:3, modA.bas:4",
          "DDE (LinkMode, LinkTopic, ...): frmA.frm:16, frmB.frm:3", "Data コントロール: frmA.frm:11",
          "DAO/RDO の参照: p.vbp:2"},
         {}},
        {"code: Declares by library with their callers, each construct at its places, dead weight",
         {{"p.vbp", kCode}, {"modA.bas", kModuleA}, {"modB.bas", kModuleB}},
         {},
         {},
         {"kernel32: GetTickCount<modA.Main; CopyMemory<modA.Main", "user32.dll: MessageBox<; GetDC<modA.Main"},
         {"GoSub/Return: modA.bas:21", "GoTo: modA.bas:25", "On Error Resume Next: modA.bas:18",
          "On Error GoTo: modA.bas:30", "型のない変数: modA.bas:11", "Variant の変数: modA.bas:12",
          "As Object: modA.bas:13, modA.bas:16", "CreateObject: modA.bas:17", "DefInt などの型の既定: modB.bas:2",
          "Option Base 1: modA.bas:3", "固定長文字列 (String * n): modA.bas:9",
          "VarPtr/StrPtr/ObjPtr/AddressOf: modA.bas:19, modA.bas:19", "CopyMemory などの Declare: modA.bas:5",
          "Printer オブジェクト: modA.bas:22"},
         {"modA.Unused=4", "modB.Helper=4", "modA.MessageBox=1", "modA.Rec=3"}},
    };
    for (const Case &c : cases) {
        // A fresh project for each case, so files from one case cannot change the rows of the
        // next.
        TempProject project;
        for (const File &file : c.files)
            project.Write(QString::fromUtf8(file.name), QString::fromUtf8(file.text));
        LoadOptions options = TempProject::CodeWithReferences();
        // measure is set for this load; the assert below then stops the case before the assessment
        // is dereferenced if none came back.
        options.measure = true;
        const LoadedProject loaded = project.Load("p.vbp", options);
        ASSERT_TRUE(loaded.assessment) << c.what;
        const Assessment &a = *loaded.assessment;
        EXPECT_EQ(Rows(a, "controls"), c.controls) << c.what;
        EXPECT_EQ(Rows(a, "components"), c.components) << c.what;
        EXPECT_EQ(Rows(a, "libraries"), c.libraries) << c.what;
        EXPECT_EQ(Rows(a, "constructs"), c.constructs) << c.what;
        EXPECT_EQ(Rows(a, "unused"), c.unused) << c.what;
    }
}

// A group of two projects in their own folders: sizes is expected to give one row for each project
// and then the total. For example, A has frmA's 17 lines plus modA's 6, which is 23, and the total
// is 23 + 6 = 29. Its 4 controls are frmA's two TextBoxes, the ListView and the Data control.
TEST(Assessment, SizesCountEachProjectOfAGroupAndTheTotal)
{
    TempProject project;
    project.Write("a/a.vbp", "Type=Exe\nForm=frmA.frm\nModule=modA; modA.bas\nName=\"A\"\n");
    project.Write("a/frmA.frm", QString::fromUtf8(kFormA));
    project.Write("a/modA.bas", QString::fromUtf8(kFormsModule));
    project.Write("b/b.vbp", "Type=Exe\nModule=modB; modB.bas\nName=\"B\"\n");
    project.Write("b/modB.bas", QString::fromUtf8(kModuleB));
    // The projects are named with backslash paths relative to the group file.
    project.Write("g.vbg", "VBGROUP 5.0\nStartupProject=a\\a.vbp\nProject=b\\b.vbp\n");
    LoadOptions options = TempProject::CodeWithReferences();
    options.measure = true;
    const LoadedProject loaded = project.Load("g.vbg", options);
    ASSERT_TRUE(loaded.assessment);
    QStringList sizes;
    for (const Assessment::Size &size : loaded.assessment->sizes) {
        QStringList kinds;
        // Kinds are written in the order membersByKind holds them, for example "FORM 1,MODULE 1".
        for (const auto &[kind, count] : size.membersByKind)
            kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
        sizes << QStringLiteral("%1: %2 members (%3), %4 lines, %5 code, %6 procedures, %7 declarations, %8 forms, "
                                "%9 controls")
                     .arg(size.project)
                     .arg(size.members)
                     .arg(kinds.join(u','))
                     .arg(size.lines)
                     .arg(size.codeLines)
                     .arg(size.procedures)
                     .arg(size.declarations)
                     .arg(size.forms)
                     .arg(size.controls);
    }
    EXPECT_EQ(sizes,
              QStringList({"A: 2 members (FORM 1,MODULE 1), 23 lines, 3 code, 2 procedures, 0 declarations, 1 forms, "
                           "4 controls",
                           "B: 1 members (MODULE 1), 6 lines, 1 code, 1 procedures, 0 declarations, 0 forms, "
                           "0 controls",
                           "合計: 3 members (FORM 1,MODULE 2), 29 lines, 4 code, 3 procedures, 0 declarations, "
                           "1 forms, 4 controls"}));
}

// The same Component is reused across calls, so each check reads only fields that the preceding
// successful call filled.
TEST(Assessment, ComponentLinesAreReadOrRefused)
{
    Assessment::Component c;
    // Everything after the fourth '#' is the description, including a '#' inside it, so it comes
    // out as "OLE Automation # 2".
    ASSERT_TRUE(ReadComponentLine(u"Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\stdole2.tlb#OLE "
                                  u"Automation # 2",
                                  c));
    EXPECT_TRUE(c.reference);
    EXPECT_EQ(c.guid, "{00020430-0000-0000-C000-000000000046}");
    EXPECT_EQ(c.version, "2.0");
    EXPECT_EQ(c.file, "..\\stdole2.tlb");
    EXPECT_EQ(c.description, "OLE Automation # 2");
    ASSERT_TRUE(ReadComponentLine(u"Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX", c));
    EXPECT_FALSE(c.reference);
    EXPECT_FALSE(c.projectFile);
    EXPECT_EQ(c.file, "MSCOMCTL.OCX");
    // A project of the group, or on disk, named by its file.
    for (const char16_t *line : {u"Reference=*\\A..\\CorLib\\CorLib.vbp", u"Object=*\\a..\\CorLib\\CorLib.vbp"}) {
        ASSERT_TRUE(ReadComponentLine(line, c));
        EXPECT_TRUE(c.projectFile);
        EXPECT_EQ(c.reference, QStringView(line).startsWith(u"Reference"));
        EXPECT_EQ(c.file, "..\\CorLib\\CorLib.vbp");
        EXPECT_EQ(c.description, "CorLib");
        EXPECT_TRUE(c.guid.isEmpty() && c.version.isEmpty());
    }
    // Refused: a key other than Reference or Object, an empty value, a line without '=', and *\G
    // or *\A with nothing after it.
    for (const char16_t *line :
         {u"Module=modA; modA.bas", u"Object=", u"Reference", u"Reference=*\\G", u"Reference=*\\A"})
        EXPECT_FALSE(ReadComponentLine(line, c)) << QString::fromUtf16(line).toStdString();
}
