#pragma once

#include <QDateTime>
#include <QElapsedTimer>

// Wall-clock time and a monotonic clock for durations, injectable so tests control time.
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    virtual QDateTime now() const = 0;          // local wall-clock time
    virtual qint64 monotonicMs() const = 0;     // never jumps; for stopwatch and countdown
};

class SystemTimeSource : public ITimeSource
{
public:
    SystemTimeSource() { m_start.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};
