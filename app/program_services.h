#pragma once

#include "app/power_off_launcher.h"
#include "core/services/services.h"
#include "core/services/sound_player.h"
#include "platform/desktop_notifications.h"
#include "platform/desktop_shell.h"
#include "platform/logind_inhibitors.h"
#include "platform/logind_power.h"
#include "platform/module_audio_backend.h"
#include "platform/system_time_source.h"
#include "platform/timerfd_wall_clock_timer.h"
#include "platform/tray_icon.h"
#include "platform/xdg_autostart.h"
#include "ui/desktop_notices.h"
#include "ui/notice_balloons.h"

// The services of the running program, each the desktop's own, made in the order they need each
// other (the members' order): notices go to the desktop's notification service, or to balloons of
// the program's own beside the tray icon where the session has none; a shut-down task first
// counts a minute down in a window of its own, which the user can stop.
class ProgramServices
{
public:
    ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    // The bundle the program's parts take.
    Services services() { return {time, shell, power, sound, autostart, minuteTimer, notices}; }

    SystemTrayIcon tray;
    SystemTimeSource time;
    SessionNotificationBus notificationBus;
    DesktopNotifications desktopNotifications;
    NoticeBalloons balloons;
    DesktopNotices notices;
    DesktopShell shell;
    LogindPower logindPower;
    LogindInhibitors inhibitors;
    PowerOffLauncher power;
    ModuleAudioBackend audio;
    SoundPlayer sound;
    XdgAutostart autostart;
    TimerFdWallClockTimer minuteTimer;
};
