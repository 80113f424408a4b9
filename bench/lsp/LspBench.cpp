// Benchmark of kestrune-lsp: what it costs from initialize to the first answer against
// `kestrune-report --xref --calls code` on the same project (processor time and peak memory, as
// ratios of paired runs), then each request's time in one session (median and worst): definition
// and references of a name used 1,000 times, incoming calls of a procedure with 400 callers,
// workspace symbols, and a changed member of 10,000 lines read again (until the answer to the
// request sent after the change, which waits for the new diagnostics).
//
//   kestrune_lsp_bench [--project PATH] [--runs N] [--requests N] [--keep DIR]
//   kestrune_lsp_bench --first-answer PROJECT
//
// Without --project, a project made for it (70,000 lines) in a temporary folder (in DIR, kept, with
// --keep); with one, only the paired load runs and workspace symbols. --first-answer only starts the
// server on the project, waits for its first answer and ends it: a whole process to time from outside.

#include "ProcessRun.h"
#include "lsp/MessageStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include <cstdio>

namespace {

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

// Where the made project has what the requests ask about.
struct MadeProject {
    QString vbp;
    QString useFile;    // a use of SHARED_VALUE (used 1,000 times) at line 3, column 8
    QString sharedFile; // Target (400 callers) declared at line 2, column 11
    QString bigFile;    // 10,000 lines
};

MadeProject MakeProject(const QString &folder)
{
    const auto write = [&](const QString &name, const QStringList &lines) {
        QFile file(folder + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    };
    QStringList project = {"Type=Exe", "Module=modShared; modShared.bas"};
    constexpr int kModules = 200, kProcedures = 50;
    // Main reaches every procedure, as in a real program, so that few are unused.
    QStringList shared = {"Attribute VB_Name = \"modShared\"", "Public Const SHARED_VALUE As Long = 1",
                          "Public Sub Target()", "End Sub", "Sub Main()"};
    for (int m = 0; m < kModules; ++m)
        shared << QStringLiteral("    Call P%1_0").arg(m);
    shared << "    Call Big0(1)"
           << "End Sub";
    write("modShared.bas", shared);
    for (int m = 0; m < kModules; ++m) {
        const QString name = QStringLiteral("mod%1").arg(m, 3, 10, QLatin1Char('0'));
        QStringList lines = {QStringLiteral("Attribute VB_Name = \"%1\"").arg(name)};
        for (int p = 0; p < kProcedures; ++p) {
            lines << QStringLiteral("Public Sub P%1_%2()").arg(m).arg(p) << "    Dim x As Long";
            lines << (p < 5 ? QStringLiteral("    x = SHARED_VALUE + %1").arg(p) : QStringLiteral("    x = %1").arg(p));
            lines << (p < 2 ? QStringLiteral("    Call Target") : QStringLiteral("    x = x + 1"));
            lines << (p + 1 < kProcedures ? QStringLiteral("    Call P%1_%2").arg(m).arg(p + 1)
                                          : QStringLiteral("    x = 0"));
            lines << "End Sub";
        }
        write(name + ".bas", lines);
        project << QStringLiteral("Module=%1; %1.bas").arg(name);
    }
    QStringList big = {"Attribute VB_Name = \"modBig\""};
    for (int p = 0; big.size() < 10000; ++p)
        big << QStringLiteral("Public Function Big%1(ByVal n As Long) As Long").arg(p) << "    Dim y As Long"
            << QStringLiteral("    y = n * %1").arg(p)
            << QStringLiteral("    If y > 0 Then y = Big%1(y - 1)").arg(p + 1) << QStringLiteral("    Big%1 = y").arg(p)
            << "End Function";
    write("modBig.bas", big);
    project << "Module=modBig; modBig.bas"
            << "Name=\"LspBench\"";
    write("Bench.vbp", project);
    return {folder + "/Bench.vbp", folder + "/mod000.bas", folder + "/modShared.bas", folder + "/modBig.bas"};
}

QString Uri(const QString &path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

// One kestrune-lsp process, driven as an editor drives it.
class Session final {
public:
    explicit Session(const QString &project)
    {
        mProcess.start(KESTRUNE_LSP_EXE, {});
        mProcess.waitForStarted();
        Send({{"id", mNext++},
              {"method", "initialize"},
              {"params", QJsonObject{{"rootUri", Uri(QFileInfo(project).absolutePath())},
                                     {"initializationOptions", QJsonObject{{"project", project}}},
                                     {"capabilities", QJsonObject()}}}});
        Answer(mNext - 1);
        Send({{"method", "initialized"}, {"params", QJsonObject()}});
    }
    ~Session()
    {
        Send({{"id", mNext++}, {"method", "shutdown"}});
        Send({{"method", "exit"}});
        mProcess.waitForFinished(60000);
    }
    void Send(QJsonObject message)
    {
        message.insert("jsonrpc", "2.0");
        mProcess.write(MessageStream::Frame(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    QJsonObject Request(const QString &method, const QJsonObject &params)
    {
        const int id = mNext++;
        Send({{"id", id}, {"method", method}, {"params", params}});
        return Answer(id);
    }
    QJsonObject Answer(int id)
    {
        for (;;) {
            while (auto incoming = mStream.Next()) {
                if (!incoming->message.contains("method") && incoming->message.value("id").toInt(-1) == id)
                    return incoming->message;
            }
            if (!mProcess.waitForReadyRead(120000))
                return {};
            mStream.Feed(mProcess.readAllStandardOutput());
        }
    }
    // The process's processor seconds and peak resident megabytes so far, as the system counts them.
    std::pair<double, double> Cost() const
    {
        const qint64 pid = mProcess.processId();
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        stat.open(QIODevice::ReadOnly);
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
        const double cpu = (fields.value(12).toDouble() + fields.value(13).toDouble()) / ticks;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        status.open(QIODevice::ReadOnly);
        double peakMb = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakMb = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return {cpu, peakMb};
    }

private:
    QProcess mProcess;
    MessageStream mStream;
    int mNext = 1;
};

QJsonObject At(const QString &path, int line, int character)
{
    return {{"textDocument", QJsonObject{{"uri", Uri(path)}}},
            {"position", QJsonObject{{"line", line}, {"character", character}}},
            {"context", QJsonObject{{"includeDeclaration", true}}}};
}

void Report(const char *what, QList<double> ms, const QString &size)
{
    const double worst = *std::max_element(ms.begin(), ms.end());
    Print("  %-44s median %7.2f ms  worst %7.2f ms  (%s)\n", what, Median(ms), worst, qPrintable(size));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString projectPath, keep;
    int runs = 5, requests = 30;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--first-answer") {
        Session session(QFileInfo(args[2]).absoluteFilePath());
        return session.Request("workspace/symbol", {{"query", "\x01"}}).contains("result") ? 0 : 1;
    }
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--project")
            projectPath = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--runs")
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == "--requests")
            requests = std::max(1, args[++i].toInt());
        else if (args[i] == "--keep")
            keep = args[++i];
    }
    QTemporaryDir temp;
    MadeProject made;
    if (projectPath.isEmpty()) {
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        made = MakeProject(keep.isEmpty() ? temp.path() : QFileInfo(keep).absoluteFilePath());
        projectPath = made.vbp;
    }
    Print("kestrune-lsp on %s; load average %s\n", qPrintable(projectPath), qPrintable(LoadAverage()));

    // Paired: the report's load, then the server from initialize to its first answer.
    QList<double> cpuRatio, memoryRatio, reportCpu, serverCpu, reportMb, serverMb;
    for (int r = 0; r < runs + 1; ++r) {
        const ProcessFigures report = RunProcess({KESTRUNE_REPORT_EXE, "--xref", "--calls", "code", projectPath});
        Session session(projectPath);
        session.Request("workspace/symbol", {{"query", "\x01"}});
        const auto [cpu, peakMb] = session.Cost();
        if (r == 0)
            continue; // warm-up
        reportCpu << report.cpuSeconds;
        serverCpu << cpu;
        reportMb << report.peakMb;
        serverMb << peakMb;
        cpuRatio << cpu / report.cpuSeconds;
        memoryRatio << peakMb / report.peakMb;
    }
    Print("initialize to first answer, %d paired runs:\n", runs);
    Print("  processor  server %.3f s, report %.3f s: ratio median %.2f (min %.2f, max %.2f)\n", Median(serverCpu),
          Median(reportCpu), Median(cpuRatio), *std::min_element(cpuRatio.begin(), cpuRatio.end()),
          *std::max_element(cpuRatio.begin(), cpuRatio.end()));
    Print("  peak memory server %.1f MB, report %.1f MB: ratio median %.2f\n", Median(serverMb), Median(reportMb),
          Median(memoryRatio));

    Session session(projectPath);
    session.Request("workspace/symbol", {{"query", "\x01"}});
    const auto timed = [&](const QString &method, const QJsonObject &params, int *count) {
        QList<double> ms;
        for (int i = 0; i < requests; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QJsonObject answer = session.Request(method, params);
            ms << timer.nsecsElapsed() / 1e6;
            if (count)
                *count = static_cast<int>(answer.value("result").toArray().size());
        }
        return ms;
    };
    int count = 0;
    Print("requests, %d each:\n", requests);
    QList<double> ms = timed("workspace/symbol", {{"query", "p1_"}}, &count);
    Report("workspace/symbol \"p1_\"", ms, QStringLiteral("%1 symbols").arg(count));
    if (made.vbp.isEmpty())
        return 0;
    ms = timed("textDocument/definition", At(made.useFile, 3, 8), &count);
    Report("definition of SHARED_VALUE", ms, QStringLiteral("%1 location").arg(count));
    ms = timed("textDocument/references", At(made.useFile, 3, 8), &count);
    Report("references of SHARED_VALUE", ms, QStringLiteral("%1 places").arg(count));
    const QJsonObject item = session.Request("textDocument/prepareCallHierarchy", At(made.sharedFile, 2, 11))["result"]
                                 .toArray()
                                 .first()
                                 .toObject();
    ms = timed("callHierarchy/incomingCalls", {{"item", item}}, &count);
    Report("incoming calls of Target", ms, QStringLiteral("%1 callers").arg(count));

    // The big member opened, then changed whole and asked again each time.
    QFile big(made.bigFile);
    big.open(QIODevice::ReadOnly);
    const QString text = QString::fromLatin1(big.readAll());
    session.Send({{"method", "textDocument/didOpen"},
                  {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", Uri(made.bigFile)},
                                                                      {"languageId", "vb"},
                                                                      {"version", 1},
                                                                      {"text", text}}}}}});
    session.Request("workspace/symbol", {{"query", "\x01"}});
    ms.clear();
    for (int i = 0; i < requests; ++i) {
        QElapsedTimer timer;
        timer.start();
        session.Send(
            {{"method", "textDocument/didChange"},
             {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", Uri(made.bigFile)}, {"version", i + 2}}},
                                    {"contentChanges",
                                     QJsonArray{QJsonObject{{"text", text + QStringLiteral("' %1\r\n").arg(i)}}}}}}});
        session.Request("textDocument/definition", At(made.bigFile, 3, 20));
        ms << timer.nsecsElapsed() / 1e6;
    }
    Report("a 10,000-line member changed, read again", ms, QStringLiteral("until the next answer"));
    return 0;
}
