// Interface pictures: menu items, page buttons, push-button glyphs and the decorations of
// the setup pages and dialogs.
//
// The 16 px pictures are drawn in logical pixels with outlines one pixel wide on pixel
// centres (x.5), so that they are sharp at 1x; the @2x versions are the same drawings at
// twice the scale, where those outlines are two pixels wide and equally sharp.
#include "art.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace icongen {

using namespace pal;

namespace {

// Absolute path to the bold face that textPath hands to textOutline; the "?" and "z" badges get
// their letter shapes from it.
const QString kSansBold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

// A glyph of `text` as a path whose ink box is centred on `centre`.
QPainterPath textPath(const QString &text, double pixelSize, QPointF centre)
{
    // The centring uses the outline's own bounding box, not the baseline or advance width, so a
    // short letter lands as exactly as a tall one. An outline spanning (1, -9) to (7, 0) has its
    // middle at (4, -4.5); for a centre of (8, 8) it moves by (4, 12.5) and then spans (5, 3.5) to
    // (11, 12.5).
    const QPainterPath path = textOutline(kSansBold, pixelSize, text);
    const QRectF r = path.boundingRect();
    return path.translated(centre - r.center());
}

// ---------------------------------------------------------------- tray menu (16 x 16)

void drawGear(QPainter &p, int)
{
    const QPointF c(8, 8);
    QPainterPath body = circlePath(c, 5.5);
    // Each tooth is built pointing up from the origin, with y from -7.5 to -4.5. Its inner end
    // lies inside the disc of radius 5.5, so the union gives one outline without seams.
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        // The last transform added is applied first: the tooth turns about the origin and is then
        // moved to the wheel's centre. With the calls swapped, the offset itself would be rotated
        // and the teeth would scatter.
        t.translate(c.x(), c.y());
        t.rotate(i * 45.0);
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.5, -7.5, 3, 3));
        body = body.united(t.map(tooth));
    }
    body = body.subtracted(circlePath(c, 2.0));
    shape(p, body, vgrad(0, 16, alu1, alu4), alu5);
    // A darker ring round the axle hole gives the wheel some depth.
    p.setPen(QPen(alu4, 1));
    // Without this the ring would be filled with the current brush and could cover the axle hole.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3.5, 3.5);
}

void drawPalette(QPainter &p, int)
{
    QPainterPath board;
    board.addEllipse(QRectF(0.5, 2.5, 15, 11));
    // The thumb hole and the notch are cut out of the path rather than painted over, so they are
    // transparent and the outline follows them.
    board = board.subtracted(circlePath(QPointF(4.5, 10.2), 1.6));
    QPainterPath notch;
    // This ellipse reaches from x = -1.5 to 2.5, past the board's left edge at 0.5, so it bites an
    // open notch instead of leaving a second closed hole.
    notch.addEllipse(QRectF(-1.5, 7.5, 4, 3));
    board = board.subtracted(notch);
    shape(p, board, vgrad(2, 14, QColor(0xf3, 0xd3, 0x9f), choc2), choc3);
    const struct {
        QPointF at;
        QColor c;
    } dots[] = {{{4.8, 6.4}, red2},
                {{8.0, 5.2}, butter2},
                {{11.3, 6.0}, green2},
                {{11.6, 9.6}, sky2},
                {{8.4, 10.4}, plum2}};
    for (const auto &d : dots) {
        p.setPen(QPen(d.c.darker(140), 0.6));
        p.setBrush(d.c);
        p.drawEllipse(d.at, 1.45, 1.45);
    }
}

