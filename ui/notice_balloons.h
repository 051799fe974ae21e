#pragma once

#include "core/notices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class BalloonWindow;

// Shows notices in the program's own balloons, one over the other: a new balloon appears in the
// same place as those still shown and on top of them, and each closes after its own time, so
// when the newest goes the one beneath is still there. The place is beside the tray icon when
// `trayIcon` gives its geometry (an empty rectangle when it is not known), else the corner of
// the screen where the panel is.
class NoticeBalloons : public QObject
{
    Q_OBJECT
public:
    explicit NoticeBalloons(std::function<QRect()> trayIcon = {}, QObject *parent = nullptr);
    ~NoticeBalloons() override;

    BalloonWindow *show(const QString &title, const QString &text, NoticeKind kind, int timeoutMs);
    // The balloons on the screen, the newest last.
    QList<BalloonWindow *> shown() const;

private:
    std::function<QRect()> m_trayIcon;
    QList<QPointer<BalloonWindow>> m_balloons;
};
