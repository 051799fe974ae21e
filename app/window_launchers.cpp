#include "window_launchers.h"

#include "reminder/message_window.h"
#include "ui/find_window.h"

#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// However small a title bar, a cascade's step stays large enough to show each window's edge.
constexpr int MinimumCascadeStep = 8;
// A cascade with more windows than this starts over on a place already taken.
constexpr int MaximumCascadeTries = 1000;

// The frame the window manager puts round a shown window: none before it is shown, and none
// on a platform without frames.
QMargins frameOf(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Moves a new message window off the open ones, so that none hides another: the cascade starts
// where the window was put (the centre of its screen's free area) and steps down and right by a
// title bar's height; past the free area's right or bottom edge it goes on from the left or top
// edge, so that every window stays whole on the screen. The window takes the first place that
// no open message window holds.
void placeInCascade(QWidget *window, const QList<QWidget *> &open)
{
    const QScreen *screen = window->screen();
    if (open.isEmpty() || !screen)
        return;
    const QRect area = screen->availableGeometry();
    // The new window is not framed yet: it will get the frame the open ones have.
    QMargins frame;
    for (const QWidget *other : open) {
        frame = frameOf(other);
        if (!frame.isNull())
            break;
    }
    const int titleBar =
        frame.top() > 0 ? frame.top()
                        : window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int step = std::max(titleBar, MinimumCascadeStep);
    const QSize outer = window->size().grownBy(frame);
    const int lastX = std::max(area.left(), area.right() + 1 - outer.width());
    const int lastY = std::max(area.top(), area.bottom() + 1 - outer.height());
    // A window counts where it stands, also when it has been moved a little by hand.
    auto taken = [&open, step](const QPoint &at) {
        return std::any_of(open.begin(), open.end(), [&at, step](const QWidget *other) {
            return (other->pos() - at).manhattanLength() < step;
        });
    };
    QPoint at = window->pos();
    for (int tries = 0; tries < MaximumCascadeTries && taken(at); ++tries) {
        at += QPoint(step, step);
        if (at.x() > lastX)
            at.setX(area.left());
        if (at.y() > lastY)
            at.setY(area.top());
    }
    window->move(at);
}

void setMessage(MessageWindow *form, const QString &title, const QString &text, quint8 icon,
                quint8 sound, bool soundOn, qint32 closeSecs)
{
    form->setTitle(title);
    form->setText(text);
    form->setIconIndex(icon);
    form->setSoundIndex(sound);
    form->setSoundOn(soundOn);
    form->setCloseSeconds(closeSecs);
}

} // namespace

MessageWindow *showMessageWindow(const Services &services, const QString &title,
                                 const QString &text, quint8 icon, quint8 sound, bool soundOn,
                                 qint32 closeSecs, ISnoozer *snoozer)
{
    QList<QWidget *> open;
    for (MessageWindow *other : findWindows<MessageWindow>())
        if (other->isVisible())
            open << other;
    // Nobody keeps the window: it deletes itself when closed.
    auto *form = new MessageWindow(services);
    setMessage(form, title, text, icon, sound, soundOn, closeSecs);
    form->setSnoozer(snoozer);
    placeInCascade(form, open);
    form->show();
    // A later message lies above the earlier ones, even when one of them has the focus.
    form->raise();
    return form;
}

void MessageWindowSink::showMessageWindow(const QString &title, const QString &text, quint8 icon,
                                          quint8 sound, bool soundOn, qint32 closeSecs)
{
    ::showMessageWindow(m_services, title, text, icon, sound, soundOn, closeSecs, m_snoozer);
}

PreviewWindowSink::PreviewWindowSink(const Services &services) : m_services(services) {}

PreviewWindowSink::~PreviewWindowSink() = default;

void PreviewWindowSink::showMessageWindow(const QString &title, const QString &text, quint8 icon,
                                          quint8 sound, bool soundOn, qint32 closeSecs)
{
    // A closed window lingers until it is deleted: only a shown one is reused.
    if (!m_window || !m_window->isVisible()) {
        m_window = ::showMessageWindow(m_services, title, text, icon, sound, soundOn, closeSecs);
        return;
    }
    setMessage(m_window, title, text, icon, sound, soundOn, closeSecs);
    m_window->showValuesAgain();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
}
