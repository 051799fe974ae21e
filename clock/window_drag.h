#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;
struct Config;

// Moving a frameless clock window with the left button, and keeping the place it was left at in
// the settings (ClockLeft, ClockTop). The drag begins once the pointer has travelled a few pixels
// with the button held, so a click or a double-click stays a click. The window manager moves the
// window where it can; elsewhere the window follows the mouse itself. The window hands its mouse
// and move events on to the matching calls.
class WindowDrag
{
public:
    WindowDrag(QWidget &window, Config &config);

    void press(const QMouseEvent &event);
    void mouseMoved(const QMouseEvent &event);
    void release(const QMouseEvent &event);
    void windowMoved();

private:
    enum class State { None, Pressed, System, Settling, Manual };

    void startDrag();
    void rememberPosition();

    QWidget &m_window;
    Config &m_config;
    State m_state = State::None;
    QPoint m_pressPos; // global
    QPoint m_dragOffset;
};
