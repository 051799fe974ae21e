/*
 * Asks logind to switch the computer off, and separately whether it could. checkPowerOff() runs
 * askAbility() on a worker thread, where connecting and calling may block, and readAbility() sorts
 * the reply into a PowerOffAbility. powerOff() connects in the caller's thread and sends its call
 * without waiting for the reply; only a failure is reported, through m_onFailure. Neither method
 * needs the other to be called first.
 */
#include "logind_power.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcPower, "chronelle.power")

namespace {

QDBusMessage managerCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                          QStringLiteral("/org/freedesktop/login1"),
                                          QStringLiteral("org.freedesktop.login1.Manager"), method);
}

QDBusConnection busOf(const LogindPower::Connect &connect)
{
    return connect ? connect() : QDBusConnection::systemBus();
}

// CanPowerOff's answer: "yes", "no", "challenge" (yes, once the user proves who they are) or
// "na" (not available on this system).
PowerOffAbility readAbility(const QDBusMessage &reply)
{
    // Two errors mean that logind is absent; NameHasNoOwner has no value of its own in
    // QDBusError's enum, so it is compared by name. Any other error, a timeout included, leaves
    // the ability Unknown.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Nobody owns logind's name, and nothing can be started under it.
        if (QDBusError(reply).type() == QDBusError::ServiceUnknown ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            qCInfo(lcPower).noquote()
                << "systemd-logind is not on the system bus:" << reply.errorMessage();
            return PowerOffAbility::NoLogind;
        }
        qCWarning(lcPower).noquote()
            << "Whether the computer can be switched off is not known:" << reply.errorName()
            << reply.errorMessage();
        return PowerOffAbility::Unknown;
    }
    // With no arguments, value(0) is an invalid variant and reads as an empty string, so an empty
    // reply needs no check of its own and ends as Unknown below.
    const QString answer = reply.arguments().value(0).toString();
    if (reply.signature() == QLatin1String("s")) {
        qCDebug(lcPower).noquote() << "CanPowerOff answered" << answer;
        // "challenge" counts as possible because powerOff() sends its call as interactive, which
        // lets polkit ask the user then.
        if (answer == QLatin1String("yes") || answer == QLatin1String("challenge"))
            return PowerOffAbility::Possible;
        if (answer == QLatin1String("no"))
            return PowerOffAbility::NotAllowed;
        if (answer == QLatin1String("na"))
            return PowerOffAbility::NotAvailable;
    }
    // Reached by a wrong signature as well as by an unknown word; the text is cut to 40 characters
    // to keep the log line short.
    qCWarning(lcPower).noquote() << "CanPowerOff gave an answer of the form" << reply.signature()
                                 << "that is not understood:" << answer.left(40);
    return PowerOffAbility::Unknown;
}

PowerOffAbility askAbility(const LogindPower::Connect &connect)
{
    QDBusConnection bus = busOf(connect);
    if (!bus.isConnected()) {
        qCInfo(lcPower).noquote() << "The system bus cannot be reached:"
                                  << bus.lastError().message();
        return PowerOffAbility::NoBus;
    }
    return readAbility(bus.call(managerCall(QStringLiteral("CanPowerOff")), QDBus::Block,
                                LogindPower::CheckTimeoutMs));
}

} // namespace

void LogindPower::powerOff(const QString &taskName)
{
    qCInfo(lcPower).noquote() << "Switching off for the shut-down task" << taskName;
    QDBusMessage call = managerCall(QStringLiteral("PowerOff"));
    call << true; // interactive: polkit may ask the user
    // Copied, so that the reply can still be reported when this object is gone by then.
    const auto onFailure = m_onFailure;
    const auto report = [onFailure](const QString &why) {
        const QString text = QStringLiteral("The computer could not be switched off: %1").arg(why);
        qCWarning(lcPower).noquote() << text;
        if (onFailure)
            onFailure(text);
    };
    QDBusConnection bus = busOf(m_connect);
    if (!bus.isConnected()) {
        // A call on a bus that is not there would never finish.
        report(bus.lastError().isValid() ? bus.lastError().message()
                                         : QStringLiteral("the system bus cannot be reached"));
        return;
    }
    // The watcher has no parent: it lives until its own handler deletes it, whatever happens to
    // this object. The handler runs from the event loop, so a failed call is reported after
    // powerOff() has returned, while a missing bus is reported before.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [report](QDBusPendingCallWatcher *done) {
                         // The call returns no values, so the reply type is empty and only an
                         // error is looked for; success stays silent.
                         const QDBusPendingReply<> reply = *done;
                         if (reply.isError())
                             report(reply.error().message());
                         done->deleteLater();
                     });
}

void LogindPower::checkPowerOff(QObject *context, Answered answered)
{
    // The watcher lives in the caller's thread and dies with `context`: a late answer then
    // reaches nobody.
    auto *watcher = new QFutureWatcher<PowerOffAbility>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, answered] {
        if (answered)
            answered(watcher->result());
        watcher->deleteLater();
    });
    // Started only once the handler is connected, so that a fast answer is not lost. Destroying
    // `context` drops the answer but does not stop the worker, which runs on with its own copy of
    // m_connect until the call is answered or times out.
    watcher->setFuture(QtConcurrent::run(askAbility, m_connect));
}
