// Lettering drawn as pictures: the heading of the tip dialog and the product name of the
// About dialog. The glyph outlines are filled as paths, so both scales are drawn natively.
#include "art.h"

#include <QTransform>

#include <algorithm>

namespace icongen {

namespace {

const QString kSerifBoldItalic =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf");

enum class Align { Left, Centre };

// The outline of `text`, scaled to fit `box` (keeping its proportions) and placed in it.
QPainterPath fittedText(const QString &text, const QString &fontFile, const QRectF &box,
                        Align align)
{
    const QPainterPath path = textOutline(fontFile, 100, text);
    const QRectF ink = path.boundingRect();
    const double k = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform t;
    const double x = align == Align::Left ? box.left() : box.center().x() - ink.width() * k / 2;
    t.translate(x, box.center().y() - ink.height() * k / 2);
    t.scale(k, k);
    t.translate(-ink.left(), -ink.top());
    return t.map(path);
}

void drawLettering(QPainter &p, const QPainterPath &glyphs, const QColor &top, const QColor &bottom,
                   const QColor &edge, double edgeWidth, double shadowOffset)
{
    const QRectF r = glyphs.boundingRect();
    // Soft shadow: a few widening translucent strokes behind the letters.
    const QPainterPath shadow = glyphs.translated(shadowOffset, shadowOffset);
    p.setBrush(QColor(0, 0, 0, 40));
    for (double w : {3.0, 2.0, 1.0}) {
        p.setPen(QPen(QColor(0, 0, 0, 22), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shadow);
    }
    p.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vgrad(r.top(), r.bottom(), top, bottom));
    p.drawPath(glyphs);
    // A light rim along the top of every letter.
    p.save();
    p.setClipPath(glyphs);
    p.setPen(QPen(QColor(255, 255, 255, 120), edgeWidth * 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glyphs.translated(0, edgeWidth * 1.2));
    p.restore();
}

} // namespace

void generateLettering(Output &out)
{
    // The tip dialog's heading sits at the left edge of its place, above the tip's title.
    savePair(out, QStringLiteral("ui/tip-heading"), 200, 30, [](QPainter &p, int) {
        const QPainterPath glyphs = fittedText(QStringLiteral("Did you know..."), kSerifBoldItalic,
                                               QRectF(1, 3, 194, 22), Align::Left);
        drawLettering(p, glyphs, QColor(0x3b, 0x7d, 0xd8), QColor(0x12, 0x36, 0x7a),
                      QColor(0x0c, 0x26, 0x57), 0.6, 1.2);
    });
    // The product name in the About dialog.
    savePair(out, QStringLiteral("ui/about-name"), 200, 40, [](QPainter &p, int) {
        const QPainterPath glyphs = fittedText(QStringLiteral("Chronelle"), kSerifBoldItalic,
                                               QRectF(4, 3, 190, 32), Align::Centre);
        drawLettering(p, glyphs, QColor(0x6a, 0xa6, 0xf0), QColor(0x1f, 0x56, 0xb0),
                      QColor(0x0c, 0x26, 0x57), 1.0, 1.6);
    });
}

} // namespace icongen
