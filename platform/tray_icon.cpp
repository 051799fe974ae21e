#include "tray_icon.h"

#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent), m_tray(new QSystemTrayIcon(this))
{
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            emit doubleClicked();
    });
}

void SystemTrayIcon::setIcon(const QIcon &icon) { m_tray->setIcon(icon); }
void SystemTrayIcon::setHint(const QString &hint) { m_tray->setToolTip(hint); }
void SystemTrayIcon::setMenu(QMenu *menu) { m_tray->setContextMenu(menu); }
void SystemTrayIcon::setVisible(bool visible) { m_tray->setVisible(visible); }

void SystemTrayIcon::showBalloon(const QString &title, const QString &text, BalloonIcon icon,
                                 int timeoutMs)
{
    static const QSystemTrayIcon::MessageIcon icons[] = {
        QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information, QSystemTrayIcon::Warning,
        QSystemTrayIcon::Critical};
    m_tray->showMessage(title, text, icons[int(icon)], timeoutMs);
}
