#pragma once

class IAutostart;
class INotices;
class IPower;
class IShell;
class ISoundPlayer;
class ITimeSource;
class IWallClockTimer;

// The platform services the program's windows use, handed down from the program entry so that
// tests can substitute recording fakes.
struct Services {
    ITimeSource &time;
    IShell &shell;
    IPower &power;
    ISoundPlayer &sound;
    IAutostart &autostart;
    IWallClockTimer &minuteTimer; // the scheduler's tick, armed on the wall clock
    INotices &notices;            // short notices: the desktop's, or the program's own balloons
};
