#pragma once

#include <QElapsedTimer>

// Lets a few dozen progress reports a second through out of the hundreds of thousands that a load
// makes: the first one at once, then one whenever the interval has passed since the last one let
// through. Asked on one thread at a time.
class ProgressThrottle final {
public:
    static constexpr qint64 kIntervalMs = 40;

    explicit ProgressThrottle(qint64 intervalMs = kIntervalMs);

    // Whether a report is due now.
    bool Due() { return DueAt(mClock.elapsed()); }
    // The same at a given time in milliseconds, which never goes back.
    bool DueAt(qint64 nowMs);

private:
    QElapsedTimer mClock;
    qint64 mInterval;
    qint64 mLast = -1; // none let through yet
};
