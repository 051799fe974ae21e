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
    QMenu *selected() const { return m_selected; }

private:
    void refresh();

    ClockMenuItems m_items;
    const ClockTicker &m_ticker;
    QMenu *m_stopwatchMenu;
    QMenu *m_countdownMenu;
    QMenu *m_selected = nullptr;
};
