/*
 * Makes fonts of a fixed pixel height and sets a window's font on its controls.
 */
#include "control_fonts.h"

#include <QWidget>

QFont pixelFont(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void keepWindowFontOnControls(QWidget *window)
{
    const QFont font = window->font();
    // The search covers nested controls at every depth, not just direct children.
    for (QWidget *control : window->findChildren<QWidget *>())
        if (!control->isWindow())
            control->setFont(font);
}
