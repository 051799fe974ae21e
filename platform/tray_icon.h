#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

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

    // Whether the platform's report of a click is the user's request to open the program. On an
    // XEmbed tray that is the double click (a single click does nothing); a StatusNotifierItem
    // host reports its own click, or each click of a double click, as "Trigger", and never a
    // double click.
    static bool isActivation(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost);

signals:
    // The user asked for the program: a double click on an XEmbed tray, a click on a
    // StatusNotifierItem host.
    void activated();
};

// The desktop's tray (StatusNotifierItem or XEmbed, whichever the panel offers).
// Finding out which one the panel offers asks the session bus and waits for its answers (and
// where no bus runs, one is started first): tens of milliseconds that would keep the clock window
// from the screen. So the platform's icon is made at the first turn of the event loop after the
// icon is first shown; what is set before then is kept and applied then.
class SystemTrayIcon : public TrayIcon
{
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject *parent = nullptr);
    ~SystemTrayIcon() override;
    void setIcon(const QIcon &icon) override;
    void setHint(const QString &hint) override;
    void setMenu(QMenu *menu) override;
    void setVisible(bool visible) override;
    QRect geometry() const override;

    // Whether the platform's icon exists yet, for the tests.
    bool isCreated() const { return m_tray != nullptr; }

private:
    void create();

    QSystemTrayIcon *m_tray = nullptr;
    bool m_statusNotifier = false; // the icon went to a StatusNotifierItem host
    bool m_scheduled = false;
    QIcon m_icon;
    QString m_hint;
    QPointer<QMenu> m_menu;
    bool m_visible = false;
};
