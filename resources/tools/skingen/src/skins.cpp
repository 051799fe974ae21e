/*
 * Paints round clock dials procedurally, one function per skin, on a canvas of 130 by 130 logical
 * pixels times a whole-number scale. A skin starts with a ground computed per pixel, may add
 * vector ornament through QPainter, and then gets ticks, numerals and the label window. The bezel
 * comes last, because it covers what sticks out past the dial and casts its shadow on the finished
 * face. Per-pixel passes run only while no painter is active on the image. Callers reach the skins
 * by name through render, while preview lays sample hands and labels over a finished skin.
 */
#include "skins.h"

#include "art.h"
#include "glyphs.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

using art::hex;
using art::mix;
using art::Rgb;
using art::smoothstep;

namespace skins {
namespace {

// Geometry in logical pixels. The dial is centred on the middle of pixel (65, 65), where the
// clock's hands start.
constexpr double kC = 65.5;
constexpr double kDial = 58.5;          // radius of the dial inside the bezel
constexpr double kRim = 65.5;           // outer radius of the bezel
constexpr double kNumeralRadius = 46.5; // centre of the numerals
// Hour ticks have round caps that add 0.8 px at each end, so their ink spans 52.2 to 58.0 and
// stays inside kDial.
constexpr double kTickInner = 53.0;
constexpr double kTickOuter = 57.2;

// The date and weekday labels sit at (49, 80) and (67, 80), 11 px high, in black: a light
// window behind them keeps them readable on every dial.
const QRectF kPlaque(46.0, 78.5, 42.0, 14.5);

double radius(double x, double y)
{
    return std::hypot(x - kC, y - kC);
}

// Angle clockwise from 12 o'clock, in radians.
double angle(double x, double y)
{
    // Swapping the usual atan2 arguments puts zero at the top, and kC - y makes up for y growing
    // downwards. 3 o'clock gives pi/2 and 9 o'clock -pi/2; the value jumps from pi to -pi at 6
    // o'clock, so patterns built on it must repeat there to hide the seam.
    return std::atan2(x - kC, kC - y);
}

// Turns a radius and a clockwise angle from 12 o'clock into canvas coordinates, the reverse of
// radius() and angle() except that it takes degrees. onDial(46.5, 90) gives (112, 65.5), the place
// of the numeral 3.
QPointF onDial(double r, double degrees)
{
    const double a = degrees * art::kPi / 180.0;
    return {kC + r * std::sin(a), kC - r * std::cos(a)};
}

// 1 in the middle of the dial, where the hands sweep, falling to 0 towards the numerals.
double calm(double r, double inner = 36.0, double outer = 50.0)
{
    return 1.0 - smoothstep(inner, outer, r);
}

// Round caps reach half the pen width past the end of a line. A wider halo stroke along the same
// path therefore also surrounds the ends of the ink, not just its sides.
QPen roundPen(const QColor &c, double width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Look of the ticks and numerals, shared by drawTicks and drawNumerals. The skins set ink, halo
// and tick themselves and override the other defaults where needed. Lengths are in logical pixels,
// alphas run from 0 to 1.
struct Marks {
    Rgb ink;
    Rgb halo;
    double haloAlpha = 0.8;
    double haloWidth = 1.4; // extra width on each side of a stroke
    double weight = 1.3;    // numeral stroke width
    double height = 8.5;    // numeral height
    bool roman = false;
    Rgb tick;
    double minuteAlpha = 0.7;
    bool minuteDots = false;
};

// Walks the 60 minutes in steps of 6 degrees, with every fifth one an hour tick. The hour halo is
// 3.6 px wide and reaches radius 59.0, a little past kDial; the bezel drawn later covers that
// part. Leaves its last pen and brush set on the painter.
void drawTicks(QPainter &p, const Marks &m)
{
    for (int i = 0; i < 60; ++i) {
        const double deg = i * 6.0;
        if (i % 5 == 0) {
            p.setPen(roundPen(art::qcolor(m.halo, m.haloAlpha * 0.6), 1.6 + 2.0));
            p.drawLine(onDial(kTickInner, deg), onDial(kTickOuter, deg));
            p.setPen(roundPen(art::qcolor(m.tick), 1.6));
            p.drawLine(onDial(kTickInner, deg), onDial(kTickOuter, deg));
        } else if (m.minuteDots) {
            // A dot is filled without an outline, so its size is just the radius of 0.55. The
            // brush set here stays active after the loop.
            p.setPen(Qt::NoPen);
            p.setBrush(art::qcolor(m.tick, m.minuteAlpha));
            p.drawEllipse(onDial(55.6, deg), 0.55, 0.55);
        } else {
            p.setPen(QPen(art::qcolor(m.tick, m.minuteAlpha), 0.6));
            p.drawLine(onDial(55.0, deg), onDial(kTickOuter, deg));
        }
    }
}

void drawNumerals(QPainter &p, const Marks &m)
{
    // The glyph paths are meant to be stroked only. A brush left over from the minute dots would
    // fill them.
    p.setBrush(Qt::NoBrush);
    for (int n = 1; n <= 12; ++n) {
        const QPointF at = onDial(kNumeralRadius, n * 30.0);
        const QPainterPath shape =
            m.roman ? glyphs::roman(n, m.height) : glyphs::text(QString::number(n), m.height);
        // Moves the origin of the glyph path onto the numeral circle without turning it, so all
        // numerals stand upright. Number 12 lands at 360 degrees, which is the top again.
        const QPainterPath placed = QTransform().translate(at.x(), at.y()).map(shape);
        if (m.haloAlpha > 0) {
            // The halo goes under the ink along the same path. With the default values it is 1.3 +
            // 2 * 1.4 = 4.1 px wide, leaving 1.4 px visible on either side.
            p.setPen(roundPen(art::qcolor(m.halo, m.haloAlpha), m.weight + 2 * m.haloWidth));
            p.drawPath(placed);
        }
        p.setPen(roundPen(art::qcolor(m.ink), m.weight));
        p.drawPath(placed);
    }
}

void drawPlaque(QPainter &p, const Rgb &fill, const Rgb &border)
{
    QPainterPath box;
    box.addRoundedRect(kPlaque, 3.0, 3.0);
    // Soft drop shadow, then the window itself with a slight inner shade at the top.
    p.setPen(Qt::NoPen);
    // The shadow must come before the box, which then hides all of it but a thin rim at the right
    // and bottom.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(box.translated(0.4, 0.8));
    QLinearGradient g(kPlaque.topLeft(), kPlaque.bottomLeft());
    // The shade takes 28 percent of the border colour at the top edge and is gone after 22 percent
    // of the height, about 3.2 px. Below that the fill is flat, which keeps the ground behind the
    // labels even.
    g.setColorAt(0.0, art::qcolor(mix(fill, border, 0.28)));
    g.setColorAt(0.22, art::qcolor(fill));
    g.setColorAt(1.0, art::qcolor(fill));
    p.setBrush(g);
    p.setPen(QPen(art::qcolor(border), 0.8));
    p.drawPath(box);
    // Divider between the date, which starts at x = 49, and the weekday, which starts at x = 67.
    // It stops 2.5 px short of the top and bottom edges.
    p.setPen(QPen(art::qcolor(border, 0.45), 0.6));
    p.drawLine(QPointF(65.5, kPlaque.top() + 2.5), QPointF(65.5, kPlaque.bottom() - 2.5));
}

// The skins fill this by position in their drawBezel calls, as base, dark, glint, shine, shadow.
// Reordering the fields would silently swap colours or strengths. shine may exceed 1, as the glare
// skin shows with 1.3.
struct Metal {
    Rgb base;  // lit metal
    Rgb dark;  // metal turned away from the light
    Rgb glint; // specular colour
    double shine = 0.8;
    double shadow = 0.45; // depth of the shadow the bezel casts on the dial
};

// Bezel ring, its shadow on the dial, and the ground outside the circle, shaded per pixel as a
// rounded metal ring lit from the upper left.
void drawBezel(QImage &img, double scale, const Metal &m)
{
    // Unit vector towards the light. y grows downwards, so negative x and y mean upper left, and
    // positive z points at the viewer.
    const double ll = std::sqrt(0.45 * 0.45 + 0.65 * 0.65 + 0.62 * 0.62);
    const double lx = -0.45 / ll, ly = -0.65 / ll, lz = 0.62 / ll;
    // Half-way vector between the light and a viewer looking straight down, (0, 0, 1). Comparing
    // it with the surface normal gives the specular highlight.
    const double hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const double hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
    // Length of the light vector within the dial plane. Dividing by it turns the dot product in
    // facing into a plain cosine.
    const double pl = std::hypot(lx, ly);
    art::shadeOver(img, scale, 3, [&](double x, double y, const Rgb &under) {
        const double dx = x - kC, dy = y - kC;
        // The lower bound avoids dividing by zero at the exact centre of the dial.
        const double r = std::max(1e-6, std::hypot(dx, dy));
        const double ux = dx / r, uy = dy / r;
        if (r < kDial) {
            // facing is 1 at the upper left, where the ring stands between light and dial, and 0
            // at the lower right. With a shadow of 0.45 the darkening at the dial's edge is 0.45
            // on the first side and 0.135 on the other, and it shrinks by a factor of e for each
            // 1.7 px inwards.
            const double facing = 0.5 + 0.5 * (ux * lx + uy * ly) / pl;
            const double s = m.shadow * (0.3 + 0.7 * facing) * std::exp(-(kDial - r) / 1.7);
            return under * (1.0 - s);
        }
        if (r > kRim)
            return m.dark * 0.55;
        // t runs from 0 at the dial to 1 at the rim. The slope is 1.25 at the inner edge, 0 on the
        // crest at t = 0.5 and -1.25 at the outer edge, so the inner flank faces the centre and
        // the outer flank faces away from it.
        const double t = (r - kDial) / (kRim - kDial);
        const double slope = 1.25 * std::cos(art::kPi * t);
        double nx = -slope * ux, ny = -slope * uy, nz = 1.0;
        const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= nl;
        ny /= nl;
        nz /= nl;
        const double diff = std::max(0.0, nx * lx + ny * ly + nz * lz);
        // The high exponent keeps the highlight narrow; the max stops surfaces facing away from
        // producing one.
        const double specular = std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), 36.0);
        // Measured from 3 o'clock, unlike angle(). The noise changes far faster around the ring
        // than across it, which gives short radial brush marks, while the cosine adds two opposite
        // lighter zones.
        const double a = std::atan2(dy, dx);
        const double brushed =
            0.05 * art::gradientNoise(a * 70.0, r * 0.4, 907u) + 0.05 * std::cos(2.0 * a + 0.9);
        Rgb c = mix(m.dark, m.base, art::clamp01(diff * 1.15 + brushed));
        // The highlight is added rather than mixed in, so it can become brighter than the base
        // metal.
        c += m.glint * (specular * m.shine);
        c = c * (0.55 + 0.45 * smoothstep(0.0, 0.1, t)); // groove along the dial
        // The limits are given in falling order: the factor is 1 up to t = 0.9 and drops to 0.6 at
        // the rim.
        c = c * (0.6 + 0.4 * smoothstep(1.0, 0.9, t));   // outer edge
        return c;
    });
}

// Side length is 130 logical pixels times scale, which must be positive. QImage leaves new pixels
// uninitialised, so the fill gives later passes defined contents to read.
QImage canvas(int scale)
{
    QImage img(130 * scale, 130 * scale, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Has to follow each begin, also on a painter used before, because QPainter::begin resets hints
// and transform. After it, drawing calls use logical pixels at any scale.
void beginPainter(QPainter &p, int scale)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
}

// ---------------------------------------------------------------------------------------------
// abstract: bold geometric shapes in muted colours on cream paper.

QImage abstractSkin(int scale)
{
    QImage img = canvas(scale);
    const Rgb paper = hex(0xEFE6D2);
    art::shade(img, scale, 2, [&](double x, double y) {
        const double grain = 0.025 * art::fbm(x * 0.35, y * 0.35, 11u, 3);
        return paper * (1.0 + grain);
    });
    QPainter p(&img);
    beginPainter(p, scale);

    const Rgb mustard = hex(0xE3AE4A), teal = hex(0x3F8F8B), coral = hex(0xDE7459),
              navy = hex(0x34405E), sky = hex(0x9CC3D5);
    p.setPen(Qt::NoPen);
    // Large disc breaking out of the upper right.
    p.setBrush(art::qcolor(mustard, 0.9));
    p.drawEllipse(QPointF(98, 36), 27, 27);
    // Half disc in the lower left.
    QPainterPath half;
    half.moveTo(14, 104);
    // Qt counts arc angles anticlockwise from 3 o'clock, so the negative sweep goes clockwise from
    // the left end over the top to (62, 104). Closing the path there draws the flat side at the
    // bottom.
    half.arcTo(QRectF(14, 80, 48, 48), 180, -180);
    half.closeSubpath();
    p.setBrush(art::qcolor(teal, 0.9));
    p.drawPath(half);
    // Triangle on the left.
    QPainterPath tri;
    tri.moveTo(8, 30);
    tri.lineTo(52, 10);
    tri.lineTo(36, 58);
    tri.closeSubpath();
    p.setBrush(art::qcolor(coral, 0.85));
    p.drawPath(tri);
    // Sky-blue quarter circle bottom right.
    QPainterPath quarter;
    quarter.moveTo(124, 124);
    // The box is centred on (124, 124), where the path began. The arc runs from its top point
    // (124, 76) to its left point (76, 124), so the slice opens towards the upper left.
    quarter.arcTo(QRectF(76, 76, 96, 96), 90, 90);
    quarter.closeSubpath();
    p.setBrush(art::qcolor(sky, 0.85));
    p.drawPath(quarter);
    // Stripes and lines.
    p.setPen(QPen(art::qcolor(navy, 0.9), 3.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(78, 4), QPointF(126, 52));
    p.setPen(QPen(art::qcolor(navy, 0.85), 1.0));
    p.drawLine(QPointF(4, 74), QPointF(126, 58));
    p.setPen(QPen(art::qcolor(coral, 0.9), 2.0, Qt::SolidLine, Qt::FlatCap));
    // drawArc takes sixteenths of a degree. This arc starts just below 9 o'clock and runs
    // anticlockwise to 6 o'clock, at radius 47.5 around the dial's centre.
    p.drawArc(QRectF(18, 18, 95, 95), 200 * 16, 70 * 16);
    // Dot grid.
    p.setPen(Qt::NoPen);
    p.setBrush(art::qcolor(navy, 0.9));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(92 + i * 5.0, 96 + j * 5.0), 1.3, 1.3);
    // Small solid accents.
    p.setBrush(art::qcolor(navy, 0.9));
    p.drawEllipse(QPointF(30, 62), 4.5, 4.5);
    p.setBrush(art::qcolor(mustard, 0.95));
    p.drawRect(QRectF(104, 70, 14, 5));
    // Ends the painter so that the drawing is complete before the next pass reads and changes the
    // pixels directly.
    p.end();

    // Calm the middle: a paper-coloured veil that fades out towards the numerals.
    art::shadeOver(img, scale, 1, [&](double x, double y, const Rgb &under) {
        const double r = radius(x, y);
        // Out to radius 30 the veil takes 0.55 + 0.12 = 67 percent of the paper colour; from 48 on
        // only 12 percent remain, so the shapes keep their strength near the edge.
        return mix(under, paper, 0.55 * calm(r, 30, 48) + 0.12);
    });

    p.begin(&img);
    beginPainter(p, scale);
    // A thin navy ring and a dot mark the centre.
    p.setPen(QPen(art::qcolor(navy, 0.5), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kC, kC), 34, 34);
    Marks m;
    m.ink = hex(0x23283B);
    m.halo = paper;
    m.haloAlpha = 0.85;
    m.weight = 1.45;
    m.tick = hex(0x23283B);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFBF7EE), hex(0x8C8070));
    p.end();
    drawBezel(img, scale, {hex(0x6B7280), hex(0x1E222B), hex(0xFFFFFF), 0.9, 0.45});
    return img;
}

