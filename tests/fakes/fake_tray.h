#pragma once

#include "platform/tray_icon.h"

#include <QIcon>
#include <QList>
#include <QStringList>

// A tray icon that remembers what it was given, and every balloon as {title, text, icon, ms}.
class FakeTray : public TrayIcon
{
public:
    void setIcon(const QIcon &i) override { icon = i; }
    void setHint(const QString &h) override { hint = h; }
    void setMenu(QMenu *m) override { menu = m; }
    void setVisible(bool v) override { visible = v; }
    void showBalloon(const QString &title, const QString &text, BalloonIcon icon, int ms) override
    {
        balloons << QStringList{title, text, QString::number(int(icon)), QString::number(ms)};
    }
    QRect geometry() const override { return place; }
    QIcon icon;
    QString hint;
    QRect place;
    QMenu *menu = nullptr;
    bool visible = false;
    QList<QStringList> balloons;
};
