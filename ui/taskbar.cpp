#include "taskbar.h"

#include "platform/window_states.h"

void ShowTaskbarButton(QWidget *window, bool Show)
{
    SetSkipTaskbar(window, !Show);
}
