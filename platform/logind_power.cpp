#include "logind_power.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPower, "chronelle.power")

void LogindPower::powerOff(const QString &taskName)
{
    qCInfo(lcPower).noquote() << "Switching off for the shut-down task" << taskName;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << true; // interactive: polkit may ask the user
    const auto onFailure = m_onFailure;
    const auto report = [onFailure](const QString &why) {
        const QString text = QStringLiteral("The computer could not be switched off: %1").arg(why);
        qCWarning(lcPower).noquote() << text;
        if (onFailure)
            onFailure(text);
    };
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // A call on a bus that is not there would never finish.
        report(bus.lastError().isValid() ? bus.lastError().message()
                                         : QStringLiteral("the system bus cannot be reached"));
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [report](QDBusPendingCallWatcher *done) {
                         const QDBusPendingReply<> reply = *done;
                         if (reply.isError())
                             report(reply.error().message());
                         done->deleteLater();
                     });
}