void drawPadlock(QPainter &p, int)
{
    // Shackle: a dark band with a light core.
    QPainterPath shackle;
    shackle.moveTo(5.5, 8);
    shackle.lineTo(5.5, 5.5);
    // The arc starts at (5.5, 5.5), where the line ended, so no joining line appears. A negative
    // sweep runs clockwise, over the top to (10.5, 5.5); a positive one would pass underneath.
    shackle.arcTo(QRectF(5.5, 3, 5, 5), 180, -180);
    shackle.lineTo(10.5, 8);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice, 3 wide and then 1 wide, which leaves one unit of the dark
    // colour on either side of the light core. The flat ends at y = 8 are covered by the body,
    // which starts at y = 7 and so must be drawn afterwards.
    p.setPen(QPen(alu5, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    p.setPen(QPen(alu2, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    box(p, 2, 7, 12, 9, vgrad(7, 16, butter1, butter3), gold4);
    fill(p, 3, 8, 10, 1, QColor(255, 255, 255, 110));
    fill(p, 7, 10, 2, 2, alu6);
    fill(p, 7, 12, 2, 2, QColor(0x4a, 0x3c, 0x10));
}

// Background disc shared by the help, about, close and snooze pictures. It has to be painted
// before the white symbol that goes on it.
void drawRoundBadge(QPainter &p, const QColor &light, const QColor &mid, const QColor &dark)
{
    shape(p, circlePath(QPointF(8, 8), 7), rgrad(QPointF(8, 6), 8, QPointF(6.5, 4.5), light, mid),
          dark);
}

void drawHelp(QPainter &p, int)
{
    drawRoundBadge(p, sky1.lighter(115), sky2, sky3);
    shape(p, textPath(QStringLiteral("?"), 12, QPointF(8, 8)), Qt::white, Qt::white, 0);
}

void drawAbout(QPainter &p, int)
{
    drawRoundBadge(p, sky1.lighter(115), sky2, sky3);
    // The "i" is made of whole-pixel rectangles instead of a font glyph, so it stays sharp at 1x:
    // a dot in rows 3 and 4, one empty row, then the stem from row 6 to row 11 with its serifs.
    fill(p, 7, 3, 2, 2, Qt::white);
    fill(p, 7, 6, 2, 6, Qt::white);
    fill(p, 6, 6, 1, 1, Qt::white);
    fill(p, 6, 11, 4, 1, Qt::white);
}

void drawBook(QPainter &p, int)
{
    // Page block behind the cover, showing on the right and at the bottom.
    box(p, 4, 2, 11, 13, vgrad(2, 15, alu1, alu2), alu4);
    fill(p, 12, 4, 2, 1, alu3);
    fill(p, 12, 7, 2, 1, alu3);
    fill(p, 12, 10, 2, 1, alu3);
    // The cover spans x 1 to 12 and y 1 to 14 over pages that reach 15 both ways, so three columns
    // of paper remain visible at the right and one row at the bottom.
    box(p, 1, 1, 11, 13, hgrad(1, 12, sky3, sky1), sky3);
    fill(p, 3, 2, 1, 11, QColor(255, 255, 255, 70)); // spine crease
    box(p, 5, 4, 5, 3, QColor(0xfc, 0xf8, 0xe8), QColor(0x1a, 0x3a, 0x6a));
}

void drawCertificate(QPainter &p, int)
{
    box(p, 0, 2, 16, 11, vgrad(2, 13, QColor(0xff, 0xfd, 0xf2), QColor(0xf0, 0xe6, 0xc4)), choc3);
    fill(p, 2, 5, 12, 1, alu4);
    fill(p, 2, 7, 7, 1, alu4);
    fill(p, 2, 9, 5, 1, alu4);
    // Seal with two ribbon tails.
    shape(p, polygonPath({{9.5, 11}, {11.5, 11}, {11.5, 15.5}, {10.5, 14.5}, {9.5, 15.5}}), red3,
          red3, 0);
    shape(p, polygonPath({{12, 11}, {14, 11}, {14, 15.5}, {13, 14.5}, {12, 15.5}}), red2, red2, 0);
    // The seal comes after the ribbon tails because it hides their upper ends: the tails start at
    // y = 11 and the seal reaches down to 12.85.
    shape(p, circlePath(QPointF(11.75, 10.25), 2.6),
          rgrad(QPointF(11.75, 10.25), 3, QPointF(11, 9.5), QColor(0xff, 0x70, 0x60), red2), red3,
          0.9);
}

// Blank or written sheet shared by two pictures: drawReadme asks for the text lines, while drawNew
// leaves them out to put a plus sign on the page.
void drawDocument(QPainter &p, bool lines)
{
    const QPainterPath page =
        polygonPath({{2.5, 0.5}, {9.5, 0.5}, {13.5, 4.5}, {13.5, 15.5}, {2.5, 15.5}});
    shape(p, page, vgrad(0, 16, Qt::white, alu2), alu4);
    // The fold fills the inner side of the cut corner. It shares the diagonal from (9.5, 0.5) to
    // (13.5, 4.5) with the page, so the two shapes must be changed together.
    shape(p, polygonPath({{9.5, 0.5}, {9.5, 4.5}, {13.5, 4.5}}), alu2, alu4);
    if (lines) {
        const QColor ink(0x6b, 0x6e, 0x69);
        fill(p, 4, 3, 4, 1, ink);
        fill(p, 4, 6, 8, 1, ink);
        fill(p, 4, 8, 8, 1, ink);
        fill(p, 4, 10, 8, 1, ink);
        fill(p, 4, 12, 5, 1, ink);
    }
}

void drawReadme(QPainter &p, int)
{
    drawDocument(p, true);
}

void drawBulb16(QPainter &p, int)
{
    QPainterPath glass = circlePath(QPointF(8, 6), 5.5);
    // Joining the neck to the globe before painting gives one outline; painted separately, the
    // globe's edge would cross the neck.
    glass = glass.united(polygonPath({{5, 9}, {11, 9}, {10.5, 11.5}, {5.5, 11.5}}));
    shape(p, glass, rgrad(QPointF(8, 6), 6.5, QPointF(6.5, 4.5), QColor(0xff, 0xff, 0xd8), butter2),
          butter3);
    p.setPen(QPen(orange2, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{6.5, 9.5}, {6.5, 7}, {7.5, 6}, {8.5, 7}, {9.5, 6}, {9.5, 9.5}}));
    // The base starts at y = 11 and covers the lower end of the glass, which reaches 11.5, so it
    // has to follow the glass.
    box(p, 5, 11, 6, 4, vgrad(11, 15, alu2, alu4), alu5);
    fill(p, 6, 13, 4, 1, alu4);
    fill(p, 7, 15, 2, 1, alu6);
}

void drawHouse(QPainter &p, int)
{
    box(p, 11, 2, 2, 5, choc2, choc3);
    box(p, 3, 7, 10, 9, vgrad(7, 16, alu1, alu3), alu5);
    // The roof is a band, not a solid triangle: the outer edge rises to (8, 1) and the inner edge
    // returns two units lower through (8, 3). It is drawn after the walls so that it covers their
    // upper corners.
    shape(p, polygonPath({{0.5, 8.5}, {8, 1}, {15.5, 8.5}, {13.5, 8.5}, {8, 3}, {2.5, 8.5}}),
          vgrad(1, 9, red1, red3), red3);
    box(p, 6, 10, 4, 6, vgrad(10, 16, choc1, choc2), choc3);
    fill(p, 8, 13, 1, 1, butter1);
}

void drawSpeech(QPainter &p, int)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 3, 3);
    // The tail begins at y = 10, inside the bubble that ends at 11.5, so the union has no line
    // where they meet.
    bubble = bubble.united(polygonPath({{3.5, 10}, {3.5, 15}, {8.5, 10}}));
    shape(p, bubble, vgrad(1, 15, Qt::white, QColor(0xd2, 0xe0, 0xf2)), sky3);
    fill(p, 3, 5, 10, 1, sky2);
    fill(p, 3, 7, 7, 1, sky2);
}

void drawLifebuoy(QPainter &p, int)
{
    const QPointF c(8, 8);
    const QPainterPath ring = circlePath(c, 7).subtracted(circlePath(c, 3.5));
    shape(p, ring, QColor(0xf6, 0xf6, 0xf4), QColor(), 0);
    p.save();
    // The pies below run from the centre out to radius 8. The clip keeps just the part between the
    // ring's radii of 3.5 and 7.
    p.setClipPath(ring);
    p.setPen(Qt::NoPen);
    p.setBrush(red2);
    // Qt measures pie angles in sixteenths of a degree. Each sector is 44 degrees wide and centred
    // on a diagonal: for k = 0 it starts at 23 and ends at 67 degrees.
    for (int k = 0; k < 4; ++k)
        p.drawPie(QRectF(0, 0, 16, 16), (45 + 90 * k - 22) * 16, 44 * 16);
    // The clip must be gone before the two outlines are drawn, as they straddle the ring's edges
    // and would lose half their width.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(red3, 1));
    p.drawEllipse(c, 7, 7);
    p.drawEllipse(c, 3.5, 3.5);
}

void drawExit(QPainter &p, int)
{
    // Dark doorway with the door swung open, and an arrow leaving through it.
    box(p, 1, 0, 9, 16, vgrad(0, 16, QColor(0x45, 0x4a, 0x4e), alu6), alu6);
    // The hinge side keeps the full height while the free edge starts two units lower, which makes
    // the door seem to swing towards the viewer.
    shape(p, polygonPath({{1.5, 0.5}, {5.5, 2.5}, {5.5, 15.5}, {1.5, 15.5}}),
          vgrad(0, 16, choc1, choc2), choc3);
    fill(p, 4, 8, 1, 1, butter1);
    shape(
        p,
        polygonPath(
            {{6.5, 6.5}, {10.5, 6.5}, {10.5, 3.5}, {15, 8}, {10.5, 12.5}, {10.5, 9.5}, {6.5, 9.5}}),
        vgrad(3, 13, green1, green2), green3);
}

// ---------------------------------------------------------------- setup window menus (16 x 16)

QPainterPath bellPath(double s)
{
    // A bell in a 16-unit box, scaled by s.
    QPainterPath b;
    // The bell is symmetrical about x = 8 * s. Scaling the coordinates instead of the painter
    // leaves the outline's width to the caller, so the bell of twice the size does not get a
    // doubled line.
    b.moveTo(2.5 * s, 12.5 * s);
    b.cubicTo(4 * s, 11.5 * s, 4 * s, 9.5 * s, 4 * s, 7 * s);
    b.cubicTo(4 * s, 3.8 * s, 5.8 * s, 2.5 * s, 8 * s, 2.5 * s);
    b.cubicTo(10.2 * s, 2.5 * s, 12 * s, 3.8 * s, 12 * s, 7 * s);
    b.cubicTo(12 * s, 9.5 * s, 12 * s, 11.5 * s, 13.5 * s, 12.5 * s);
    // Closing the path draws the straight mouth of the bell, from 13.5 * s back to 2.5 * s.
    b.closeSubpath();
    return b;
}

void drawBell16(QPainter &p, int)
{
    // Clapper and knob go first so that the bell hides their inner ends: the clapper starts at y =
    // 12.4, just above the mouth at 12.5, and the knob reaches down to 3.3, below the crown at
    // 2.5.
    shape(p, circlePath(QPointF(8, 14), 1.6), vgrad(12, 16, choc1, choc2), choc3, 0.8);
    shape(p, circlePath(QPointF(8, 2), 1.3), butter2, gold4, 0.8);
    shape(p, bellPath(1),
          rgrad(QPointF(7, 6), 8, QPointF(6, 4.5), QColor(0xff, 0xf6, 0xa8), butter3), gold4);
    fill(p, 3, 11, 10, 1, QColor(0xa8, 0x86, 0x00, 160));
}

// Stopwatch in a 16-unit box: odd centre so that the one-pixel hand is sharp.
void drawStopwatch16(QPainter &p, int)
{
    box(p, 6, 0, 5, 2, vgrad(0, 2, alu2, alu4), alu5);
    fill(p, 7, 2, 3, 1, alu5);
    shape(p, polygonPath({{12.2, 2.4}, {14.3, 4.5}, {13.2, 5.6}, {11.1, 3.5}}), alu3, alu5, 0.8);
    shape(p, circlePath(QPointF(8.5, 9.5), 6), vgrad(3, 16, alu1, alu4), alu5);
    shape(p, circlePath(QPointF(8.5, 9.5), 4.5),
          rgrad(QPointF(8.5, 9.5), 5, QPointF(7.5, 8), Qt::white, alu1), alu4, 0);
    // The three marks stand for three, nine and six o'clock, each centred five units from (8.5,
    // 9.5). Twelve has no mark, as the red hand points there.
    fill(p, 3, 9, 1, 1, alu5);
    fill(p, 13, 9, 1, 1, alu5);
    fill(p, 8, 14, 1, 1, alu5);
    fill(p, 8, 5, 1, 5, red2);
    fill(p, 8, 9, 2, 1, alu6);
}

// Outline of an hourglass between x0 and x1, y0 and y1, running clockwise from the top left.
// `neck` is half the width of the waist: 1.0 gives a waist two units wide.
QPainterPath hourglassGlass(double x0, double x1, double y0, double y1, double neck)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, h = (y1 - y0) / 2;
    QPainterPath g;
    g.moveTo(x0, y0);
    g.lineTo(x1, y0);
    // Both control points lie straight above or below their end points, so the curve is vertical
    // at the rim and at the waist, and the upper and lower halves join without a kink. For (3.5,
    // 12.5, 2, 14, 1.0) it goes from (12.5, 2) through controls (12.5, 5.6) and (9, 5.9) to (9,
    // 8).
    g.cubicTo(x1, y0 + h * 0.6, cx + neck, cy - h * 0.35, cx + neck, cy);
    g.cubicTo(cx + neck, cy + h * 0.35, x1, y1 - h * 0.6, x1, y1);
    g.lineTo(x0, y1);
    g.cubicTo(x0, y1 - h * 0.6, cx - neck, cy + h * 0.35, cx - neck, cy);
    g.cubicTo(cx - neck, cy - h * 0.35, x0, y0 + h * 0.6, x0, y0);
    g.closeSubpath();
    return g;
}

