/*
 * Chooses between a window-modal and a modeless dialog by whether it has a parent widget.
 */
#include "dialog_opening.h"

#include <QDialog>

void openDialog(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (dialog->parentWidget()) {
        dialog->open();
    } else {
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
    }
    dialog->raise();
    dialog->activateWindow();
}
