#pragma once

// Switching the computer off.
class IPower
{
public:
    virtual ~IPower() = default;
    // An ordinary power-off request: the session may still ask programs and the user first.
    virtual void powerOff() = 0;
};
