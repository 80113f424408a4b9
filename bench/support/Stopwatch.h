#pragma once

#include <QElapsedTimer>

#include <ctime>

// Wall-clock and processor time together: the machine is shared, so the wall clock also shows
// the waits for a core, and the processor time shows the work.
class Stopwatch final {
public:
    Stopwatch() { Restart(); }
    void Restart()
    {
        mWall.start();
        mCpu = CpuMs();
    }
    double WallMs() const { return static_cast<double>(mWall.nsecsElapsed()) / 1e6; }
    double ElapsedCpuMs() const { return CpuMs() - mCpu; }

private:
    static double CpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    QElapsedTimer mWall;
    double mCpu = 0;
};