const QColor kSand(0xe8, 0xb8, 0x5c);
const QColor kSandDark(0xb7, 0x80, 0x2a);
// An alpha of 230 out of 255 lets a little of whatever lies behind show through the glass.
const QColor kGlass(0xe4, 0xef, 0xfa, 230);

void drawHourglass16(QPainter &p, int)
{
    const QPainterPath glass = hourglassGlass(3.5, 12.5, 2, 14, 1.0);
    shape(p, glass, kGlass, alu4);
    p.save();
    // The sand shapes are deliberately wider than the glass; the clip trims them to its curved
    // walls, so they need not follow the curve themselves.
    p.setClipPath(glass);
    fill(p, 0, 5.5, 16, 3, kSand);
    shape(p, polygonPath({{3, 14.5}, {8, 10.5}, {13, 14.5}}), kSand, QColor(), 0);
    p.restore();
    // The falling thread is drawn outside the clip, from the waist at y = 8 down past the tip of
    // the heap at 10.5.
    fill(p, 7.5, 8, 1, 4, kSandDark);
    box(p, 2, 0, 12, 2, vgrad(0, 2, choc1, choc2), choc3);
    box(p, 2, 14, 12, 2, vgrad(14, 16, choc1, choc2), choc3);
}

void drawTools16(QPainter &p, int scale)
{
    // The stopwatch with a small hourglass in front of it: the stopwatch-and-countdown page.
    p.save();
    // Whole units keep the outlines on pixel centres. Two is all the room there is: the case's
    // outline starts at x = 2 and now touches the left edge.
    p.translate(-2, 0);
    drawStopwatch16(p, scale);
    p.restore();
    const QPainterPath glass = hourglassGlass(10.5, 15.5, 8, 14, 0.6);
    shape(p, glass, kGlass, alu4, 0.8);
    p.save();
    p.setClipPath(glass);
    fill(p, 10, 9.5, 6, 1.5, kSand);
    shape(p, polygonPath({{10, 14.5}, {13, 12}, {16, 14.5}}), kSand, QColor(), 0);
    p.restore();
    box(p, 10, 6, 6, 2, vgrad(6, 8, choc1, choc2), choc3);
    box(p, 10, 14, 6, 2, vgrad(14, 16, choc1, choc2), choc3);
}

