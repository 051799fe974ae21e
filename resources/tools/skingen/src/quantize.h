// Palette reduction for the indexed digit strips.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace quantize {

struct Indexed {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices; // one palette index per pixel, row by row
    std::vector<QRgb> palette;    // opaque colours; entry 0 is the background

    QImage toImage() const; // back to 32-bit for checks and previews
};

// Maps img onto at most maxColours colours. The background colour is kept exactly (as entry 0),
// so a uniform background stays uniform. When the image already has few enough colours they
// are kept unchanged; otherwise a deterministic weighted k-means picks the palette.
Indexed reduce(const QImage &img, int maxColours, QRgb background);

} // namespace quantize
