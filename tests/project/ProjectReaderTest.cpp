/*
 * Writes small projects into a temporary folder, loads them through LoadProject and compares the
 * LoadedProject with what the reader must produce. FormatTreeLines renders the tree as one
 * tab-separated line per node: level, key, text and image. The tests also read problems, with
 * their file and line, and the loaded and cancelled flags. The cases cover refused paths, and how
 * property, member, reference and object lines become nodes. Others cover path and encoding
 * handling, stopping midway and repeatable results.
 */
#include "project/ProjectReader.h"
#include "load/ProjectLoad.h"
#include "project/TreeText.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A form whose single Begin line names it frmMain and whose Form_Load calls the Init defined in
// kModMain.
const char *kFormMain = "VERSION 5.00\n"
                        "Begin VB.Form frmMain \n"
                        "   Caption         =   \"メイン\"\n"
                        "End\n"
                        "Attribute VB_Name = \"frmMain\"\n"
                        "Private Sub Form_Load()\n"
                        "    Call Init\n"
                        "End Sub\n";
const char *kModMain = "Attribute VB_Name = \"modMain\"\n"
                       "Public Sub Init()\n"
                       "    ' 初期化\n"
                       "End Sub\n";

// The example project of the tree model: one of every kind of upper node.
void WriteDemo(TempProject &project)
{
    // The Object and Reference lines show in the tree by their last file name, and the Reference
    // adds the part after its last # in parentheses, as BuildsTheExampleTree expects.
    project.Write("Demo.vbp", "Type=Exe\n"
                              "Title=\"Demo\"\n"
                              "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\n"
                              "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
                              "C:\\Windows\\System32\\stdole2.tlb#OLE Automation\n"
                              "Form=frmMain.frm\n"
                              "Module=modMain; modMain.bas\n");
    project.Write("frmMain.frm", kFormMain);
    project.Write("modMain.bas", kModMain);
}

// Renders the whole tree so a test can compare it as one string.
QString TreeOf(const LoadedProject &loaded)
{
    return FormatTreeLines(loaded.tree);
}

QStringList ProblemsOf(const LoadedProject &loaded)
{
    QStringList out;
    for (const Problem &p : loaded.problems)
        out << p.ToString();
    return out;
}

} // namespace

TEST(ProjectReader, BuildsTheExampleTree)
{
    TempProject project;
    WriteDemo(project);
    const LoadedProject loaded = project.Load("Demo.vbp");
    // ASSERT rather than EXPECT, because every check below reads the loaded tree.
    ASSERT_TRUE(loaded.loaded);
    EXPECT_FALSE(loaded.cancelled);
    EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemsOf(loaded).join('\n').toStdString();
    // Properties land in Info in file order. The form's procedure gets the EVENT image and the
    // module's procedure gets SUB. Procedure keys join the member and procedure names with a dot.
    EXPECT_EQ(TreeOf(loaded).toStdString(), "0\tDemo.vbp\tDemo.vbp\tPROJECT\n"
                                            "1\tInfo\t情報\tFOLDER1\n"
                                            "2\tTYPE\t種類 Exe\tINFOITEM\n"
                                            "2\tTITLE\tタイトル Demo\tINFOITEM\n"
                                            "1\tObject\tコントロール\tFOLDER1\n"
                                            "2\tMSCOMCTL.OCX\tMSCOMCTL.OCX\tOBJECT\n"
                                            "1\tReference\t参照設定\tFOLDER1\n"
                                            "2\tstdole2.tlb\tstdole2.tlb(OLE Automation)\tREFERENCE\n"
                                            "1\tFile\tファイル\tFOLDER1\n"
                                            "2\tfrmMain\tfrmMain.frm(frmMain)\tFORM\n"
                                            "3\tfrmMain.Form_Load\tPrivate Sub Form_Load\tEVENT\n"
                                            "2\tmodMain\tmodMain.bas(modMain)\tMODULE\n"
                                            "3\tmodMain.Init\tPublic Sub Init\tSUB\n");
}

TEST(ProjectReader, EndsAllTickedWithoutTags)
{
    TempProject project;
    WriteDemo(project);
    const LoadedProject loaded = project.Load("Demo.vbp");
    const ProjectTree &tree = loaded.tree;
    // A load leaves every node ticked and no tag set, and the procedure list holds two entries,
    // Form_Load and Init.
    for (NodeIndex i = 0; i < tree.Count(); ++i)
        EXPECT_TRUE(tree.Checked(i)) << tree.Key(i).toStdString();
    EXPECT_FALSE(tree.HasTags());
    EXPECT_EQ(loaded.procedures.Count(), 2);
}