// ---------------------------------------------------------------------------------------------
// flower: a pink twelve-petal blossom on a pale lavender ground.

QPainterPath petal(double length, double width)
{
    // The petal grows from the origin to its tip at (0, -length), with two mirrored curves as its
    // sides. width only places the control points: the petal is about 1.2 times as broad, so a
    // width of 12.5 gives roughly 15 px.
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(width * 0.95, -length * 0.22, width * 0.62, -length * 0.86, 0, -length);
    p.cubicTo(-width * 0.62, -length * 0.86, -width * 0.95, -length * 0.22, 0, 0);
    return p;
}

// Draws one ring of petals around the dial's centre, starting at offsetDeg clockwise from the top.
// Petals are painted in turn, so each overlaps the one before it, and the last also lies over the
// first.
void drawPetals(QPainter &p, int count, double offsetDeg, double length, double width,
                const Rgb &base, const Rgb &tip, const Rgb &edge)
{
    for (int i = 0; i < count; ++i) {
        // Saving and restoring keeps the rotations from adding up. The gradient is defined in the
        // petal's own coordinates and therefore turns with it.
        p.save();
        p.translate(kC, kC);
        p.rotate(offsetDeg + i * 360.0 / count);
        QLinearGradient g(0, 0, 0, -length);
        g.setColorAt(0.0, art::qcolor(base));
        g.setColorAt(0.55, art::qcolor(mix(base, tip, 0.6)));
        g.setColorAt(1.0, art::qcolor(tip));
        p.setBrush(g);
        p.setPen(QPen(art::qcolor(edge, 0.8), 0.55));
        p.drawPath(petal(length, width));
        p.setPen(QPen(art::qcolor(edge, 0.35), 0.45));
        // A faint midrib that stops short of both the base and the tip.
        p.drawLine(QPointF(0, -length * 0.18), QPointF(0, -length * 0.78));
        p.restore();
    }
}

