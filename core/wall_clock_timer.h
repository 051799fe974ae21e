#pragma once

#include <QObject>

// A one-shot timer armed for a moment of the wall clock. Qt's timers count time on a clock that
// stops while the computer sleeps and ignores changes of the system clock, so a timer armed for
// "the next minute" would fire up to a minute late after a resume. This one fires at the moment
// itself across suspend, and at once when the system clock is set, so its user can look at the
// new time straight away.
class IWallClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Arms the timer for `msecsSinceEpoch` (UTC), replacing an earlier moment.
    virtual void startAt(qint64 msecsSinceEpoch) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    // The moment was reached, or the system clock was set while the timer was armed.
    void fired();
};
