/*
 * Shows notices through the desktop's notification service by a chain of asynchronous D-Bus calls.
 * The chain asks whether the service is there, then what it can do, and only then sends the
 * notice, each step starting from the answer to the one before. A failure at any step ends the
 * chain in one shared callback, which logs the reason and tells the caller. The bus class below
 * turns each call into exactly one kind of answer, arguments or an error text, and drops answers
 * once it is destroyed. The picture is made for the first notice that gets that far and kept for
 * later ones.
 */
#include "desktop_notifications.h"

#include "core/product.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

#include <utility>

namespace {

// From Info up, so the reason for a failed notice is logged by default while the debug line for a
// delivered one is not.
Q_LOGGING_CATEGORY(lcNotices, "chronelle.notices", QtInfoMsg)

const QString Service = QStringLiteral("org.freedesktop.Notifications");

// The largest picture sent along: a notification shows it at 48 to 64 pixels, and a larger one
// only makes the message bigger.
constexpr int MaxImageSide = 128;

// These questions go to the bus daemon itself, so asking them does not start the notification
// service.
QDBusMessage busMethod(const char *method)
{
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
}

} // namespace

SessionNotificationBus::SessionNotificationBus(int timeoutMs, QObject *parent)
    : QObject(parent), m_timeoutMs(timeoutMs)
{
    // Qt can only put the picture inside the variant map of hints once its type is registered with
    // the stream operators below.
    qDBusRegisterMetaType<NotificationImage>();
}

SessionNotificationBus::SessionNotificationBus(const QDBusConnection &connection, int timeoutMs,
                                               QObject *parent)
    : QObject(parent), m_connection(connection), m_timeoutMs(timeoutMs)
{
    qDBusRegisterMetaType<NotificationImage>();
}

QDBusConnection SessionNotificationBus::connection()
{
    // The session bus is connected to on first use; a connection handed to the constructor is used
    // as it is.
    if (!m_connection)
        m_connection = QDBusConnection::sessionBus();
    return *m_connection;
}

void SessionNotificationBus::send(const QDBusMessage &message, Reply answer)
{
    const QDBusConnection bus = connection();
    if (!bus.isConnected()) {
        // No bus to reach: Qt's watcher of a call that could not be sent never reports, and the
        // notice would be lost without a word. The failure is the answer, given as the event loop
        // next runs, as any answer is.
        const QString why = QStringLiteral("no session bus: ") + bus.lastError().message();
        // With this object as the context, the queued answer is dropped if the object is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer), why] { answer({}, why); }, Qt::QueuedConnection);
        return;
    }
    // The watcher is this object's child: when the bus object goes, no answer comes.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answer = std::move(answer)](QDBusPendingCallWatcher *call) {
                // The watcher is still emitting its signal here, so it may only be deleted later.
                call->deleteLater();
                // An error text always holds at least the ": " between name and message, so
                // receivers can tell failure from success by whether it is empty.
                if (call->isError())
                    answer({},
                           call->error().name() + QStringLiteral(": ") + call->error().message());
                else
                    answer(call->reply().arguments(), {});
            });
}

// Answers true when the service is running or the bus could start it on demand. A service of the
// second kind has no owner until something calls it, so the owner question alone would wrongly
// rule it out. Any error counts as no service.
void SessionNotificationBus::findService(std::function<void(bool)> answer)
{
    QDBusMessage owned = busMethod("NameHasOwner");
    owned << Service;
    send(owned, [this, answer](const QVariantList &reply, const QString &error) {
        if (!error.isEmpty())
            return answer(false); // no bus at all
        if (reply.value(0).toBool())
            return answer(true);
        send(busMethod("ListActivatableNames"),
             [answer](const QVariantList &names, const QString &listError) {
                 answer(listError.isEmpty() && names.value(0).toStringList().contains(Service));
             });
    });
}

void SessionNotificationBus::call(const QString &method, const QVariantList &arguments,
                                  Reply answer)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/org/freedesktop/Notifications"), Service, method);
    message.setArguments(arguments);
    send(message, std::move(answer));
}

