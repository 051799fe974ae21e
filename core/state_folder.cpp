#include "state_folder.h"

#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/folder_swap.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Removes the regular files of `dir` whose names `matches` accepts.
void removeMatching(const QString &dir, bool (*matches)(QStringView))
{
    const QDir folder(dir);
    for (const QFileInfo &info :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!matches(info.fileName()))
            continue;
        if (QFile::remove(info.filePath()))
            qCInfo(lcFiles).noquote()
                << "removed" << info.filePath() << "left by an interrupted save";
        else
            qCWarning(lcFiles).noquote() << "cannot remove" << info.filePath();
    }
}

} // namespace

QString folderRefusal(const QString &dir, FolderUse use, uid_t owner, mode_t mode, uid_t user)
{
    if (!S_ISDIR(mode))
        return QStringLiteral("%1 is not a folder").arg(dir);
    if (owner != user && !(use == FolderUse::Code && owner == 0))
        return QStringLiteral("%1 belongs to another user").arg(dir);
    if (mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 can be written by other users").arg(dir);
    return {};
}

bool isTrustedFolder(const QString &dir, FolderUse use, QString *why)
{
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return fail(why, QStringLiteral("%1: %2").arg(dir, FileIo::lastError()));
    const QString refusal = folderRefusal(dir, use, st.st_uid, st.st_mode, ::geteuid());
    return refusal.isEmpty() || fail(why, refusal);
}

bool isPrivateFolder(const QString &dir, QString *why)
{
    return isTrustedFolder(dir, FolderUse::State, why);
}

bool makePrivateFolder(const QString &dir, QString *error)
{
    const QString clean = QDir::cleanPath(dir);
    if (!clean.startsWith(QLatin1Char('/')))
        return fail(error, QStringLiteral("%1: not an absolute folder name").arg(dir));
    // Missing levels are made one by one from the top, each for the user alone, as the XDG base
    // directory rules ask; existing ones are left as they are.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0700) == 0) {
            ::chmod(encoded.constData(), 0700); // the umask may have taken the user's own bits
        } else if (errno != EEXIST) {
            return fail(error,
                        QStringLiteral("cannot create %1: %2").arg(path, FileIo::lastError()));
        }
    }
    return isPrivateFolder(clean, error);
}

void removeSaveLeftovers(const QString &appPath)
{
    if (appPath.isEmpty())
        return;
    removeFolderLeftovers(appPath, QStringLiteral("Tasks"));
    // A save that moves task files aside makes their folder in Tasks.damaged the same way.
    const QDir damaged(QDir(appPath).filePath(QStringLiteral("Tasks.damaged")));
    for (const QString &name :
         damaged.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (const std::optional<QStringView> base = FileNames::swapFolderBase(name))
            removeFolderLeftovers(damaged.path(), base->toString());
    }
    // Made for a save that ended before it moved anything there: an empty folder holds nothing.
    ::rmdir(QFile::encodeName(damaged.path()).constData());
    // The temporary names of the atomic writes ("<name>.XXXXXX") and of the writability probe.
    removeMatching(appPath, FileNames::isStateFileTemporary);
    removeMatching(QDir(appPath).filePath(QStringLiteral("Tasks")), FileNames::isTaskFileTemporary);
}
