#pragma once

#include <QFont>

class QWidget;

// `font` at `pixels` pixels high, bold when asked.
QFont pixelFont(QFont font, int pixels, bool bold = false);

// Gives every control of `window` the window's font as a font of its own. Under the
// application's style sheet a control does not keep a font it only inherits: every change of
// theme or of a colour shift puts a new style sheet on the application, Qt polishes every open
// widget again and gives each control back the font it had set on itself, which for a control
// that had none is the application's font. A window whose fixed layout was measured for its own
// font would then show its captions cut. A font set on the control itself survives that. Fonts
// set on single controls afterwards (a heading, a bold caption) replace this one as before.
void keepWindowFontOnControls(QWidget *window);
