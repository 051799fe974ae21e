// The 39 message icons of the reminder window, 32 x 32 and 64 x 64.
//
// Most are glyphs of the Noto Color Emoji font (Debian package fonts-noto-color-emoji, SIL
// Open Font License): each glyph is rendered at the font's own bitmap size, trimmed to its
// ink and reduced to the icon size by area averaging, so both sizes come from the full-size
// artwork. Subjects that the font lacks, or shows in a way that does not read well as the
// named thing, are drawn here in the same flat, softly shaded manner.
#include "art.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace icongen {

namespace {

const QString kEmojiFont = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
// The font's only bitmap strike; rendering at this size reproduces the bitmaps unscaled.
constexpr int kEmojiStrike = 109;

QFont emojiFont()
{
    static QString family;
    if (family.isEmpty()) {
        const QStringList names =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(kEmojiFont));
        if (names.isEmpty()) {
            std::fprintf(stderr, "icongen: cannot load %s\n", qPrintable(kEmojiFont));
            std::exit(1);
        }
        family = names.first();
    }
    QFont f(family);
    f.setPixelSize(kEmojiStrike);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// The emoji at full size, on a transparent square.
QImage renderEmoji(const QString &text)
{
    const QFont font = emojiFont();
    const QFontMetrics fm(font);
    for (const char32_t ch : text.toUcs4()) {
        if (ch != 0x200D && ch != 0xFE0F && !fm.inFontUcs4(ch)) {
            std::fprintf(stderr, "icongen: the emoji font lacks U+%04X\n", unsigned(ch));
            std::exit(1);
        }
    }
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(font);
    p.drawText(QRect(0, 0, 200, 200), Qt::AlignCenter, text);
    p.end();
    return img;
}

// ---------------------------------------------------------------- drawn icons (32 units)

void drawAtom(QPainter &p, int)
{
    const QPointF c(16, 16);
    const QColor orbit(0x29, 0x79, 0xd9), electron(0x0d, 0x3f, 0x91);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 60.0 + 90.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(orbit, 2.0));
        p.drawEllipse(QPointF(0, 0), 14.2, 5.4);
        p.setPen(Qt::NoPen);
        p.setBrush(electron);
        p.drawEllipse(QPointF(14.2 * std::cos(0.9 + i), 5.4 * std::sin(0.9 + i)), 2.2, 2.2);
        p.restore();
    }
    shape(p, circlePath(c, 4.6),
          rgrad(c, 5.5, QPointF(14.5, 14.5), QColor(0xff, 0x8a, 0x65), QColor(0xd8, 0x43, 0x15)),
          QColor(), 0);
    shape(p, circlePath(QPointF(14.6, 14.6), 1.3), QColor(255, 255, 255, 180), QColor(), 0);
}

void drawYinyang(QPainter &p, int)
{
    const QPointF c(16, 16);
    const double R = 14.3, r = R / 2;
    const QPainterPath disc = circlePath(c, R);
    QPainterPath half;
    half.addRect(QRectF(c.x(), c.y() - R - 1, R + 1, 2 * R + 2));
    QPainterPath dark = disc.intersected(half);
    dark = dark.united(circlePath(QPointF(c.x(), c.y() + r), r));
    dark = dark.subtracted(circlePath(QPointF(c.x(), c.y() - r), r));
    shape(p, disc, vgrad(2, 30, QColor(0xff, 0xff, 0xff), QColor(0xe4, 0xe4, 0xe4)), QColor(), 0);
    shape(p, dark, vgrad(2, 30, QColor(0x4a, 0x4a, 0x4a), QColor(0x1e, 0x1e, 0x1e)), QColor(), 0);
    shape(p, circlePath(QPointF(c.x(), c.y() - r), R / 6.5), QColor(0x2a, 0x2a, 0x2a), QColor(), 0);
    shape(p, circlePath(QPointF(c.x(), c.y() + r), R / 6.5), QColor(0xf4, 0xf4, 0xf4), QColor(), 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2a, 0x2a, 0x2a), 1.4));
    p.drawEllipse(c, R, R);
}

