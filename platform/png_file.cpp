/*
 * Builds a complete PNG in memory and then writes it to disk in one go. The picture is turned into
 * RGBA bytes, zlib packs its rows into a single data chunk, and appendChunk() frames each of the
 * three chunks behind the signature. A failure returns false with a reason that starts with the
 * path; `error` is written without a check, so it must not be null.
 */
#include "png_file.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace
{

// `type` must have four characters. The length counts `data` alone while the checksum covers type
// and data, so `start` is taken after the length. The 13-byte header chunk takes 4 + 4 + 13 + 4 =
// 25 bytes.
void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(out.constData() + start),
                uInt(out.size() - start));
    char sum[4];
    qToBigEndian<quint32>(quint32(crc), sum);
    out.append(sum, 4);
}

} // namespace

bool WritePngFile(const QImage &image, const QString &path, QString *error)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) {
        *error = QStringLiteral("%1: no picture to write").arg(path);
        return false;
    }
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(rgba.width()), header.data());
    qToBigEndian<quint32>(quint32(rgba.height()), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA

    // Each row: filter type 0 (none), then its pixels.
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    QByteArray raw;
    // A picture 2 wide and 3 high takes (8 + 1) * 3 = 27 bytes.
    raw.reserve((rowBytes + 1) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        raw.append('\0');
        raw.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rowBytes);
    }
    // The worst case, so compress() cannot run out of room; it then sets `packedSize` to the
    // length really used.
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    if (compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size())) != Z_OK) {
        *error = QStringLiteral("%1: cannot compress the picture").arg(path);
        return false;
    }
    packed.truncate(qsizetype(packedSize));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size() ||
        !file.flush()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
