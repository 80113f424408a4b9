// Benchmark of kestrune-lsp: what it costs from initialize to the first answer against
// `kestrune-report --xref --calls code` on the same project (processor time and peak memory, as
// ratios of paired runs), then each request's time in one session (median and worst): definition
// and references of a name used 1,000 times, incoming calls of a procedure with 400 callers,
// workspace symbols, and a changed member of 10,000 lines read again: from the didChange sent to
// the publishDiagnostics of that change (each change cuts the member's chain of calls at another
// procedure, so that its diagnostics differ from the last), and to the answer of the request sent
// right after it.
//
//   kestrune_lsp_bench [--project PATH] [--runs N] [--requests N] [--keep DIR] [--server EXE]
//   kestrune_lsp_bench --changes [--whole] [--requests N] [--server EXE] [--vs EXE]
//   kestrune_lsp_bench --first-answer PROJECT [--server EXE]
//
// Without --project, a project made for it (70,000 lines) in a temporary folder (in DIR, kept, with
// --keep); with one, only the paired load runs and workspace symbols. --server runs that program
// instead of the one built with the benchmark. --changes measures the changed member alone; with
// --vs, two servers side by side, changed in turn (A B A B ...), with the ratio pair by pair.
// --whole sends each change as the member's whole text, as some editors do.
// --first-answer only starts the server on the project, waits for its first answer and ends it: a
// whole process to time from outside.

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
#include <memory>
#include <vector>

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
    Session(const QString &server, const QString &project)
    {
        mProcess.start(server, {});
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
    int SendRequest(const QString &method, const QJsonObject &params)
    {
        const int id = mNext++;
        Send({{"id", id}, {"method", method}, {"params", params}});
        return id;
    }
    QJsonObject Request(const QString &method, const QJsonObject &params)
    {
        return Answer(SendRequest(method, params));
    }
    QJsonObject Answer(int id)
    {
        return WaitFor([id](const QJsonObject &m) { return !m.contains("method") && m.value("id").toInt(-1) == id; });
    }
    // The next diagnostics published for the file.
    QJsonObject Diagnostics(const QString &uri)
    {
        return WaitFor([&uri](const QJsonObject &m) {
            return m.value("method").toString() == "textDocument/publishDiagnostics" &&
                   m.value("params")["uri"].toString() == uri;
        });
    }
    // The first message the predicate takes (the others are passed over); empty when none comes.
    template <typename Wanted> QJsonObject WaitFor(Wanted &&wanted)
    {
        for (;;) {
            while (auto incoming = mStream.Next()) {
                if (wanted(incoming->message))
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

// The big member opened in a session, then changed as an editor changes it (one line replaced, the
// last change's line put back; or, whole, its whole text sent again) and read again, timed.
class ChangeRun final {
public:
    ChangeRun(Session &session, const MadeProject &made, bool whole)
        : mSession(session), mPath(made.bigFile), mUri(Uri(made.bigFile)), mWhole(whole)
    {
        QFile big(made.bigFile);
        big.open(QIODevice::ReadOnly);
        const QString text = QString::fromLatin1(big.readAll());
        mLines = text.split(QStringLiteral("\r\n"));
        mSession.Send(
            {{"method", "textDocument/didOpen"},
             {"params",
              QJsonObject{{"textDocument",
                           QJsonObject{{"uri", mUri}, {"languageId", "vb"}, {"version", 1}, {"text", text}}}}}});
        mSession.Request("workspace/symbol", {{"query", "\x01"}});
    }
    // Change i cuts the chain of calls (each Big<p> calls Big<p + 1>) at another procedure near the
    // end: those after it are called by none, so the member's diagnostics change each time. The
    // milliseconds until its diagnostics and until the answer of a request sent after it.
    std::pair<double, double> Step(int i)
    {
        const int procedures = static_cast<int>(mLines.size() - 1) / 6;
        const int cut = procedures - 2 - i % 40;
        const int line = 1 + 6 * cut + 3; // "    If y > 0 Then y = Big<cut + 1>(y - 1)"
        const QString cutText = QStringLiteral("    If y > 0 Then y = y - 1");
        QJsonArray changes;
        if (mWhole) {
            QStringList lines = mLines;
            lines[line] = cutText;
            changes.append(QJsonObject{{"text", lines.join(QStringLiteral("\r\n"))}});
        } else {
            if (mCutLine >= 0)
                changes.append(Replace(mCutLine, mLines[mCutLine]));
            changes.append(Replace(line, cutText));
        }
        mCutLine = line;
        QElapsedTimer timer;
        timer.start();
        mSession.Send({{"method", "textDocument/didChange"},
                       {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", mUri}, {"version", i + 2}}},
                                              {"contentChanges", changes}}}});
        const int id = mSession.SendRequest("textDocument/definition", At(mPath, 3, 20));
        mSession.Diagnostics(mUri);
        const double diagnostics = timer.nsecsElapsed() / 1e6;
        mSession.Answer(id);
        return {diagnostics, timer.nsecsElapsed() / 1e6};
    }

private:
    QJsonObject Replace(int line, const QString &text) const
    {
        const int length = static_cast<int>(mLines[line].size());
        return {{"range", QJsonObject{{"start", QJsonObject{{"line", line}, {"character", 0}}},
                                      {"end", QJsonObject{{"line", line}, {"character", length}}}}},
                {"text", text}};
    }

    Session &mSession;
    QString mPath, mUri;
    QStringList mLines;
    int mCutLine = -1;
    bool mWhole = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString projectPath, keep, server = KESTRUNE_LSP_EXE, other;
    int runs = 5, requests = 30;
    bool changesOnly = false, whole = false;
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "--first-answer") {
        if (args.size() == 5 && args[3] == "--server")
            server = QFileInfo(args[4]).absoluteFilePath();
        Session session(server, QFileInfo(args[2]).absoluteFilePath());
        return session.Request("workspace/symbol", {{"query", "\x01"}}).contains("result") ? 0 : 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--changes")
            changesOnly = true;
        else if (args[i] == "--whole")
            whole = true;
        else if (i + 1 == args.size())
            break;
        else if (args[i] == "--project")
            projectPath = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--runs")
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == "--requests")
            requests = std::max(1, args[++i].toInt());
        else if (args[i] == "--keep")
            keep = args[++i];
        else if (args[i] == "--server")
            server = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--vs")
            other = QFileInfo(args[++i]).absoluteFilePath();
    }
    QTemporaryDir temp;
    MadeProject made;
    if (projectPath.isEmpty() || changesOnly) {
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        made = MakeProject(keep.isEmpty() ? temp.path() : QFileInfo(keep).absoluteFilePath());
        projectPath = made.vbp;
    }
    Print("kestrune-lsp on %s; load average %s\n", qPrintable(projectPath), qPrintable(LoadAverage()));

    if (changesOnly) {
        // One session per server, changed in turn with the same changes.
        QStringList servers = {server};
        if (!other.isEmpty())
            servers << other;
        std::vector<std::unique_ptr<Session>> sessions;
        std::vector<std::unique_ptr<ChangeRun>> changes;
        for (const QString &exe : servers) {
            sessions.push_back(std::make_unique<Session>(exe, projectPath));
            changes.push_back(std::make_unique<ChangeRun>(*sessions.back(), made, whole));
        }
        QList<QList<double>> diagnostics(servers.size()), answers(servers.size());
        QList<double> ratio;
        for (int i = 0; i < requests + 1; ++i) {
            for (qsizetype s = 0; s < servers.size(); ++s) {
                const auto [untilDiagnostics, untilAnswer] = changes[static_cast<std::size_t>(s)]->Step(i);
                if (i == 0)
                    continue; // warm-up
                diagnostics[s] << untilDiagnostics;
                answers[s] << untilAnswer;
            }
            if (i > 0 && servers.size() == 2)
                ratio << diagnostics[0].back() / diagnostics[1].back();
        }
        Print("a 10,000-line member changed (%s) and read again, %d changes; load average %s:\n",
              whole ? "its whole text sent" : "one line", requests, qPrintable(LoadAverage()));
        for (qsizetype s = 0; s < servers.size(); ++s) {
            Print(" %s %s\n", s == 0 ? "A" : "B", qPrintable(servers[s]));
            Report("until its diagnostics", diagnostics[s], QStringLiteral("%1").arg(s == 0 ? "A" : "B"));
            Report("until the next answer", answers[s], QStringLiteral("%1").arg(s == 0 ? "A" : "B"));
        }
        if (!ratio.isEmpty())
            Print("  A/B until the diagnostics, pair by pair: median %.2f (min %.2f, max %.2f)\n", Median(ratio),
                  *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
        return 0;
    }

    // Paired: the report's load, then the server from initialize to its first answer.
    QList<double> cpuRatio, memoryRatio, reportCpu, serverCpu, reportMb, serverMb;
    for (int r = 0; r < runs + 1; ++r) {
        const ProcessFigures report = RunProcess({KESTRUNE_REPORT_EXE, "--xref", "--calls", "code", projectPath});
        Session session(server, projectPath);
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

    Session session(server, projectPath);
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

    ChangeRun change(session, made, whole);
    QList<double> untilAnswer;
    ms.clear();
    for (int i = 0; i < requests; ++i) {
        const auto [diagnostics, answer] = change.Step(i);
        ms << diagnostics;
        untilAnswer << answer;
    }
    Report("a 10,000-line member changed, read again", ms, QStringLiteral("until its diagnostics"));
    Report("a 10,000-line member changed, read again", untilAnswer, QStringLiteral("until the next answer"));
    return 0;
}
