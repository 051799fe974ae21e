/*
 * Hands each notice to the desktop's service along with a callback that shows the same notice in a
 * balloon instead. The kind of notice reaches only the balloon, not the service.
 */
#include "desktop_notices.h"

#include "notice_balloons.h"
#include "platform/desktop_notifications.h"

#include <QPointer>

DesktopNotices::DesktopNotices(DesktopNotifications &desktop, NoticeBalloons &balloons,
                               int timeoutMs)
    : m_desktop(desktop), m_balloons(balloons), m_timeoutMs(timeoutMs)
{
}

void DesktopNotices::showNotice(const QString &title, const QString &text)
{
    show(title, text, NoticeKind::Info);
}

void DesktopNotices::showError(const QString &title, const QString &text)
{
    show(title, text, NoticeKind::Error);
}

void DesktopNotices::show(const QString &title, const QString &text, NoticeKind kind)
{
    // The desktop's answer may come when the balloons are gone (the program ending).
    const QPointer<NoticeBalloons> balloons(&m_balloons);
    // The callback holds its own copies of the texts and the time, so it needs neither this object
    // nor the arguments when it runs.
    m_desktop.show(title, text, m_timeoutMs, [balloons, title, text, kind, ms = m_timeoutMs] {
        if (balloons)
            balloons->show(title, text, kind, ms);
    });
}