QImage flowerSkin(int scale)
{
    QImage img = canvas(scale);
    art::shade(img, scale, 2, [&](double x, double y) {
        const double r = radius(x, y);
        const Rgb c = mix(hex(0xEEEAF7), hex(0xC9C6EA), smoothstep(10, 58, r));
        return c * (1.0 + 0.02 * art::fbm(x * 0.2, y * 0.2, 21u, 3));
    });
    QPainter p(&img);
    beginPainter(p, scale);
    // Leaves peeking out between the outer petals.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(kC, kC);
        // The leaves share their angles with the first ring of petals below. Being 41 px long
        // against 36, they show about 5 px beyond those tips.
        p.rotate(15.0 + i * 30.0);
        QLinearGradient g(0, -20, 0, -41);
        g.setColorAt(0.0, art::qcolor(hex(0x6E9F6A)));
        g.setColorAt(1.0, art::qcolor(hex(0xA9CF98)));
        p.setBrush(g);
        p.setPen(QPen(art::qcolor(hex(0x4E7A4B), 0.7), 0.5));
        p.drawPath(petal(41, 9).translated(0, 0));
        p.restore();
    }
    // Painted from back to front: a ring between the hours, a longer one on the hours, then eight
    // short inner petals. Changing the order would change which ring hides which.
    drawPetals(p, 12, 15.0, 36.0, 13.0, hex(0xE59AB4), hex(0xF7D2DE), hex(0xB8668A));
    drawPetals(p, 12, 0.0, 40.5, 12.5, hex(0xEFA9C1), hex(0xFDEEF3), hex(0xC27494));
    drawPetals(p, 8, 22.5, 15.0, 8.0, hex(0xD9799D), hex(0xF3B8CC), hex(0xA8557A));
    // Golden heart with stamens.
    QRadialGradient heart(QPointF(kC - 1.5, kC - 1.5), 7.5);
    heart.setColorAt(0.0, art::qcolor(hex(0xFBE27A)));
    heart.setColorAt(1.0, art::qcolor(hex(0xE0A02E)));
    p.setBrush(heart);
    p.setPen(QPen(art::qcolor(hex(0xA8701C), 0.8), 0.5));
    p.drawEllipse(QPointF(kC, kC), 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(art::qcolor(hex(0x9A5E14), 0.85));
    for (int i = 0; i < 14; ++i)
        p.drawEllipse(onDial(4.6, i * 360.0 / 14.0 + 5.0), 0.55, 0.55);
    p.setBrush(art::qcolor(hex(0xFFF3B0), 0.9));
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(onDial(2.2, i * 360.0 / 7.0 + 20.0), 0.45, 0.45);
    p.end();

    // Soften the blossom where the hands move so they stand out.
    art::shadeOver(img, scale, 1, [&](double x, double y, const Rgb &under) {
        const double r = radius(x, y);
        // The second factor is 0 up to radius 7, so the golden heart of radius 6.5 keeps its full
        // colour. The veil is strongest, at 32 percent, between 11 and 12 and has faded out by 44.
        const double k = 0.32 * calm(r, 12, 44) * smoothstep(7.0, 11.0, r);
        return mix(under, hex(0xFBF4F7), k);
    });

    p.begin(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x5E2446);
    m.halo = hex(0xFFFFFF);
    m.haloAlpha = 0.75;
    m.weight = 1.4;
    m.tick = hex(0x7A3A5E);
    m.minuteDots = true;
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFFF8FA), hex(0xB07A92));
    p.end();
    drawBezel(img, scale, {hex(0xE2B3A0), hex(0x6E4336), hex(0xFFF1EA), 0.9, 0.4});
    return img;
}

