/*
 * Asks logind for its inhibitors on a worker thread and hands the list back in the thread that
 * asked. readInhibitors() sets up the watcher, listInhibitors() makes the blocking call on the
 * worker, and readAnswer() turns the reply into entries. A failure ends as an empty list, so the
 * callback cannot tell it from a system without inhibitors.
 */
#include "logind_inhibitors.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcInhibitors, "chronelle.power")

namespace {

// The entries of ListInhibitors' answer, a(ssssuu): what, who, why, mode, user id, process id.
QList<Inhibitor> readAnswer(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCDebug(lcInhibitors).noquote() << "No inhibitors listed:" << reply.errorMessage();
        return {};
    }
    const QVariant first = reply.arguments().value(0);
    // The signature is checked before anything is unpacked, since the reads below rely on exactly
    // this layout. An empty array carries the same signature, so it passes and gives an empty
    // list.
    if (!first.canConvert<QDBusArgument>() || reply.signature() != QLatin1String("a(ssssuu)")) {
        qCWarning(lcInhibitors).noquote()
            << "No inhibitors listed: an answer of the form" << reply.signature();
        return {};
    }
    const QDBusArgument entries = first.value<QDBusArgument>();
    QList<Inhibitor> found;
    entries.beginArray();
    while (!entries.atEnd()) {
        Inhibitor inhibitor;
        // Read only to get past them: the six fields must be taken in the order of the signature.
        uint uid = 0, pid = 0;
        entries.beginStructure();
        entries >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >> pid;
        entries.endStructure();
        found << inhibitor;
    }
    entries.endArray();
    return found;
}

QList<Inhibitor> listInhibitors(const LogindInhibitors::Connect &connect)
{
    QDBusConnection bus = connect ? connect() : QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcInhibitors).noquote() << "No inhibitors listed: the system bus cannot be reached"
                                        << bus.lastError().message();
        return {};
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    // Blocking is fine on the worker. A timeout comes back as an error message, which readAnswer()
    // turns into an empty list.
    return readAnswer(bus.call(call, QDBus::Block, LogindInhibitors::TimeoutMs));
}

} // namespace

LogindInhibitors::LogindInhibitors(Connect connect) : m_connect(std::move(connect)) {}

void LogindInhibitors::readInhibitors(QObject *context, Listed listed)
{
    // The watcher lives in the caller's thread and dies with `context`: a late answer then
    // reaches nobody.
    auto *watcher = new QFutureWatcher<QList<Inhibitor>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, listed] {
        if (listed)
            listed(watcher->result());
        watcher->deleteLater();
    });
    // Set last, with the finished handler already connected, so that a quick answer is not missed.
    // The worker gets its own copy of m_connect and does not need this object to stay alive.
    watcher->setFuture(QtConcurrent::run(listInhibitors, m_connect));
}
