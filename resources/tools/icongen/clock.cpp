// The clock motif: tray icon, window icon, and the clock glyphs of menus, pages and About.
//
// Everything is computed in device pixels for the exact output size, so that the hands and
// ticks of the small sizes fall on whole pixels. The sizes are even, so the centre lies on a
// pixel corner and hands of even width stay sharp.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace icongen {

namespace {

const QColor kOutline(0x0c, 0x26, 0x57);
const QColor kRimLight(0x6a, 0xa6, 0xf0);
const QColor kRimDark(0x1f, 0x56, 0xb0);
const QColor kFaceCentre(0xff, 0xff, 0xff);
const QColor kFaceEdge(0xd9, 0xe3, 0xf0);
const QColor kInk(0x17, 0x20, 0x33);
const QColor kRed(0xd7, 0x26, 0x1e);

int even(double v)
{
    return 2 * std::max(1, int(std::lround(v / 2.0)));
}

void disc(QPainter &p, QPointF c, double r, const QBrush &b)
{
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    p.drawEllipse(c, r, r);
}

} // namespace

QImage clockImage(int size, ClockStyle style)
{
    const int S = size;
    const bool app = style == ClockStyle::App;
    const bool large = app && S >= 48;

    QImage img(S, S, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    const double c = S / 2.0;
    const QPointF centre(c, c);
    // Room for a soft shadow below the large window icons.
    const int margin = large ? std::max(2, int(std::lround(S / 24.0))) : 0;
    const double R = c - margin;

    if (large) {
        QRadialGradient sh(QPointF(c, c + S * 0.025), R + margin);
        sh.setColorAt(0.0, QColor(0, 0, 0, 110));
        sh.setColorAt(double(R - margin) / (R + margin), QColor(0, 0, 0, 90));
        sh.setColorAt(1.0, QColor(0, 0, 0, 0));
        disc(p, QPointF(c, c + S * 0.025), R + margin, sh);
    }

    // Dark outline, blue rim, white face.
    const int outline =
        app ? std::max(1, int(std::lround(S / 32.0))) : std::max(1, int(std::lround(S / 16.0)));
    const int rim =
        app ? std::max(3, int(std::lround(S * 0.13))) : std::max(3, int(std::lround(S * 0.16)));
    disc(p, centre, R, kOutline);
    disc(p, centre, R - outline, vgrad(c - R, c + R, kRimLight, kRimDark));
    if (large) {
        // A lighter lip on the rim catches the light from above.
        QLinearGradient lip(0, c - R, 0, c + R);
        lip.setColorAt(0, QColor(255, 255, 255, 150));
        lip.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(lip), std::max(1.0, S / 64.0)));
        p.setBrush(Qt::NoBrush);
        const double lr = R - outline - std::max(1.0, S / 64.0) / 2;
        p.drawEllipse(centre, lr, lr);
    }
    const double F = R - rim;
    if (large) {
        // Metal bezel between rim and face.
        const double bezel = std::max(1.0, std::round(S / 48.0));
        disc(p, centre, F + bezel,
             vgrad(c - F, c + F, QColor(0x8a, 0x99, 0xad), QColor(0xf4, 0xf7, 0xfb)));
    }
    disc(p, centre, F,
         rgrad(QPointF(c, c - F * 0.3), F * 1.3, QPointF(c, c - F * 0.3), kFaceCentre, kFaceEdge));

    // Ticks: the four quarters at 32 px and more, all twelve hours at 32 px and more in the
    // window icon, minute dots from 128 px.
    const int gap = std::max(1, int(std::lround(F * 0.10)));
    const int tickLen = std::max(1, int(std::lround(F * (app ? 0.16 : 0.2))));
    const int tickW = S >= 44 ? even(S / 22.0) : 2;
    const double tickOuter = std::floor(F) - gap;
    const double tickInner = tickOuter - tickLen;
    if (app && S >= 128) {
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        const double dotR = S / 300.0;
        for (int m = 0; m < 60; ++m) {
            if (m % 5 == 0)
                continue;
            const double a = m * std::numbers::pi / 30.0;
            const double rr = tickOuter - dotR;
            p.drawEllipse(QPointF(c + rr * std::sin(a), c - rr * std::cos(a)), dotR, dotR);
        }
    }
    if (app && S >= 48) {
        const double hw = S >= 64 ? S / 64.0 : 0.5;
        const double len = tickLen * 0.7;
        for (int h = 0; h < 12; ++h) {
            if (h % 3 == 0)
                continue;
            p.save();
            p.translate(centre);
            p.rotate(h * 30.0);
            p.fillRect(QRectF(-hw, -tickOuter, 2 * hw, len), kInk);
            p.restore();
        }
    }
    const bool quarterTicks = S >= 32;
    if (quarterTicks) {
        const double hw = tickW / 2.0;
        p.fillRect(QRectF(c - hw, c - tickOuter, tickW, tickLen), kInk); // 12
        p.fillRect(QRectF(c - hw, c + tickInner, tickW, tickLen), kInk); // 6
        p.fillRect(QRectF(c - tickOuter, c - hw, tickLen, tickW), kInk); // 9
        p.fillRect(QRectF(c + tickInner, c - hw, tickLen, tickW), kInk); // 3
    }

    // Hands: minute hand up to twelve, hour hand to three; both on whole pixels.
    const int hourW = large ? even(S / 14.0) : even(S / 10.0);
    const int minuteW = large ? even(S / 20.0) : std::min(hourW, even(S / 14.0));
    const double reach = quarterTicks ? tickInner - (S >= 48 ? 1 : 0) : std::floor(F) - 1;
    const int minuteLen = int(std::floor(reach));
    const int hourLen = std::max(2, int(std::lround(reach * (large ? 0.66 : 0.7))));
    const double tail = large ? S / 24.0 : 0;
    if (large) {
        // Rounded hands with a faint shadow on the face.
        const QColor shadow(0, 0, 0, 50);
        const double d = S / 96.0;
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(
            QRectF(c - minuteW / 2.0 + d, c - minuteLen + d, minuteW, minuteLen + tail),
            minuteW / 2.0, minuteW / 2.0);
        p.drawRoundedRect(QRectF(c - tail + d, c - hourW / 2.0 + d, hourLen + tail, hourW),
                          hourW / 2.0, hourW / 2.0);
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(c - minuteW / 2.0, c - minuteLen, minuteW, minuteLen + tail),
                          minuteW / 2.0, minuteW / 2.0);
        p.drawRoundedRect(QRectF(c - tail, c - hourW / 2.0, hourLen + tail, hourW), hourW / 2.0,
                          hourW / 2.0);
    } else {
        p.fillRect(QRectF(c - minuteW / 2.0, c - minuteLen, minuteW, minuteLen + minuteW / 2.0),
                   kInk);
        p.fillRect(QRectF(c - hourW / 2.0, c - hourW / 2.0, hourLen + hourW / 2.0, hourW), kInk);
    }

    if (large) {
        // Red second hand with a counterweight, pointing at twenty past, and a red centre cap.
        const double a = 20 * std::numbers::pi / 30.0;
        const QPointF dir(std::sin(a), -std::cos(a));
        const double len = tickOuter - 1;
        const double back = F * 0.25;
        p.setPen(QPen(kRed, std::max(1.0, S / 96.0), Qt::SolidLine, Qt::RoundCap));
        if (S >= 64) {
            p.drawLine(centre - dir * back, centre + dir * len);
            disc(p, centre - dir * back * 0.8, S / 48.0, kRed);
            disc(p, centre, S / 28.0, kRed);
            disc(p, centre, S / 80.0, QColor(0x7a, 0x12, 0x0e));
        } else {
            p.drawLine(centre, centre + dir * len);
            disc(p, centre, 2.0, kRed);
        }
    }

    if (large) {
        // Glass highlight over the top of the face.
        QPainterPath face = circlePath(centre, F);
        QPainterPath glare;
        glare.addEllipse(QPointF(c - F * 0.15, c - F * 0.55), F * 0.95, F * 0.55);
        QLinearGradient g(0, c - F, 0, c);
        g.setColorAt(0, QColor(255, 255, 255, 120));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(face.intersected(glare));
    }
    p.end();
    return img;
}

