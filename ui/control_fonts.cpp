#include "control_fonts.h"

#include <QWidget>

void keepWindowFontOnControls(QWidget *window)
{
    const QFont font = window->font();
    for (QWidget *control : window->findChildren<QWidget *>())
        if (!control->isWindow())
            control->setFont(font);
}
