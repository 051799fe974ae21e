/*
 * Sets flags, attributes, icon, font and taskbar entry on a reminder window, and places it by its
 * current size, so the size should be settled before centring.
 */
#include "reminder_window_frame.h"

#include "ui/control_fonts.h"
#include "ui/pictures.h"
#include "ui/taskbar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void setUpReminderWindowFrame(QWidget *window)
{
    // CustomizeWindowHint drops the default buttons, leaving those listed here.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(appWindowIcon());
    window->setFont(pixelFont(window->font(), 11));
    showTaskbarEntry(window, true);
}

void centreReminderWindow(QWidget *window)
{
    // With no primary screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() -
                     QPoint(window->width() / 2, window->height() / 2));
}
