/*
 * Reduces an image to a small palette with one index per pixel, and turns such a result back into
 * an image. The distinct colours are counted first, then either taken over as they are or
 * clustered, and last matched to their nearest palette entries. Clustering runs over distinct
 * colours weighted by pixel count, not over pixels. No step draws random numbers, so equal input
 * gives equal palette and indices.
 */
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace quantize {
namespace {

using Vec = std::array<double, 3>;

Vec toVec(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

double dist2(const Vec &a, const Vec &b)
{
    // Weighted towards green, roughly as the eye is.
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    // The weights add up to 1 and the result stays squared: a difference of 10 in green alone
    // gives 59, the same in blue gives 11.
    return 0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
}

QRgb toRgb(const Vec &v)
{
    auto ch = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 255.0))); };
    return qRgb(ch(v[0]), ch(v[1]), ch(v[2]));
}

} // namespace

QImage Indexed::toImage() const
{
    // Needs width * height entries in indices, each below palette.size(); the lookup in the loop
    // relies on both.
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = palette[indices[static_cast<size_t>(y) * width + x]];
    }
    return img;
}

Indexed reduce(const QImage &source, int maxColours, QRgb background)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    // Pixels are forced opaque in the same way before counting and lookup, so the comparison with
    // the background depends on red, green and blue only.
    background |= 0xFF000000u;
    // The map iterates in order of colour value, not of first appearance, which fixes the order of
    // colours, points and weights and so the outcome of ties.
    std::map<QRgb, long> counts;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    std::vector<QRgb> colours;
    std::vector<Vec> points;
    std::vector<double> weights;
    for (const auto &[c, n] : counts) {
        colours.push_back(c);
        points.push_back(toVec(c));
        weights.push_back(static_cast<double>(n));
    }

    std::vector<Vec> centres{toVec(background)};
    if (static_cast<int>(counts.size()) <= maxColours) {
        for (QRgb c : colours)
            if (c != background)
                centres.push_back(toVec(c));
    } else {
        // Farthest-point start: each new centre is the colour worst served so far, weighted
        // gently by how often it occurs so that stray pixels do not take whole entries.
        std::vector<double> nearest(points.size(), 0.0);
        for (size_t i = 0; i < points.size(); ++i)
            nearest[i] = dist2(points[i], centres[0]);
        while (static_cast<int>(centres.size()) < maxColours) {
            size_t best = 0;
            double bestScore = -1;
            for (size_t i = 0; i < points.size(); ++i) {
                // nearest is a squared distance. A colour seen 100 times at 4 scores 40, so a
                // single pixel needs a squared distance above 40 to win.
                const double score = nearest[i] * std::sqrt(weights[i]);
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            centres.push_back(points[best]);
            // Only the new centre can bring a point closer, so one comparison per point keeps
            // nearest up to date.
            for (size_t i = 0; i < points.size(); ++i)
                nearest[i] = std::min(nearest[i], dist2(points[i], points[best]));
        }
        // Lloyd iterations; the background centre stays put.
        for (int iter = 0; iter < 40; ++iter) {
            std::vector<Vec> sum(centres.size(), Vec{0, 0, 0});
            std::vector<double> total(centres.size(), 0.0);
            for (size_t i = 0; i < points.size(); ++i) {
                size_t k = 0;
                double d = dist2(points[i], centres[0]);
                for (size_t j = 1; j < centres.size(); ++j) {
                    const double dj = dist2(points[i], centres[j]);
                    if (dj < d) {
                        d = dj;
                        k = j;
                    }
                }
                for (int ch = 0; ch < 3; ++ch)
                    sum[k][ch] += points[i][ch] * weights[i];
                total[k] += weights[i];
            }
            // Starts at 1 to leave the background alone. A centre that attracted no colour keeps
            // its old place, which also avoids dividing by zero.
            for (size_t j = 1; j < centres.size(); ++j)
                if (total[j] > 0)
                    for (int ch = 0; ch < 3; ++ch)
                        centres[j][ch] = sum[j][ch] / total[j];
        }
    }

    Indexed out;
    out.width = img.width();
    out.height = img.height();
    for (const Vec &c : centres)
        out.palette.push_back(toRgb(c));
    out.palette[0] = background;
    // Matching is done against the rounded palette, not the fractional centres, since those are
    // the colours really stored. Ties go to the lower index. Colours taken over unchanged find
    // themselves at distance 0.
    std::map<QRgb, uint8_t> lookup;
    for (size_t i = 0; i < colours.size(); ++i) {
        size_t k = 0;
        double d = dist2(points[i], toVec(out.palette[0]));
        for (size_t j = 1; j < out.palette.size(); ++j) {
            const double dj = dist2(points[i], toVec(out.palette[j]));
            if (dj < d) {
                d = dj;
                k = j;
            }
        }
        lookup[colours[i]] = static_cast<uint8_t>(k);
    }
    out.indices.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            out.indices[static_cast<size_t>(y) * out.width + x] = lookup[line[x] | 0xFF000000u];
    }
    return out;
}

} // namespace quantize
