#include "dialog_frame.h"

#include "ui/pictures.h"
#include "ui/taskbar.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Gives every control of `dialog` the dialog's font as a font of its own. Under the application's
// style sheet a control does not keep a font it only inherits: every change of theme or of a
// colour shift puts a new style sheet on the application, Qt polishes every open widget again and
// gives each control back the font it had set on itself, which for a control that had none is
// the application's font, larger than the 11 pixels the fixed layout was measured for, so the
// captions would be cut. A font set on the control itself survives that. Fonts set on single
// controls afterwards (a heading, a bold caption) replace this one as before.
void keepDialogFont(QDialog *dialog)
{
    const QFont font = dialog->font();
    for (QWidget *control : dialog->findChildren<QWidget *>())
        if (!control->isWindow())
            control->setFont(font);
}

} // namespace

void setUpDialogFrame(QDialog *dialog, bool taskbarEntry)
{
    keepDialogFont(dialog);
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

QFont pixelFont(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
