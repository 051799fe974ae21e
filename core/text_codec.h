#pragma once

#include <QByteArray>
#include <QString>

// Text files are read as UTF-8 when their bytes are valid UTF-8, else as Windows-1252, so files
// written by older single-byte editions still read correctly. The five bytes Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the code points of the same value, as
// Windows and web browsers read them, and encodeText writes those code points back as the same
// bytes, so an old file keeps its bytes through a load and a save.
QString decodeText(const QByteArray &bytes);

// Encodes a whole file's text at once, so that decodeText gives back exactly `text`: in
// Windows-1252 when every character fits and the resulting bytes are not themselves valid UTF-8
// (which decodeText would read as UTF-8), else in UTF-8 without a byte-order mark. Plain ASCII is
// the same in both.
QByteArray encodeText(const QString &text);