// ---------------------------------------------------------------------------------------------
// glare: a silver sunburst dial under a glossy glass with a bright reflection and a flare.

QImage glareSkin(int scale)
{
    QImage img = canvas(scale);
    art::shade(img, scale, 3, [&](double x, double y) {
        const double r = radius(x, y);
        const double a = angle(x, y);
        // Doubling the angle gives two opposite bright sectors, one between 10 and 11 o'clock and
        // one between 4 and 5, with darker ones half-way between, as on brushed metal. The pattern
        // repeats after half a turn, so the jump in angle() leaves no seam in it.
        const double sheen = 0.5 + 0.5 * std::cos(2.0 * (a + 0.75));
        // The noise varies quickly with the angle and hardly at all with the radius, which
        // stretches it into thin rays from the centre.
        const double rays = 0.04 * art::gradientNoise(a * 95.0, r * 0.03, 31u);
        const Rgb c = mix(hex(0x8497AE), hex(0xDCE4EE), 0.15 + 0.85 * sheen);
        return c * (1.0 + rays) * (1.0 - 0.12 * smoothstep(20, 58, r));
    });
    QPainter p(&img);
    beginPainter(p, scale);

    // Crescent-shaped reflection of a window across the top of the glass, with a crisp lower
    // edge as on polished crystal.
    QPainterPath outer;
    // The crescent is what is left of this ellipse, slightly smaller than the dial, once a larger
    // one shifted to the right and down is cut away. The offset of the second ellipse sets the
    // thickness and the lower edge.
    outer.addEllipse(QPointF(kC - 3, kC - 4), kDial - 1.5, kDial - 2.5);
    QPainterPath inner;
    inner.addEllipse(QPointF(kC + 12, kC + 30), kDial + 10, kDial + 12);
    const QPainterPath crescent = outer.subtracted(inner);
    QLinearGradient g(QPointF(30, 8), QPointF(62, 52));
    g.setColorAt(0.0, QColor(255, 255, 255, 235));
    g.setColorAt(0.55, QColor(255, 255, 255, 150));
    g.setColorAt(1.0, QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(crescent);
    // Fainter bounce light in the lower right.
    QPainterPath outer2;
    // The same construction turned around: the shape to keep moves to the lower right and the one
    // cut away to the upper left, leaving a sliver at the lower right that fades towards the
    // middle.
    outer2.addEllipse(QPointF(kC + 3, kC + 4), kDial - 3, kDial - 3);
    QPainterPath inner2;
    inner2.addEllipse(QPointF(kC - 12, kC - 14), kDial + 2, kDial + 2);
    QLinearGradient g2(QPointF(115, 115), QPointF(85, 85));
    g2.setColorAt(0.0, QColor(255, 255, 255, 110));
    g2.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(g2);
    p.drawPath(outer2.subtracted(inner2));

    // Lens flare: soft glow, a four-pointed star and two ghosts along the flare line.
    const QPointF flare(36, 34);
    // The gradient ends fully transparent at radius 15, the radius of the disc drawn with it, so
    // the glow has no visible outline.
    QRadialGradient glow(flare, 15);
    glow.setColorAt(0.0, QColor(255, 255, 255, 235));
    glow.setColorAt(0.25, QColor(255, 255, 255, 120));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(flare, 15, 15);
    // Draws one ray of the star as a thin triangle, 2 * width broad at the flare and fading to
    // nothing at its point. It relies on the pen being off, and the restore also brings back the
    // brush.
    auto spike = [&](double deg, double len, double width) {
        p.save();
        p.translate(flare);
        p.rotate(deg);
        QLinearGradient sg(QPointF(0, 0), QPointF(len, 0));
        sg.setColorAt(0.0, QColor(255, 255, 255, 230));
        sg.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(sg);
        QPainterPath s;
        s.moveTo(0, -width);
        s.lineTo(len, 0);
        s.lineTo(0, width);
        s.closeSubpath();
        p.drawPath(s);
        p.restore();
    };
    for (int i = 0; i < 4; ++i)
        spike(i * 90.0, 23, 1.2);
    for (int i = 0; i < 4; ++i)
        spike(45.0 + i * 90.0, 9, 0.8);
    // The ghosts sit roughly on the line from the flare through the dial's centre, on the far
    // side.
    p.setBrush(QColor(190, 225, 255, 70));
    p.drawEllipse(QPointF(82, 82), 4.5, 4.5);
    p.setBrush(QColor(255, 220, 190, 60));
    p.drawEllipse(QPointF(94, 94), 2.5, 2.5);
    p.end();

    // Beginning anew drops the brush, pen and transform of the reflections, so the marks start
    // from default settings.
    p.begin(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x17243A);
    m.halo = hex(0xF4F7FB);
    m.haloAlpha = 0.7;
    m.weight = 1.55;
    m.tick = hex(0x17243A);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFAFCFF), hex(0x6E7F96));
    p.end();
    drawBezel(img, scale, {hex(0xDDE3EA), hex(0x4A5360), hex(0xFFFFFF), 1.3, 0.4});
    return img;
}

