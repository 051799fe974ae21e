// contactsheet: one PNG showing every 1x picture under a folder, each at its own size and
// enlarged (nearest neighbour, so single pixels stay visible), captioned with its path and
// size and grouped by folder. @2x variants are left out.
//
//   contactsheet PICTURES_DIR OUT.png

#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// Reads the pictures into entries, lays these out as tiles and paints them on one sheet, all in a
// single pass through main. Each entry's zoom and tile size are worked out while loading; the
// layout turns them into positions, and painting repeats the same paddings and gaps, so a change
// to a spacing must be made in both the measuring and the painting code. The sheet's size is known
// only once the layout is finished, which is why nothing is drawn before then. A picture that
// can't be read is reported and skipped, while wrong arguments, a missing folder or a failed save
// end the run with code 1.
constexpr int kMargin = 24;      // around the sheet
constexpr int kGap = 18;         // between tiles
constexpr int kInnerGap = 12;    // between a picture and its enlargement
constexpr int kPad = 8;          // inside a tile
constexpr int kZoom = 4;         // preferred enlargement
constexpr int kMaxZoomed = 1600; // largest enlargement before the zoom is reduced
constexpr int kSheetWidth = 1480;

struct Entry {
    QString name; // path relative to the pictures folder
    QImage image;
    int zoom = kZoom;
    QSize tile;
};

struct Group {
    QString folder;
    QList<Entry> entries;
};

// Lowers the zoom until the longer side fits kMaxZoomed, but never below 1. A side of 400 keeps 4
// (1600), 500 gets 3 (1500), and 2000 stays at 1 although it is over the limit.
int zoomFor(const QSize &size)
{
    int zoom = kZoom;
    while (zoom > 1 && std::max(size.width(), size.height()) * zoom > kMaxZoomed)
        --zoom;
    return zoom;
}

// Squares are counted from r's own corner, so the pattern starts alike wherever the picture lies.
// The last ones may reach past r: at a width of 20 the third covers 16 to 24, and the clip cuts it
// at 20. Save and restore keep that clip from affecting later drawing.
void checkerboard(QPainter &p, const QRect &r)
{
    constexpr int sq = 8;
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0xCC, 0xCC, 0xCC));
    for (int y = r.top(); y <= r.bottom(); y += sq)
        for (int x = r.left(); x <= r.right(); x += sq)
            if (((x - r.left()) / sq + (y - r.top()) / sq) % 2)
                p.fillRect(QRect(x, y, sq, sq), QColor(0x99, 0x99, 0x99));
    p.restore();
}