void drawFloppy16(QPainter &p, int)
{
    const QColor body(0x2b, 0x4f, 0x86), bodyDark(0x14, 0x2b, 0x52);
    shape(p, polygonPath({{0.5, 0.5}, {13.5, 0.5}, {15.5, 2.5}, {15.5, 15.5}, {0.5, 15.5}}),
          vgrad(0, 16, body.lighter(130), body), bodyDark);
    box(p, 4, 0, 8, 6, vgrad(0, 6, alu1, alu3), alu5);
    fill(p, 9, 1, 2, 4, alu5);
    box(p, 2, 8, 12, 8, vgrad(8, 16, Qt::white, alu2), alu4);
    fill(p, 4, 10, 8, 1, sky1);
    fill(p, 4, 12, 8, 1, sky1);
}

void drawAutorun(QPainter &p, int)
{
    box(p, 0, 1, 16, 11, vgrad(1, 12, alu2, alu4), alu5);
    box(p, 2, 3, 12, 7, vgrad(3, 10, sky2, sky3), QColor(0x10, 0x24, 0x44));
    shape(p, polygonPath({{6.5, 4}, {10.5, 6.5}, {6.5, 9}}), green1, green1, 0);
    // The neck reaches one row into the stand, which is drawn next and covers the overlap.
    fill(p, 6, 12, 4, 2, alu4);
    box(p, 3, 13, 10, 3, vgrad(13, 16, alu2, alu4), alu5);
}

