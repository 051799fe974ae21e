/*
 * Turns colour functions into pixels and supplies repeatable noise for them. The shading passes
 * hand logical positions to a callback, average its clamped colours and round back to 8 bits.
 * Every noise value starts from one integer hash: it picks the gradient directions that
 * gradientNoise blends and fbm and turbulence sum, and it places the feature points in cellular.
 * These functions keep no state, so a result depends only on its arguments, while Random advances
 * with each draw and so depends on call order.
 */
#include "art.h"

namespace art {

Rgb hex(uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb mix(const Rgb &a, const Rgb &b, double t)
{
    return a + (b - a) * t;
}

Rgb clamp(const Rgb &c)
{
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

double luma(const Rgb &c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

static int channel(double v)
{
    return static_cast<int>(std::lround(clamp01(v) * 255.0));
}

QRgb toQRgb(const Rgb &c)
{
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

Rgb fromQRgb(QRgb c)
{
    return {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0};
}

QColor qcolor(const Rgb &c, double alpha)
{
    return QColor(channel(c.r), channel(c.g), channel(c.b), channel(alpha));
}

double smoothstep(double e0, double e1, double x)
{
    // e0 and e1 must differ. With e0 above e1 the ramp falls instead of rising.
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

uint64_t Random::next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform()
{
    // The top 53 bits fill a double's mantissa exactly, so the largest result is 1 - 2^-53 and 1.0
    // is never returned.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

static uint32_t hash32(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double hash01(int x, int y, uint32_t seed)
{
    return hash32(x, y, seed) * (1.0 / 4294967296.0);
}

static double fade(double t)
{
    // Slope and curvature are both zero at 0 and 1, so neighbouring lattice cells join without
    // visible creases.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

static double corner(int ix, int iy, double dx, double dy, uint32_t seed)
{
    const double angle = hash01(ix, iy, seed) * 2.0 * kPi;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

double gradientNoise(double x, double y, uint32_t seed)
{
    // floor, not truncation, keeps cells continuous below zero: x = -0.3 gives cell -1 with dx =
    // 0.7.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = fade(dx), v = fade(dy);
    const double n00 = corner(ix, iy, dx, dy, seed);
    const double n10 = corner(ix + 1, iy, dx - 1, dy, seed);
    const double n01 = corner(ix, iy + 1, dx, dy - 1, seed);
    const double n11 = corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
    const double a = n00 + (n10 - n00) * u;
    const double b = n01 + (n11 - n01) * u;
    // With unit gradients the blend peaks at the cell centre at about 0.707, so sqrt(2) stretches
    // it to about 1.
    return (a + (b - a) * v) * 1.41421356;
}

double fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // A separate seed per octave, plus the coordinate offsets below, keeps the octaves'
        // lattices from lining up.
        sum += amp * gradientNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
        amp *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that keeps the range independent
    // of the count. octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

double turbulence(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * std::fabs(gradientNoise(x, y, seed + static_cast<uint32_t>(i) * 131u));
        norm += amp;
        x = x * 2.01 + 5.3;
        y = y * 2.01 + 11.9;
        amp *= 0.5;
    }
    return sum / norm;
}

Cell cellular(double x, double y, uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    Cell best;
    best.f1 = best.f2 = 1e9;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int cx = ix + i, cy = iy + j;
            const double px = cx + 0.1 + 0.8 * hash01(cx, cy, seed);
            const double py = cy + 0.1 + 0.8 * hash01(cx, cy, seed ^ 0x5bd1e995u);
            const double d = std::hypot(px - x, py - y);
            if (d < best.f1) {
                // The old nearest point becomes the second nearest, so it must be saved before f1
                // is overwritten.
                best.f2 = best.f1;
                best.f1 = d;
                best.cx = px;
                best.cy = py;
                best.id = hash32(cx, cy, seed + 7u);
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}

void shade(QImage &img, double scale, int ss, const std::function<Rgb(double, double)> &f)
{
    shadeOver(img, scale, ss, [&f](double x, double y, const Rgb &) { return f(x, y); });
}

void shadeOver(QImage &img, double scale, int ss,
               const std::function<Rgb(double, double, const Rgb &)> &f)
{
    const double step = 1.0 / (scale * ss);
    for (int py = 0; py < img.height(); ++py) {
        // Pixels are accessed as QRgb, so img must have a 32-bit format.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < img.width(); ++px) {
            const Rgb under = fromQRgb(line[px]);
            Rgb sum;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    // Samples sit at the centres of their subcells. With scale 2 and ss 2, step is
                    // 0.25 and pixel 1 is sampled at x = 0.625 and 0.875.
                    const double x = px / scale + (i + 0.5) * step;
                    const double y = py / scale + (j + 0.5) * step;
                    // Clamping before averaging stops one over-bright sample from dominating an
                    // edge pixel.
                    sum += clamp(f(x, y, under));
                }
            }
            line[px] = toQRgb(sum * (1.0 / (ss * ss)));
        }
    }
}

} // namespace art