TEST(ProjectReader, RefusesPathsThatAreNoProjectFile)
{
    TempProject project;
    project.Write("notes.txt", "Type=Exe\n");
    struct Case {
        QString path;
        const char *why;
    } cases[] = {
        {"", "empty path"},
        {project.Path("missing.vbp"), "no such file"},
        {project.Path("notes.txt"), "another extension"},
        {project.Folder(), "a folder"},
    };
    // Every refused path yields an unloaded result with an empty tree and exactly one problem.
    for (const Case &c : cases) {
        const LoadedProject loaded = LoadProject(c.path, TempProject::NoCallTrees());
        EXPECT_FALSE(loaded.loaded) << c.why;
        EXPECT_EQ(loaded.tree.Count(), 0) << c.why;
        EXPECT_EQ(loaded.problems.size(), 1) << c.why;
    }
}

TEST(ProjectReader, AcceptsQuotedPathsAndCapitalExtension)
{
    TempProject project;
    project.Write("UPPER.VBP", "Type=Exe\n");
    // The path arrives wrapped in double quotes, and the file has an upper-case extension; the
    // root key keeps the file name's case.
    const LoadedProject quoted = LoadProject('"' + project.Path("UPPER.VBP") + '"', TempProject::NoCallTrees());
    ASSERT_TRUE(quoted.loaded);
    EXPECT_EQ(quoted.tree.Key(quoted.tree.Root()), "UPPER.VBP");
}

TEST(ProjectReader, PropertiesOnlyGiveInfoItemsInFileOrder)
{
    TempProject project;
    // No node comes from the section header, the blank line, Name, or the "Form " line with its
    // blank before "=". The File folder stays empty, but all upper folders still exist, and Title
    // precedes Type as in the file.
    project.Write("p.vbp", "[MS Transaction Server]\nTitle=\"Demo\"\n\nType=Exe\nName=\"X\"\nForm =frm.frm\n");
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_EQ(TreeOf(loaded).toStdString(), "0\tp.vbp\tp.vbp\tPROJECT\n"
                                            "1\tInfo\t情報\tFOLDER1\n"
                                            "2\tTITLE\tタイトル Demo\tINFOITEM\n"
                                            "2\tTYPE\t種類 Exe\tINFOITEM\n"
                                            "1\tObject\tコントロール\tFOLDER1\n"
                                            "1\tReference\t参照設定\tFOLDER1\n"
                                            "1\tFile\tファイル\tFOLDER1\n");
}

TEST(ProjectReader, RemovesEveryDoubleQuoteAndTrimsBlanks)
{
    TempProject project;
    // Every quote goes, so the Title value becomes The Best Tool once the outer blanks are
    // trimmed. Command32="" leaves an empty value, and its text keeps the blank after the label.
    project.Write("p.vbp", "Title=  \"The \"\"Best\"\" Tool\"  \nCommand32=\"\"\n");
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")), "タイトル The Best Tool");
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"COMMAND32")), "コマンドライン引数 ");
}

TEST(ProjectReader, NamesMembersAndSortsTheFileFolder)
{
    TempProject project;
    // The members arrive in an order that sorting must change. Each Class line names its member
    // before the semicolon, so b.cls is zeta and a.cls is Alpha.
    project.Write("p.vbp", "Module=modMain; modMain.bas\nForm=frmMain.frm\nClass=zeta; b.cls\nClass=Alpha; a.cls\n");
    project.Write("frmMain.frm", kFormMain);
    project.Write("modMain.bas", kModMain);
    project.Write("a.cls", "");
    project.Write("b.cls", "");
    const LoadedProject loaded = project.Load("p.vbp");
    const ProjectTree &tree = loaded.tree;
    QStringList texts;
    for (NodeIndex child : tree.Children(tree.Find(u"File")))
        texts << tree.Text(child);
    // Ordered without regard to letter case.
    EXPECT_EQ(texts, QStringList({"a.cls(Alpha)", "b.cls(zeta)", "frmMain.frm(frmMain)", "modMain.bas(modMain)"}));
    // The image follows the kind of project line, Form or Class.
    EXPECT_EQ(tree.Image(tree.Find(u"frmMain")), ImageKey::Form);
    EXPECT_EQ(tree.Image(tree.Find(u"zeta")), ImageKey::Class);
}