void drawNone(QPainter &p, int)
{
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(QPen(red2, 2));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    // The ends lie about 6.2 from the centre, within the ring's band from 5.5 to 7.5, so the bar
    // runs into the ring without a gap.
    stroke(p, QPointF(3.6, 3.6), QPointF(12.4, 12.4), red2, 2);
}

// ---------------------------------------------------------------- push-button glyphs (16 x 16)

void drawNew(QPainter &p, int)
{
    p.save();
    p.translate(-1, 0);
    drawDocument(p, false);
    // The shift is for the page alone; the plus sign below uses unshifted coordinates.
    p.restore();
    // Both dark bars come before both light ones. The light bars are one pixel smaller on every
    // side, leaving a dark border round the whole plus; alternating the colours would let the
    // second dark bar cut across the first light one.
    fill(p, 10, 8, 4, 8, green3);
    fill(p, 8, 10, 8, 4, green3);
    fill(p, 11, 9, 2, 6, green1);
    fill(p, 9, 11, 6, 2, green1);
}

void drawPencil(QPainter &p, int)
{
    p.save();
    p.translate(8, 8);
    // The pencil is laid out along the x axis with its point at -8.2, then turned about the
    // picture's centre. The point ends up near (2.2, 13.8), at the lower left.
    p.rotate(-45);
    const QColor wood(0xf0, 0xd0, 0x9a);
    shape(p, polygonPath({{-8.2, 0}, {-4.5, -2.2}, {-4.5, 2.2}}), wood, choc3, 0.7);
    // The lead follows the slope of the wooden cone: 1.4 units behind the point the cone is about
    // 0.83 high on each side, close to the 0.85 used here.
    shape(p, polygonPath({{-8.2, 0}, {-6.8, -0.85}, {-6.8, 0.85}}), alu6, alu6, 0);
    // Gradient coordinates turn with the painter, so the shading runs across the barrel and not
    // down the picture.
    QLinearGradient body(0, -2.2, 0, 2.2);
    body.setColorAt(0, butter1);
    body.setColorAt(0.5, butter2);
    body.setColorAt(1, orange3);
    p.setPen(QPen(gold4, 0.7));
    p.setBrush(body);
    p.drawRect(QRectF(-4.5, -2.2, 9, 4.4));
    p.setBrush(vgrad(-2.2, 2.2, alu1, alu4));
    p.drawRect(QRectF(4.5, -2.2, 1.6, 4.4));
    p.setBrush(vgrad(-2.2, 2.2, QColor(0xf7, 0xb0, 0xb0), QColor(0xd0, 0x60, 0x60)));
    p.drawRoundedRect(QRectF(6.1, -2.2, 2.2, 4.4), 0.8, 0.8);
    p.restore();
}

