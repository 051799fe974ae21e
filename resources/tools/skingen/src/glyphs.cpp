/*
 * Builds digits, a few letters and Roman numerals as open centre lines for a caller to stroke.
 * Single glyphs are laid out in the 5 by 8 box; text places them side by side by their ink
 * extents, then centres and scales the whole run. roman does not use those glyphs but draws its
 * strokes directly at the requested height. Stroke width is not included in any measurement here.
 */
#include "glyphs.h"

#include <QTransform>

namespace glyphs {
namespace {

QPainterPath sixPath()
{
    QPainterPath p;
    p.moveTo(4.4, 0.8);
    p.cubicTo(3.0, -0.5, 0.05, -0.3, 0.05, 4.9);
    // The stem above ends at (0.05, 4.9), close to the bowl's leftmost point, so the two separate
    // subpaths look joined when stroked.
    p.addEllipse(QRectF(0.05, 3.15, 4.9, 4.85));
    return p;
}

// Horizontal extent of a glyph's ink (centre line), used for spacing.
void inkExtent(QChar c, double &left, double &right)
{
    left = 0.0;
    right = kWidth;
    if (c == QLatin1Char('1')) {
        left = 1.0;
        right = 3.0;
    }
}

} // namespace

QPainterPath glyph(QChar c)
{
    QPainterPath p;
    switch (c.unicode()) {
    case '0': p.addEllipse(QRectF(0, 0, 5, 8)); break;
    case '1':
        p.moveTo(1.0, 1.9);
        p.lineTo(3.0, 0.0);
        p.lineTo(3.0, 8.0);
        break;
    case '2':
        p.moveTo(0.3, 2.0);
        p.cubicTo(0.7, -0.6, 4.9, -0.7, 4.85, 2.3);
        p.cubicTo(4.8, 4.0, 2.4, 5.3, 0.1, 8.0);
        p.lineTo(5.0, 8.0);
        break;
    case '3':
        p.moveTo(0.3, 1.3);
        p.cubicTo(1.4, -0.5, 4.8, -0.3, 4.6, 2.0);
        p.cubicTo(4.5, 3.4, 3.3, 3.9, 1.9, 3.9);
        p.cubicTo(3.7, 3.9, 5.1, 4.8, 5.0, 6.0);
        p.cubicTo(4.9, 8.5, 1.0, 8.8, 0.1, 6.8);
        break;
    case '4':
        p.moveTo(3.8, 8.0);
        p.lineTo(3.8, 0.0);
        p.lineTo(0.0, 5.7);
        p.lineTo(5.1, 5.7);
        break;
    case '5':
        p.moveTo(4.7, 0.0);
        p.lineTo(1.0, 0.0);
        p.lineTo(0.6, 3.7);
        p.cubicTo(1.6, 2.9, 5.1, 2.6, 5.0, 5.5);
        p.cubicTo(4.9, 8.6, 1.0, 8.7, 0.1, 7.0);
        break;
    case '6': p = sixPath(); break;
    case '7':
        p.moveTo(0.0, 0.0);
        p.lineTo(5.0, 0.0);
        p.cubicTo(3.3, 2.3, 2.1, 5.0, 1.8, 8.0);
        break;
    case '8':
        p.addEllipse(QRectF(0.45, 0.0, 4.1, 3.8));
        p.addEllipse(QRectF(0.0, 3.8, 5.0, 4.2));
        break;
    // A 9 is the 6 turned half round within the box: the rotation applies first, then the shift,
    // so (x, y) becomes (5 - x, 8 - y).
    case '9': p = QTransform().translate(5.0, 8.0).rotate(180).map(sixPath()); break;
    case 'A':
        p.moveTo(0.0, 8.0);
        p.lineTo(2.5, 0.0);
        p.lineTo(5.0, 8.0);
        // A new subpath for the crossbar, so no line is drawn from the foot of the right leg.
        p.moveTo(0.9, 5.3);
        p.lineTo(4.1, 5.3);
        break;
    case 'M':
        p.moveTo(0.0, 8.0);
        p.lineTo(0.0, 0.0);
        p.lineTo(2.5, 5.2);
        p.lineTo(5.0, 0.0);
        p.lineTo(5.0, 8.0);
        break;
    case 'P':
        p.moveTo(0.0, 8.0);
        p.lineTo(0.0, 0.0);
        p.lineTo(2.8, 0.0);
        p.cubicTo(5.4, 0.0, 5.4, 4.5, 2.8, 4.5);
        p.lineTo(0.0, 4.5);
        break;
    default: break;
    }
    // An unlisted character yields an empty path, yet text still advances by the full 5 units for
    // it, leaving a blank.
    return p;
}

QPainterPath text(const QString &s, double height, double gap)
{
    QPainterPath out;
    double x = 0.0;
    for (int i = 0; i < s.size(); ++i) {
        double left, right;
        inkExtent(s.at(i), left, right);
        if (i > 0)
            x += gap;
        // Subtracting left puts the ink, not the box, at x. For "11" with gap 1.6 the ink spans 0
        // to 2 and 3.6 to 5.6.
        out.addPath(QTransform().translate(x - left, 0).map(glyph(s.at(i))));
        x += right - left;
    }
    const double k = height / kHeight;
    // The path is centred in glyph units first and scaled afterwards, so x and kHeight must not be
    // multiplied by k here.
    return QTransform().scale(k, k).translate(-x / 2.0, -kHeight / 2.0).map(out);
}

QPainterPath roman(int n, double height)
{
    static const char *const numerals[] = {"",    "I",    "II", "III", "IIII", "V",  "VI",
                                           "VII", "VIII", "IX", "X",   "XI",   "XII"};
    // Numbers outside 1 to 12 use entry 0, which keeps the index inside the table.
    const QString s = QString::fromLatin1(numerals[(n >= 1 && n <= 12) ? n : 0]);
    const double h = height;
    const double vw = 0.62 * h; // width of V and X
    const double gap = 0.34 * h;
    QPainterPath p;
    double x = 0.0;
    for (int i = 0; i < s.size(); ++i) {
        if (i > 0)
            x += gap;
        const QChar c = s.at(i);
        if (c == QLatin1Char('I')) {
            p.moveTo(x, 0);
            p.lineTo(x, h);
        } else if (c == QLatin1Char('V')) {
            p.moveTo(x, 0);
            p.lineTo(x + vw / 2, h);
            p.lineTo(x + vw, 0);
            x += vw;
        } else {
            p.moveTo(x, 0);
            p.lineTo(x + vw, h);
            p.moveTo(x + vw, 0);
            p.lineTo(x, h);
            x += vw;
        }
    }
    // The bars reach equally far past both ends, so the centring below can use x alone.
    const double overhang = 0.18 * h;
    p.moveTo(-overhang, 0);
    p.lineTo(x + overhang, 0);
    p.moveTo(-overhang, h);
    p.lineTo(x + overhang, h);
    return QTransform().translate(-x / 2.0, -h / 2.0).map(p);
}

} // namespace glyphs
