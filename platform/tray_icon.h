#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

// The notification-area icon: picture, hint, popup menu, double click and balloon messages.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    enum class BalloonIcon { None, Info, Warning, Error };

    using QObject::QObject;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setHint(const QString &hint) = 0;
    virtual void setMenu(QMenu *menu) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void showBalloon(const QString &title, const QString &text, BalloonIcon icon,
                             int timeoutMs) = 0;

signals:
    void doubleClicked();
};

// The desktop's tray (StatusNotifierItem or XEmbed, whichever the panel offers).
class SystemTrayIcon : public TrayIcon
{
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject *parent = nullptr);
    void setIcon(const QIcon &icon) override;
    void setHint(const QString &hint) override;
    void setMenu(QMenu *menu) override;
    void setVisible(bool visible) override;
    void showBalloon(const QString &title, const QString &text, BalloonIcon icon,
                     int timeoutMs) override;

private:
    QSystemTrayIcon *m_tray;
};
