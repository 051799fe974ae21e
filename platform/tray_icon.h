#pragma once

#include "platform/tray_hosts.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

// The notification-area icon: picture, hint, popup menu and activation. (Notices are not shown
// by the icon: see the desktop notices.)
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setHint(const QString &hint) = 0;
    virtual void setMenu(QMenu *menu) = 0;
    virtual void setVisible(bool visible) = 0;
    // Where the icon is on the screen; empty when the panel does not say.
    virtual QRect geometry() const = 0;
    // Whether a notification area (a StatusNotifierItem host or an XEmbed tray) shows the icon
    // now; without one the program is reached by starting it again.
    virtual bool isInPanel() const = 0;

    // Whether the platform's report of a click is the user's request to open the program. On an
    // XEmbed tray that is the double click (a single click does nothing); a StatusNotifierItem
    // host reports its own click, or each click of a double click, as "Trigger", and never a
    // double click.
    static bool isActivation(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost);

signals:
    // The user asked for the program: a double click on an XEmbed tray, a click on a
    // StatusNotifierItem host.
    void activated();
    // isInPanel() changed: a panel came (late, or back after a restart) or went.
    void panelPresenceChanged(bool inPanel);
};

// The desktop's tray (StatusNotifierItem or XEmbed, whichever the panel offers).
//
// Qt picks between the two once per process, when it makes its first icon: a StatusNotifierItem
// when a host is registered then, an XEmbed icon otherwise, for good. An icon made before any
// panel runs (a session that starts the program before its panel) would be an XEmbed icon for
// good, which a StatusNotifierItem panel never shows. So the platform's icon is made only once a
// notification area is there; Qt then follows that kind of area as it goes and comes back (it
// docks its XEmbed icon in each new tray, and registers its item with each new watcher).
//
// Finding the areas asks the session bus and the X server: a few milliseconds that would keep
// the clock window from the screen. So watching starts at the first turn of the event loop after
// the icon is first shown; what is set before then is kept and applied when the icon is made.
class SystemTrayIcon : public TrayIcon
{
    Q_OBJECT
public:
    // Watching the session's own notification areas.
    explicit SystemTrayIcon(QObject *parent = nullptr);
    explicit SystemTrayIcon(std::unique_ptr<TrayHosts> hosts, QObject *parent = nullptr);
    ~SystemTrayIcon() override;
    void setIcon(const QIcon &icon) override;
    void setHint(const QString &hint) override;
    void setMenu(QMenu *menu) override;
    void setVisible(bool visible) override;
    QRect geometry() const override;
    bool isInPanel() const override;

    // Whether the platform's icon exists yet, for the tests.
    bool isCreated() const { return m_tray != nullptr; }

private:
    void start();
    void followHosts();
    void create();

    std::unique_ptr<TrayHosts> m_hosts;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_statusNotifier = false; // the icon went to a StatusNotifierItem host
    bool m_scheduled = false;
    bool m_started = false;
    bool m_inPanel = false; // as last told by panelPresenceChanged
    QIcon m_icon;
    QString m_hint;
    QPointer<QMenu> m_menu;
    bool m_visible = false;
};
