/*
 * Turns drawing callbacks into PNG files and lists them in a Qt resource file. A callback is run
 * by paint() on a scaled painter, and the image goes through Output::save() to writePng(), after
 * which its alias is recorded. removeStale() and writeQrc() work from that record, so both belong
 * after the last save. A failure in Output is printed and clears the flag behind ok() while the
 * run goes on, but textOutline() ends the process if its font does not load.
 */
#include "art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImageWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace icongen {

// The root is made absolute here, so a later change of working directory does not move the output.
Output::Output(const QString &resourcesDir) : m_root(QDir(resourcesDir).absolutePath()) {}

void Output::fail(const QString &message)
{
    std::fprintf(stderr, "icongen: %s\n", qPrintable(message));
    m_ok = false;
}

void Output::save(const QString &alias, const QImage &image)
{
    // On a duplicate the first picture stays, both on disk and in the list.
    if (m_aliases.contains(alias)) {
        fail(QStringLiteral("picture written twice: %1").arg(alias));
        return;
    }
    QString error;
    if (!writePng(m_root + QStringLiteral("/pictures/") + alias, image, &error)) {
        fail(error);
        return;
    }
    // Recorded only after a successful write. A picture that failed is therefore left out of
    // icons.qrc, and removeStale() treats an older file of that name as stale.
    m_aliases.append(alias);
}

bool writePng(const QString &path, const QImage &image, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // Fixed resolution and no text chunks, so that a rerun writes identical bytes.
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QImageWriter writer(path, "png");
    if (!writer.write(img)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// Looks only at PNG files directly inside the two folders. Run before the pictures are saved, it
// would find every one of them stale.
void Output::removeStale()
{
    for (const QString &folder : {QStringLiteral("icons"), QStringLiteral("ui")}) {
        QDir dir(m_root + QStringLiteral("/pictures/") + folder);
        const QStringList files = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        for (const QString &file : files) {
            if (!m_aliases.contains(folder + QLatin1Char('/') + file))
                dir.remove(file);
        }
    }
}

void Output::writeQrc()
{
    QStringList aliases = m_aliases;
    // Sorting makes the file independent of the order in which the generators ran.
    aliases.sort();
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
    // icons.qrc in place.
    QSaveFile file(m_root + QStringLiteral("/icons.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot write icons.qrc"));
        return;
    }
    QTextStream s(&file);
    s << "<!DOCTYPE RCC>\n"
         "<!-- Written by tools/icongen; regenerate with tools/icongen/generate. -->\n"
         "<RCC version=\"1.0\">\n"
         "    <qresource prefix=\"/\">\n";
    for (const QString &alias : aliases)
        s << "        <file alias=\"" << alias << "\">pictures/" << alias << "</file>\n";
    s << "    </qresource>\n"
         "</RCC>\n";
    // The stream buffers its text, which has to reach the file before the commit.
    s.flush();
    if (!file.commit())
        fail(QStringLiteral("cannot write icons.qrc"));
}

QImage paint(int w, int h, int scale, const DrawFn &draw)
{
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    draw(p, scale);
    // The painter must let go of the image before it is handed out.
    p.end();
    return img;
}

// Runs `draw` twice, so the callback must not depend on state left by its first run. The larger
// picture is drawn afresh, not enlarged.
void savePair(Output &out, const QString &name, int w, int h, const DrawFn &draw)
{
    out.save(name + QStringLiteral(".png"), paint(w, h, 1, draw));
    out.save(name + QStringLiteral("@2x.png"), paint(w, h, 2, draw));
}

namespace {

struct Px {
    double r = 0, g = 0, b = 0, a = 0;
    void add(const Px &o, double w)
    {
        r += o.r * w;
        g += o.g * w;
        b += o.b * w;
        a += o.a * w;
    }
};

// Weights of the source cells [0, n) that fall into target cell t, where target cell
// t covers source [(t - origin) / k, (t + 1 - origin) / k).
void weights(int t, double origin, double k, int n, int &first, std::vector<double> &w)
{
    // With origin 0 and k = 0.5, target cell 1 covers source [2, 4): cells 2 and 3, weighing 0.5
    // each. The weights add up to 1 inside the source and to less where a target cell overhangs
    // its edge, which fades the border. A target cell wholly outside gets no weights.
    const double s0 = (t - origin) / k;
    const double s1 = (t + 1 - origin) / k;
    w.clear();
    first = std::max(0, static_cast<int>(std::floor(s0)));
    const int last = std::min(n - 1, static_cast<int>(std::ceil(s1)) - 1);
    for (int i = first; i <= last; ++i) {
        const double lo = std::max(s0, double(i));
        const double hi = std::min(s1, double(i + 1));
        w.push_back(hi > lo ? (hi - lo) * k : 0.0);
    }
}

} // namespace

QImage fitInto(const QImage &source, int size, int margin)
{
    // Premultiplied colours let the averages count each pixel by its opacity, so colour hidden in
    // transparent pixels does not bleed into the edges.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inverted, so x1 < x0 afterwards means that no pixel passed the test.
    int x0 = src.width(), y0 = src.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // Nearly transparent pixels do not widen the bounding box, but those inside it still
            // enter the averages.
            if (qAlpha(line[x]) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (x1 < x0)
        return out;
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    const double room = size - 2.0 * margin;
    // The longer side fills the room. A 40 x 20 box with size 32 and margin 2 has room 28, so k =
    // 0.7 and it becomes 28 x 14 at offset (2, 9). The margin must stay below half the size,
    // because weights() divides by k.
    const double k = room / std::max(bw, bh);
    const double ox = (size - bw * k) / 2.0;
    const double oy = (size - bh * k) / 2.0;

    // Sums stay in doubles through both passes, so rounding happens once, at the end.
    std::vector<Px> cells(size_t(bw) * bh);
    for (int y = 0; y < bh; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y0 + y));
        for (int x = 0; x < bw; ++x) {
            const QRgb c = line[x0 + x];
            cells[size_t(y) * bw + x] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c)),
                                         double(qAlpha(c))};
        }
    }
    // Horizontal pass, then vertical pass; each target cell averages the source area it covers.
    std::vector<Px> rows(size_t(size) * bh);
    std::vector<double> w;
    int first = 0;
    for (int tx = 0; tx < size; ++tx) {
        weights(tx, ox, k, bw, first, w);
        for (int y = 0; y < bh; ++y) {
            Px acc;
            for (size_t i = 0; i < w.size(); ++i)
                acc.add(cells[size_t(y) * bw + first + int(i)], w[i]);
            rows[size_t(y) * size + tx] = acc;
        }
    }
    for (int ty = 0; ty < size; ++ty) {
        weights(ty, oy, k, bh, first, w);
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(ty));
        for (int tx = 0; tx < size; ++tx) {
            Px acc;
            for (size_t i = 0; i < w.size(); ++i)
                acc.add(rows[size_t(first + int(i)) * size + tx], w[i]);
            auto q = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int a = q(acc.a);
            // A premultiplied pixel must not have a colour channel above its alpha.
            line[tx] =
                qRgba(std::min(q(acc.r), a), std::min(q(acc.g), a), std::min(q(acc.b), a), a);
        }
    }
    return out;
}

