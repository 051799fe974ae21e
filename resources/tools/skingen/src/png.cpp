/*
 * Encodes images as PNG files in memory and then writes them to disk in one go. Both entry points
 * pack their pixels into rows without padding, filterRows puts a filter type byte in front of each
 * row, and writeFile compresses the result and wraps it in chunks. Palette images are stored with
 * 4 or 8 bits per pixel, RGB images with 8 bits per channel. A false result means that the input
 * was rejected or that opening, writing or committing the file failed.
 */
#include "png.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <cstdlib>

namespace png {
namespace {

const std::array<uint32_t, 256> &crcTable()
{
    // Built on the first call and shared by all later ones.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc32(const QByteArray &data)
{
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : data)
        c = crcTable()[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU32(QByteArray &out, uint32_t v)
{
    // PNG integers are big-endian: 258 is written as 00 00 01 02.
    out.append(static_cast<char>((v >> 24) & 0xFF));
    out.append(static_cast<char>((v >> 16) & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

void putChunk(QByteArray &out, const char *type, const QByteArray &payload)
{
    putU32(out, static_cast<uint32_t>(payload.size()));
    // The checksum covers the type and the payload but not the length, so those two are joined
    // first. An empty payload still gets a checksum over its four type bytes.
    QByteArray body(type, 4);
    body.append(payload);
    out.append(body);
    putU32(out, crc32(body));
}

QByteArray header(int width, int height, int bitDepth, int colourType)
{
    QByteArray ihdr;
    putU32(ihdr, static_cast<uint32_t>(width));
    putU32(ihdr, static_cast<uint32_t>(height));
    ihdr.append(static_cast<char>(bitDepth));
    ihdr.append(static_cast<char>(colourType));
    ihdr.append('\0'); // deflate
    ihdr.append('\0'); // adaptive filtering
    ihdr.append('\0'); // no interlace
    return ihdr;
}

int paeth(int a, int b, int c)
{
    // Picks whichever of left (a), above (b) and upper left (c) is closest to a + b - c. For 10,
    // 20 and 12 the estimate is 18, so b wins. Ties must resolve in the order a, b, c, because
    // decoders repeat the same choice.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Filters the raw scanlines (each rowBytes long). For RGB data every row gets the filter with
// the smallest sum of absolute residuals, the usual heuristic; palette data is left unfiltered,
// which compresses best for index images.
QByteArray filterRows(const QByteArray &raw, int rowBytes, int height, int bpp, bool adaptive)
{
    QByteArray out;
    out.reserve((rowBytes + 1) * height);
    // The row above the first one counts as all zeros.
    const QByteArray zeros(rowBytes, '\0');
    QByteArray candidate(rowBytes, '\0');
    QByteArray best;
    for (int y = 0; y < height; ++y) {
        const auto *cur = reinterpret_cast<const uint8_t *>(raw.constData() + y * rowBytes);
        const auto *prev = reinterpret_cast<const uint8_t *>(
            y > 0 ? raw.constData() + (y - 1) * rowBytes : zeros.constData());
        if (!adaptive) {
            out.append('\0');
            out.append(reinterpret_cast<const char *>(cur), rowBytes);
            continue;
        }
        long bestScore = -1;
        int bestType = 0;
        for (int type = 0; type < 5; ++type) {
            long score = 0;
            for (int i = 0; i < rowBytes; ++i) {
                // bpp steps back to the same channel of the previous pixel; left of the first
                // pixel the value counts as 0. Predictions read the raw bytes, not the filtered
                // ones, since a decoder has already restored those neighbours.
                const int a = i >= bpp ? cur[i - bpp] : 0;
                const int b = prev[i];
                const int c = i >= bpp ? prev[i - bpp] : 0;
                int pred = 0;
                switch (type) {
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: pred = paeth(a, b, c); break;
                default: break;
                }
                // The difference wraps modulo 256 and a decoder's addition wraps back. A byte of 3
                // predicted as 5 is stored as 254, which the score below counts as a distance of
                // 2.
                const auto v = static_cast<uint8_t>(cur[i] - pred);
                candidate[i] = static_cast<char>(v);
                score += v < 128 ? v : 256 - v;
            }
            // -1 means nothing has been tried yet. On a tie the lower filter type stays.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best = candidate;
            }
        }
        out.append(static_cast<char>(bestType));
        out.append(best);
    }
    return out;
}

bool writeFile(const QString &path, int width, int height, int bitDepth, int colourType,
               const QByteArray &plte, const QByteArray &filtered)
{
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    // The format fixes this order: header first, palette before the image data, end marker last.
    putChunk(file, "IHDR", header(width, height, bitDepth, colourType));
    if (!plte.isEmpty())
        putChunk(file, "PLTE", plte);
    // qCompress yields a zlib stream behind a 4-byte length prefix of its own.
    putChunk(file, "IDAT", qCompress(filtered, 9).mid(4));
    putChunk(file, "IEND", QByteArray());

    // Data goes to a temporary file that replaces the target only on commit, so an early return
    // leaves an existing picture untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(file) != file.size())
        return false;
    return out.commit();
}

} // namespace

bool writeRgb(const QString &path, const QImage &img)
{
    // Gives three bytes per pixel in R, G, B order, as PNG stores them, and drops any alpha.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    const int rowBytes = rgb.width() * 3;
    QByteArray raw;
    raw.reserve(rowBytes * rgb.height());
    // Rows are copied one by one because QImage pads scan lines to 4 bytes: at width 5, only 15 of
    // 16 bytes belong in the file.
    for (int y = 0; y < rgb.height(); ++y)
        raw.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes);
    return writeFile(path, rgb.width(), rgb.height(), 8, 2, QByteArray(),
                     filterRows(raw, rowBytes, rgb.height(), 3, true));
}

bool writeIndexed(const QString &path, int width, int height, const std::vector<uint8_t> &indices,
                  const std::vector<QRgb> &palette)
{
    if (palette.empty() || palette.size() > 256 ||
        indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const int bitDepth = palette.size() <= 16 ? 4 : 8;
    // An odd width rounds up: 5 pixels take 3 bytes, and the last low nibble stays 0.
    const int rowBytes = bitDepth == 4 ? (width + 1) / 2 : width;
    QByteArray raw(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = indices[static_cast<size_t>(y) * width + x];
            // Besides catching indices without a colour, this keeps v below 16 in the 4-bit case,
            // so it cannot spill into the neighbouring pixel.
            if (v >= palette.size())
                return false;
            if (bitDepth == 8) {
                raw[y * rowBytes + x] = static_cast<char>(v);
            } else {
                char &byte = raw[y * rowBytes + x / 2];
                // The left pixel takes the high nibble: indices 3 and 10 become 0x3A. OR-ing works
                // because raw starts zeroed.
                byte = static_cast<char>(byte | (x % 2 == 0 ? v << 4 : v));
            }
        }
    }
    QByteArray plte;
    for (QRgb c : palette) {
        plte.append(static_cast<char>(qRed(c)));
        plte.append(static_cast<char>(qGreen(c)));
        plte.append(static_cast<char>(qBlue(c)));
    }
    return writeFile(path, width, height, bitDepth, 3, plte,
                     filterRows(raw, rowBytes, height, 1, false));
}

} // namespace png
