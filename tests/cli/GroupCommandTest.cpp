// kestrune-report on a project group: the tree, the list and --uncheck with the group's keys, and
// one report holding each project in turn.

#include "ReportRun.h"
#include "base/TextCodec.h"
#include "support/SampleGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Reports are read as windows-31j, their default encoding. A file that cannot be opened yields
// "(missing)", so the content checks that follow fail with that text shown.
QString ReadReport(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? TextCodec::Decode(file.readAll(), "windows-31j") : QString("(missing)");
}

} // namespace

// In a group, each key is prefixed with its project's name and a colon, and --tree and --procs
// both use those prefixed keys.
TEST(GroupCommand, TreeAndListUseTheGroupsKeys)
{
    TempProject folder;
    const QString group = folder.Path(WriteSampleGroup(folder));
    const ReportRun tree = RunReport({"--tree", "--mode", "none", group});
    EXPECT_EQ(tree.status, 0);
    // The first project in the group, App, begins the tree at depth 0, followed by its own Info
    // folder.
    EXPECT_TRUE(tree.out.startsWith("0\tApp:App.vbp\tApp.vbp\tPROJECT\n1\tApp:Info\t情報\tFOLDER1\n"))
        << tree.out.toStdString();
    EXPECT_TRUE(tree.out.contains("\n0\tLib:Lib.vbp\tLib.vbp\tPROJECT\n")) << tree.out.toStdString();
    EXPECT_TRUE(tree.out.contains("\n3\tLib:Common.Helper\tPublic Sub Helper\tSUB\n")) << tree.out.toStdString();
    // The missing project is a problem naming the group file's line.
    EXPECT_TRUE(tree.err.contains(QDir::toNativeSeparators(QFileInfo(group).absoluteFilePath()) + ":6: "))
        << tree.err.toStdString();

    const ReportRun procs = RunReport({"--procs", "--mode", "none", group});
    // In --procs, the parent field is group-qualified too: Lib:LibClass.
    EXPECT_TRUE(procs.out.contains("Lib:LibClass.Compute\tCompute\tLib:LibClass\tPUBLIC\tFUNCTION\tPublic Function "
                                   "Compute(n)\n"))
        << procs.out.toStdString();
}

// Unchecking Lib:Lib.vbp and Other:Other.vbp drops those whole projects. Unchecking App:Info and
// Ctl:Info drops only those two projects' Info folders.
TEST(GroupCommand, OneReportHoldsEachTickedProjectInTurn)
{
    TempProject folder;
    const QString group = folder.Path(WriteSampleGroup(folder));
    const QString text = folder.Path("group.txt");
    const QString html = folder.Path("group.htm");
    // SOURCE_DATE_EPOCH fixes the footer's time so that the ending can be compared exactly. It is
    // unset straight after the run so the tests that follow do not inherit it.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const ReportRun run =
        RunReport({"--mode", "none", "--switches", "", "--uncheck", "Lib:Lib.vbp", "--uncheck", "Other:Other.vbp",
                   "--uncheck", "App:Info", "--uncheck", "Ctl:Info", "--text", text, "--html", html, group});
    qunsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QString textReport = ReadReport(text);
    const qsizetype app = textReport.indexOf("ファイル名: App.vbp\r\nパス: ");
    const qsizetype ctl = textReport.indexOf("ファイル名: Ctl.vbp\r\nパス: ");
    // The App section begins at offset 0, with no group header before it.
    EXPECT_EQ(app, 0) << textReport.toStdString();
    EXPECT_GT(ctl, app);
    EXPECT_FALSE(textReport.contains("ファイル名: Lib.vbp")) << textReport.toStdString();
    EXPECT_FALSE(textReport.contains("ファイル名: Other.vbp")) << textReport.toStdString();
    // There is one footer for the whole report, not one per project.
    EXPECT_EQ(textReport.count("Created By "), 1);
    // Between Ctl.vbp and its controls folder there is no Info line, because Ctl:Info was
    // unchecked.
    EXPECT_TRUE(textReport.mid(ctl).contains("-\r\n. Ctl.vbp\r\n.. コントロール\r\n.. 参照設定\r\n.. ファイル\r\n... "
                                             "Gauge.ctl(Gauge)\r\n.... Public Sub Refresh2\r\n-"))
        << textReport.toStdString();
    EXPECT_TRUE(textReport.endsWith("\r\n2023/11/14 22:13\r\n")) << textReport.toStdString();

    const QString htmlReport = ReadReport(html);
    EXPECT_TRUE(htmlReport.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>. Group1.vbg</TITLE>\r\n"))
        << htmlReport.toStdString();
    // One HTML document wraps both projects, and each project has its own file-name header row
    // (count 2).
    EXPECT_EQ(htmlReport.count("<HTML>"), 1);
    EXPECT_EQ(htmlReport.count("</HTML>"), 1);
    EXPECT_EQ(htmlReport.count("<BODY"), 1);
    EXPECT_EQ(htmlReport.count("<TD><FONT color=#FFFFFF>ファイル名 "), 2) << htmlReport.toStdString();
    EXPECT_LT(htmlReport.indexOf("App.vbp"), htmlReport.indexOf("Ctl.vbp"));
}