// ---------------------------------------------------------------------------------------------
// weave: a diagonal plain weave of wicker strips.

Rgb weaveAt(double x, double y)
{
    // Lengths in logical pixels, measured across the strips, which run at 45 degrees to the
    // canvas.
    constexpr double w = 10.0;  // strip pitch
    constexpr double gap = 1.1; // dark gap between neighbouring strips
    const double c = std::cos(art::kPi / 4), s = std::sin(art::kPi / 4);
    // The offset is exactly 100 strips. It keeps u and v positive all over the canvas without
    // changing the position within a strip or the parity of i + j.
    const double u = (x - kC) * c + (y - kC) * s + 1000.0;
    const double v = -(x - kC) * s + (y - kC) * c + 1000.0;
    const int i = static_cast<int>(std::floor(u / w));
    const int j = static_cast<int>(std::floor(v / w));
    const double fu = u / w - i, fv = v / w - j;
    // Cells alternate like a chessboard, which makes a plain weave. At the dial's centre u and v
    // are both 1000, so i = j = 100 and the warp lies on top.
    const bool warpOnTop = ((i + j) & 1) == 0;
    // Across: position across the visible strip; along: position along it within this cell,
    // where it rises out from under one crossing strip and dives under the next.
    const double across = warpOnTop ? fu : fv;
    const double along = warpOnTop ? fv : fu;
    const Rgb warp = hex(0xB07A45), weft = hex(0xE8CD9C);
    const Rgb base = warpOnTop ? warp : weft;
    const double edge = std::min(across, 1.0 - across) * w; // distance to the strip's edge
    // across and along lie between 0 and 1, so both sines are free of negative values, which a
    // fractional exponent could not take. Exponents below 1 give a flat crown with steep
    // shoulders.
    const double bulge = std::pow(std::sin(art::kPi * across), 0.5);
    const double dip = std::pow(std::sin(art::kPi * along), 0.7);
    // Fibres run along each strip, with a split line down its middle like flat rattan.
    const double fibre =
        warpOnTop ? art::fbm(u * 1.8, v * 0.15, 41u, 3) : art::fbm(u * 0.15, v * 1.8, 43u, 3);
    const double split = std::exp(-std::pow((across - 0.5) / 0.04, 2.0));
    // On the crown bulge and dip are 1 and the factor is 1.0 before fibre and split. Where the
    // strip dives under, dip is 0 and it falls to 0.725; at the strip's edge it is 0.5.
    Rgb col = base * (0.5 + 0.5 * bulge * (0.45 + 0.55 * dip) + 0.1 * fibre - 0.12 * split);
    col += hex(0xFFF4DE) * (0.16 * std::pow(bulge * dip, 4.0)); // sheen on the crown
    // Full strength within about 0.28 px of the edge, gone at 1.1 px. Strips on both sides of a
    // boundary are darkened this way, so the gap lies half on each.
    const double inGap = 1.0 - smoothstep(gap * 0.25, gap, edge);
    return mix(col, hex(0x3A220F), 0.9 * inGap);
}

