// Shared drawing helpers: a small colour type, deterministic noise, a seeded random source and
// per-pixel shading with supersampling. All pictures are designed in "logical" units (the 1x
// pixel grid); a scale factor maps them onto the 1x or 2x image, so the @2x art is the same
// design drawn at twice the resolution rather than an enlargement.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;

    Rgb operator+(const Rgb &o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb &o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
    Rgb operator*(const Rgb &o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb &operator+=(const Rgb &o) { return *this = *this + o; }
};

// 0xRRGGBB to a colour with channels in 0..1.
Rgb hex(uint32_t rgb);
Rgb mix(const Rgb &a, const Rgb &b, double t);
Rgb clamp(const Rgb &c);
double luma(const Rgb &c);
QRgb toQRgb(const Rgb &c);
Rgb fromQRgb(QRgb c);
QColor qcolor(const Rgb &c, double alpha = 1.0);

double smoothstep(double e0, double e1, double x);
inline double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Seeded SplitMix64: the same seed always gives the same sequence on every platform.
class Random
{
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Integer lattice hash in [0, 1).
double hash01(int x, int y, uint32_t seed);
// Gradient (Perlin-style) noise in roughly [-1, 1].
double gradientNoise(double x, double y, uint32_t seed);
// Fractal sum of gradient noise; result roughly in [-1, 1].
double fbm(double x, double y, uint32_t seed, int octaves);
// Sum of absolute noise values, the classic "turbulence"; result roughly in [0, 1].
double turbulence(double x, double y, uint32_t seed, int octaves);

struct Cell {
    double f1 = 0, f2 = 0; // distances to the nearest and second nearest feature point
    double cx = 0, cy = 0; // nearest feature point
    uint32_t id = 0;       // stable id of the nearest cell
};
// Worley (cellular) noise with one jittered feature point per unit square.
Cell cellular(double x, double y, uint32_t seed);

// Fills every pixel of img from f(x, y), where (x, y) is the logical position of a subsample.
// scale is image pixels per logical unit; each pixel averages ss x ss subsamples.
void shade(QImage &img, double scale, int ss, const std::function<Rgb(double, double)> &f);

// Like shade(), but f also receives the current colour of the pixel, so a pass can darken or
// replace what earlier passes (including QPainter drawing) put there.
void shadeOver(QImage &img, double scale, int ss,
               const std::function<Rgb(double, double, const Rgb &)> &f);

} // namespace art
