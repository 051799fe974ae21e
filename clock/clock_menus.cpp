#include "clock_menus.h"

#include "core/clock_ticker.h"

#include <QAction>
#include <QMenu>

ClockMenus::ClockMenus(QWidget *parent, const ClockMenuItems &items, ClockTicker &ticker)
    : m_items(items), m_ticker(ticker), m_stopwatchMenu(new QMenu(parent)),
      m_countdownMenu(new QMenu(parent))
{
    m_stopwatchMenu->addActions(
        {items.startStopwatch, items.pauseResumeStopwatch, items.resetStopwatch});
    m_countdownMenu->addActions({items.startCountdown, items.resetCountdown});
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
    QObject::connect(&ticker, &ClockTicker::commandsChanged, m_stopwatchMenu,
                     [this] { refresh(); });
}

void ClockMenus::select(ShowMode mode)
{
    switch (mode) {
    case ShowMode::Stopwatch: m_selected = m_stopwatchMenu; break;
    case ShowMode::Countdown: m_selected = m_countdownMenu; break;
    default: m_selected = nullptr; break;
    }
}

void ClockMenus::refresh()
{
    m_items.startStopwatch->setEnabled(m_ticker.stopwatch().startEnabled());
    m_items.pauseResumeStopwatch->setEnabled(m_ticker.stopwatch().pauseResumeEnabled());
    m_items.resetStopwatch->setEnabled(m_ticker.stopwatch().resetEnabled());
    m_items.startCountdown->setEnabled(m_ticker.countdown().startEnabled());
    m_items.resetCountdown->setEnabled(m_ticker.countdown().resetEnabled());
}