QImage weaveSkin(int scale)
{
    QImage img = canvas(scale);
    const Rgb mid = hex(0xCFA875);
    art::shade(img, scale, 3, [&](double x, double y) {
        const double r = radius(x, y);
        // Blends up to half of the plain middle tone into the weave inside radius 34, so the
        // pattern does not compete with the hands.
        return mix(weaveAt(x, y), mid, 0.5 * calm(r, 34, 50));
    });
    QPainter p(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x2E1A0C);
    m.halo = hex(0xF6E7CC);
    m.haloAlpha = 0.9;
    m.haloWidth = 1.6;
    m.weight = 1.5;
    m.tick = hex(0x2E1A0C);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFBF3E4), hex(0x7A5634));
    p.end();
    drawBezel(img, scale, {hex(0x9B6B3E), hex(0x3A2212), hex(0xFFE2B8), 0.7, 0.5});
    return img;
}

// ---------------------------------------------------------------------------------------------
// marble: white veined stone with Roman numerals and a gold bezel.

QImage marbleSkin(int scale)
{
    QImage img = canvas(scale);
    art::shade(img, scale, 3, [&](double x, double y) {
        const double r = radius(x, y);
        // Veins keep 65 percent of their strength in the middle and reach full strength at radius
        // 48.
        const double soften = 1.0 - 0.35 * calm(r, 30, 48);
        // Broad grey veins with soft margins, a finer web of pale veins and a few gold ones.
        const double t1 =
            x * 0.032 + y * 0.018 + 2.4 * art::turbulence(x * 0.018, y * 0.018, 51u, 5);
        // v1 peaks at 1 where t1 is a whole number, so a vein follows the lines of whole t1, bent
        // by the turbulence. A higher power makes it thinner: for v1 = 0.9 the seventh power is
        // still 0.48, the fortieth only 0.015, which gives a sharp core inside a broad margin.
        const double v1 = 1.0 - std::fabs(std::sin(t1 * art::kPi));
        const double vein1 = 0.45 * std::pow(v1, 7.0) + 0.55 * std::pow(v1, 40.0);
        const double t2 = -x * 0.025 + y * 0.06 + 3.5 * art::turbulence(x * 0.03, y * 0.03, 53u, 5);
        const double vein2 = std::pow(1.0 - std::fabs(std::sin(t2 * art::kPi)), 28.0);
        const double t3 =
            x * 0.012 - y * 0.03 + 2.0 * art::turbulence(x * 0.025, y * 0.025, 59u, 4);
        const double vein3 = std::pow(1.0 - std::fabs(std::sin(t3 * art::kPi)), 45.0);
        const double cloud = art::fbm(x * 0.035, y * 0.035, 57u, 4);
        Rgb c = mix(hex(0xF3F1EC), hex(0xE2DED7), 0.5 + 0.5 * cloud);
        // The veins are laid over each other in this order, so gold covers pale veins and pale
        // covers grey where they cross.
        c = mix(c, hex(0x5F5A55), 0.8 * vein1 * soften);
        c = mix(c, hex(0x9C968F), 0.45 * vein2 * soften);
        c = mix(c, hex(0xBE9550), 0.75 * vein3 * soften);
        return c;
    });
    QPainter p(&img);
    beginPainter(p, scale);
    // Fine gold chapter rings framing the numerals.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(art::qcolor(hex(0xB58D3A), 0.9), 0.6));
    p.drawEllipse(QPointF(kC, kC), 38.5, 38.5);
    Marks m;
    m.ink = hex(0x1E1B18);
    m.halo = hex(0xF5F2EC);
    m.haloAlpha = 0.7;
    m.haloWidth = 1.2;
    m.weight = 1.05;
    m.height = 8.0;
    m.roman = true;
    m.tick = hex(0x1E1B18);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFFFDF8), hex(0xA88A4F));
    p.end();
    drawBezel(img, scale, {hex(0xE6C56A), hex(0x6A4B12), hex(0xFFF6D0), 1.0, 0.4});
    return img;
}

// ---------------------------------------------------------------------------------------------
// swirl: pastel spiral arms winding into the centre.

