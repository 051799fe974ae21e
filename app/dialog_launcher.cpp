#include "dialog_launcher.h"

void DialogLauncher::showThemes(QWidget *) {}

void DialogLauncher::showTipOfDay(QWidget *) {}

void DialogLauncher::showAbout(QWidget *) {}

// No password can be set yet, so the user may always go on.
bool DialogLauncher::askPassword(bool, QWidget *)
{
    return true;
}
