// The analog clock skins: round dials of 130 x 130 logical pixels whose centre is the pixel
// (65, 65). The clock draws its green, blue and red hands and a small date and weekday label
// (black text, just below the centre) on top of the skin.
#pragma once

#include <QImage>
#include <QStringList>

namespace skins {

// Skin names in the order of the clock's skin list.
QStringList names();

// Renders the named skin at the given scale (1 or 2): a 130*scale square, opaque.
QImage render(const QString &name, int scale);

// The skin with sample hands and date labels painted over it, as the clock shows it; for
// checking the contrast of the art, not shipped.
QImage preview(const QImage &skin, int scale);

} // namespace skins