// `r` bounds the centre lines, not the finished cross: square caps add half the stroke width at
// each end. The border is (outer - inner) / 2 wide, also at the ends: 4.0 and 2.0 give one unit.
// Both dark strokes come first so that neither crosses the light ones.
void drawCross(QPainter &p, QRectF r, double outer, double inner)
{
    stroke(p, r.topLeft(), r.bottomRight(), red3, outer, Qt::SquareCap);
    stroke(p, r.topRight(), r.bottomLeft(), red3, outer, Qt::SquareCap);
    stroke(p, r.topLeft(), r.bottomRight(), red1, inner, Qt::SquareCap);
    stroke(p, r.topRight(), r.bottomLeft(), red1, inner, Qt::SquareCap);
}

void drawDelete(QPainter &p, int)
{
    drawCross(p, QRectF(3.5, 3.5, 9, 9), 4.0, 2.0);
}

void drawTrash(QPainter &p, int)
{
    box(p, 6, 0, 4, 3, Qt::NoBrush, alu5);
    shape(p, polygonPath({{3.5, 4.5}, {12.5, 4.5}, {11.5, 15.5}, {4.5, 15.5}}),
          hgrad(3, 13, alu1, alu3), alu5);
    fill(p, 6, 6, 1, 8, alu4);
    fill(p, 9, 6, 1, 8, alu4);
    // The lid comes last, hiding the foot of the handle and the upper edge of the bin at y = 4.5.
    box(p, 2, 2, 12, 3, vgrad(2, 5, alu1, alu4), alu5);
}

void drawCheckBox(QPainter &p)
{
    box(p, 1, 1, 14, 14, vgrad(1, 15, Qt::white, alu2), alu5);
}

