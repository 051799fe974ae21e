#include "folder_swap.h"

#include "core/at_once.h"
#include "core/atomic_file.h"
#include "core/file_names.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Removes the files and links in the folder `name` of `parentFd`, then the folder itself. A
// sub-folder is never entered: nothing the program writes has one.
bool removeFolder(int parentFd, const QByteArray &name)
{
    const int fd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        ::unlinkat(fd, entry->d_name, 0); // fails on a sub-folder, which is then left
    }
    ::closedir(dir);
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

// The thread that deletes replaced folders. One thread: removals never race each other.
QThreadPool &removals()
{
    static struct OneThread {
        OneThread() { pool.setMaxThreadCount(1); }
        QThreadPool pool;
    } removalThread;
    return removalThread.pool;
}

// Deletes the replaced folder `name` of `parentFd` off the caller's thread: the new folder is in
// place and on disk already, and deleting a thousand tasks' files one by one takes longer than
// writing them. Should the program end first, the next start removes what is left.
void removeReplacedFolder(int parentFd, const QByteArray &name, const QString &target)
{
    const int fd = ::fcntl(parentFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        if (!removeFolder(parentFd, name))
            qCWarning(lcFiles).noquote()
                << "the old" << target << "could not be removed:" << FileIo::lastError();
        return;
    }
    removals().start([fd, name, target] {
        if (!removeFolder(fd, name))
            qCWarning(lcFiles).noquote()
                << "the old" << target << "could not be removed:" << FileIo::lastError();
        ::close(fd);
    });
}

// Puts the file `link.source` into the folder `dirFd` under `link.name`: a hard link, or, on a
// file system without them, a copy, which `copied` then says, to be flushed with the folder's
// written files.
bool linkFile(int dirFd, const FolderLink &link, QString &why, bool &copied)
{
    copied = false;
    const QByteArray source = QFile::encodeName(link.source);
    if (::linkat(AT_FDCWD, source.constData(), dirFd, link.name.constData(), 0) == 0)
        return true;
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP) {
        why = FileIo::lastError();
        return false;
    }
    const int fd = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = FileIo::lastError();
        return false;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                why = FileIo::lastError();
            ::close(fd);
            copied = n == 0 && FileIo::writeNewFile(dirFd, link.name, bytes, why, false);
            return copied;
        }
        bytes.append(buffer, n);
    }
}