void drawStocking(QPainter &p, int)
{
    const QColor red(0xe5, 0x39, 0x35), redDark(0xb7, 0x1c, 0x1c), green(0x43, 0xa0, 0x47);
    QPainterPath sock;
    sock.moveTo(11, 8);
    sock.lineTo(24, 8);
    sock.lineTo(24, 19);
    sock.cubicTo(24, 26.5, 19.5, 30.5, 13.5, 30.5);
    sock.lineTo(7, 30.5);
    sock.cubicTo(3.5, 30.5, 1.5, 28.5, 1.5, 25.8);
    sock.cubicTo(1.5, 22.8, 3.8, 21, 7, 21);
    sock.lineTo(11, 20);
    sock.closeSubpath();
    shape(p, sock, hgrad(2, 24, red, redDark), QColor(), 0);
    p.save();
    p.setClipPath(sock);
    // Toe and heel patches, and two bands round the leg.
    shape(p, circlePath(QPointF(2.5, 26), 6), green, QColor(), 0);
    shape(p, circlePath(QPointF(23, 28.5), 6.5), green, QColor(), 0);
    fill(p, 10, 12, 15, 2, QColor(0xff, 0xff, 0xff, 235));
    fill(p, 10, 16, 15, 2, green);
    p.restore();
    // Fur cuff with a hanging loop.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(redDark, 1.6));
    p.drawEllipse(QPointF(9.5, 3.5), 2.6, 2.6);
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(9, 1.5, 17, 8), 3, 3);
    shape(p, cuff, vgrad(1.5, 9.5, QColor(0xff, 0xff, 0xff), QColor(0xd6, 0xdb, 0xe0)), QColor(),
          0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc4, 0xcb, 0xd2));
    for (double x : {12.5, 17.5, 22.5})
        p.drawEllipse(QPointF(x, 6.3), 1.1, 1.1);
}

void drawMonolith(QPainter &p, int)
{
    // A low sun behind the slab.
    QRadialGradient glow(QPointF(26, 6), 6);
    glow.setColorAt(0, QColor(0xff, 0xf3, 0xb0, 255));
    glow.setColorAt(0.45, QColor(0xff, 0xd5, 0x4f, 255));
    glow.setColorAt(1, QColor(0xff, 0xc1, 0x07, 0));
    shape(p, circlePath(QPointF(26, 6), 6), glow, QColor(), 0);
    // Ground.
    QPainterPath ground;
    ground.addEllipse(QPointF(16, 28), 15, 3.5);
    shape(p, ground, vgrad(24.5, 31.5, QColor(0xc7, 0xa2, 0x77), QColor(0x93, 0x6f, 0x4c)),
          QColor(), 0);
    // The slab: a lit front and a darker side.
    shape(p, polygonPath({{19, 3}, {22, 4.5}, {22, 27.5}, {19, 29}}), QColor(0x05, 0x05, 0x06),
          QColor(), 0);
    shape(p, polygonPath({{10, 3}, {19, 3}, {19, 29}, {10, 29}}),
          hgrad(10, 19, QColor(0x4a, 0x4d, 0x52), QColor(0x16, 0x17, 0x19)), QColor(), 0);
    fill(p, 10, 3, 9, 0.8, QColor(0x80, 0x84, 0x8a));
}

void drawStone(QPainter &p, const QRectF &r, const QColor &base)
{
    QPainterPath stone;
    stone.addRoundedRect(r, 1.2, 1.2);
    shape(p, stone, hgrad(r.left(), r.right(), base.lighter(118), base.darker(125)), QColor(), 0);
    p.save();
    p.setClipPath(stone);
    fill(p, r.left(), r.top(), r.width(), 1.0, base.lighter(135));
    p.restore();
}

void drawHenge(QPainter &p, int)
{
    QPainterPath grass;
    grass.addEllipse(QPointF(16, 27.5), 15.5, 4);
    shape(p, grass, vgrad(23.5, 31.5, QColor(0x9c, 0xcc, 0x65), QColor(0x55, 0x8b, 0x2f)), QColor(),
          0);
    // A trilithon further back, in paler stone.
    const QColor far(0xb4, 0xb8, 0xbc), nearStone(0x8e, 0x93, 0x98);
    drawStone(p, QRectF(21.5, 14, 3.6, 13), far);
    drawStone(p, QRectF(27, 14, 3.6, 13), far);
    drawStone(p, QRectF(20.5, 11, 11, 3.6), far);
    // The main trilithon in front, and a fallen stone.
    drawStone(p, QRectF(3.5, 10.5, 6, 18), nearStone);
    drawStone(p, QRectF(13, 10.5, 6, 18), nearStone);
    drawStone(p, QRectF(2, 5.5, 18.5, 5.5), nearStone);
    drawStone(p, QRectF(17, 25.5, 10, 4), nearStone.lighter(105));
}

