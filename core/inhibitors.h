#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;

// A lock that a program holds against switching off, sleeping or idling (systemd-logind's
// inhibitors). The texts come from whichever program took the lock.
struct Inhibitor {
    QString what; // what it holds up, separated by colons: "shutdown:sleep", "idle", ...
    QString who;  // the program, as it names itself
    QString why;  // its reason, in its own words
    QString mode; // "block" or "delay"

    friend bool operator==(const Inhibitor &, const Inhibitor &) = default;
};

// The inhibitors of `all` that hold up a power-off: those whose `what` lists "shutdown" and whose
// mode is "block" or "delay", in their order.
QList<Inhibitor> shutdownInhibitors(const QList<Inhibitor> &all);

// One line for the user: "Firefox: Downloading a file (blocks)", "Backup (delays)". Line breaks
// and other control characters become spaces and long texts are cut, so a program's text cannot
// stretch the window or fake further lines.
QString describeInhibitor(const Inhibitor &inhibitor);

// Reads the system's inhibitors in the background.
class IInhibitorList
{
public:
    using Listed = std::function<void(const QList<Inhibitor> &)>;

    virtual ~IInhibitorList() = default;
    // Returns at once. `listed` runs later, once, in the caller's thread with every inhibitor (none
    // when they cannot be read); it does not run when `context` has been deleted by then.
    virtual void readInhibitors(QObject *context, Listed listed) = 0;
};
