#include "window_drag.h"

#include "core/config.h"
#include "core/tick_path.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int DragSettleMs = 1000; // how long after a drag the window manager's moves count
constexpr int DragStartPixels = 3; // a hand's jitter during a click stays below this

} // namespace

WindowDrag::WindowDrag(QWidget &window, Config &config) : m_window(window), m_config(config) {}

TICK_PATH void WindowDrag::press(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_pressPos = event.globalPosition().toPoint();
    m_dragOffset = m_pressPos - m_window.pos();
    m_state = State::Pressed;
}

void WindowDrag::startDrag()
{
    // The window manager moves the window until the button is released; where it cannot, the
    // window follows the mouse itself.
    QWindow *window = m_window.windowHandle();
    m_state = window && window->startSystemMove() ? State::System : State::Manual;
}

TICK_PATH void WindowDrag::mouseMoved(const QMouseEvent &event)
{
    const QPoint global = event.globalPosition().toPoint();
    if (m_state == State::Pressed && (event.buttons() & Qt::LeftButton) &&
        (global - m_pressPos).manhattanLength() >= DragStartPixels)
        startDrag();
    if (m_state == State::Manual && (event.buttons() & Qt::LeftButton))
        m_window.move(global - m_dragOffset);
}

TICK_PATH void WindowDrag::release(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || m_state == State::None)
        return;
    if (m_state == State::Pressed) {
        m_state = State::None; // a click
        return;
    }
    rememberPosition();
    if (m_state == State::System) {
        // The window manager's last move can be reported after the release: moves in the next
        // moment still belong to this drag.
        m_state = State::Settling;
        QTimer::singleShot(DragSettleMs, &m_window, [this] {
            if (m_state == State::Settling)
                m_state = State::None;
        });
    } else {
        m_state = State::None;
    }
}

void WindowDrag::windowMoved()
{
    // The window manager may also keep the button release to itself: every move of a system
    // drag counts.
    if (m_state == State::System || m_state == State::Settling)
        rememberPosition();
}

void WindowDrag::rememberPosition()
{
    m_config.ClockLeft = m_window.pos().x();
    m_config.ClockTop = m_window.pos().y();
}