TEST(ProjectReader, ReadMemberNameTakesTheLastWordOfTheFirstBeginLine)
{
    // Only the first Begin line counts, so the nested control is ignored. A text with only a
    // VB_Name attribute gives no name here, and each row overwrites the same file.
    struct Case {
        const char *text;
        const char *name;
    } cases[] = {
        {"VERSION 5.00\nBegin VB.Form frmMain\nBegin VB.CommandButton cmdOK\nEnd\n", "frmMain"},
        {"   Begin   VB.UserControl  ctlGauge  \n", "ctlGauge"}, // trimmed, then split at single blanks
        {"Attribute VB_Name = \"modX\"\nSub Main()\nEnd Sub\n", ""},
        {"begin VB.Form lower\n", ""}, // "Begin" is case-sensitive
        {"", ""},
    };
    TempProject project;
    for (const Case &c : cases) {
        const QString path = project.Write("m.frm", QString::fromUtf8(c.text));
        EXPECT_EQ(ProjectReader::ReadMemberName(path), c.name) << c.text;
    }
    // A missing file gives an empty name rather than failing.
    EXPECT_EQ(ProjectReader::ReadMemberName(project.Path("none.frm")), "");
}

TEST(ProjectReader, MemberProblemsAreRecordedAndTheLoadGoesOn)
{
    TempProject project;
    project.Write("p.vbp", "Module=modGone; gone.bas\n" // missing file: node stays, no declarations
                           "Module=\n"                  // names no file: no node
                           "Form=NoBegin.frm\n"         // no Begin line: VB_Name
                           "Class=Bare.cls\n"           // neither: the base name
                           "Module=modMain; modMain.bas\n"
                           "Module=modMain; other.bas\n"      // duplicate member name
                           "Module=File; file.bas\n"          // named like a folder: keyed "[File]"
                           "Reference=broken#1\n"             // too few fields
                           "Reference=*\\A..\\Lib\\Lib.vbp\n" // another project
                           "Object=*\\A..\\Ctl\\prjCtl.vbp\n"
                           "Object={GUID}#1.0\n");
    project.Write("NoBegin.frm", "Attribute VB_Name = \"frmNamed\"\n");
    project.Write("Bare.cls", "Option Explicit\n");
    project.Write("modMain.bas", kModMain);
    project.Write("other.bas", kModMain);
    project.Write("file.bas", "");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    const ProjectTree &tree = loaded.tree;
    EXPECT_NE(tree.Find(u"modGone"), kNoNode);
    EXPECT_EQ(tree.ChildCount(tree.Find(u"modGone")), 0);
    EXPECT_NE(tree.Find(u"frmNamed"), kNoNode);
    EXPECT_EQ(tree.Text(tree.Find(u"Bare")), "Bare.cls(Bare)");
    EXPECT_EQ(tree.Text(tree.Find(u"modMain")), "modMain.bas(modMain)");
    // Lines pointing at other projects become nodes named by the project file, and the one from an
    // Object line gets the Object image.
    EXPECT_EQ(tree.Text(tree.Find(u"Lib.vbp")), "Lib.vbp");
    EXPECT_EQ(tree.Image(tree.Find(u"prjCtl.vbp")), ImageKey::Object);
    // Five members are expected: modGone, frmNamed, Bare, the first modMain and [File]. The empty
    // Module line and the duplicate modMain add none.
    EXPECT_EQ(tree.ChildCount(tree.Find(u"File")), 5);
    EXPECT_EQ(tree.Text(tree.Find(u"[File]")), "file.bas(File)");

    QList<int> lines;
    for (const Problem &p : loaded.problems)
        lines << p.line;
    // The problem lines trace back to the .vbp: 1 for the missing gone.bas, 2 for the empty
    // Module, 6 for the duplicate modMain, 8 for the broken reference, and 11 for the last Object
    // line.
    EXPECT_EQ(lines, QList<int>({1, 2, 6, 8, 11})) << ProblemsOf(loaded).join('\n').toStdString();
    // Every problem is charged to the project file, including the one about the missing module
    // file.
    for (const Problem &p : loaded.problems)
        EXPECT_EQ(p.file, project.Path("p.vbp"));
}