QImage swirlSkin(int scale)
{
    QImage img = canvas(scale);
    const Rgb colours[3] = {hex(0xC7B5E8), hex(0xAFD3EF), hex(0xF6CAA9)};
    art::shade(img, scale, 3, [&](double x, double y) {
        // The lower bound keeps the logarithm finite at the centre.
        const double r = std::max(0.5, radius(x, y));
        const double a = angle(x, y);
        const double arms = 6.0;
        // A full turn adds 6 to the phase, two rounds of the three colours, so the jump of angle()
        // at 6 o'clock vanishes after wrapping. arms must stay a multiple of 3 for that. The
        // logarithm winds the bands: when r grows by a factor of e they shift by 2.4 units, or 144
        // degrees.
        double phase = arms * a / (2.0 * art::kPi) + 2.4 * std::log(r / 8.0);
        // Using floor instead of fmod also wraps negative phases upwards: -0.4 becomes 2.6, which
        // is band 2 with f = 0.6. Should rounding yield exactly 3, the modulo below still picks a
        // valid colour.
        phase -= std::floor(phase / 3.0) * 3.0; // 0..3, one unit per colour
        const int band = static_cast<int>(std::floor(phase));
        const double f = phase - band;
        const Rgb a0 = colours[band % 3], a1 = colours[(band + 1) % 3];
        // Bands meet in a soft edge with a thin light seam, like folded ribbon.
        const double blend = smoothstep(0.82, 1.0, f);
        Rgb c = mix(a0, a1, blend);
        // The sine is 0 at both ends of a band, so neighbouring bands meet at the same brightness
        // of 90 percent.
        c = c * (0.9 + 0.1 * std::sin(art::kPi * f));
        c += hex(0xFFFFFF) * (0.18 * std::exp(-std::pow((f - 0.9) / 0.05, 2.0)));
        const double k = calm(r, 28, 48);
        c = mix(c, hex(0xF4EEF8), 0.38 * k);
        return c;
    });
    QPainter p(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x2C2650);
    m.halo = hex(0xFBF8FF);
    m.haloAlpha = 0.85;
    m.weight = 1.45;
    m.tick = hex(0x2C2650);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFDFBFF), hex(0x8878B0));
    p.end();
    drawBezel(img, scale, {hex(0xC9CDD8), hex(0x3C3F52), hex(0xFFFFFF), 1.0, 0.4});
    return img;
}

// ---------------------------------------------------------------------------------------------
// texture: a pebbled, embossed stone surface lit from the upper left.

double pebbleHeight(double x, double y)
{
    // The difference between the two nearest distances is 0 on the border between cells and grows
    // inwards, so each cell becomes a dome with a groove around it. The square root steepens the
    // flanks next to the groove.
    const art::Cell c = art::cellular(x * 0.17, y * 0.17, 61u);
    const double dome = smoothstep(0.0, 0.32, c.f2 - c.f1);
    const double fine = 0.12 * art::fbm(x * 0.9, y * 0.9, 67u, 2);
    return std::sqrt(dome) + fine;
}

QImage textureSkin(int scale)
{
    QImage img = canvas(scale);
    const Rgb stone = hex(0xBFB5A6);
    art::shade(img, scale, 3, [&](double x, double y) {
        const double e = 0.25;
        // Central differences over half a pixel give the slope of the surface in x and y. The
        // normal leans away from rising ground, hence the minus signs further down.
        const double hx = (pebbleHeight(x + e, y) - pebbleHeight(x - e, y)) / (2 * e);
        const double hy = (pebbleHeight(x, y + e) - pebbleHeight(x, y - e)) / (2 * e);
        const double r = radius(x, y);
        // The relief is halved inside radius 30, which evens out the light and shade behind the
        // hands.
        const double depth = 1.5 * (1.0 - 0.5 * calm(r, 30, 50));
        double nx = -hx * depth, ny = -hy * depth, nz = 1.0;
        const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= nl;
        ny /= nl;
        nz /= nl;
        // The light direction is close to unit length. Flat ground gets 0.62, which gives a stone
        // factor of 0.55 + 0.55 * 0.62 = 0.89 before the tint.
        const double light = nx * -0.5 + ny * -0.6 + nz * 0.62;
        // Frequency and seed must match those in pebbleHeight, so that the id belongs to the
        // pebble being shaded. The tint depends on the id alone and is thus uniform across a
        // pebble.
        const art::Cell c = art::cellular(x * 0.17, y * 0.17, 61u);
        const double tint = 0.05 * (art::hash01(static_cast<int>(c.id & 0xFFFF), 3, 5u) - 0.5);
        return stone * (0.55 + 0.55 * light + tint);
    });
    QPainter p(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x1F1C19);
    m.halo = hex(0xEDE6DA);
    m.haloAlpha = 0.9;
    m.haloWidth = 1.5;
    m.weight = 1.5;
    m.tick = hex(0x1F1C19);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xF7F3EC), hex(0x6E655A));
    p.end();
    drawBezel(img, scale, {hex(0x8A8F98), hex(0x23262B), hex(0xF0F4FF), 0.8, 0.5});
    return img;
}

// ---------------------------------------------------------------------------------------------
// sand: wind-rippled desert sand with scattered grains.