// Returns the exit code, so main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "contactsheet: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the fonts and their metrics below are used.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first of the three.
    if (args.size() != 3)
        return fail(QStringLiteral("usage: contactsheet PICTURES_DIR OUT.png"));
    const QDir root(args.at(1));
    if (!root.exists())
        return fail(QStringLiteral("no such folder: %1").arg(args.at(1)));

    QFont captionFont;
    captionFont.setPixelSize(12);
    QFont headingFont;
    headingFont.setPixelSize(17);
    headingFont.setBold(true);
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics headingMetrics(headingFont);
    const int captionHeight = 2 * captionMetrics.height() + 4;

    // Collect the pictures, grouped by folder, in name order.
    QMap<QString, Group> groups;
    // The iterator promises no order: the map sorts the folders by key, and the entries are sorted
    // after the loop.
    QDirIterator it(root.path(), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int skipped = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("@2x.png"), Qt::CaseInsensitive))
            continue;
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "contactsheet: cannot read %s: %s\n", qPrintable(path),
                         qPrintable(reader.errorString()));
            ++skipped;
            continue;
        }
        Entry e;
        e.name = root.relativeFilePath(path);
        // Keeps the alpha channel, so the checkerboard shows through transparent pixels.
        e.image = image.convertToFormat(QImage::Format_ARGB32);
        e.zoom = zoomFor(image.size());
        const QSize big = image.size() * e.zoom;
        const int captionWidth =
            std::max(captionMetrics.horizontalAdvance(e.name),
                     captionMetrics.horizontalAdvance(QStringLiteral("000 x 000 (x0)")));
        // For a 16 x 16 picture at zoom 4 the width is 16 + 12 + 64 + 16 = 108, or more if a
        // caption line is wider; the height is 64 plus the captions and padding.
        e.tile = QSize(std::max(image.width() + kInnerGap + big.width(), captionWidth) + 2 * kPad,
                       std::max(image.height(), big.height()) + captionHeight + 2 * kPad);
        // The path is relative, so a picture directly in the root gets "." as its folder.
        const QString folder = QFileInfo(e.name).path();
        groups[folder].folder = folder;
        groups[folder].entries.append(e);
    }
    for (Group &g : groups)
        std::sort(g.entries.begin(), g.entries.end(),
                  [](const Entry &a, const Entry &b) { return a.name < b.name; });

    // Flow layout: tiles left to right, wrapping at the sheet width; a heading per folder.
    int width = kSheetWidth;
    // A tile wider than the usual sheet widens the whole sheet instead of being cut. A picture 500
    // wide at zoom 3 makes a tile of at least 2028, hence a sheet of at least 2076.
    for (const Group &g : groups)
        for (const Entry &e : g.entries)
            width = std::max(width, e.tile.width() + 2 * kMargin);
    struct Placed {
        // Points into groups, so the entries must not be moved, sorted or added to once placing
        // has begun.
        const Entry *entry;
        QPoint at;
    };
    QList<Placed> placed;
    QList<QPair<QString, int>> headings;
    int y = kMargin;
    for (const Group &g : groups) {
        headings.append({g.folder == QLatin1String(".") ? QStringLiteral("(top folder)")
                                                        : g.folder + QLatin1Char('/'),
                         y});
        y += headingMetrics.height() + 8;
        int x = kMargin, rowHeight = 0;
        for (const Entry &e : g.entries) {
            // The first tile of a row never wraps, which would only leave an empty row above it.
            if (x > kMargin && x + e.tile.width() > width - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.append({&e, QPoint(x, y)});
            x += e.tile.width() + kGap;
            rowHeight = std::max(rowHeight, e.tile.height());
        }
        // The last row's height has not been added yet, as wrapping adds only the rows before it.
        y += rowHeight + kGap + 10;
    }
    // Without pictures there are no groups, so room is made for the message drawn instead.
    if (placed.isEmpty())
        y += headingMetrics.height() + kMargin;
    const int height = y + kMargin;

    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0x5A, 0x5D, 0x62));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(headingFont);
    p.setPen(QColor(0xF2, 0xF2, 0xF2));
    // drawText takes the baseline, so the ascent is added to the stored top edge.
    for (const auto &[text, top] : headings)
        p.drawText(QPoint(kMargin, top + headingMetrics.ascent()), text);
    if (placed.isEmpty())
        p.drawText(QPoint(kMargin, kMargin + headingMetrics.ascent()),
                   QStringLiteral("no pictures under %1").arg(root.path()));

    p.setFont(captionFont);
    for (const Placed &pl : placed) {
        const Entry &e = *pl.entry;
        const QRect tile(pl.at, e.tile);
        p.fillRect(tile, QColor(0x6E, 0x71, 0x77));
        const QPoint small = tile.topLeft() + QPoint(kPad, kPad);
        const QRect smallRect(small, e.image.size());
        checkerboard(p, smallRect);
        p.drawImage(small, e.image);
        // The size matches the one measured while loading, so the enlargement fits its tile. At
        // zoom 1 the picture simply appears twice.
        const QImage big =
            e.image.scaled(e.image.size() * e.zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QPoint bigAt = small + QPoint(e.image.width() + kInnerGap, 0);
        checkerboard(p, QRect(bigAt, big.size()));
        p.drawImage(bigAt, big);
        // The captions start below the taller of the two pictures; the 4 is the gap already
        // counted in captionHeight.
        const int captionTop = tile.top() + kPad + std::max(e.image.height(), big.height()) + 4;
        p.setPen(QColor(0xFF, 0xFF, 0xFF));
        p.drawText(QPoint(tile.left() + kPad, captionTop + captionMetrics.ascent()), e.name);
        p.setPen(QColor(0xD0, 0xD4, 0xDA));
        p.drawText(
            QPoint(tile.left() + kPad,
                   captionTop + captionMetrics.height() + captionMetrics.ascent()),
            QStringLiteral("%1 x %2 (x%3)").arg(e.image.width()).arg(e.image.height()).arg(e.zoom));
    }
    // The painter lets go of the sheet before it is saved.
    p.end();

    // The format is fixed as PNG, whatever extension the output name has.
    if (!sheet.save(args.at(2), "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(args.at(2)));
    // Skipped pictures are mentioned only when there are some, and they don't change the exit
    // code.
    std::printf("%lld pictures on %s (%d x %d)%s\n", static_cast<long long>(placed.size()),
                qPrintable(args.at(2)), width, height,
                skipped ? qPrintable(QStringLiteral(", %1 unreadable skipped").arg(skipped)) : "");
    return 0;
}
