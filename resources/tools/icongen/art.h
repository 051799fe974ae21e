// Shared drawing helpers of the picture generator.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <functional>

namespace icongen {

// Writes pictures below the resources folder and remembers every file it wrote,
// so that the resource file lists exactly what was generated.
class Output
{
public:
    explicit Output(const QString &resourcesDir);

    // alias: "ui/tray-16.png" or "icons/moon@2x.png"; stored under pictures/<alias>.
    void save(const QString &alias, const QImage &image);
    // Deletes pictures in the two output folders that this run did not write.
    void removeStale();
    // Writes icons.qrc with one aliased entry per written picture.
    void writeQrc();

    bool ok() const { return m_ok; }

private:
    void fail(const QString &message);

    QString m_root;
    QStringList m_aliases;
    bool m_ok = true;
};

// Writes `image` as a PNG whose bytes depend on its pixels alone, making its folder first.
bool writePng(const QString &path, const QImage &image, QString *error);

// Draws on a logical w x h canvas; `scale` is the device pixels per logical unit (1 or 2).
using DrawFn = std::function<void(QPainter &p, int scale)>;

// A transparent image of w*scale x h*scale pixels painted by `draw` with antialiasing on
// and the painter scaled so that `draw` works in logical units.
QImage paint(int w, int h, int scale, const DrawFn &draw);

// Saves <name>.png at scale 1 and <name>@2x.png at scale 2.
void savePair(Output &out, const QString &name, int w, int h, const DrawFn &draw);

// Area-averaged resampling: fits the non-transparent part of `src` into a size x size
// transparent square, keeping the aspect ratio, `margin` pixels from every edge.
QImage fitInto(const QImage &src, int size, int margin);

// The outline of `text` set in the font file `fontFile` (a file of a Debian font package),
// baseline at y = 0, without kerning.
QPainterPath textOutline(const QString &fontFile, double pixelSize, const QString &text);

// ---- small helpers for pixel-aligned drawing in logical units ----

// Fills the cells [x, x+w) x [y, y+h).
inline void fill(QPainter &p, double x, double y, double w, double h, const QBrush &b)
{
    p.fillRect(QRectF(x, y, w, h), b);
}

// A rectangle covering the cells [x, x+w) x [y, y+h) whose outline is the outermost ring
// of cells, `lw` units wide.
void box(QPainter &p, double x, double y, double w, double h, const QBrush &fillBrush,
         const QColor &line, double lw = 1.0, double radius = 0.0);

// A straight stroke between two points with flat caps.
void stroke(QPainter &p, QPointF a, QPointF b, const QColor &c, double width,
            Qt::PenCapStyle cap = Qt::FlatCap);

// Fills `path` and strokes it with a pen of width `lw` (none when lw <= 0).
void shape(QPainter &p, const QPainterPath &path, const QBrush &fillBrush, const QColor &line,
           double lw = 1.0);

QLinearGradient vgrad(double y0, double y1, const QColor &top, const QColor &bottom);
QLinearGradient hgrad(double x0, double x1, const QColor &left, const QColor &right);
QRadialGradient rgrad(QPointF centre, double radius, QPointF focus, const QColor &inner,
                      const QColor &outer);

QPainterPath circlePath(QPointF c, double r);
QPainterPath polygonPath(std::initializer_list<QPointF> points);

// Tango-like palette used by the interface pictures.
namespace pal {
inline const QColor butter1{0xfc, 0xe9, 0x4f}, butter2{0xed, 0xd4, 0x00}, butter3{0xc4, 0xa0, 0x00};
inline const QColor orange1{0xfc, 0xaf, 0x3e}, orange2{0xf5, 0x79, 0x00}, orange3{0xce, 0x5c, 0x00};
inline const QColor choc1{0xe9, 0xb9, 0x6e}, choc2{0xc1, 0x7d, 0x11}, choc3{0x8f, 0x59, 0x02};
inline const QColor green1{0x8a, 0xe2, 0x34}, green2{0x73, 0xd2, 0x16}, green3{0x4e, 0x9a, 0x06};
inline const QColor sky1{0x72, 0x9f, 0xcf}, sky2{0x34, 0x65, 0xa4}, sky3{0x20, 0x4a, 0x87};
inline const QColor plum1{0xad, 0x7f, 0xa8}, plum2{0x75, 0x50, 0x7b}, plum3{0x5c, 0x35, 0x66};
inline const QColor red1{0xef, 0x29, 0x29}, red2{0xcc, 0x00, 0x00}, red3{0xa4, 0x00, 0x00};
inline const QColor alu1{0xee, 0xee, 0xec}, alu2{0xd3, 0xd7, 0xcf}, alu3{0xba, 0xbd, 0xb6};
inline const QColor alu4{0x88, 0x8a, 0x85}, alu5{0x55, 0x57, 0x53}, alu6{0x2e, 0x34, 0x36};
inline const QColor white{0xff, 0xff, 0xff};
inline const QColor gold4{0x8c, 0x6d, 0x00};
} // namespace pal

// ---- generators ----
void generateClockIcons(Output &out);
// The desktop icon theme's pictures (<dir>/chronelle-<size>.png), installed with the program but
// not built into it.
bool generateDesktopIcons(const QString &dir);
void generateUiIcons(Output &out);
void generateMessageIcons(Output &out);
void generateLettering(Output &out);
// The clock's date labels (clock_labels.cpp); false when its font is missing.
bool generateClockLabels(Output &out);

// The clock motif shared by the tray icon, the window icon and the clock glyphs,
// drawn directly in device pixels for a square of `size` pixels.
enum class ClockStyle { Tray, App };
QImage clockImage(int size, ClockStyle style);

} // namespace icongen