void drawEnable(QPainter &p, int)
{
    drawCheckBox(p);
    const QPolygonF tick({{3.8, 8.0}, {6.8, 11.0}, {12.5, 4.2}});
    p.setBrush(Qt::NoBrush);
    // Stroking the tick at 3.2 and again at 1.3 leaves a dark border of 0.95 on each side.
    p.setPen(QPen(green3, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    p.setPen(QPen(green1, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

void drawDisable(QPainter &p, int)
{
    drawCheckBox(p);
    drawCross(p, QRectF(5, 5, 6, 6), 3.0, 1.3);
}

void drawClose(QPainter &p, int)
{
    drawRoundBadge(p, red1, red2, red3);
    stroke(p, QPointF(5, 5), QPointF(11, 11), Qt::white, 2, Qt::SquareCap);
    stroke(p, QPointF(11, 5), QPointF(5, 11), Qt::white, 2, Qt::SquareCap);
}

void drawSnooze(QPainter &p, int)
{
    // Put off until later: a sleeper's "z" on a night-coloured badge.
    drawRoundBadge(p, plum1, plum2, plum3);
    shape(p, textPath(QStringLiteral("z"), 11, QPointF(8, 8.5)), Qt::white, Qt::white, 0);
}

void drawPlay(QPainter &p, int)
{
    shape(p, polygonPath({{4.5, 2.5}, {13.5, 8}, {4.5, 13.5}}), vgrad(2, 14, green1, green3),
          QColor(0x3a, 0x74, 0x05));
}

void drawFolder(QPainter &p, int)
{
    shape(p,
          polygonPath({{0.5, 2.5}, {5.5, 2.5}, {6.5, 3.5}, {13.5, 3.5}, {13.5, 14.5}, {0.5, 14.5}}),
          vgrad(2, 15, butter3, QColor(0xa0, 0x80, 0x00)), gold4);
    box(p, 2, 5, 10, 6, Qt::white, alu4);
    // The front leaf is painted over the lower part of the paper, which therefore seems to stick
    // out of the folder.
    shape(p, polygonPath({{3.5, 7.5}, {15.5, 7.5}, {13.5, 14.5}, {0.5, 14.5}}),
          vgrad(7, 15, butter1, butter2), gold4);
}

// ---------------------------------------------------------------- 32 x 32 pictures

void drawStopwatch32(QPainter &p, int)
{
    const QPointF c(16, 18);
    // Crown and the two side buttons.
    fill(p, 14, 3, 4, 3, alu5);
    box(p, 11, 0, 10, 4, vgrad(0, 4, alu1, alu4), alu5, 1, 1);
    // Each button is drawn at twelve o'clock and then turned about the dial's centre. Its inner
    // end at radius 12.5 is covered by the case of radius 13, which must follow.
    for (double angle : {-45.0, 45.0}) {
        p.save();
        p.translate(c);
        p.rotate(angle);
        box(p, -2, -16.5, 4, 4, vgrad(-16.5, -12.5, alu2, alu4), alu5);
        p.restore();
    }
    // Case, bezel and face.
    shape(p, circlePath(c, 13), vgrad(5, 31, alu1, alu4), alu5);
    // The gradient is the case's reversed, dark above and light below, so the bezel looks sunken.
    shape(p, circlePath(c, 10.5), vgrad(8, 28, alu4, alu1), alu5, 0);
    shape(p, circlePath(c, 9.5), rgrad(c, 11, QPointF(13, 14), Qt::white, QColor(0xe6, 0xea, 0xee)),
          alu4, 0);
    // Every pass restores the painter, otherwise the rotations would add up. The marks at i = 0,
    // 3, 6 and 9 are the quarter hours: they run from radius 9 in to 6.5, the others only to 7.5.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30);
        if (i % 3 == 0)
            fill(p, -1, -9, 2, 2.5, alu6);
        else
            fill(p, -0.5, -9, 1, 1.5, alu4);
        p.restore();
    }
    // Hand at ten seconds past and the centre cap.
    p.save();
    p.translate(c);
    // Ten seconds at six degrees each. The hand reaches 8.5 units out and leaves a tail of 2
    // behind the pivot, which the cap then covers.
    p.rotate(60);
    fill(p, -0.6, -8.5, 1.2, 10.5, red2);
    p.restore();
    shape(p, circlePath(c, 1.6), red2, red3, 0.8);
    // Glass shine.
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock, so this arc
    // from 110 to 160 degrees lies at the upper left.
    p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 110 * 16, 50 * 16);
}

void drawHourglass32(QPainter &p, int)
{
    const QPainterPath glass = hourglassGlass(8.5, 23.5, 4, 28, 1.6);
    shape(p, glass, kGlass, alu4);
    p.save();
    p.setClipPath(glass);
    // The rectangle spans the full picture width and relies on the clip for its shape. It ends at
    // the waist, y = 16, where the falling thread starts.
    fill(p, 0, 10, 32, 6, vgrad(10, 16, kSand.lighter(110), kSand));
    shape(p, polygonPath({{7, 28.5}, {16, 20}, {25, 28.5}}), vgrad(20, 28, kSand, kSandDark),
          QColor(), 0);
    p.restore();
    fill(p, 15.5, 16, 1, 6, kSandDark);
    // Shine on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 6), QPointF(10.5, 8));
    p.drawLine(QPointF(10.5, 24), QPointF(10.5, 26));
    // Wooden frame: posts, then the two caps.
    box(p, 5, 3, 3, 26, hgrad(5, 8, choc1, choc3), choc3);
    box(p, 24, 3, 3, 26, hgrad(24, 27, choc1, choc3), choc3);
    // The caps go on last because the posts run one unit into each of them.
    box(p, 3, 0, 26, 4, vgrad(0, 4, choc1, choc2), choc3, 1, 1);
    box(p, 3, 28, 26, 4, vgrad(28, 32, choc1, choc2), choc3, 1, 1);
}

void drawBulb32(QPainter &p, int)
{
    const QPointF c(16, 12);
    // Rays.
    p.setPen(QPen(orange1, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The y axis points down, so 225 and 315 degrees are the upper left and upper right. A ray at
    // 270 would end at y = -2.2, outside the picture.
    for (double deg : {180.0, 225.0, 315.0, 360.0}) {
        const double a = deg * std::numbers::pi / 180;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 11.8,
                   c + QPointF(std::cos(a), std::sin(a)) * 14.2);
    }
    QPainterPath glass = circlePath(c, 9);
    glass = glass.united(polygonPath({{10.5, 17}, {21.5, 17}, {20, 23.5}, {12, 23.5}}));
    shape(p, glass, rgrad(c, 11, QPointF(13.5, 9), QColor(0xff, 0xff, 0xe0), butter2), butter3);
    // Filament on two wires.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alu4, 0.8));
    // The wires end at y = 23, where the screw base begins; the base is drawn later and also hides
    // the lower edge of the glass.
    p.drawLine(QPointF(13.5, 15), QPointF(14, 23));
    p.drawLine(QPointF(18.5, 15), QPointF(18, 23));
    p.setPen(QPen(orange2, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF(
        {{13.5, 15}, {13.5, 12}, {15, 10.5}, {16.5, 12}, {18, 10.5}, {18.5, 12}, {18.5, 15}}));
    // Shine.
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(9.5, 5.5, 13, 13), 120 * 16, 45 * 16);
    // Screw base and contact.
    box(p, 11, 23, 10, 7, hgrad(11, 21, alu2, alu4), alu5, 1, 1);
    fill(p, 12, 25, 8, 1, alu4);
    fill(p, 12, 27, 8, 1, alu4);
    box(p, 13, 29, 6, 3, alu6, alu6, 1, 1);
}

void drawBell32(QPainter &p, int)
{
    // Clapper, bell, knob; curved marks at the sides show it ringing.
    shape(p, circlePath(QPointF(16, 27.5), 2.8), vgrad(24, 30, choc1, choc2), choc3);
    p.save();
    // Everything up to the restore moves down one unit with the bell, whose crown is then at y =
    // 6. The knob after it uses plain coordinates and, unlike in the small bell, sits on top.
    p.translate(0, 1);
    shape(p, bellPath(2),
          rgrad(QPointF(14, 12), 16, QPointF(11, 8), QColor(0xff, 0xf6, 0xb0), butter3), gold4);
    fill(p, 6, 22, 20, 2, QColor(0xa8, 0x86, 0x00, 170));
    fill(p, 8, 20, 16, 1, QColor(255, 255, 255, 90));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(11, 10), QPointF(10.5, 16));
    p.restore();
    shape(p, circlePath(QPointF(16, 4.5), 2.2), butter2, gold4);
    p.setPen(QPen(orange2, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Both arcs span 110 degrees, centred on 180 at the left and on 0 at the right, so the ringing
    // marks mirror each other.
    p.drawArc(QRectF(1, 8, 6, 12), 125 * 16, 110 * 16);
    p.drawArc(QRectF(25, 8, 6, 12), -55 * 16, 110 * 16);
}

void drawFloppy32(QPainter &p, int)
{
    const QColor body(0x2b, 0x4f, 0x86), bodyDark(0x14, 0x2b, 0x52);
    shape(p, polygonPath({{1.5, 1.5}, {27.5, 1.5}, {30.5, 4.5}, {30.5, 30.5}, {1.5, 30.5}}),
          vgrad(1, 31, body.lighter(135), body), bodyDark);
    // Metal shutter with its window.
    box(p, 8, 1, 16, 11, vgrad(1, 12, alu1, alu3), alu5);
    box(p, 18, 3, 4, 7, QColor(0x14, 0x2b, 0x52), alu5);
    // Label.
    box(p, 5, 16, 22, 15, vgrad(16, 31, Qt::white, alu2), alu4, 1, 1);
    fill(p, 8, 20, 16, 1, sky1);
    fill(p, 8, 23, 16, 1, sky1);
    fill(p, 8, 26, 11, 1, sky1);
    // Write-protect notch and the corner shine.
    fill(p, 3, 26, 1, 2, bodyDark);
    fill(p, 2, 2, 5, 1, QColor(255, 255, 255, 60));
}

void drawTools32(QPainter &p, int scale)
{
    p.save();
    p.scale(0.78, 0.78);
    drawStopwatch32(p, scale);
    p.restore();
    p.save();
    // Translating before scaling keeps the offset in picture units; the other way round, 15 would
    // shrink to about 8. The hourglass then fills roughly x 16.6 to 30.4 and y 10 to 32, in front
    // of the smaller stopwatch.
    p.translate(15, 10);
    p.scale(0.53, 0.69);
    drawHourglass32(p, scale);
    p.restore();
}

// One table row: a file name without folder or extension, and the function that draws it. All the
// functions share this signature so that they fit the table; those with no use for the int leave
// it unnamed.
struct Picture {
    const char *name;
    void (*draw)(QPainter &, int);
};

} // namespace

// Names must be unique across both tables, since each becomes the path "ui/" plus the name.
// Nothing is returned; main asks the same Output object whether all went well.
void generateUiIcons(Output &out)
{
    const Picture small[] = {
        // Tray menu.
        {"menu-setup", drawGear},
        {"menu-themes", drawPalette},
        {"menu-password", drawPadlock},
        {"menu-help", drawHelp},
        {"menu-contents", drawBook},
        {"menu-license", drawCertificate},
        {"menu-readme", drawReadme},
        {"menu-tips", drawBulb16},
        {"menu-homepage", drawHouse},
        {"menu-feedback", drawSpeech},
        {"menu-support", drawLifebuoy},
        {"menu-about", drawAbout},
        {"menu-exit", drawExit},
        // Setup window menus (menu-clock is written with the clock pictures).
        {"menu-reminder", drawBell16},
        {"menu-tools", drawTools16},
        {"menu-save", drawFloppy16},
        {"menu-autorun", drawAutorun},
        {"menu-stopwatch", drawStopwatch16},
        {"menu-countdown", drawHourglass16},
        {"menu-none", drawNone},
        // Push buttons.
        {"btn-new", drawNew},
        {"btn-edit", drawPencil},
        {"btn-delete", drawDelete},
        {"btn-clear", drawTrash},
        {"btn-enable", drawEnable},
        {"btn-disable", drawDisable},
        {"btn-close", drawClose},
        {"btn-snooze", drawSnooze},
        {"btn-play", drawPlay},
        {"btn-browse", drawFolder},
    };
    // The size passed here must match the units the functions draw in. A picture laid out for 32
    // units would run off the edge if it were listed in the small table.
    for (const Picture &pic : small)
        savePair(out, QStringLiteral("ui/") + QLatin1String(pic.name), 16, 16, pic.draw);

    const Picture large[] = {
        // Page buttons of the setup window (page-clock is written with the clock pictures).
        {"page-reminder", drawBell32},
        {"page-tools", drawTools32},
        {"page-save", drawFloppy32},
        // Tip dialog and the stopwatch-and-countdown page.
        {"bulb", drawBulb32},
        {"stopwatch", drawStopwatch32},
        {"countdown", drawHourglass32},
    };
    for (const Picture &pic : large)
        savePair(out, QStringLiteral("ui/") + QLatin1String(pic.name), 32, 32, pic.draw);
}

} // namespace icongen