void generateClockIcons(Output &out)
{
    for (int s : {16, 22, 24, 32, 48}) {
        out.save(QStringLiteral("ui/tray-%1.png").arg(s), clockImage(s, ClockStyle::Tray));
        out.save(QStringLiteral("ui/tray-%1@2x.png").arg(s), clockImage(2 * s, ClockStyle::Tray));
    }
    for (int s : {16, 32, 48, 64, 128, 256}) {
        out.save(QStringLiteral("ui/app-%1.png").arg(s), clockImage(s, ClockStyle::App));
        if (s <= 128)
            out.save(QStringLiteral("ui/app-%1@2x.png").arg(s), clockImage(2 * s, ClockStyle::App));
    }
    // The same clock as a menu item, a page button glyph and the About picture.
    out.save(QStringLiteral("ui/menu-clock.png"), clockImage(16, ClockStyle::Tray));
    out.save(QStringLiteral("ui/menu-clock@2x.png"), clockImage(32, ClockStyle::Tray));
    out.save(QStringLiteral("ui/page-clock.png"), clockImage(32, ClockStyle::App));
    out.save(QStringLiteral("ui/page-clock@2x.png"), clockImage(64, ClockStyle::App));
    out.save(QStringLiteral("ui/about-clock.png"), clockImage(32, ClockStyle::App));
    out.save(QStringLiteral("ui/about-clock@2x.png"), clockImage(64, ClockStyle::App));
}

bool generateDesktopIcons(const QString &dir)
{
    // The sizes of the hicolor icon theme that menus, launchers and software centres ask for,
    // each drawn for its own size rather than scaled from another.
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QString error;
        if (!writePng(QStringLiteral("%1/chronelle-%2.png").arg(dir).arg(s),
                      clockImage(s, ClockStyle::App), &error)) {
            std::fprintf(stderr, "icongen: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

} // namespace icongen
