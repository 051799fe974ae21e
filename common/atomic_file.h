#pragma once

#include <QByteArray>
#include <QString>

// Replaces the whole content of `path` by `bytes` through a temporary file in the same folder
// that is renamed over the old one, so a crash or a failed write leaves either the old or the new
// content, never a mix. Returns false (and leaves the old file) on any failure.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const QString &path, QByteArray &bytes);
