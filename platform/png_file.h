#pragma once

#include <QImage>
#include <QString>

// Writes `image` as a PNG file (8-bit RGBA, not interlaced). Qt's own writer first loads every
// installed image plugin (JPEG, GIF, ICO, SVG, ...) to ask each whether it writes PNG; the
// program writes a few tiny pictures at start, and those plugins would stay loaded for the
// whole session. False with the reason when the file cannot be written.
bool WritePngFile(const QImage &image, const QString &path, QString *error);