void drawIgloo(QPainter &p, int)
{
    QPainterPath ground;
    ground.addEllipse(QPointF(16, 27.5), 15.5, 3.8);
    shape(p, ground, vgrad(23.5, 31.5, QColor(0xec, 0xf4, 0xfb), QColor(0xb6, 0xcd, 0xe0)),
          QColor(), 0);
    QPainterPath dome;
    dome.moveTo(2, 27);
    dome.arcTo(QRectF(2, 9, 28, 36), 180, -180);
    dome.closeSubpath();
    const QColor joint(0x8d, 0xb4, 0xd8);
    shape(p, dome,
          rgrad(QPointF(12, 14), 20, QPointF(10, 12), QColor(0xff, 0xff, 0xff),
                QColor(0xb3, 0xd4, 0xf0)),
          QColor(), 0);
    p.save();
    p.setClipPath(dome);
    p.setPen(QPen(joint, 0.9));
    const double rows[] = {22.5, 18, 14};
    for (double y : rows)
        p.drawLine(QPointF(0, y), QPointF(32, y));
    const double joints[][3] = {{7, 15.5, 24}, {10.5, 19.5, 27.5}, {12.5, 20.5, 0}, {16, 0, 0}};
    const double tops[] = {22.5, 18, 14, 9};
    const double bottoms[] = {27, 22.5, 18, 14};
    for (int row = 0; row < 4; ++row)
        for (double x : joints[row])
            if (x > 0)
                p.drawLine(QPointF(x, tops[row]), QPointF(x, bottoms[row]));
    p.restore();
    // Entrance tunnel with its dark opening.
    QPainterPath tunnel;
    tunnel.moveTo(9.5, 27.5);
    tunnel.lineTo(9.5, 22.5);
    tunnel.arcTo(QRectF(9.5, 17, 13, 11), 180, -180);
    tunnel.lineTo(22.5, 27.5);
    tunnel.closeSubpath();
    shape(p, tunnel, vgrad(17, 28, QColor(0xff, 0xff, 0xff), QColor(0xc6, 0xdd, 0xf2)), joint, 0.9);
    QPainterPath door;
    door.moveTo(12.5, 27.5);
    door.lineTo(12.5, 24);
    door.arcTo(QRectF(12.5, 20.5, 7, 7), 180, -180);
    door.lineTo(19.5, 27.5);
    door.closeSubpath();
    shape(p, door, vgrad(20, 28, QColor(0x3e, 0x55, 0x6e), QColor(0x1c, 0x29, 0x38)), QColor(), 0);
}

void drawSphinx(QPainter &p, int scale)
{
    const QColor stone(0xe3, 0xb5, 0x6c), stoneDark(0xb8, 0x86, 0x3e), blue(0x2f, 0x5d, 0xa8),
        gold(0xf4, 0xc4, 0x42);
    // Plinth.
    QPainterPath plinth;
    plinth.addRoundedRect(QRectF(0.5, 27.5, 31, 4), 1, 1);
    shape(p, plinth, vgrad(27.5, 31.5, QColor(0xa3, 0x7a, 0x4e), QColor(0x7d, 0x5a, 0x37)),
          QColor(), 0);
    // Lying body: back and haunch, then the forelegs stretched forward.
    QPainterPath body;
    body.moveTo(10, 19);
    body.cubicTo(15, 17.5, 22, 17, 26, 18.5);
    body.cubicTo(30, 20, 31, 23, 31, 27.5);
    body.lineTo(10, 27.5);
    body.closeSubpath();
    shape(p, body, vgrad(17, 27.5, stone, stoneDark), QColor(), 0);
    shape(p, circlePath(QPointF(25.5, 23.2), 4.3), vgrad(19, 27.5, stone.lighter(104), stoneDark),
          QColor(), 0);
    QPainterPath legs;
    legs.addRoundedRect(QRectF(1.5, 24, 15, 3.5), 1.7, 1.7);
    shape(p, legs, vgrad(24, 27.5, stone, stoneDark), QColor(), 0);
    p.setPen(QPen(stoneDark.darker(115), 0.8));
    p.drawLine(QPointF(4, 27.3), QPointF(4, 25.5));
    // Neck and chest.
    shape(p, polygonPath({{7.5, 13}, {14, 13}, {15.5, 24.5}, {8, 24.5}}),
          hgrad(7, 16, stone, stoneDark), QColor(), 0);
    // The head, drawn a little larger than life so that it reads at 32 pixels.
    p.save();
    p.translate(12, 18);
    p.scale(1.22, 1.22);
    p.translate(-12, -18);
    // Striped headdress: cap and the flap that falls behind the head.
    QPainterPath nemes;
    nemes.moveTo(6.5, 7);
    nemes.cubicTo(7, 3.2, 13, 2.5, 14.5, 5.5);
    nemes.lineTo(17.5, 17.5);
    nemes.lineTo(11.5, 17.5);
    nemes.lineTo(10, 12);
    nemes.closeSubpath();
    shape(p, nemes, gold, QColor(), 0);
    p.save();
    p.setClipPath(nemes);
    // Stripes one device pixel high at 32 px: 2 logical units / 1.22 apart would blur, so
    // they are laid out in device rows.
    p.resetTransform();
    for (int y = 0; y < 32 * scale; y += 2 * scale)
        p.fillRect(QRect(0, y, 32 * scale, scale), blue);
    p.restore();
    // Face in profile, with nose, eye and beard.
    QPainterPath face;
    face.moveTo(6.5, 6.8);
    face.lineTo(10, 6.8);
    face.lineTo(10.5, 13.5);
    face.lineTo(7, 14);
    face.lineTo(6.3, 11.8);
    face.lineTo(5.2, 10.6);
    face.lineTo(6.3, 9.6);
    face.closeSubpath();
    shape(p, face, hgrad(5, 11, stone.lighter(108), stone), QColor(), 0);
    shape(p, circlePath(QPointF(7.6, 8.9), 0.75), QColor(0x3b, 0x2a, 0x1a), QColor(), 0);
    shape(p, polygonPath({{7.2, 13.6}, {8.8, 13.6}, {8.6, 16.5}, {7.4, 16.5}}), blue, QColor(), 0);
    fill(p, 6.5, 6.3, 4, 1, gold);
    p.restore();
}