QImage sandSkin(int scale)
{
    QImage img = canvas(scale);
    const Rgb sand = hex(0xE0C08E), lit = hex(0xF4E0BA), shadow = hex(0xB18A55);
    art::shade(img, scale, 3, [&](double x, double y) {
        const double r = radius(x, y);
        const double warp = 7.0 * art::fbm(x * 0.018, y * 0.018, 71u, 3);
        // Coordinate across the ripples. They run nearly horizontally with a slight slant, and the
        // two noise terms bend them, one broadly and one finely.
        const double w = y * 0.95 + x * 0.3 + warp + 2.0 * art::fbm(x * 0.06, y * 0.06, 73u, 2);
        // One ripple is 5.2 units of w long; ph is the position within it, from 0 up to 1.
        double ph = w / 5.2;
        ph -= std::floor(ph);
        // Ripples rise gently on the windward side and drop steeply on the lee side.
        const double litSide = smoothstep(0.0, 0.6, ph) * (1.0 - smoothstep(0.6, 0.72, ph));
        // At ph = 0.8 the lit part is 0 and this one 1. Both are 0 at either end of the ripple, so
        // the wrap from 1 to 0 leaves no line.
        const double leeSide = smoothstep(0.62, 0.74, ph) * (1.0 - smoothstep(0.85, 1.0, ph));
        const double contrast = 1.0 - 0.45 * calm(r, 32, 50);
        Rgb c = sand;
        c = mix(c, lit, 0.75 * litSide * contrast);
        c = mix(c, shadow, 0.8 * leeSide * contrast);
        // Broad dune shading.
        c = c * (1.0 + 0.06 * art::fbm(x * 0.012, y * 0.012, 79u, 2));
        // Grains: a speckle of light and dark particles.
        const int gx = static_cast<int>(std::floor(x * 2.0)),
                  gy = static_cast<int>(std::floor(y * 2.0));
        // Grain cells are half a logical pixel wide and hashed by position, so the same grains
        // appear on each run. With values spread evenly over 0 to 1, some 3.5 percent turn dark
        // and 2.5 percent light; the rest vary only slightly in brightness.
        const double g = art::hash01(gx, gy, 83u);
        if (g < 0.035)
            c = mix(c, hex(0x8A6436), 0.45 * contrast + 0.15);
        else if (g > 0.975)
            c = mix(c, hex(0xFFF7E6), 0.6);
        else
            c = c * (1.0 + 0.05 * (g - 0.5));
        return c;
    });
    QPainter p(&img);
    beginPainter(p, scale);
    Marks m;
    m.ink = hex(0x4A2C10);
    m.halo = hex(0xF7E9CF);
    m.haloAlpha = 0.85;
    m.weight = 1.45;
    m.tick = hex(0x4A2C10);
    drawTicks(p, m);
    drawNumerals(p, m);
    drawPlaque(p, hex(0xFDF6E8), hex(0x9B7240));
    p.end();
    drawBezel(img, scale, {hex(0xD08A57), hex(0x5A2A12), hex(0xFFE4C8), 1.0, 0.45});
    return img;
}

// Table from skin name to painter, built once on the first call. A new skin needs an entry here
// and the same spelling in names(). The map sorts its keys, so it cannot supply the order that
// names() returns.
const std::map<QString, std::function<QImage(int)>> &painters()
{
    static const std::map<QString, std::function<QImage(int)>> table = {
        {QStringLiteral("abstract"), abstractSkin}, {QStringLiteral("flower"), flowerSkin},
        {QStringLiteral("glare"), glareSkin},       {QStringLiteral("weave"), weaveSkin},
        {QStringLiteral("marble"), marbleSkin},     {QStringLiteral("swirl"), swirlSkin},
        {QStringLiteral("texture"), textureSkin},   {QStringLiteral("sand"), sandSkin},
    };
    return table;
}

// End point of a hand the way the clock computes it (whole degrees, pi as 3.142).
QPointF handEnd(double length, int degrees)
{
    // Offsets are rounded to whole pixels and start from (65, 65), not from kC. A length of 40 at
    // 48 degrees gives 29.7 and 26.8, so the end point is (95, 38).
    const double a = (degrees % 360) * 3.142 / 180.0;
    return {65.0 + std::nearbyint(length * std::sin(a)),
            65.0 - std::nearbyint(length * std::cos(a))};
}

} // namespace

// Lists the skins in a fixed order of its own; each name is also a key in painters().
QStringList names()
{
    return {QStringLiteral("abstract"), QStringLiteral("flower"), QStringLiteral("glare"),
            QStringLiteral("weave"),    QStringLiteral("marble"), QStringLiteral("swirl"),
            QStringLiteral("texture"),  QStringLiteral("sand")};
}

// Paints the skin anew on each call. An unknown name yields a null QImage, so callers should test
// isNull().
QImage render(const QString &name, int scale)
{
    const auto it = painters().find(name);
    return it == painters().end() ? QImage() : it->second(scale);
}

// Draws on a converted copy and leaves the skin as it is. scale must be the one the skin was
// rendered with, otherwise hands and labels land in the wrong place.
QImage preview(const QImage &skin, int scale)
{
    QImage out = skin.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.scale(scale, scale);
    // 10:08:37 on the 7th, a Wednesday.
    const int h = 10 * 30 + 8 / 2, mm = 8 * 6, s = 37 * 6;
    struct Stroke {
        int width;
        double length;
        int degrees;
        QColor colour;
    };
    // Each hand consists of a long stroke and a short tail on the opposite side. The tail's angle
    // may pass 360, as 304 + 180 = 484 does; handEnd reduces it to 124.
    const Stroke strokes[] = {
        {3, 30, h, QColor(0, 255, 0)},  {3, 6, h + 180, QColor(0, 255, 0)},
        {3, 40, mm, QColor(0, 0, 255)}, {3, 8, mm + 180, QColor(0, 0, 255)},
        {1, 50, s, QColor(255, 0, 0)},  {1, 12, s + 180, QColor(255, 0, 0)},
    };
    for (const Stroke &st : strokes) {
        p.setPen(QPen(st.colour, st.width));
        p.drawLine(QPointF(65, 65), handEnd(st.length, st.degrees));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in logical pixels, as the painter's scale applies to text too.
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    // Both labels start at the positions the plaque is laid out for, one on either side of its
    // divider.
    p.drawText(QRectF(49, 80, 16, 13), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("07"));
    p.drawText(QRectF(67, 80, 20, 13), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("We"));
    return out;
}

} // namespace skins