TEST(ProjectReader, ResolvesBackslashPathsCaseInsensitively)
{
    TempProject project;
    // The files on disk differ in letter case from the .vbp lines. They sit below a folder whose
    // name has a blank and one whose name has parentheses.
    project.Write("Sub Dir/Common/MODUTIL.BAS", "Public Function Clamp(x)\nEnd Function\n");
    project.Write("Sub Dir/Old(2)/modOld.bas", "Sub Legacy()\nEnd Sub\n");
    project.Write("proj/p.vbp", "Module=modUtil; ..\\sub dir\\common\\modUtil.bas\n"
                                "Module=modOld; ..\\Sub Dir\\Old(2)\\modOld.bas\n");
    // The working directory must be the same after the load as before it.
    const QString before = QDir::currentPath();
    const LoadedProject loaded = project.Load("proj/p.vbp");
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemsOf(loaded).join('\n').toStdString();
    EXPECT_NE(loaded.tree.Find(u"modUtil.Clamp"), kNoNode);
    // A folder with "(" in its name does not cut the path short.
    EXPECT_NE(loaded.tree.Find(u"modOld.Legacy"), kNoNode);
    // modUtil sits at level 2 (root, File, member), so the disk folders on its path add no levels.
    EXPECT_EQ(loaded.tree.Level(loaded.tree.Find(u"modUtil")), 2);
}

TEST(ProjectReader, DecodesCodePage932AndUtf8WithByteOrderMark)
{
    TempProject project;
    // The .vbp and モジュール.bas hold Japanese text without a byte order mark, which the test name
    // says is read as code page 932. utf.bas starts with a UTF-8 byte order mark and uses CRLF
    // endings.
    project.Write("日本語.vbp", "Title=\"在庫管理\"\nModule=modあ; モジュール.bas\nModule=modU; utf.bas\n");
    project.Write("モジュール.bas", "Public Sub 初期化()\n    ' ～①\nEnd Sub\n");
    project.WriteBytes("utf.bas", "\xEF\xBB\xBFPublic Sub 表示()\r\nEnd Sub\r\n");
    const LoadedProject loaded = project.Load("日本語.vbp");
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemsOf(loaded).join('\n').toStdString();
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")), "タイトル 在庫管理");
    EXPECT_NE(loaded.tree.Find(u"modあ.初期化"), kNoNode);
    EXPECT_NE(loaded.tree.Find(u"modU.表示"), kNoNode);
}

TEST(ProjectReader, LineEndsMayBeCrLfOrCr)
{
    TempProject project;
    // Both files are rewritten in windows-31j with each line ending in turn. Every ending must
    // still yield the TYPE item and procedure A.
    for (const QString &end : {QString("\n"), QString("\r"), QString("\r\n")}) {
        project.Write("p.vbp", "Type=Exe\nModule=m; m.bas\n", "windows-31j", end);
        project.Write("m.bas", "Sub A()\nx = 1\nEnd Sub\n", "windows-31j", end);
        const LoadedProject loaded = project.Load("p.vbp");
        EXPECT_NE(loaded.tree.Find(u"TYPE"), kNoNode);
        EXPECT_NE(loaded.tree.Find(u"m.A"), kNoNode);
    }
}

TEST(ProjectReader, AStopRequestEndsTheReadingButTheClosingStepsRun)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=a; a.bas\nModule=b; b.bas\n");
    project.Write("a.bas", "Sub A()\nCall B\nEnd Sub\n");
    project.Write("b.bas", "Sub B()\nEnd Sub\n");
    // Handed to the load through options.stop and set from the progress callback.
    std::atomic<bool> stop{false};
    LoadOptions options = TempProject::NoCallTrees();
    options.stop = &stop;
    int linesSeen = 0;
    options.progress = [&](const LoadProgress &progress) {
        // The second Reading report sets the flag, so only Type=Exe is taken: TYPE exists but
        // module a does not.
        if (progress.phase == LoadProgress::Phase::Reading && ++linesSeen == 2)
            stop = true; // as if the user stopped while the first line was handled
    };
    const LoadedProject loaded = project.Load("p.vbp", options);
    // A stopped load still counts as loaded and reports cancelled, and its tree still ends all
    // ticked without tags.
    EXPECT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.cancelled);
    EXPECT_NE(loaded.tree.Find(u"TYPE"), kNoNode);
    EXPECT_EQ(loaded.tree.Find(u"a"), kNoNode);
    EXPECT_FALSE(loaded.tree.HasTags());
    for (NodeIndex i = 0; i < loaded.tree.Count(); ++i)
        EXPECT_TRUE(loaded.tree.Checked(i));
}

TEST(ProjectReader, LoadingTwiceGivesTheSameTree)
{
    TempProject project;
    WriteDemo(project);
    // Two loads of the same files must render to identical text.
    EXPECT_EQ(TreeOf(project.Load("Demo.vbp")), TreeOf(project.Load("Demo.vbp")));
}