QPainterPath textOutline(const QString &fontFile, double pixelSize, const QString &text)
{
    const QRawFont font(fontFile, pixelSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        std::fprintf(stderr, "icongen: cannot load the font %s\n", qPrintable(fontFile));
        std::exit(1);
    }
    // Characters map straight to glyphs, without shaping or ligatures.
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each glyph outline starts at its own origin, so it is moved to the pen, which then
        // advances.
        path.addPath(font.pathForGlyph(glyphs.at(i)).translated(pen));
        pen += advances.at(i);
    }
    return path;
}

void box(QPainter &p, double x, double y, double w, double h, const QBrush &fillBrush,
         const QColor &line, double lw, double radius)
{
    p.save();
    if (lw > 0)
        p.setPen(QPen(line, lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fillBrush);
    // The pen straddles the rectangle's edge, so insetting by half its width keeps the outline
    // inside the cells. With x = 2, w = 10 and lw = 1 the edges lie at 2.5 and 11.5, and the line
    // fills 2 to 3 and 11 to 12.
    const QRectF r(x + lw / 2, y + lw / 2, w - lw, h - lw);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
    p.restore();
}

// The line is centred on a-b. At scale 1 a horizontal stroke of width 1 fills a single pixel row
// at y = 3.5, but is spread over two at y = 3.
void stroke(QPainter &p, QPointF a, QPointF b, const QColor &c, double width, Qt::PenCapStyle cap)
{
    p.save();
    p.setPen(QPen(c, width, Qt::SolidLine, cap, Qt::MiterJoin));
    p.drawLine(a, b);
    p.restore();
}

// Unlike in box(), the outline is centred on the path and reaches lw / 2 beyond it.
void shape(QPainter &p, const QPainterPath &path, const QBrush &fillBrush, const QColor &line,
           double lw)
{
    p.save();
    if (lw > 0)
        p.setPen(QPen(line, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fillBrush);
    p.drawPath(path);
    p.restore();
}

// y0 and y1 are painter coordinates, not relative to the filled shape; beyond them the end colours
// continue.
QLinearGradient vgrad(double y0, double y1, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient hgrad(double x0, double x1, const QColor &left, const QColor &right)
{
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

QRadialGradient rgrad(QPointF centre, double radius, QPointF focus, const QColor &inner,
                      const QColor &outer)
{
    QRadialGradient g(centre, radius, focus);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    return g;
}

QPainterPath circlePath(QPointF c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool firstPoint = true;
    for (const QPointF &pt : points) {
        if (firstPoint)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        firstPoint = false;
    }
    // Closing joins the last point to the first, so an outline has a proper corner there.
    path.closeSubpath();
    return path;
}

} // namespace icongen
