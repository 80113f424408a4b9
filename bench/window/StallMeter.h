#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest time between two turns of the event loop, measured by a timer that asks to run every
// few milliseconds: whatever it waits beyond that, the window could not answer either.
class StallMeter final : public QObject {
public:
    static constexpr int kTickMs = 2;

    StallMeter()
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(kTickMs);
        connect(&mTimer, &QTimer::timeout, this, [this] { mLongest = std::max(mLongest, mClock.restart()); });
    }
    void Start()
    {
        mLongest = 0;
        mClock.start();
        mTimer.start();
    }
    qint64 Stop()
    {
        mTimer.stop();
        return std::max(mLongest, mClock.elapsed());
    }

private:
    QTimer mTimer;
    QElapsedTimer mClock;
    qint64 mLongest = 0;
};
