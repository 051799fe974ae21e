#pragma once

#include "core/storage/snoozes.h"
#include "ui/shared_menus.h"

#include <QList>
#include <QObject>

class ITimeSource;
class QAction;
class QMenu;
class QWidget;

// The tray icon's menu: "Setup Program", the tool and help items it shares with the setup window,
// "Snoozed reminders" (shown while any are pending; each with "Show now" and "Dismiss") and
// "Exit". Each item asks for its command by a signal of its own; the menu does nothing itself.
class TrayMenu : public QObject
{
    Q_OBJECT
public:
    // `targets` serve the tool and help items; `time` says which day is today for the snoozes'
    // times. The menu belongs to `owner`, which is never shown.
    TrayMenu(const MenuTargets &targets, ITimeSource &time, QWidget *owner);

    // The menu, its items made on first use (the clock shows first at start).
    QMenu *menu();
    // Lists `pending` (the earliest first) in "Snoozed reminders"; returns the tray's hint, which
    // names the next of them.
    QString showSnoozes(const QList<Snooze> &pending);

signals:
    void setupRequested();
    void exitRequested();
    void showSnoozeRequested(const Snooze &snooze);
    void dismissSnoozeRequested(const Snooze &snooze);

private:
    void fill();
    // "16:30", or "Thu 17 Dec 16:30" on another day than today.
    QString snoozeTime(const QDateTime &due) const;
    template <typename Signal>
    QAction *addItem(const QString &caption, const QString &picture, Signal signal);

    MenuTargets m_targets;
    ITimeSource &m_time;
    QMenu *m_menu;
    QMenu *m_snoozedMenu;         // "Snoozed reminders", shown while any are pending
    QList<Snooze> m_snoozesShown; // what the submenu lists
};
