/*
 * Draws strips of digit cells in four looks and checks that their cells can be placed side by
 * side. A render looks up the style by name, fills the strip with its background, then has the
 * style's draw function paint each non-blank cell on an image of its own before copying it in.
 * Shapes are built in logical cell units and scaled by the painter, while glows are computed on
 * device pixels and laid down before the shape that covers their middle. The checking and
 * composing functions work on finished strips alone and cut cells out by index.
 */
#include "strips.h"

#include "art.h"
#include "glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <vector>

using art::hex;
using art::mix;
using art::Rgb;

namespace strips {
namespace {

// 5 x 7 dot-matrix font for the dot-matrix strip: digits 0-9, then A, P, M.
const char *const kFont[13][7] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}, // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}, // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}, // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}, // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}, // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}, // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}, // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}, // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}, // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}, // 9
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // A
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, // P
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, // M
};
// Rows of kFont that hold the letters; they follow the ten digits, so a digit is its own row
// number.
constexpr int kFontA = 10, kFontP = 11, kFontM = 12;

// Seven-segment layout, segments a-g as bits 0-6.
constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Outer limits of a seven-segment digit in logical cell units. Left 3 and right 13 centre it on x
// = 8, the middle of a 16-wide cell.
struct SegmentBox {
    double left = 3, right = 13, top = 2, bottom = 19, mid = 10;
    double thickness = 2.0;
    // Cut from both ends of a segment along its length, so that the pointed tips of neighbours
    // stay apart.
    double gap = 0.45;
};

// A segment between two points on its centre line, with pointed ends.
QPainterPath segment(QPointF a, QPointF b, double t)
{
    // The two points must differ, because the direction is divided by this length.
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF d((b.x() - a.x()) / len, (b.y() - a.y()) / len);
    // The direction turned by a quarter, used to step sideways from the centre line.
    const QPointF n(-d.y(), d.x());
    const double h = t / 2.0;
    QPainterPath p;
    p.moveTo(a);
    // The shoulders lie half a thickness along and half a thickness aside, which makes 45-degree
    // tips. From (4.45, 3) to (11.55, 3) with thickness 2, they are at x = 5.45 and 10.55, y = 2
    // and 4.
    p.lineTo(a + d * h + n * h);
    p.lineTo(b - d * h + n * h);
    p.lineTo(b);
    p.lineTo(b - d * h - n * h);
    p.lineTo(a + d * h - n * h);
    p.closeSubpath();
    return p;
}

// Joins the segments whose bits are set in the mask: 0x06 has bits 1 and 2, so it gives b and c,
// the two right-hand strokes of a 1.
QPainterPath sevenSegment(int mask, const SegmentBox &g)
{
    const double h = g.thickness / 2.0;
    // Centre lines run half a thickness inside the box so that the strokes' outer edges land on
    // it. The default box gives x = 4 and 12, y = 3 and 18.
    const double xl = g.left + h, xr = g.right - h;
    const double ya = g.top + h, yd = g.bottom - h, yg = g.mid;
    // The row order must match the bit order of kSegments, since the loop uses one index for both.
    const QPointF ends[7][2] = {
        {{xl + g.gap, ya}, {xr - g.gap, ya}}, // a
        {{xr, ya + g.gap}, {xr, yg - g.gap}}, // b
        {{xr, yg + g.gap}, {xr, yd - g.gap}}, // c
        {{xl + g.gap, yd}, {xr - g.gap, yd}}, // d
        {{xl, yg + g.gap}, {xl, yd - g.gap}}, // e
        {{xl, ya + g.gap}, {xl, yg - g.gap}}, // f
        {{xl + g.gap, yg}, {xr - g.gap, yg}}, // g
    };
    QPainterPath p;
    // Keeps an overlap between segments filled, where the odd-even rule would punch a hole.
    p.setFillRule(Qt::WindingFill);
    for (int s = 0; s < 7; ++s)
        if (mask & (1 << s))
            p.addPath(segment(ends[s][0], ends[s][1], g.thickness));
    return p;
}

// Two squares centred on (8, 7) and (8, 14), evenly about the cell's middle at y = 10.5.
QPainterPath colonDots(double size)
{
    QPainterPath p;
    p.addRect(QRectF(8.0 - size / 2, 7.0 - size / 2, size, size));
    p.addRect(QRectF(8.0 - size / 2, 14.0 - size / 2, size, size));
    return p;
}

// Outline of the two-letter AM/PM mark set in stroked vector letters.
QPainterPath markOutline(int cell, double height, double weight)
{
    // Whatever is not kAm becomes PM, so callers must sort out digits, colon and blank first.
    const QString s = cell == kAm ? QStringLiteral("AM") : QStringLiteral("PM");
    // Puts the text's origin at the middle of the 16 x 21 cell.
    const QPainterPath centre = QTransform().translate(8.0, 10.5).map(glyphs::text(s, height, 1.4));
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // Stroking can yield overlapping pieces; simplifying merges them into one outline.
    return stroker.createStroke(centre).simplified();
}

