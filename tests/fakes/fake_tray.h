#pragma once

#include "platform/tray_icon.h"

#include <QIcon>
#include <QList>
#include <QStringList>

// A tray icon that remembers what it was given.
class FakeTray : public TrayIcon
{
public:
    void setIcon(const QIcon &i) override { icon = i; }
    void setHint(const QString &h) override { hint = h; }
    void setMenu(QMenu *m) override { menu = m; }
    void setVisible(bool v) override { visible = v; }
    QRect geometry() const override { return place; }
    bool isInPanel() const override { return inPanel; }
    // A panel comes or goes, told as the real icon tells it.
    void setPanelPresent(bool present)
    {
        inPanel = present;
        emit panelPresenceChanged(present);
    }
    QIcon icon;
    QString hint;
    QRect place;
    QMenu *menu = nullptr;
    bool visible = false;
    bool inPanel = true;
};
