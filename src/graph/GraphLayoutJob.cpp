#include "graph/GraphLayoutJob.h"

#include "base/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// Set in the child's environment to the parent's process id: the child lays out and ends.
constexpr char kChildVariable[] = "KESTRUNE_GRAPH_LAYOUT_PARENT";
// The child's answer: this, the length of the layout in bytes and a line end; the layout; the SVG.
constexpr char kAnswerStart[] = "kestrune-layout ";

// The child's whole life, run before main so that it needs nothing of the program it is part of
// (no window, no arguments): DOT on standard input, the answer on standard output and status 0, or
// why not on standard error and status 1.
void LayOutAsChild()
{
    const char *parent = std::getenv(kChildVariable);
    if (!parent)
        return;
#ifdef __linux__
    // Dies with its parent, whatever way the parent ends; and ends if the parent already has.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (QByteArray(parent).toLongLong() != static_cast<qint64>(getppid()))
        std::_Exit(1);
#endif
    // Bytes as they are: on Windows a stream in text mode would turn line ends into CR LF and stop
    // at a Ctrl+Z.
    Platform::SetBinaryMode(stdin);
    Platform::SetBinaryMode(stdout);
    QByteArray dot;
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        dot.append(buffer, static_cast<qsizetype>(read));
    const GraphRenderer::Result result = GraphRenderer::Render(QString::fromUtf8(dot));
    if (!result.Rendered()) {
        std::fputs(result.error.toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const QByteArray answer =
        kAnswerStart + QByteArray::number(result.layout.size()) + '\n' + result.layout + result.svg;
    std::fwrite(answer.constData(), 1, static_cast<std::size_t>(answer.size()), stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(LayOutAsChild)

namespace {

// This program's own image: on Linux the running one even when its file has since been replaced.
QString ChildProgram()
{
#ifdef __linux__
    if (QFileInfo::exists(QStringLiteral("/proc/self/exe")))
        return QStringLiteral("/proc/self/exe");
#endif
    // Elsewhere by its name (under Wine a "/proc/self/exe" is Wine's own program).
    return Platform::ProgramFile();
}

// A child that lays out the DOT text, started.
std::unique_ptr<QProcess> StartChild(const QString &dot)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QString::number(QCoreApplication::applicationPid()));
    process->setProcessEnvironment(environment);
    process->setProgram(ChildProgram());
    process->start();
    process->write(dot.toUtf8());
    process->closeWriteChannel();
    return process;
}

} // namespace

GraphRenderer::Result GraphLayoutJob::ReadAnswer(const QByteArray &answer)
{
    GraphRenderer::Result result;
    constexpr qsizetype start = sizeof kAnswerStart - 1;
    const qsizetype lineEnd = answer.indexOf('\n');
    bool ok = answer.startsWith(kAnswerStart) && lineEnd > start;
    const qint64 length = ok ? answer.mid(start, lineEnd - start).toLongLong(&ok) : 0;
    if (!ok || length < 0 || length > answer.size() - lineEnd - 1) {
        result.error = QStringLiteral("the layout's answer is broken");
        return result;
    }
    result.layout = answer.mid(lineEnd + 1, length);
    result.svg = answer.mid(lineEnd + 1 + length);
    return result;
}

namespace {

// The picture of a child that has ended, or why there is none.
GraphRenderer::Result ResultOf(QProcess &process)
{
    GraphRenderer::Result result;
    if (process.error() == QProcess::FailedToStart) {
        result.error = QStringLiteral("the layout could not be started: %1").arg(process.errorString());
    } else if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        result = GraphLayoutJob::ReadAnswer(process.readAllStandardOutput());
    } else {
        result.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        if (result.error.isEmpty())
            result.error = QStringLiteral("the layout ended unexpectedly");
    }
    return result;
}

// Ends a child at once; killed, it is gone within moments, so the wait is short.
void Kill(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

GraphLayoutJob::GraphLayoutJob(QObject *parent) : QObject(parent) {}

GraphLayoutJob::~GraphLayoutJob()
{
    Abandon();
}

void GraphLayoutJob::Start(const QString &dot)
{
    Abandon();
    if (!GraphRenderer::IsAvailable()) {
        // Nothing to run: why not comes from the event loop, as a picture would.
        QMetaObject::invokeMethod(
            this,
            [this, run = mRun, result = GraphRenderer::Render(dot)] {
                if (run == mRun)
                    emit Finished(result);
            },
            Qt::QueuedConnection);
        return;
    }
    mProcess = StartChild(dot);
    connect(mProcess.get(), &QProcess::finished, this, &GraphLayoutJob::OnEnded);
    connect(mProcess.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A child that never started sends no "finished".
        if (error == QProcess::FailedToStart)
            OnEnded();
    });
}

void GraphLayoutJob::Abandon()
{
    ++mRun;
    if (!mProcess)
        return;
    mProcess->disconnect(this);
    Kill(*mProcess);
    mProcess.reset();
}

bool GraphLayoutJob::Running() const
{
    return mProcess != nullptr;
}

qint64 GraphLayoutJob::ProcessId() const
{
    return mProcess ? mProcess->processId() : 0;
}

void GraphLayoutJob::OnEnded()
{
    if (!mProcess)
        return;
    const GraphRenderer::Result result = ResultOf(*mProcess);
    // Called from the process's own signal: it goes once that has returned.
    QProcess *ended = mProcess.release();
    ended->disconnect(this);
    ended->deleteLater();
    emit Finished(result);
}

GraphRenderer::Result GraphLayoutJob::RenderWithin(const QString &dot, int budgetMs, bool *timedOut)
{
    if (timedOut)
        *timedOut = false;
    if (!GraphRenderer::IsAvailable())
        return GraphRenderer::Render(dot);
    const std::unique_ptr<QProcess> process = StartChild(dot);
    if (!process->waitForFinished(std::max(budgetMs, 0)) && process->state() != QProcess::NotRunning) {
        Kill(*process);
        if (timedOut)
            *timedOut = true;
        GraphRenderer::Result result;
        result.error = QStringLiteral("Graphviz took longer than %1 ms").arg(budgetMs);
        return result;
    }
    return ResultOf(*process);
}
