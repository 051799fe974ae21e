/*
 * Builds the tray menu on first request and keeps its list of snoozed reminders in step with the
 * pending ones. The submenu exists from construction, so showSnoozes can fill it before or after
 * menu() has made the other items. Clicks on the menu's own items leave as signals, while the tool
 * and help items are added by shared functions that take the targets.
 */
#include "tray_menu.h"

#include "core/product.h"
#include "core/services/time_source.h"
#include "ui/pictures.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

TrayMenu::TrayMenu(const MenuTargets &targets, ITimeSource &time, QWidget *owner)
    : QObject(owner), m_targets(targets), m_time(time), m_menu(new QMenu(owner)),
      m_snoozedMenu(new QMenu(QStringLiteral("Snoozed reminders"), m_menu))
{
    m_snoozedMenu->menuAction()->setVisible(false);
}

QMenu *TrayMenu::menu()
{
    fill();
    return m_menu;
}

// A filled menu is no longer empty, so later calls change nothing and the items are not added
// twice.
void TrayMenu::fill()
{
    if (!m_menu->isEmpty())
        return;
    addItem(QStringLiteral("Setup Program"), QStringLiteral("setup"), &TrayMenu::setupRequested);
    m_menu->addSeparator();
    addToolItems(m_menu, m_targets);
    QMenu *help = new QMenu(QStringLiteral("Help"), m_menu);
    m_menu->addMenu(help)->setIcon(builtInIcon(QStringLiteral(":/ui/menu-help.png")));
    addHelpItems(help, m_targets);
    m_menu->addMenu(m_snoozedMenu)->setIcon(builtInIcon(QStringLiteral(":/ui/menu-reminder.png")));
    m_menu->addSeparator();
    addItem(QStringLiteral("Exit"), QStringLiteral("exit"), &TrayMenu::exitRequested);
}

template <typename Signal>
QAction *TrayMenu::addItem(const QString &caption, const QString &picture, Signal signal)
{
    QAction *item =
        m_menu->addAction(builtInIcon(QStringLiteral(":/ui/menu-%1.png").arg(picture)), caption);
    connect(item, &QAction::triggered, this, signal);
    return item;
}

QString TrayMenu::snoozeTime(const QDateTime &due) const
{
    // The due minute holds local wall-clock fields: formatted as they stand.
    const QLocale english(QLocale::English);
    // Today comes from the time source, not from the system clock directly, so both share one idea
    // of the date.
    if (due.date() == m_time.now().date())
        return due.toString(QStringLiteral("HH:mm"));
    return english.toString(due, QStringLiteral("ddd d MMM HH:mm"));
}

// The hint is worked out on every call, even when the submenu can stay as it is. With three
// pending and the first titled Tea, due today at 16:30, its second line reads "Snoozed: Tea at
// 16:30 (2 more)".
QString TrayMenu::showSnoozes(const QList<Snooze> &pending)
{
    QString hint = QLatin1String(Product::TrayHint);
    if (!pending.isEmpty()) {
        const Snooze &next = pending.first();
        hint += QStringLiteral("\nSnoozed: %1 at %2")
                    .arg(next.title.trimmed().isEmpty() ? QStringLiteral("a reminder")
                                                        : next.title.trimmed(),
                         snoozeTime(next.due));
        if (pending.size() > 1)
            hint += QStringLiteral(" (%1 more)").arg(pending.size() - 1);
    }
    m_snoozedMenu->menuAction()->setVisible(!pending.isEmpty());
    // An unchanged list keeps its actions, so a submenu the user has open is not rebuilt under the
    // pointer.
    if (pending == m_snoozesShown)
        return hint;
    m_snoozesShown = pending;
    // The submenus may be open (the list changes at a tick): they go once the event is done.
    for (QAction *old : m_snoozedMenu->actions()) {
        // Taken out at once, so the old entries do not stand beside the new ones while they wait
        // to be deleted.
        m_snoozedMenu->removeAction(old);
        if (old->menu())
            old->menu()->deleteLater();
        old->deleteLater();
    }
    for (const Snooze &snooze : pending) {
        // The caption falls back from the title to the first line of the text, then to a fixed
        // phrase: a blank title with the text "Water plants\nand feed the cat" shows as "Water
        // plants".
        QString title = snooze.title.trimmed();
        if (title.isEmpty())
            title = snooze.text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Snoozed reminder");
        const QString caption = snoozeTime(snooze.due) + QStringLiteral("  ") + title;
        // An ampersand in a title is shown, not taken as a keyboard shortcut.
        QMenu *one = new QMenu(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")),
                               m_snoozedMenu);
        one->setIcon(messageIconPicture(snooze.icon));
        QAction *show = one->addAction(builtInIcon(QStringLiteral(":/ui/menu-reminder.png")),
                                       QStringLiteral("Show now"));
        // The lambda holds its own copy of the snooze, because `pending` belongs to the caller and
        // the click comes long after this call has returned.
        connect(show, &QAction::triggered, this,
                [this, snooze] { emit showSnoozeRequested(snooze); });
        QAction *dismiss = one->addAction(builtInIcon(QStringLiteral(":/ui/btn-delete.png")),
                                          QStringLiteral("Dismiss"));
        connect(dismiss, &QAction::triggered, this,
                [this, snooze] { emit dismissSnoozeRequested(snooze); });
        m_snoozedMenu->addMenu(one);
    }
    return hint;
}
