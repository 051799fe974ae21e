/*
 * Creates balloons, places them and tracks those still alive. The balloons have no parent and
 * delete themselves on closing, so the list holds guarded pointers that turn null by themselves;
 * show() drops those before adding a new one, and the destructor deletes the balloons that remain.
 */
#include "notice_balloons.h"

#include "balloon_window.h"
#include "core/notice_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Between the balloon and the screen's edges or the tray icon.
constexpr int Margin = 8;

} // namespace

NoticeBalloons::NoticeBalloons(std::function<QRect()> trayIcon, QObject *parent)
    : QObject(parent), m_trayIcon(std::move(trayIcon))
{
}

NoticeBalloons::~NoticeBalloons()
{
    for (const QPointer<BalloonWindow> &balloon : std::as_const(m_balloons))
        delete balloon.data();
}

BalloonWindow *NoticeBalloons::show(const QString &title, const QString &text, NoticeKind kind,
                                    int timeoutMs)
{
    m_balloons.removeAll(nullptr);
    auto *balloon = new BalloonWindow(title, text, kind, timeoutMs);
    // The size has to be settled first, because the position is worked out from it.
    balloon->adjustSize();

    const QRect trayIcon = m_trayIcon ? m_trayIcon() : QRect();
    // screenAt() gives null for a point on no screen, so the primary screen serves then too.
    QScreen *screen = trayIcon.isEmpty() ? nullptr : QGuiApplication::screenAt(trayIcon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        balloon->move(noticeBalloonPosition(balloon->size(), trayIcon, screen->geometry(),
                                            screen->availableGeometry(), Margin));
    }
    // Shown, a tool tip's window is raised over the others: over the older balloons too.
    balloon->show();
    m_balloons << balloon;
    return balloon;
}

QList<BalloonWindow *> NoticeBalloons::shown() const
{
    QList<BalloonWindow *> list;
    for (const QPointer<BalloonWindow> &balloon : m_balloons) {
        // A closed balloon is hidden at once but deleted a little later, so a live pointer alone
        // does not mean it is on the screen.
        if (balloon && balloon->isVisible())
            list << balloon.data();
    }
    return list;
}
