/*
 * Gives a finished dialog its shared frame, font and position. The order matters: the size is
 * fixed as it stands at the call, and centring then works from that size, so the layout must be
 * complete beforehand.
 */
#include "dialog_frame.h"

#include "ui/control_fonts.h"
#include "ui/pictures.h"
#include "ui/taskbar.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

void setUpDialogFrame(QDialog *dialog, bool taskbarEntry)
{
    keepWindowFontOnControls(dialog);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setWindowIcon(appWindowIcon());
    dialog->setFixedSize(dialog->size());
    centreOnScreen(dialog);
    showTaskbarEntry(dialog, taskbarEntry);
}

void useDialogFont(QWidget *dialog)
{
    dialog->setFont(pixelFont(dialog->font(), 11));
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // size() leaves out the window manager's frame, so the title bar is not counted.
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
