// The sizes worked out before writing (a report's, a tree listing's) against what is then written,
// byte for byte, on projects that hold what makes counting hard: characters code page 932 has
// no place for, half-width kana, characters outside the BMP, lone surrogates, "&<>" that HTML
// escapes, long names, groups and call entries shown with and without their member.

#include "load/ProjectLoad.h"
#include "project/TreeSearch.h"
#include "project/TreeText.h"
#include "report/HtmlReport.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "support/SampleGroup.h"
#include "support/SyntheticProject.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <functional>

namespace {

// A text full of the characters that take unlike sizes: ASCII with "&<>", kanji, half-width kana,
// Latin-1 letters code page 932 writes as "?", a character outside the BMP.
const QString kMixed = QString::fromUtf8("a&b<c>d 漢字 ｶﾅ é¥§ \xF0\x9F\x98\x80 end");
// A member file name with characters that markup escapes; Windows allows no "<" or ">" in one.
#ifdef Q_OS_WIN
const QString kMarkupFileName = QString::fromUtf8("a&'b'é\xF0\x9F\x98\x80ｶﾅ.bas");
#else
const QString kMarkupFileName = QString::fromUtf8("a&<b>é\xF0\x9F\x98\x80ｶﾅ.bas");
#endif

// One project for the table: where it comes from and how it is loaded.
struct Case {
    const char *name;
    std::function<LoadedProject(TempProject &)> load;
};

LoadOptions WithCallTrees(bool rev = false)
{
    LoadOptions options;
    options.switches.Call = !rev;
    options.switches.Rev = rev;
    options.maxNodes = 4000;
    return options;
}

// A tree made by hand, with texts no loaded file gives in code page 932: lone surrogates at the
// start, middle and end of texts and keys, a pair, and call entries of such procedures shown
// with their member.
LoadedProject HandMadeTree()
{
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    LoadedProject project;
    project.loaded = true;
    project.path = QStringLiteral("/nowhere/Hand.vbp");
    ProjectTree &tree = project.tree;
    const NodeIndex root = tree.Add(kNoNode, "Hand.vbp", "Hand.vbp", ImageKey::Project);
    const NodeIndex folder = tree.Add(root, "File", kMixed, ImageKey::Folder1);
    const NodeIndex member = tree.Add(folder, QString("m") + high, QString("m") + high + "(m)", ImageKey::Module);
    const QString texts[] = {QString("p1 ") + high,       QString(low) + "p2",         QString("p3 ") + high + high,
                             QString("p4 ") + high + "¥", QString("p5 ") + high + low, kMixed + high};
    std::vector<NodeIndex> procedures;
    int i = 0;
    for (const QString &text : texts)
        procedures.push_back(tree.Add(member, QStringLiteral("m.p%1").arg(++i), text, ImageKey::Sub));
    for (const NodeIndex caller : procedures) {
        for (const NodeIndex callee : procedures) {
            const NodeIndex call = tree.AddCallNode(caller, callee, (caller + callee) % 2 == 0);
            tree.AddCallNode(call, caller, (caller + callee) % 3 == 0);
        }
    }
    project.projects.push_back({project.path, QString(), root});
    return project;
}

const Case kCases[] = {
    {"the demo project",
     [](TempProject &) { return LoadProject(QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp"), WithCallTrees()); }},
    {"generated projects, call trees",
     [](TempProject &folder) {
         return LoadProject(SyntheticProject::Tricky(7).WriteTo(folder.Folder()), WithCallTrees());
     }},
    {"generated projects, caller trees",
     [](TempProject &folder) {
         return LoadProject(SyntheticProject::Tricky(11).WriteTo(folder.Folder()), WithCallTrees(true));
     }},
    {"a group",
     [](TempProject &folder) {
         const QString group = WriteSampleGroup(folder);
         return LoadProject(folder.Path(group), WithCallTrees());
     }},
    {"names and texts of every size, read as UTF-8",
     [](TempProject &folder) {
         const QString name = "Mod" + QString(300, u'x');
         folder.Write("p.vbp",
                      "Type=Exe\nTitle=" + kMixed + "\nModule=" + name + "; " + kMarkupFileName +
                          "\nModule=modB; b.bas\n",
                      "utf-8");
         folder.Write(kMarkupFileName, "Public Sub Go()\n  Call Stop\n  Call modB.Stop\nEnd Sub\n", "utf-8");
         folder.Write("b.bas", "Public Sub Stop()\n  Call Go\nEnd Sub\nPublic Const C = \"" + kMixed + "\"\n", "utf-8");
         LoadOptions options = WithCallTrees();
         options.encoding = "utf-8";
         return LoadProject(folder.Path("p.vbp"), options);
     }},
    {"a hand-made tree with lone surrogates", [](TempProject &) { return HandMadeTree(); }},
};

ReportSource SourceOf(const LoadedProject &project, ReportEncoding encoding)
{
    ReportSource source = ReportSourceOf(project);
    source.encoding = encoding;
    source.clock = [] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4)); };
    return source;
}

std::int64_t FileSize(const QString &path)
{
    return QFile::exists(path) ? QFile(path).size() : -1;
}

struct Report {
    const char *file;
    ReportResult (*write)(const QString &, const ReportSource &);
    ReportFile::Size (*measure)(const ReportSource &);
};

const Report kReports[] = {{"r.txt", &TextReport::Write, &TextReport::Measure},
                           {"r.htm", &HtmlReport::Write, &HtmlReport::Measure}};

} // namespace

