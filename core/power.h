#pragma once

#include <QString>

// Switching the computer off.
class IPower
{
public:
    virtual ~IPower() = default;
    // An ordinary power-off request on behalf of the shut-down task(s) named `taskName`: the
    // user, the session and other programs may still stop it first.
    virtual void powerOff(const QString &taskName) = 0;
};
