// Writes the text report and the HTML report of a generated tree of a million nodes, three
// times each, and prints the best time of each. Usage: kestrune_report_bench [OUTPUT_FOLDER]

#include "project/ProjectTree.h"
#include "report/HtmlReport.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMembers = 2000;
constexpr int kProceduresPerMember = 20;
constexpr int kCallsPerProcedure = 4; // each with kCallsPerCall calls below it
constexpr int kCallsPerCall = 5;

// The shape of a large loaded project: folders, members with Japanese names, procedures, and two
// levels of call nodes under every procedure: 1 002 005 nodes.
ProjectTree BuildTree()
{
    ProjectTree tree;
    const NodeIndex root = tree.Add(kNoNode, "Big.vbp", "Big.vbp", ImageKey::Project);
    tree.Add(root, "Info", "情報", ImageKey::Folder1);
    tree.Add(root, "Object", "コントロール", ImageKey::Folder1);
    tree.Add(root, "Reference", "参照設定", ImageKey::Folder1);
    const NodeIndex file = tree.Add(root, "File", "ファイル", ImageKey::Folder1);
    std::vector<NodeIndex> procedures;
    procedures.reserve(kMembers * kProceduresPerMember);
    for (int m = 0; m < kMembers; ++m) {
        const QString member = QStringLiteral("frm画面%1").arg(m);
        const NodeIndex memberNode =
            tree.Add(file, member, QStringLiteral("画面%1.frm(%2)").arg(m).arg(member), ImageKey::Form);
        for (int p = 0; p < kProceduresPerMember; ++p) {
            // "<", ">" and "&" make the HTML report escape on every procedure line.
            const QString name = QStringLiteral("処理<%1>&更新").arg(p);
            procedures.push_back(tree.Add(memberNode, member + u'.' + name, "Public Sub " + name, ImageKey::Sub));
        }
    }
    const auto count = static_cast<int>(procedures.size());
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < kCallsPerProcedure; ++c) {
            const NodeIndex call = tree.AddCallNode(procedures[i], procedures[(i * 7 + c + 1) % count], c % 2 == 0);
            for (int d = 0; d < kCallsPerCall; ++d)
                tree.AddCallNode(call, procedures[(i * 13 + d + 3) % count], d % 2 == 1);
        }
    }
    // Everything ticked but every tenth member, as after a load and a few clicks.
    tree.SetAllChecked(true);
    const auto &members = tree.Children(file);
    for (std::size_t m = 0; m < members.size(); m += 10)
        tree.SetSubtreeChecked(members[m], false);
    return tree;
}

double BestSeconds(const std::function<bool()> &run, int times)
{
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();

    QElapsedTimer timer;
    timer.start();
    const ProjectTree tree = BuildTree();
    std::printf("tree: %d nodes built in %.2f s\n", tree.Count(), timer.nsecsElapsed() / 1e9);

    ReportSource source;
    source.tree = &tree;
    source.projectPath = QStringLiteral("/nowhere/Big.vbp");

    int entries = 0;
    const double outlineSeconds = BestSeconds(
        [&] {
            entries = ReportOutline(tree).Count();
            return true;
        },
        3);
    std::printf("outline: %d entries in %.3f s\n", entries, outlineSeconds);

    const struct {
        const char *name;
        ReportResult (*write)(const QString &, const ReportSource &);
    } reports[] = {{"Big.txt", &TextReport::Write}, {"Big.htm", &HtmlReport::Write}};
    int status = 0;
    for (const auto &report : reports) {
        const QString path = folder + u'/' + QString::fromLatin1(report.name);
        const double seconds = BestSeconds(
            [&] {
                const ReportResult result = report.write(path, source);
                if (!result.Written())
                    std::fprintf(stderr, "%s\n", qPrintable(result.Message()));
                return result.Written();
            },
            3);
        if (seconds < 0) {
            status = 1;
            continue;
        }
        std::printf("%s: %.1f MB written in %.3f s (best of 3; target under 2 s)\n", report.name,
                    QFileInfo(path).size() / 1e6, seconds);
    }
    return status;
}
