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
[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                                       QString *error = nullptr);

// What came of reading a file with readFileWithin().
struct FileRead {
    enum Status {
        Read,    // `bytes` holds the whole file
        Missing, // there is no such file (a first start)
        Refused, // too large, not a regular file, or unreadable: `problem` says which and why
    };
    Status status = Missing;
    QByteArray bytes;
    // For the user: the file's `name` and why it was not read, e.g. "Tasks/Str0 is larger than
    // 64 KiB and is not read".
    QString problem;
    // When refused, why in a few words: "larger than 64 KiB", "a folder", "Permission denied".
    QString reason;
};

// Reads the whole file `folder` + `name` when it is a regular file of at most `limit` bytes.
// Every file the program reads goes through here, each with a limit far above anything the
// program writes, so a damaged or planted file can neither exhaust the memory nor hold up the
// program: the size is checked before reading, and no more than `limit` + 1 bytes are ever read,
// so a file that grows meanwhile is refused as well. A FIFO, a device or a folder is refused
// without blocking (the file is opened non-blocking, and only a regular file is read). The file
// is left as it is. A refusal is logged with the full path.
[[nodiscard]] FileRead readFileWithin(const QString &folder, const QString &name, qint64 limit);
// The same checks and refusals, but only up to `length` bytes from `offset` are read (fewer when
// the file ends before): for a record in a file of many.
[[nodiscard]] FileRead readFilePart(const QString &folder, const QString &name, qint64 limit,
                                    qint64 offset, qsizetype length);

// "64 KiB", "1 MiB", "36000 bytes": a limit as the user is told it.
QString sizeText(qint64 bytes);

// Building blocks for writers that work inside an open folder.
namespace FileIo {
// The reason of the last failed call, as the system words it.
QString lastError();
// A failed file operation: logs `text` (which file and why), hands it to `error` when given, and
// returns false for the caller to return.
bool failed(QString *error, const QString &text);
// Creates the new file `name` in the folder `dirFd` (it must not exist yet; links are not
// followed), readable by the user alone whatever the umask, writes `bytes` and flushes them to
// disk; with `flush` false the data is only sent on its way to the disk and the caller flushes
// the file before relying on it (many files are flushed together faster than one by one). On
// failure the partial file is removed and `why` holds the reason.
[[nodiscard]] bool writeNewFile(int dirFd, const QByteArray &name, const QByteArray &bytes,
                                QString &why, bool flush = true);
// Six random letters and digits, as in a mkstemp() name.
QByteArray randomSuffix();
} // namespace FileIo