// Whether the file `file.same` holds exactly `file.bytes` and may stand for them: a regular file
// (a symbolic link in its place is not followed) of the user's own and for the user alone, as
// every file the program writes is. What it was before it was read goes to `seen`.
bool holdsSameBytes(const FolderFile &file, struct stat &seen)
{
    const int fd = ::open(QFile::encodeName(file.same).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool same = ::fstat(fd, &seen) == 0 && S_ISREG(seen.st_mode) && seen.st_uid == ::geteuid() &&
                (seen.st_mode & 077) == 0 && seen.st_size == file.bytes.size();
    char buffer[65536];
    for (qsizetype done = 0; same && done < file.bytes.size();) {
        const size_t want = size_t(std::min<qsizetype>(sizeof buffer, file.bytes.size() - done));
        const ssize_t n = ::pread(fd, buffer, want, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        same = n > 0 && std::memcmp(buffer, file.bytes.constData() + done, size_t(n)) == 0;
        done += same ? n : 0;
    }
    ::close(fd);
    return same;
}

// Whether the file `path` holds exactly `bytes`, as holdsSameBytes() tells.
bool holdsBytes(const QString &path, const QByteArray &bytes)
{
    struct stat seen;
    return holdsSameBytes({{}, bytes, path}, seen);
}

// Hard-links `file.same` into the folder `dirFd` as `file.name` when it holds the file's bytes.
// False, leaving nothing behind, when it does not, when it cannot be linked, or when it was
// replaced or written to between the comparison and the link: the file is then written instead.
bool linkSameFile(int dirFd, const FolderFile &file)
{
    struct stat seen, linked;
    if (!holdsSameBytes(file, seen) || ::linkat(AT_FDCWD, QFile::encodeName(file.same).constData(),
                                                dirFd, file.name.constData(), 0) != 0)
        return false;
    if (::fstatat(dirFd, file.name.constData(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
        linked.st_dev == seen.st_dev && linked.st_ino == seen.st_ino &&
        linked.st_size == seen.st_size && linked.st_mtim.tv_sec == seen.st_mtim.tv_sec &&
        linked.st_mtim.tv_nsec == seen.st_mtim.tv_nsec)
        return true;
    ::unlinkat(dirFd, file.name.constData(), 0);
    return false;
}

// Flushes the files `names` of the folder `dirFd` to disk, their data and their own details, and
// only these: other programs' writes are not waited for. The flushes run on several threads at
// once, so that the file system gathers them into a few journal commits instead of one per file;
// without a journal, flushes of the disk's cache that wait together are merged into one.
bool flushFiles(int dirFd, const QList<QByteArray> &names, QString &why)
{
    return forEachAtOnce(
        names.size(),
        [&](qsizetype i, QString &itsWhy) {
            const int fd = ::openat(dirFd, names[i].constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            const bool ok = fd >= 0 && ::fsync(fd) == 0;
            if (!ok)
                itsWhy =
                    QStringLiteral("%1: %2").arg(QFile::decodeName(names[i]), FileIo::lastError());
            if (fd >= 0)
                ::close(fd);
            return ok;
        },
        why);
}

} // namespace

bool replaceFolderAtomically(const QString &parent, const QString &name,
                             const QList<FolderFile> &files, QString *error,
                             const QList<FolderLink> &links)
{
    const QString target = QDir(parent).filePath(name);
    const auto failed = [&](const QString &why) {
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(target, why));
    };
    const int parentFd =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return failed(FileIo::lastError());
    const QByteArray targetName = QFile::encodeName(name);

    // mkdtemp() creates the fresh folder for the user alone (0700), whatever the umask.
    QByteArray fresh = QFile::encodeName(QDir(parent).filePath(name)) + ".new-XXXXXX";
    if (!::mkdtemp(fresh.data())) {
        const QString why = FileIo::lastError();
        ::close(parentFd);
        return failed(QStringLiteral("cannot create a folder beside it: %1").arg(why));
    }
    const QByteArray freshName = fresh.mid(fresh.lastIndexOf('/') + 1);
    const auto discard = [&](const QString &why) {
        removeFolder(parentFd, freshName);
        ::close(parentFd);
        return failed(why);
    };
    const int freshFd =
        ::openat(parentFd, freshName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (freshFd < 0)
        return discard(FileIo::lastError());
    // The files are independent of one another: written (or linked) on several threads at once.
    std::vector<char> wrote(size_t(files.size()), 0);
    const auto writeOne = [&](qsizetype i, QString &why) {
        const FolderFile &file = files[i];
        if (!file.same.isEmpty() && linkSameFile(freshFd, file))
            return true;
        if (!FileIo::writeNewFile(freshFd, file.name, file.bytes, why, false)) {
            why = QStringLiteral("%1: %2").arg(QFile::decodeName(file.name), why);
            return false;
        }
        wrote[size_t(i)] = 1;
        return true;
    };
    if (QString why; !forEachAtOnce(files.size(), writeOne, why)) {
        ::close(freshFd);
        return discard(why);
    }
    QList<QByteArray> written; // what this save wrote, to be flushed
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (wrote[size_t(i)])
            written << files[i].name;
    }
    for (const FolderLink &link : links) {
        QString why;
        bool copied = false;
        if (!linkFile(freshFd, link, why, copied)) {
            ::close(freshFd);
            return discard(QStringLiteral("%1 could not be kept: %2").arg(link.source, why));
        }
        if (copied)
            written << link.name;
    }
    // What was written, the folder's entries and the folder's own name in `parent` must be on
    // disk before it takes the place of the old one; nothing else is flushed. A linked file needs
    // no flush of its data: the link adds a name, not bytes, to the very file the old folder
    // holds, whose data is as durable as it was there. The files a save writes were flushed when
    // it wrote them, so a file linked from the library is on disk already; a file carried over
    // (one the program did not write) is neither more nor less durable for its new name. The
    // names themselves are made durable by the folder's flush.
    // One flush per written file, not one of the whole file system: syncfs() also waits for every
    // other program's writes (with 500 MB being written meanwhile, a 1,000-task save after one
    // edit took 280 ms that way and 220 ms this way; on a quiet disk both take as long).
    if (QString why; !flushFiles(freshFd, written, why)) {
        ::close(freshFd);
        return discard(why);
    }
    const bool synced = ::fsync(freshFd) == 0 && ::fsync(parentFd) == 0;
    const QString syncError = FileIo::lastError();
    ::close(freshFd);
    if (!synced)
        return discard(syncError);

    // One step: the new folder takes the old one's name and the old one takes the temporary
    // name. The first save has no old folder: the new one is moved in, never over anything.
    bool setAside = false;
    QByteArray aside;
    int moved = ::renameat2(parentFd, freshName.constData(), parentFd, targetName.constData(),
                            RENAME_EXCHANGE);
    bool hadOld = moved == 0;
    if (moved != 0 && errno == ENOENT)
        moved = ::renameat2(parentFd, freshName.constData(), parentFd, targetName.constData(),
                            RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
        // A file system without the atomic exchange: set the old folder aside first; start-up
        // puts it back if the program dies before the new one is in place.
        aside = targetName + ".old-" + freshName.right(6);
        setAside = ::renameat(parentFd, targetName.constData(), parentFd, aside.constData()) == 0;
        if (!setAside && errno != ENOENT)
            return discard(FileIo::lastError());
        moved = ::renameat(parentFd, freshName.constData(), parentFd, targetName.constData());
        if (moved != 0 && setAside) {
            const QString why = FileIo::lastError();
            ::renameat(parentFd, aside.constData(), parentFd, targetName.constData());
            return discard(why);
        }
    }
    if (moved != 0)
        return discard(FileIo::lastError());
    // The exchange itself must be on disk before the old library is deleted.
    if (::fsync(parentFd) != 0)
        qCWarning(lcFiles).noquote() << parent << "not flushed to disk:" << FileIo::lastError();
    hadOld = hadOld || setAside;
    if (hadOld)
        removeReplacedFolder(parentFd, setAside ? aside : freshName, target);
    ::close(parentFd);
    return true;
}

bool folderHolds(const QString &parent, const QString &name, const QList<FolderFile> &files)
{
    const QByteArray folder = QFile::encodeName(QDir(parent).filePath(name));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool holds = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    const QString prefix = QFile::decodeName(folder) + QLatin1Char('/');
    for (qsizetype i = 0; holds && i < files.size(); ++i)
        holds = holdsBytes(prefix + QFile::decodeName(files[i].name), files[i].bytes);
    if (holds) {
        const int parentFd =
            ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        holds = parentFd >= 0 && ::fsync(fd) == 0 && ::fsync(parentFd) == 0;
        if (parentFd >= 0)
            ::close(parentFd);
    }
    ::close(fd);
    return holds;
}

void waitForFolderRemovals()
{
    removals().waitForDone();
}

void removeFolderLeftovers(const QString &parent, const QString &name)
{
    // Our own removals first: a folder being deleted by them is not a leftover.
    waitForFolderRemovals();
    const QDir dir(parent);
    if (!dir.exists())
        return;
    QStringList leftovers;
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (FileNames::swapFolderBase(info.fileName()) == name)
            leftovers << info.fileName();
    if (leftovers.isEmpty())
        return;

    const int parentFd =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return;
    const QByteArray targetName = QFile::encodeName(name);
    struct stat st;
    bool targetMissing =
        ::fstatat(parentFd, targetName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT;
    for (const QString &leftover : std::as_const(leftovers)) {
        const QByteArray leftoverName = QFile::encodeName(leftover);
        // A folder set aside is complete; the one that was to replace it may not be.
        if (targetMissing && leftover.contains(QLatin1String(".old-")) &&
            ::renameat(parentFd, leftoverName.constData(), parentFd, targetName.constData()) == 0) {
            qCInfo(lcFiles).noquote() << "put back" << dir.filePath(name) << "from" << leftover;
            targetMissing = false;
            continue;
        }
        if (removeFolder(parentFd, leftoverName))
            qCInfo(lcFiles).noquote()
                << "removed" << dir.filePath(leftover) << "left by an interrupted save";
        else
            qCWarning(lcFiles).noquote()
                << "cannot remove" << dir.filePath(leftover) << ":" << FileIo::lastError();
    }
    ::close(parentFd);
}