// Separable box blur (three passes, close to a Gaussian) of a coverage map.
std::vector<double> blur(const std::vector<double> &src, int w, int h, int radius)
{
    // Two buffers are needed: blurring in place would feed already averaged values into later
    // sums.
    std::vector<double> a = src, b(src.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int xx = x + k;
                    if (xx >= 0 && xx < w)
                        s += a[y * w + xx];
                }
                // Divides by the full window even where it hangs over the border, so outside
                // counts as empty. With radius 1, a border pixel in an area of ones becomes 2/3.
                b[y * w + x] = s / (2 * radius + 1);
            }
        // The vertical half reads b and writes back to a, where the next pass starts.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int yy = y + k;
                    if (yy >= 0 && yy < h)
                        s += b[yy * w + x];
                }
                a[y * w + x] = s / (2 * radius + 1);
            }
    }
    return a;
}

// Coverage (0..1) of a path in logical cell coordinates, at the given scale.
std::vector<double> coverage(const QPainterPath &path, int scale)
{
    // White paint on a transparent ground leaves the coverage in the alpha channel. The 32-bit
    // format is also what lets the rows be read as QRgb below.
    QImage mask(kCellWidth * scale, kCellHeight * scale, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.fillPath(path, Qt::white);
    p.end();
    std::vector<double> out(static_cast<size_t>(mask.width()) * mask.height());
    for (int y = 0; y < mask.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[y * mask.width() + x] = qAlpha(line[x]) / 255.0;
    }
    return out;
}

// Adds a coloured glow around a shape, faded out before the cell's left and right edges so
// that neighbouring cells meet on plain background.
void addGlow(QImage &cell, const QPainterPath &shape, int scale, double radius, const Rgb &colour,
             double strength)
{
    const int w = cell.width(), h = cell.height();
    // The blur radius grows with the scale so that the glow keeps its logical size, and is at
    // least 1 because 0 would not blur. A radius of 1.6 gives 1 at scale 1 and 2 at scale 2.
    const std::vector<double> glow =
        blur(coverage(shape, scale), w, h,
             std::max(1, static_cast<int>(std::lround(radius * scale / 1.7))));
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(cell.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel's centre to the nearer side in logical units. At scale 1
            // column 0 gives 0.5, below the start of the fade at 1.0, and column 2 gives 2.5, its
            // end.
            const double edge = std::min(x + 0.5, w - x - 0.5) / scale;
            const double k = strength * glow[y * w + x] * art::smoothstep(1.0, 2.5, edge);
            // The glow is added to what the cell already holds, so it has to come before the shape
            // or it would tint it.
            line[x] = art::toQRgb(art::fromQRgb(line[x]) + colour * k);
        }
    }
}

// One look of the strip. The background serves both the strip and the single cells, which keeps
// the seams invisible.
struct Style {
    Rgb background;
    // Draws cell `index` (not the blank cell) onto a cell image already filled with background.
    void (*draw)(QImage &cell, int index, int scale);
};

// The slant keeps y = 10.5 in place and moves x by 0.07 per unit of height: about 0.6 to the right
// at y = 2 and as much to the left at y = 19. The blank index must not be passed, as it would come
// out as PM.
QPainterPath azureShape(int index)
{
    QPainterPath shape;
    if (index < 10)
        shape = sevenSegment(kSegments[index], SegmentBox());
    else if (index == kColon)
        shape = colonDots(2.0);
    else
        shape = markOutline(index, 8.0, 1.3);
    // A slight italic slant, as on LED clock displays.
    return QTransform(1, 0, -0.07, 1, 0.07 * 10.5, 0).map(shape);
}

void drawAzure(QImage &cell, int index, int scale)
{
    const QPainterPath shape = azureShape(index);
    // Writes pixels directly, so the painter on the same cell is opened only afterwards.
    addGlow(cell, shape, scale, 1.6, hex(0x1560E0), 0.75);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Runs over the height of a digit, 2 to 19, in logical units; the shorter colon and marks take
    // just the middle colours.
    QLinearGradient g(0, 2, 0, 19);
    g.setColorAt(0.0, art::qcolor(hex(0xA8DBFF)));
    g.setColorAt(0.45, art::qcolor(hex(0x45A8FF)));
    g.setColorAt(1.0, art::qcolor(hex(0x2180F2)));
    p.fillPath(shape, g);
}

