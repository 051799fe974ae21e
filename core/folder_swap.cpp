#include "folder_swap.h"

#include "core/atomic_file.h"
#include "core/file_names.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// file system without them, a copy (flushed with the folder's other files).
bool linkFile(int dirFd, const FolderLink &link, QString &why)
{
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
            return n == 0 && FileIo::writeNewFile(dirFd, link.name, bytes, why, false);
        }
        bytes.append(buffer, n);
    }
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
    for (const auto &[fileName, bytes] : files) {
        QString why;
        if (!FileIo::writeNewFile(freshFd, fileName, bytes, why, false)) {
            ::close(freshFd);
            return discard(QStringLiteral("%1: %2").arg(QFile::decodeName(fileName), why));
        }
    }
    for (const FolderLink &link : links) {
        QString why;
        if (!linkFile(freshFd, link, why)) {
            ::close(freshFd);
            return discard(QStringLiteral("%1 could not be kept: %2").arg(link.source, why));
        }
    }
    // The files and the folder's entries must be on disk before it takes the place of the old
    // one. One flush of the file system for all of them: a flush per file costs a journal
    // commit each, seconds for a library of a thousand tasks.
    const bool synced = ::syncfs(freshFd) == 0 && ::fsync(freshFd) == 0;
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
