#pragma once

#include <QColor>
#include <QString>

// The small triangles of combo boxes and spin boxes, drawn in any colour at any size and pixel
// ratio without a file behind them. A style sheet takes its pictures by file name only, so
// arrowIconName() gives a name whose ending makes QIcon hand it to this program's own icon engine,
// which reads direction and colour from the name and paints the triangle.
namespace ArrowIcon {

// "up-ff1c2b44.chronelle-arrow", for a style sheet's url(...) or QIcon.
QString name(bool up, const QColor &colour);

} // namespace ArrowIcon