void drawCyan(QImage &cell, int index, int scale)
{
    QPainterPath dots;
    if (index == kColon) {
        dots.addEllipse(QRectF(7.0, 6.0, 2.0, 2.0));
        dots.addEllipse(QRectF(7.0, 13.0, 2.0, 2.0));
        // Without antialiasing at this scale, squares on whole pixels give an exact dot where a
        // circle would depend on rounding.
        if (scale == 1) {
            dots = QPainterPath();
            dots.addRect(QRectF(7, 6, 2, 2));
            dots.addRect(QRectF(7, 13, 2, 2));
        }
    } else if (index < 10) {
        // Full-size matrix: 2 x 2 dots on a 3-pixel pitch (rounded dots at 2x).
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (kFont[index][r][c] == '#') {
                    // The last column covers x = 13 to 15, so columns 0 and 15 stay free, as
                    // check() demands. The last row ends at 21, the bottom of the cell.
                    const QRectF box(1.0 + 3 * c, 1.0 + 3 * r, 2.0, 2.0);
                    if (scale == 1)
                        dots.addRect(box);
                    else
                        dots.addRoundedRect(box.adjusted(0.05, 0.05, -0.05, -0.05), 0.7, 0.7);
                }
    } else {
        // AM / PM in the same font on a one-pixel pitch, side by side.
        const int letters[2] = {index == kAm ? kFontA : kFontP, kFontM};
        for (int l = 0; l < 2; ++l)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (kFont[letters[l]][r][c] == '#') {
                        // The letters take x = 2 to 7 and 9 to 14, and rows 7 to 14 centre them on
                        // y = 10.5.
                        const QRectF box(2.0 + 7 * l + c, 7.0 + r, 1.0, 1.0);
                        if (scale == 1)
                            dots.addRect(box);
                        else
                            dots.addRoundedRect(box, 0.3, 0.3);
                    }
    }
    // Set after the branches, since the colon may have replaced the path and with it the fill
    // rule.
    dots.setFillRule(Qt::WindingFill);
    addGlow(cell, dots, scale, 1.2, hex(0x0C8C99), 0.35);
    QPainter p(&cell);
    // At scale 1 the dots fill whole pixels and need no smoothing; the rounded ones at scale 2 do.
    p.setRenderHint(QPainter::Antialiasing, scale > 1);
    p.scale(scale, scale);
    p.fillPath(dots, art::qcolor(hex(0x5CF4F0)));
}

void drawGleam(QImage &cell, int index, int scale)
{
    QPainterPath shape;
    if (index < 10) {
        SegmentBox box;
        box.thickness = 2.0;
        // Slightly tighter joints than the default 0.45.
        box.gap = 0.35;
        shape = sevenSegment(kSegments[index], box);
    } else if (index == kColon) {
        QPainterPath d;
        d.addEllipse(QPointF(8.0, 7.0), 1.25, 1.25);
        d.addEllipse(QPointF(8.0, 14.0), 1.25, 1.25);
        shape = d;
    } else {
        shape = markOutline(index, 8.0, 1.35);
    }
    shape = shape.simplified();
    addGlow(cell, shape, scale, 1.4, hex(0x6A4A10), 0.45);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Polished gold: bright above a sharp reflection line, deeper gold below.
    QLinearGradient g(0, 2, 0, 19);
    g.setColorAt(0.0, art::qcolor(hex(0xFFF6CF)));
    g.setColorAt(0.40, art::qcolor(hex(0xF5CE55)));
    // This stop and the next fall at about y = 10 and y = 11, so the drop from bright to dark
    // takes one logical pixel near the middle bar.
    g.setColorAt(0.47, art::qcolor(hex(0xE9B736)));
    g.setColorAt(0.53, art::qcolor(hex(0xA8740F)));
    g.setColorAt(1.0, art::qcolor(hex(0xE8B23A)));
    p.fillPath(shape, g);
}

// Strokes one centre line twice, a wide coloured tube and then a thin pale core, so the two stay
// aligned.
void drawIndigo(QImage &cell, int index, int scale)
{
    QPainterPath centre;
    double tube = 2.0;
    if (index < 10) {
        centre = QTransform().translate(8.0, 10.5).map(glyphs::text(QString::number(index), 14.5));
    } else if (index == kColon) {
        centre.moveTo(8.0, 7.0);
        // A tiny length gives the stroker a line to put round caps on, which turns it into a dot
        // as wide as the tube.
        centre.lineTo(8.0, 7.01);
        centre.moveTo(8.0, 14.0);
        centre.lineTo(8.0, 14.01);
        tube = 2.4;
    } else {
        const QString s = index == kAm ? QStringLiteral("AM") : QStringLiteral("PM");
        centre = QTransform().translate(8.0, 10.5).map(glyphs::text(s, 8.0, 1.4));
        tube = 1.35;
    }
    QPainterPathStroker outer;
    outer.setWidth(tube);
    outer.setCapStyle(Qt::RoundCap);
    outer.setJoinStyle(Qt::RoundJoin);
    const QPainterPath tubeShape = outer.createStroke(centre).simplified();
    addGlow(cell, tubeShape, scale, 2.2, hex(0x4A2BD8), 0.9);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.fillPath(tubeShape, art::qcolor(hex(0x8F7BFF)));
    // Hot core of the neon tube.
    QPen core(art::qcolor(hex(0xE4DDFF)), tube * 0.42);
    // The core is 0.42 of the tube: 0.84 wide for a digit's tube of 2.0.
    core.setCapStyle(Qt::RoundCap);
    core.setJoinStyle(Qt::RoundJoin);
    p.setPen(core);
    // A brush would also fill the areas that the strokes enclose.
    p.setBrush(Qt::NoBrush);
    p.drawPath(centre);
}

