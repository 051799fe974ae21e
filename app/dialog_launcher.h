#pragma once

#include "ui/dialog_launcher.h"

// Opens the themes, tip-of-the-day, About and password dialogs, one of each at a time.
class DialogLauncher : public IDialogLauncher
{
public:
    void showThemes(QWidget *parent) override;
    void showTipOfDay(QWidget *parent) override;
    void showAbout(QWidget *parent) override;
    bool askPassword(bool changeMode, QWidget *parent) override;
};
