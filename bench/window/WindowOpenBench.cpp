// How long the window takes to show a very large project tree: a generated tree of about a
// million nodes (members, one procedure each, call nodes below) is handed to the window as a
// finished load; the time until the tree is shown and painted is printed, then the time of
// 全展開's steps (each opens at most TreeNavigator::kMostOpenedAStep nodes; the first and the
// longest step, and all of them until nothing waits) and of 全圧縮, then an HTML report of the
// whole tree is saved through the window, with the longest time the event loop went without
// turning while it was written.
//   QT_QPA_PLATFORM=offscreen kestrune_window_open_bench [NODES]

#include "StallMeter.h"
#include "app/frmReport.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

namespace {

LoadedProject GenerateProject(int wantedNodes)
{
    LoadedProject project;
    project.loaded = true;
    project.path = QStringLiteral("/generated/Big.vbp");
    ProjectTree &tree = project.tree;
    const NodeIndex root = tree.Add(kNoNode, "Big.vbp", "Big.vbp", ImageKey::Project);
    for (const char *folder : {"Info", "Object", "Reference"})
        tree.Add(root, folder, folder, ImageKey::Folder1, ImageKey::Folder2);
    const NodeIndex files = tree.Add(root, "File", "ファイル", ImageKey::Folder1, ImageKey::Folder2);
    constexpr int kMembers = 1000;
    const int callsPerMember = std::max(1, wantedNodes / kMembers - 2);
    for (int m = 0; m < kMembers; ++m) {
        const QString member = QStringLiteral("mod%1").arg(m, 4, 10, QLatin1Char('0'));
        const NodeIndex memberNode = tree.Add(files, member, member + ".bas(" + member + ")", ImageKey::Module);
        const NodeIndex proc = tree.Add(memberNode, member + ".Run", "Public Sub Run()", ImageKey::Sub);
        for (int c = 0; c < callsPerMember; ++c)
            tree.AddCallNode(proc, proc, false);
    }
    tree.SetAllChecked(true);
    return project;
}

// Answers the save dialog with one file and every question with No.
class SavePrompts final : public PromptBox {
public:
    explicit SavePrompts(const QString &file) : mFile(file) {}
    int ShowMessage(QWidget *, const QString &text, int) override
    {
        // The question about a report this large is answered yes: the report is what is timed.
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return kIdYes;
    }
    void CloseMessage() override {}
    bool AskText(QWidget *, const QString &, QString &, const QString &) override { return false; }
    void ShowAbout(QWidget *, const ApplicationInfo &) override {}
    bool OpenInBrowser(const QUrl &) override { return false; }
    bool ShowFileDialog(QWidget *, FileDialogRequest &request, FileDialogMode) override
    {
        request.fileName = mFile;
        return true;
    }

private:
    QString mFile;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir folder;
    SavePrompts prompts(folder.filePath(QStringLiteral("Big.htm")));
    frmReport window(prompts, folder.filePath(QStringLiteral("Kestrune.ini")));
    window.Start(QString());

    QElapsedTimer clock;
    clock.start();
    LoadedProject project = GenerateProject(wanted);
    const qint64 generated = clock.restart();
    const int nodes = project.tree.Count();
    window.FinishLoad(std::move(project));
    const qint64 installed = clock.elapsed();
    window.findChild<QTreeView *>("trvReport")->viewport()->repaint();
    const qint64 painted = clock.elapsed();
    // 全展開 as the menu gives it, again while a step stops with nodes waiting.
    TreeNavigator &navigator = window.Navigator();
    QTreeView *view = window.findChild<QTreeView *>("trvReport");
    bool waiting = true;
    int firstStepOpened = 0;
    QObject::connect(&navigator, &TreeNavigator::ExpansionShown, [&](const ExpansionProgress &progress) {
        if (!progress.stopped)
            return;
        waiting = true;
        if (firstStepOpened == 0)
            firstStepOpened = progress.opened;
    });
    int steps = 0;
    qint64 firstStep = 0;
    qint64 longestStep = 0;
    clock.restart();
    while (waiting) {
        waiting = false;
        QElapsedTimer step;
        step.start();
        navigator.ExpandAll(true);
        view->viewport()->repaint();
        const qint64 stepMs = step.elapsed();
        if (steps++ == 0)
            firstStep = stepMs;
        longestStep = std::max(longestStep, stepMs);
    }
    const qint64 expanded = clock.restart();
    navigator.ExpandAll(false);
    view->viewport()->repaint();
    const qint64 collapsed = clock.elapsed();

    QEventLoop saving;
    bool written = false;
    QObject::connect(&window, &frmReport::SaveFinished, &saving, [&](bool ok) {
        written = ok;
        saving.quit();
    });
    StallMeter stalls;
    clock.restart();
    stalls.Start();
    if (window.Reports().SaveHtmlReport())
        saving.exec();
    const qint64 longestStall = stalls.Stop();
    const qint64 saved = clock.elapsed();
    const qint64 bytes = QFileInfo(folder.filePath(QStringLiteral("Big.htm"))).size();

    std::printf("nodes %d\ngenerate %lld ms\nshown (closing steps of the load) %lld ms\nshown and painted %lld ms\n"
                "expand all: first step %lld ms (%d nodes opened; 0: all at once), longest step %lld ms, "
                "%d steps in %lld ms\n"
                "collapse all %lld ms\n"
                "HTML report %s, %lld bytes, in %lld ms; longest event-loop stall meanwhile %lld ms\n",
                nodes, static_cast<long long>(generated), static_cast<long long>(installed),
                static_cast<long long>(painted), static_cast<long long>(firstStep), firstStepOpened,
                static_cast<long long>(longestStep), steps, static_cast<long long>(expanded),
                static_cast<long long>(collapsed), written ? "written" : "NOT written", static_cast<long long>(bytes),
                static_cast<long long>(saved), static_cast<long long>(longestStall));
    return written ? 0 : 1;
}