// The styles are static, so the returned pointer stays valid. Names must match exactly and agree
// with names(); an unknown one gives null.
const Style *style(const QString &name)
{
    static const Style azure{hex(0x050A16), drawAzure};
    static const Style cyan{hex(0x03141A), drawCyan};
    static const Style gleam{hex(0x100C06), drawGleam};
    static const Style indigo{hex(0x07051A), drawIndigo};
    if (name == QLatin1String("azure"))
        return &azure;
    if (name == QLatin1String("cyan"))
        return &cyan;
    if (name == QLatin1String("gleam"))
        return &gleam;
    if (name == QLatin1String("indigo"))
        return &indigo;
    return nullptr;
}

QImage cellOf(const QImage &strip, int scale, int index)
{
    return strip.copy(index * kCellWidth * scale, 0, kCellWidth * scale, kCellHeight * scale);
}

} // namespace

QStringList names()
{
    return {QStringLiteral("azure"), QStringLiteral("cyan"), QStringLiteral("gleam"),
            QStringLiteral("indigo")};
}

// An unknown name also gets 0, the same answer as azure.
int colourLimit(const QString &name)
{
    if (name == QLatin1String("cyan") || name == QLatin1String("gleam"))
        return 16;
    if (name == QLatin1String("indigo"))
        return 256;
    return 0;
}

QImage render(const QString &name, int scale)
{
    const Style *s = style(name);
    if (!s)
        return QImage();
    // At scale 2 this is 448 x 42 pixels.
    QImage strip(kCells * kCellWidth * scale, kCellHeight * scale, QImage::Format_RGB32);
    strip.fill(art::toQRgb(s->background));
    QPainter p(&strip);
    for (int i = 0; i < kCells; ++i) {
        // The blank cell is just the background fill.
        if (i == kBlank)
            continue;
        // A separate image clips whatever a shape draws past its cell, so nothing spills into a
        // neighbour.
        QImage cell(kCellWidth * scale, kCellHeight * scale, QImage::Format_RGB32);
        cell.fill(art::toQRgb(s->background));
        s->draw(cell, i, scale);
        p.drawImage(i * kCellWidth * scale, 0, cell);
    }
    p.end();
    return strip;
}

// Stops at the first fault found.
QString check(const QImage &strip, int scale)
{
    // A strip with a palette is compared by its real colours this way.
    const QImage img = strip.convertToFormat(QImage::Format_RGB32);
    // Comes first because the pixel reads below rely on these dimensions.
    if (img.width() != kCells * kCellWidth * scale || img.height() != kCellHeight * scale)
        return QStringLiteral("wrong size");
    const QRgb bg = img.pixel(kBlank * kCellWidth * scale, 0);
    const QImage blank = cellOf(img, scale, kBlank);
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            if (blank.pixel(x, y) != bg)
                return QStringLiteral("blank cell is not uniform");
    for (int i = 0; i < kCells; ++i) {
        const QImage c = cellOf(img, scale, i);
        for (int y = 0; y < c.height(); ++y)
            if (c.pixel(0, y) != bg || c.pixel(c.width() - 1, y) != bg)
                return QStringLiteral("cell %1 draws on its outer columns").arg(i);
        // Compares each pair once. The blank is the last cell, so a digit or mark that came out
        // empty is caught as its double.
        for (int j = 0; j < i; ++j)
            if (c == cellOf(img, scale, j))
                return QStringLiteral("cells %1 and %2 are the same").arg(j).arg(i);
    }
    return QString();
}

// Places the cells from left to right in list order; an index may repeat, and nine cells at scale
// 1 make 144 pixels.
QImage compose(const QImage &strip, int scale, const QList<int> &cells)
{
    QImage out(cells.size() * kCellWidth * scale, kCellHeight * scale, QImage::Format_RGB32);
    QPainter p(&out);
    for (int i = 0; i < cells.size(); ++i)
        p.drawImage(i * kCellWidth * scale, 0, cellOf(strip, scale, cells[i]));
    return out;
}

} // namespace strips
