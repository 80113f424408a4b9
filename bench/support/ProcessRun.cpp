/*
 * Runs a command as a child process and measures it: wall time, processor time, exit status and
 * peak resident memory. The other functions reduce such figures: a median, a least-squares slope
 * and its log-log form. A load-average reader and a runner that repeats several commands in turn
 * round out the set.
 */
#include "ProcessRun.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double NowSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

ProcessFigures RunProcess(const QStringList &argv, const QString &stdoutFile)
{
    // The byte arrays are kept in storage so the char pointers in args stay valid up to execvp,
    // which needs the list ended by a null pointer.
    std::vector<QByteArray> storage;
    for (const QString &arg : argv)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &arg : storage)
        args.push_back(arg.data());
    args.push_back(nullptr);
    const QByteArray outPath = stdoutFile.isEmpty() ? QByteArray("/dev/null") : stdoutFile.toLocal8Bit();

    rusage before{};
    // RUSAGE_CHILDREN adds up every waited-for child, so the difference of the readings before and
    // after gives this run's share.
    getrusage(RUSAGE_CHILDREN, &before);
    const double start = NowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        // Standard output goes to the given file, or to /dev/null when none is given; standard
        // error is always discarded. A failed exec exits with 127.
        dup2(out, 1);
        dup2(null, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    ProcessFigures figures;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    figures.wallSeconds = NowSeconds() - start;
    // A child ended by a signal reports -1.
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Processor time of the child and of everything it waited for (a shell's pipeline).
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    figures.cpuSeconds =
        Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) - Seconds(before.ru_stime);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    figures.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return figures;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // For example, {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Slope(const QList<double> &x, const QList<double> &y)
{
    // Only the length of the shorter list is used. For x {1, 2, 3} and y {2, 4, 6}, sxy is 4 and
    // sxx is 2, giving 2. With no spread in x it returns 0.
    const qsizetype n = std::min(x.size(), y.size());
    double mx = 0, my = 0;
    for (qsizetype i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0, sxx = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

double LogLogSlope(const QList<double> &x, const QList<double> &y)
{
    QList<double> lx, ly;
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
        // Values are clamped to 1e-9 before the log, so zero gives no infinity. The slope is then
        // the growth exponent: y doubling whenever x doubles gives 1.
        lx << std::log(std::max(x[i], 1e-9));
        ly << std::log(std::max(y[i], 1e-9));
    }
    return Slope(lx, ly);
}

QString LoadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The first three fields are the 1, 5 and 15 minute load averages.
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

QList<QList<ProcessFigures>> RunPaired(const QList<QStringList> &commands, int rounds)
{
    // Each round runs every command once, so drift in machine load falls on all of them alike;
    // figures[c][round] holds the result.
    QList<QList<ProcessFigures>> figures(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype c = 0; c < commands.size(); ++c)
            figures[c] << RunProcess(commands[c]);
    }
    return figures;
}
