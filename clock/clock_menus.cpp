#include "clock_menus.h"

#include "core/clock_ticker.h"

#include <QAction>
#include <QMenu>

ClockMenus::ClockMenus(QWidget *parent, const ClockMenuItems &items, ClockTicker &ticker)
    : m_parent(parent), m_items(items), m_ticker(ticker)
{
    QObject::connect(items.startStopwatch, &QAction::triggered, &ticker,
                     &ClockTicker::startStopwatch);
    QObject::connect(items.pauseResumeStopwatch, &QAction::triggered, &ticker,
                     &ClockTicker::pauseResumeStopwatch);
    QObject::connect(items.resetStopwatch, &QAction::triggered, &ticker,
                     &ClockTicker::resetStopwatch);
    QObject::connect(items.startCountdown, &QAction::triggered, &ticker,
                     &ClockTicker::startCountdown);
    QObject::connect(items.resetCountdown, &QAction::triggered, &ticker,
                     &ClockTicker::resetCountdown);
    QObject::connect(&ticker, &ClockTicker::commandsChanged, parent, [this] { refresh(); });
}

void ClockMenus::select(ShowMode mode)
{
    // Once, as the window is set up: a window shows one mode for its whole life.
    m_mode = mode;
}

QMenu *ClockMenus::selected()
{
    if (m_menu || (m_mode != ShowMode::Stopwatch && m_mode != ShowMode::Countdown))
        return m_menu;
    // Made on the first right click: a menu is made ready (polished) along with its window, and
    // one made at start would bring in the theme's machinery for a clock nobody right-clicks.
    m_menu = new QMenu(m_parent);
    if (m_mode == ShowMode::Stopwatch)
        m_menu->addActions(
            {m_items.startStopwatch, m_items.pauseResumeStopwatch, m_items.resetStopwatch});
    else
        m_menu->addActions({m_items.startCountdown, m_items.resetCountdown});
    return m_menu;
}

void ClockMenus::refresh()
{
    m_items.startStopwatch->setEnabled(m_ticker.stopwatch().startEnabled());
    m_items.pauseResumeStopwatch->setEnabled(m_ticker.stopwatch().pauseResumeEnabled());
    m_items.resetStopwatch->setEnabled(m_ticker.stopwatch().resetEnabled());
    m_items.startCountdown->setEnabled(m_ticker.countdown().startEnabled());
    m_items.resetCountdown->setEnabled(m_ticker.countdown().resetEnabled());
}
