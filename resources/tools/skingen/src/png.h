// Minimal PNG encoder with exact control over the pixel format: 8-bit RGB, or palette images
// with 4 or 8 bits per pixel. Writing the files ourselves keeps them byte-for-byte
// reproducible (no time stamps, gamma or colour-profile chunks) and lets a 16-colour strip be
// stored as a true 4-bit image.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace png {

// Writes img as an 8-bit-per-channel RGB PNG (alpha is dropped). Returns false on I/O failure.
bool writeRgb(const QString &path, const QImage &img);

// Writes a palette PNG. indices holds width*height palette indices, row by row. The bit depth
// is 4 when the palette has at most 16 entries, else 8 (at most 256 entries).
bool writeIndexed(const QString &path, int width, int height, const std::vector<uint8_t> &indices,
                  const std::vector<QRgb> &palette);

} // namespace png