TEST(ReportSize, TheWorkedOutSizeIsTheSizeWritten)
{
    for (const Case &c : kCases) {
        TempProject folder;
        LoadedProject project = c.load(folder);
        ASSERT_TRUE(project.loaded) << c.name;
        // Whole, then with parts unticked.
        for (const int untickEvery : {0, 5}) {
            if (untickEvery > 0) {
                for (NodeIndex node = 3; node < project.tree.Count(); node += untickEvery)
                    project.tree.SetChecked(node, false);
            }
            for (const ReportEncoding encoding : {ReportEncoding::Cp932, ReportEncoding::Utf8}) {
                const ReportSource source = SourceOf(project, encoding);
                std::int64_t entries = 0;
                for (const NodeIndex root : project.tree.Roots())
                    entries += ReportOutline(project.tree, root).Count();
                for (const Report &report : kReports) {
                    const std::string what = std::string(c.name) + ", " + report.file +
                                             (encoding == ReportEncoding::Utf8 ? ", UTF-8" : ", 932") +
                                             (untickEvery ? ", some unticked" : "");
                    const ReportFile::Size size = report.measure(source);
                    ASSERT_TRUE(report.write(folder.Path(report.file), source).Written()) << what;
                    EXPECT_EQ(size.bytes, FileSize(folder.Path(report.file))) << what;
                    if (!project.group) {
                        EXPECT_EQ(size.entries, entries) << what;
                    }
                }
            }
        }
    }
}

TEST(ReportSize, TheTreeListingsWorkedOutSizeIsItsUtf8Size)
{
    for (const Case &c : kCases) {
        TempProject folder;
        const LoadedProject project = c.load(folder);
        ASSERT_TRUE(project.loaded) << c.name;
        const ProjectTree &tree = project.tree;
        EXPECT_EQ(TreeLinesSize(tree), FormatTreeLines(tree).toUtf8().size()) << c.name;
        // The quick bound reads only lengths, and is never below.
        EXPECT_GE(TreeLinesMostSize(tree), TreeLinesSize(tree)) << c.name;

        // The lines of the nodes chosen, as --find prints them, in the order chosen sees them.
        for (const QString &query : {QString("p"), QString("Stop"), QString("x"), QString("nothing at all")}) {
            TreeSearch search(tree, query);
            std::vector<NodeIndex> seen;
            QByteArray lines;
            const std::int64_t size = TreeLinesSize(tree, [&](NodeIndex node) {
                seen.push_back(node);
                if (!search.Matches(node))
                    return false;
                lines += FormatTreeLine(tree, node).toUtf8();
                return true;
            });
            EXPECT_EQ(size, lines.size()) << c.name << ", " << query.toStdString();
            std::vector<NodeIndex> displayOrder;
            VisitInDisplayOrder(tree, [&](NodeIndex node) { displayOrder.push_back(node); });
            EXPECT_EQ(seen, displayOrder) << c.name;
        }
    }
}

TEST(ReportSize, Utf8SizeCountsAsToUtf8Writes)
{
    const QChar high(char16_t(0xD800));
    const QChar low(char16_t(0xDC00));
    const QString texts[] = {QString(),
                             kMixed,
                             QString(high),
                             QString(low) + "a",
                             QString(high) + high + low,
                             QString(high) + "a" + low + high,
                             QString(QChar(char16_t(0x7F))) + QChar(char16_t(0x80)) + QChar(char16_t(0x7FF)) +
                                 QChar(char16_t(0x800)) + QChar(char16_t(0xFFFF))};
    for (const QString &text : texts)
        EXPECT_EQ(Utf8Size(text), text.toUtf8().size()) << text.toStdString();
    // Runs of ASCII are counted eight characters at a time: every other character, a pair and a
    // lone surrogate at every place in and across those blocks.
    for (const QString &other : {QString(QChar(char16_t(0x80))), QString(QChar(char16_t(0x3042))), QString(high) + low,
                                 QString(high), QString(low)}) {
        for (int before = 0; before <= 18; ++before) {
            for (const int after : {0, 1, 7, 8, 9}) {
                const QString text = QString(before, u'a') + other + QString(after, u'b') + other;
                EXPECT_EQ(Utf8Size(text), text.toUtf8().size()) << text.toStdString();
            }
        }
    }
}
