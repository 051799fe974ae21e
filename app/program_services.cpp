#include "program_services.h"

#include "core/services/notices.h"
#include "ui/pictures.h"

ProgramServices::ProgramServices()
    : desktopNotifications(
          notificationBus,
          [] { return loadBuiltInPicture(QStringLiteral(":/ui/app-48.png")).toImage(); }),
      balloons([this] { return tray.geometry(); }),
      notices(desktopNotifications, balloons, NoticeTimeoutMs),
      logindPower([this](const QString &error) {
          notices.showError(QStringLiteral("Not switched off"), error);
      }),
      power(logindPower, inhibitors, time, notices), audio(ModuleAudioBackend::defaultFolders()),
      sound(audio)
{
    // A document or address that the desktop's handler fails to open is told like any failure.
    shell.setLateFailureHandler(
        [this](const QString &text) { notices.showError(QStringLiteral("Chronelle"), text); });
}
