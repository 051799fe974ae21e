#pragma once

#include "core/time_source.h"

#include <time.h>

class SystemTimeSource : public ITimeSource
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 bootTimeMs() const override
    {
        // CLOCK_BOOTTIME, not CLOCK_MONOTONIC (QElapsedTimer's): the latter stops during
        // suspend, so a countdown would lose the time asleep.
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};
