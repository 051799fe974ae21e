#pragma once

#include <QString>

#include <functional>

class QObject;

// Whether the computer can be switched off from this program, as the system answers before it is
// asked to do it.
enum class PowerOffAbility {
    Possible,     // it can ("yes"), perhaps after the system asks for a password ("challenge")
    NotAllowed,   // the system does not let this user switch it off ("no")
    NotAvailable, // the system cannot switch it off at all ("na")
    NoLogind,     // nothing on the system bus answers for systemd-logind
    NoBus,        // the system bus cannot be reached
    Unknown,      // no answer that says either way (an error, a timeout, an unknown word)
};

// Switching the computer off.
class IPower
{
public:
    using Answered = std::function<void(PowerOffAbility)>;

    virtual ~IPower() = default;
    // An ordinary power-off request on behalf of the shut-down task(s) named `taskName`: the
    // user, the session and other programs may still stop it first.
    virtual void powerOff(const QString &taskName) = 0;
    // Asks whether a power-off could be done. Returns at once; `answered` runs later, once, in
    // the caller's thread; it does not run when `context` has been deleted by then.
    virtual void checkPowerOff(QObject *context, Answered answered) = 0;
};
