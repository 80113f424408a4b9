/*
 * Passes the first report at once, then one per elapsed interval.
 */
#include "app/ProgressThrottle.h"

ProgressThrottle::ProgressThrottle(qint64 intervalMs) : mInterval(intervalMs)
{
    mClock.start();
}

bool ProgressThrottle::DueAt(qint64 nowMs)
{
    if (mLast >= 0 && nowMs - mLast < mInterval)
        return false;
    mLast = nowMs;
    return true;
}