struct Emoji {
    const char *name;
    const char *text; // UTF-8
};

struct Drawn {
    const char *name;
    void (*draw)(QPainter &, int);
};

} // namespace

void generateMessageIcons(Output &out)
{
    const Emoji emoji[] = {
        {"angelfish", "\U0001F420"}, // tropical fish
        {"baseball", "\u26BE"},
        {"basketball", "\U0001F3C0"},
        {"bicycle", "\U0001F6B2"},
        {"bird", "\U0001F426"},
        {"books", "\U0001F4DA"},
        {"burger", "\U0001F354"},
        {"butterfly", "\U0001F98B"},
        {"chemistry", "\U0001F9EA"}, // test tube
        {"crab", "\U0001F980"},
        {"feather", "\U0001FAB6"},
        {"felix", "\U0001F408\u200D\u2B1B"}, // black cat
        {"hand", "\u270B"},
        {"icecream", "\U0001F366"},
        {"lightening", "\u26A1"},
        {"moon", "\U0001F319"},
        {"note", "\U0001F3B5"},
        {"pepper", "\U0001F336\uFE0F"},
        {"piano", "\U0001F3B9"},
        {"pine", "\U0001F332"},
        {"rose", "\U0001F339"},
        {"sandwich", "\U0001F96A"},
        {"scroll", "\U0001F4DC"},
        {"shuttle", "\U0001F680"},
        {"smile", "\U0001F60A"},
        {"snowman", "\u26C4"},
        {"soccer", "\u26BD"},
        {"tree", "\U0001F333"},
        {"valentine", "\u2764\uFE0F"},
        {"volleyball", "\U0001F3D0"},
        {"wine", "\U0001F377"},
        {"zebra", "\U0001F993"},
    };
    for (const Emoji &e : emoji) {
        const QImage full = renderEmoji(QString::fromUtf8(e.text));
        const QString base = QStringLiteral("icons/") + QLatin1String(e.name);
        out.save(base + QStringLiteral(".png"), fitInto(full, 32, 1));
        out.save(base + QStringLiteral("@2x.png"), fitInto(full, 64, 2));
    }

    const Drawn drawn[] = {
        {"atom", drawAtom}, // the font's atom sits on a purple tile
        {"henge", drawHenge},
        {"igloo", drawIgloo},
        {"monolith", drawMonolith},
        {"sphinx", drawSphinx},
        {"stocking", drawStocking}, // the font has socks, not a Christmas
                                    // stocking
        {"yinyang", drawYinyang},   // the font's yin-yang sits on a purple tile
    };
    for (const Drawn &d : drawn)
        savePair(out, QStringLiteral("icons/") + QLatin1String(d.name), 32, 32, d.draw);
}

} // namespace icongen