// A null image gives a result with empty data, which notify() takes to mean that there is no
// picture.
NotificationImage NotificationImage::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage picture = image;
    // Only shrinks, keeping the proportions: 256 by 128 becomes 128 by 64, while 48 by 48 stays as
    // it is.
    if (picture.width() > MaxImageSide || picture.height() > MaxImageSide)
        picture = picture.scaled(MaxImageSide, MaxImageSide, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    // Four bytes per pixel in the order red, green, blue, alpha on any processor. The alpha, bits
    // and channels fields keep their defaults here, so another format would need them set to
    // match.
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    NotificationImage result;
    result.width = picture.width();
    result.height = picture.height();
    result.rowStride = int(picture.bytesPerLine());
    // This constructor copies the bytes, so the result outlives the local picture. At 128 by 64
    // the stride is 512 and the copy 32768 bytes.
    result.data = QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                             qsizetype(picture.sizeInBytes()));
    return result;
}

// The order of the fields is the layout on the wire; operator>> must read them in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >>
        image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

// The icon function is only stored here and first runs in notify(), so a program that shows no
// notice never makes the picture.
DesktopNotifications::DesktopNotifications(INotificationBus &bus, std::function<QImage()> icon,
                                           QObject *parent)
    : QObject(parent), m_bus(bus), m_iconSource(std::move(icon))
{
}

DesktopNotifications::DesktopNotifications(INotificationBus &bus, const QImage &icon,
                                           QObject *parent)
    : DesktopNotifications(
          bus, [icon] { return icon; }, parent)
{
}

QString DesktopNotifications::markupEscaped(const QString &text)
{
    // One pass over the input, so the ampersand of an entity just added is not escaped a second
    // time.
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void DesktopNotifications::show(const QString &title, const QString &text, int timeoutMs,
                                std::function<void()> failed)
{
    // The answers may come after this object is gone (the program ending): then nothing is done.
    const QPointer<DesktopNotifications> self(this);
    // Each step below holds its own copy of this and either ends with it or starts the next step,
    // so one notice reports failure at most once. The reason goes to the log only, and the
    // caller's callback may be empty.
    auto fail = [self, failed = std::move(failed)](const QString &why) {
        if (!self)
            return;
        qCInfo(lcNotices).noquote() << "desktop notification not shown:" << why;
        if (failed)
            failed();
    };
    m_bus.findService([self, title, text, timeoutMs, fail](bool present) {
        if (!self)
            return;
        if (!present)
            return fail(QStringLiteral("no notification service"));
        // Whether the body is read as markup: escaping for a service that shows it as it is
        // would put the entities on the screen.
        self->m_bus.call(
            QStringLiteral("GetCapabilities"), {},
            [self, title, text, timeoutMs, fail](const QVariantList &reply, const QString &error) {
                if (!self)
                    return;
                if (!error.isEmpty())
                    return fail(error);
                const bool markup =
                    reply.value(0).toStringList().contains(QStringLiteral("body-markup"));
                self->notify(title, text, timeoutMs, markup, fail);
            });
    });
}

void DesktopNotifications::notify(const QString &title, const QString &text, int timeoutMs,
                                  bool markup, std::function<void(const QString &)> fail)
{
    // The urgency is a uchar because the service expects a D-Bus byte; a plain 1 would be sent as
    // a 32-bit integer.
    QVariantMap hints{
        {QStringLiteral("desktop-entry"), QLatin1String(Product::DesktopEntry)},
        // Normal: a critical notice stays on the screen whatever its time says.
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
    };
    // The exchange empties the source before it runs, so it is called once, even if it gives a
    // null image, and whatever it captured is released afterwards.
    if (m_iconSource)
        m_icon = NotificationImage::fromImage(std::exchange(m_iconSource, {})());
    if (!m_icon.data.isEmpty())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(m_icon));
    // The order and the C++ types make up the signature of Notify: 0u has to be unsigned, and the
    // empty action list has to be a string list. The title is not escaped, since markup applies to
    // the body alone.
    const QVariantList arguments{QLatin1String(Product::Name),
                                 0u, // a new notice, replacing none
                                 QLatin1String(Product::IconName),
                                 title,
                                 markup ? markupEscaped(text) : text,
                                 QStringList(), // no actions
                                 hints,
                                 timeoutMs};
    m_bus.call(QStringLiteral("Notify"), arguments,
               [fail = std::move(fail)](const QVariantList &reply, const QString &error) {
                   // An error here is the last chance to report failure; the number in a good
                   // reply is only logged, so a notice cannot be replaced or closed later.
                   if (!error.isEmpty())
                       return fail(error);
                   qCDebug(lcNotices) << "desktop notification" << reply.value(0).toUInt();
               });
}
