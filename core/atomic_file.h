#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

// Reading and writing the program's files; failures are logged here with the file and the reason.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)

// Replaces the whole content of the absolute `path` by `bytes` through a new temporary file in the
// same folder ("<name>.XXXXXX", readable by the user alone) that is flushed to disk and renamed
// over the old entry, so a crash or a failed write leaves either the old or the new content,
// never a mix. A symbolic link at `path` is replaced by the file, never followed; an existing
// file that is not writable is left alone. Returns false and says which file and why in `error`,
// leaving the old file, on any failure.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const QString &path, QByteArray &bytes);

// Building blocks for writers that work inside an open folder.
namespace FileIo {
// The reason of the last failed call, as the system words it.
QString lastError();
// A failed file operation: logs `text` (which file and why), hands it to `error` when given, and
// returns false for the caller to return.
bool failed(QString *error, const QString &text);
// Creates the new file `name` in the folder `dirFd` (it must not exist yet; links are not
// followed), readable by the user alone whatever the umask, writes `bytes` and flushes them to
// disk; with `flush` false the caller flushes (many files are flushed at once faster than one
// by one). On failure the partial file is removed and `why` holds the reason.
bool writeNewFile(int dirFd, const QByteArray &name, const QByteArray &bytes, QString &why,
                  bool flush = true);
// Six random letters and digits, as in a mkstemp() name.
QByteArray randomSuffix();
} // namespace FileIo
