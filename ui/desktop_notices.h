#pragma once

#include "core/notices.h"

class DesktopNotifications;
class NoticeBalloons;

// The program's notices: sent to the desktop's notification service, and shown in a balloon of
// the program's own when there is no such service or it fails to show them. Every notice stays
// `timeoutMs` on the screen.
class DesktopNotices : public INotices
{
public:
    DesktopNotices(DesktopNotifications &desktop, NoticeBalloons &balloons, int timeoutMs);

    void showNotice(const QString &title, const QString &text) override;
    void showError(const QString &title, const QString &text) override;

private:
    void show(const QString &title, const QString &text, NoticeKind kind);

    DesktopNotifications &m_desktop;
    NoticeBalloons &m_balloons;
    int m_timeoutMs;
};
