// The web report of the generated 20,000-procedure project (call trees, cut at the node budget of a
// million nodes) against its static HTML report: the sizes, the time to write each, and how long
// headless Chromium takes to show each one's first screen, against a blank page.
//
// Usage: kestrune_web_report_bench [PROCEDURES | --project PROJECT.vbp|GROUP.vbg] [--keep FOLDER]
// Chromium is Debian's (/usr/bin/chromium); without it only the sizes and write times are printed.
// The page notes in its body when its first screen was drawn (performance.now(), from the start of
// navigation), which --dump-dom prints. Steps in the page (opening, searching) are timed by
// bench/report/web_report_steps.py when Debian's python3-selenium is there.

#include "Stopwatch.h"
#include "load/ProjectLoad.h"
#include "report/HtmlReport.h"
#include "report/ReportFacts.h"
#include "report/ReportSource.h"
#include "report/WebReport.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kProceduresPerMember = 25;
constexpr int kBrowserBudgetMs = 60000;
const QString kChromium = QStringLiteral("/usr/bin/chromium");

struct Shown {
    double wallMs = -1;  // the whole run of the browser, start to exit
    double readyMs = -1; // the page's own note, when it has one
    bool finished = false;
};

// Runs headless Chromium on the page until it has loaded it and printed its DOM.
Shown ShowInChromium(const QString &page)
{
    QProcess chromium;
    chromium.setProgram(kChromium);
    chromium.setArguments({"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                           "--window-size=1200,800", "--dump-dom", "file://" + QFileInfo(page).absoluteFilePath()});
    Stopwatch clock;
    chromium.start();
    Shown shown;
    if (!chromium.waitForFinished(kBrowserBudgetMs)) {
        chromium.kill();
        chromium.waitForFinished(5000);
        return shown;
    }
    shown.finished = true;
    shown.wallMs = clock.WallMs();
    static const QRegularExpression note(QStringLiteral("data-first-screen-ms=\"([0-9.]+)\""));
    const QRegularExpressionMatch match = note.match(QString::fromUtf8(chromium.readAllStandardOutput()));
    if (match.hasMatch())
        shown.readyMs = match.captured(1).toDouble();
    return shown;
}

void PrintShown(const char *what, const Shown &shown)
{
    if (!shown.finished) {
        std::printf("  %-28s not shown within %d s\n", what, kBrowserBudgetMs / 1000);
        return;
    }
    if (shown.readyMs >= 0)
        std::printf("  %-28s browser run %7.0f ms, first screen drawn at %6.0f ms\n", what, shown.wallMs,
                    shown.readyMs);
    else
        std::printf("  %-28s browser run %7.0f ms\n", what, shown.wallMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int procedures = 20000;
    QString keep;
    QString given;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--keep") && i + 1 < arguments.size())
            keep = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--project") && i + 1 < arguments.size())
            given = arguments.at(++i);
        else
            procedures = arguments.at(i).toInt();
    }
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;

    SyntheticProjectSize size;
    size.style = SyntheticProjectSize::Style::FewCalls;
    size.procedures = procedures;
    size.proceduresPerMember = kProceduresPerMember;
    size.seed = 7;
    const QString projectPath = given.isEmpty() ? SyntheticProject::Large(size).WriteTo(folder + "/project") : given;
    LoadedProject project = LoadProject(projectPath, LoadOptions());
    if (!project.loaded)
        return 1;
    std::printf("%s: %d procedures, %d nodes with call trees%s\n",
                given.isEmpty() ? "generated project" : qPrintable(QFileInfo(given).fileName()),
                project.procedures.Count(), project.tree.Count(),
                project.cutAtNodes > 0 ? " (cut at the node budget)" : "");

    ReportSource source = ReportSourceOf(project);

    const QString html = folder + "/report.htm";
    const QString web = folder + "/report.html";
    Stopwatch clock;
    if (!HtmlReport::Write(html, source).Written())
        return 1;
    const double htmlMs = clock.WallMs();
    clock.Restart();
    if (!WebReport::Write(web, source, project.procedures, project.xref).Written())
        return 1;
    const double webMs = clock.WallMs();
    const qint64 htmlBytes = QFileInfo(html).size();
    const qint64 webBytes = QFileInfo(web).size();
    std::printf("static HTML report: %11lld bytes, written in %6.0f ms\n", static_cast<long long>(htmlBytes), htmlMs);
    std::printf("web report:         %11lld bytes, written in %6.0f ms\n", static_cast<long long>(webBytes), webMs);
    std::printf("web / static:       %11.4f (a tenth or less is the aim)\n",
                static_cast<double>(webBytes) / static_cast<double>(htmlBytes));

    if (!QFileInfo::exists(kChromium)) {
        std::printf("no %s: the browser times are left out\n", qPrintable(kChromium));
        return 0;
    }
    const QString blank = folder + "/blank.html";
    {
        QFile file(blank);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("<!DOCTYPE html><html><body></body></html>\n");
    }
    std::printf("headless Chromium, each page opened once after one warm-up run:\n");
    ShowInChromium(blank);
    PrintShown("blank page", ShowInChromium(blank));
    PrintShown("web report", ShowInChromium(web));
    PrintShown("web report, again", ShowInChromium(web));
    PrintShown("static HTML report", ShowInChromium(html));

    std::fflush(stdout);
    // The steps in the page, when Debian's python3-selenium can drive the browser.
    const QString steps = QStringLiteral(KESTRUNE_BENCH_SOURCE_DIR "/web_report_steps.py");
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {steps, QFileInfo(web).absoluteFilePath(), given.isEmpty() ? QStringLiteral("Proc1") : QStringLiteral("Sub")});
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        std::printf("the steps in the page were not timed (%s failed; it needs chromium-driver and python3-selenium)\n",
                    qPrintable(steps));
    if (!keep.isEmpty())
        std::printf("pages kept in %s\n", qPrintable(folder));
    return 0;
}
