#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What one run of a program cost, as the system counted it for the whole process and everything it
// waited for: processor time (user and system), wall-clock time, peak resident memory.
struct ProcessFigures {
    int status = -1;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMb = 0;
};

// Runs a program (argv[0] looked up in PATH) with standard output to stdoutFile (empty: thrown
// away) and standard error thrown away, and waits for it.
ProcessFigures RunProcess(const QStringList &argv, const QString &stdoutFile = QString());

// The median of values (0 for none).
double Median(QList<double> values);
// The slope of the least-squares line through the points (x, y).
double Slope(const QList<double> &x, const QList<double> &y);
// The slope of log y over log x: 1 for linear growth, 2 for quadratic.
double LogLogSlope(const QList<double> &x, const QList<double> &y);

// The machine's load average over the last minute, as uptime shows it.
QString LoadAverage();

// Runs each command of a set once per round, in turn, for rounds rounds, so that the commands of
// one round see the same load on the machine; returns the figures by command and round.
QList<QList<ProcessFigures>> RunPaired(const QList<QStringList> &commands, int rounds);
