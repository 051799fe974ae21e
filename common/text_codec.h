#pragma once

#include <QByteArray>
#include <QString>

// Text files are read as UTF-8 when their bytes are valid UTF-8, else as Windows-1252, so files
// written by older single-byte editions still read correctly.
QString DecodeText(const QByteArray &bytes);

// Written in Windows-1252 when every character fits, else in UTF-8 (no byte-order mark), so
// nothing a user types is lost.
QByteArray EncodeText(const QString &text);
