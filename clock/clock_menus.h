#pragma once

#include "core/codes.h"

class ClockTicker;
class QAction;
class QMenu;
class QWidget;

// The items of the stopwatch's and the countdown's menus.
struct ClockMenuItems {
    QAction *startStopwatch;
    QAction *pauseResumeStopwatch;
    QAction *resetStopwatch;
    QAction *startCountdown;
    QAction *resetCountdown;
};

// The clock window's right-button menus: the stopwatch's and the countdown's, each item running
// its command on the ticker and enabled exactly while that command is; the clock has none.
class ClockMenus
{
public:
    ClockMenus(QWidget *parent, const ClockMenuItems &items, ClockTicker &ticker);

    // The menu the right button opens in `mode`.
    void select(ShowMode mode);
    // That menu, made when first asked for (a clock nobody right-clicks makes none); null in a
    // mode without one.
    QMenu *selected();

private:
    void refresh();

    QWidget *m_parent;
    ClockMenuItems m_items;
    const ClockTicker &m_ticker;
    ShowMode m_mode = ShowMode::Clock;
    QMenu *m_menu = nullptr; // the one made, for m_mode
};
