#include "atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcFiles, "chronelle.files")

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

} // namespace

bool FileIo::failed(QString *error, const QString &text)
{
    qCWarning(lcFiles).noquote() << text;
    if (error)
        *error = text;
    return false;
}

QString FileIo::lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray FileIo::randomSuffix()
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, '\0');
    for (char &c : suffix)
        c = chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))];
    return suffix;
}

bool FileIo::writeNewFile(int dirFd, const QByteArray &name, const QByteArray &bytes, QString &why,
                          bool flush)
{
    const int fd = ::openat(dirFd, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int cause = errno;
        why = lastError();
        errno = cause; // EEXIST tells the caller to try another name
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0; // the umask may have taken the user's own bits
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    // The data must be on disk before the file takes the place of the old one: a rename can
    // reach the disk before the blocks it names. A caller that flushes later gets the writing
    // started now, so that its flush finds the data on the way out already.
    if (ok && !flush)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // a hint: its failure changes nothing
    ok = ok && (!flush || ::fsync(fd) == 0);
    if (!ok)
        why = lastError();
    if (::close(fd) != 0 && ok) {
        why = lastError();
        ok = false;
    }
    if (!ok) {
        const int cause = errno;
        ::unlinkat(dirFd, name.constData(), 0);
        errno = cause;
    }
    return ok;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // A relative name would land wherever the program happens to run.
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/')))
        return FileIo::failed(error, QStringLiteral("%1: not an absolute file name").arg(path));
    const QByteArray encoded = QFile::encodeName(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : encoded.left(slash);
    const QByteArray name = encoded.mid(slash + 1);

    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, FileIo::lastError()));
    struct stat existing;
    if (::fstatat(dir.fd, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return FileIo::failed(error, QStringLiteral("%1: is a folder").arg(path));
        // A file made read-only on purpose keeps its content, as with any editor.
        if (S_ISREG(existing.st_mode) &&
            ::faccessat(dir.fd, name.constData(), W_OK, AT_EACCESS) != 0)
            return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, FileIo::lastError()));
    }

    QByteArray temp;
    QString why;
    bool written = false;
    for (int attempt = 0; attempt < 100 && !written; ++attempt) {
        temp = name + '.' + FileIo::randomSuffix();
        written = FileIo::writeNewFile(dir.fd, temp, bytes, why);
        if (!written && errno != EEXIST)
            break;
    }
    if (!written)
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, why));
    // rename() replaces the directory entry itself: a symbolic link planted under the file's
    // name is replaced, its target is never touched.
    if (::renameat(dir.fd, temp.constData(), dir.fd, name.constData()) != 0) {
        why = FileIo::lastError();
        ::unlinkat(dir.fd, temp.constData(), 0);
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, why));
    }
    if (::fsync(dir.fd) != 0)
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, FileIo::lastError()));
    return true;
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * KiB;
    if (bytes > 0 && bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    if (bytes > 0 && bytes % KiB == 0)
        return QStringLiteral("%1 KiB").arg(bytes / KiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

namespace {

// A file that is not read: logged with its full path, and told to the user by its `name`.
FileRead refused(const QString &folder, const QString &name, const QString &reason,
                 const QString &problem)
{
    qCWarning(lcFiles).noquote() << folder + name << "is not read:" << reason;
    FileRead result;
    result.status = FileRead::Refused;
    result.reason = reason;
    result.problem = problem;
    return result;
}

FileRead refusedForError(const QString &folder, const QString &name)
{
    const QString why = FileIo::lastError();
    return refused(folder, name, why, QStringLiteral("%1 is not read: %2").arg(name, why));
}

FileRead refusedAsTooLarge(const QString &folder, const QString &name, qint64 limit)
{
    return refused(
        folder, name, QStringLiteral("larger than %1").arg(sizeText(limit)),
        QStringLiteral("%1 is larger than %2 and is not read").arg(name, sizeText(limit)));
}

// Opens `folder` + `name` for reading when it is a regular file of at most `limit` bytes: the
// descriptor and the file's size; or -1, with `result` saying why (Missing or Refused).
int openWithin(const QString &folder, const QString &name, qint64 limit, FileRead &result,
               qint64 &size)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; no controlling terminal
    // from a terminal device.
    Fd file(::open(QFile::encodeName(folder + name).constData(),
                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno != ENOENT)
            result = refusedForError(folder, name);
        else
            result.problem = QStringLiteral("%1 does not exist").arg(name);
        return -1;
    }
    struct stat info;
    if (::fstat(file.fd, &info) != 0)
        result = refusedForError(folder, name);
    else if (S_ISDIR(info.st_mode))
        result = refused(folder, name, QStringLiteral("a folder"),
                         QStringLiteral("%1 is a folder and is not read").arg(name));
    else if (!S_ISREG(info.st_mode))
        result = refused(folder, name, QStringLiteral("not a regular file"),
                         QStringLiteral("%1 is not a regular file and is not read").arg(name));
    else if (info.st_size > limit)
        result = refusedAsTooLarge(folder, name, limit);
    else {
        size = info.st_size;
        return std::exchange(file.fd, -1);
    }
    return -1;
}

// Opens the file as openWithin() does and reads it from `offset` on: `length` bytes at most, or,
// when `length` is negative, the whole file, refused when it turns out to hold more than `limit`
// bytes.
FileRead readChecked(const QString &folder, const QString &name, qint64 limit, qint64 offset,
                     qsizetype length)
{
    FileRead result;
    qint64 size = 0;
    const Fd file(openWithin(folder, name, limit, result, size));
    if (file.fd < 0)
        return result;

    // For the whole file, room for what fstat() saw plus one byte, which tells whether the file
    // has grown since; more room is made, up to `limit` + 1 bytes, only while the file keeps
    // giving bytes.
    const bool whole = length < 0;
    QByteArray bytes(whole ? qsizetype(size) + 1 : length, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (!whole)
                break;
            if (got > limit)
                return refusedAsTooLarge(folder, name, limit);
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(got) * 2)));
        }
        const ssize_t n =
            ::pread(file.fd, bytes.data() + got, size_t(bytes.size() - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refusedForError(folder, name);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    result.status = FileRead::Read;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

FileRead readFileWithin(const QString &folder, const QString &name, qint64 limit)
{
    return readChecked(folder, name, limit, 0, -1);
}

FileRead readFilePart(const QString &folder, const QString &name, qint64 limit, qint64 offset,
                      qsizetype length)
{
    return readChecked(folder, name, limit, offset, length);
}
