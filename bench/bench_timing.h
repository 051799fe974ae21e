#pragma once

// What the benchmarks measure with: one run's wall time, and the median of the runs.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The time `work` takes, in milliseconds.
inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}
