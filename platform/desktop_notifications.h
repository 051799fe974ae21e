#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QDBusArgument;
class QDBusMessage;

// The desktop's notification service (org.freedesktop.Notifications) as far as notices need it.
// Every answer comes later, from the event loop; nothing here waits for the bus.
class INotificationBus
{
public:
    virtual ~INotificationBus() = default;
    // Whether the service is there: running now, or one the bus starts when it is called.
    virtual void findService(std::function<void(bool present)> answer) = 0;
    // Calls `method` of the service. `answer` gets the reply's arguments and an empty error, or
    // the error (the service's, or no reply within the bus's time limit).
    using Reply = std::function<void(const QVariantList &reply, const QString &error)>;
    virtual void call(const QString &method, const QVariantList &arguments, Reply answer) = 0;
};

// The notification service on a D-Bus connection (the session bus unless told otherwise).
// Calls not answered within `timeoutMs` fail. The session bus is connected at the first call,
// not when this is made, so the program's start does not wait for it.
class SessionNotificationBus : public QObject, public INotificationBus
{
public:
    explicit SessionNotificationBus(int timeoutMs = 5000, QObject *parent = nullptr);
    SessionNotificationBus(const QDBusConnection &connection, int timeoutMs,
                           QObject *parent = nullptr);

    void findService(std::function<void(bool present)> answer) override;
    void call(const QString &method, const QVariantList &arguments, Reply answer) override;

private:
    QDBusConnection connection();
    void send(const QDBusMessage &message, Reply answer);

    std::optional<QDBusConnection> m_connection;
    int m_timeoutMs;
};

// A picture in the form of the notification protocol's "image-data" hint, (iiibiiay): rows of
// 8-bit RGBA pixels, not premultiplied.
struct NotificationImage {
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;

    // `image` scaled down to at most 128 pixels a side; a null image gives an empty picture.
    static NotificationImage fromImage(const QImage &image);
};
Q_DECLARE_METATYPE(NotificationImage)
QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image);

// Sends notices to the desktop's notification service: the program's name and icon (by name,
// and as a picture, so it shows where the icon theme does not have it), the title as summary,
// the text as body (its markup characters escaped where the service reads markup), and the
// notice's time before it goes away.
class DesktopNotifications : public QObject
{
public:
    // The icon is made when the first notice is sent: most runs send none.
    DesktopNotifications(INotificationBus &bus, std::function<QImage()> icon,
                         QObject *parent = nullptr);
    DesktopNotifications(INotificationBus &bus, const QImage &icon, QObject *parent = nullptr);

    // Sends one notice. When there is no service, or it answers with an error or not in time,
    // `failed` is called once that is known, so that the caller shows the notice itself.
    void show(const QString &title, const QString &text, int timeoutMs,
              std::function<void()> failed);

    // The body as sent to a service that reads markup: &, < and > as entities.
    static QString markupEscaped(const QString &text);

private:
    void notify(const QString &title, const QString &text, int timeoutMs, bool markup,
                std::function<void(const QString &why)> fail);

    INotificationBus &m_bus;
    std::function<QImage()> m_iconSource; // until the icon is first needed
    NotificationImage m_icon;
};
