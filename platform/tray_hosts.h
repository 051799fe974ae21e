#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>

#include <optional>

// The notification areas the session offers, as they come and go.
class TrayHosts : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Begins watching; changed() follows each change from then on.
    virtual void start() = 0;
    // What was last heard: a StatusNotifierItem host is registered with the session's watcher;
    // an XEmbed tray owns the screen's tray selection.
    virtual bool statusNotifierHost() const = 0;
    virtual bool xembedTray() const = 0;
    // Asks the session now and waits for the answer, as Qt asks when it makes its icon.
    virtual bool statusNotifierHostNow() = 0;

signals:
    void changed();
};

// The session's notification areas: the StatusNotifierItem watcher on the session bus (its name
// coming and going, and its host signals), and the XEmbed tray selection of the X screen (the
// MANAGER message a tray sends when it takes the selection, and the tray window's destruction),
// seen among the X events Qt receives. Nothing is polled.
class SessionTrayHosts : public TrayHosts, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // On the session bus, connected when watching starts.
    explicit SessionTrayHosts(QObject *parent = nullptr);
    SessionTrayHosts(const QDBusConnection &bus, QObject *parent = nullptr);
    ~SessionTrayHosts() override;

    void start() override;
    bool statusNotifierHost() const override { return m_statusNotifierHost; }
    bool xembedTray() const override { return m_xembedTray; }
    bool statusNotifierHostNow() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private slots:
    void askStatusNotifierHost();

private:
    QDBusConnection bus();
    void watchStatusNotifierHost();
    void watchXEmbedTray();
    void findXEmbedTray();
    void setStatusNotifierHost(bool present);

    std::optional<QDBusConnection> m_bus;
    bool m_started = false;
    bool m_statusNotifierHost = false;
    bool m_xembedTray = false;
    // Answers to questions older than the latest are out of date.
    quint64 m_question = 0;
    // The X atoms of the screen's tray selection and of a tray's MANAGER message, and the tray
    // window last found (0: none).
    quint32 m_traySelection = 0;
    quint32 m_managerAtom = 0;
    quint32 m_trayWindow = 0;
    bool m_filtering = false;
};
