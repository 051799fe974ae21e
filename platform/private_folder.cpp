#include "private_folder.h"

#include "core/state_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char FolderName[] = "chronelle";

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates `path` (and missing levels) mode 0700 when missing; true when it is then open to the
// user alone.
bool makeUserOnlyFolder(const QString &path, QString *error)
{
    return makePrivateFolder(path, error) && isUserOnlyFolder(path, error);
}

} // namespace

bool isUserOnlyFolder(const QString &path, QString *error)
{
    QString unused;
    if (!error)
        error = &unused;
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, reason(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (info.st_uid != ::getuid()) {
        *error = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        *error = QStringLiteral("%1 is open to other users (mode %2)")
                     .arg(path)
                     .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    return true;
}

std::optional<QString> privateRuntimeFolder(const QProcessEnvironment &env, QString *error)
{
    QStringList reasons;
    auto tryParent = [&reasons](const QString &parent) -> std::optional<QString> {
        const QString candidate =
            QDir::cleanPath(parent + QLatin1Char('/') + QLatin1String(FolderName));
        QString why;
        if (makeUserOnlyFolder(candidate, &why))
            return candidate;
        reasons << why;
        return std::nullopt;
    };

    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime)) {
        if (std::optional<QString> folder = tryParent(runtime))
            return folder;
    }
    QString cache = env.value(QStringLiteral("XDG_CACHE_HOME"));
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = env.value(QStringLiteral("HOME"));
        cache = QDir::isAbsolutePath(home) ? home + QStringLiteral("/.cache") : QString();
    }
    // The cache folder itself may not exist yet on a fresh account.
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        if (std::optional<QString> folder = tryParent(cache))
            return folder;
    }
    if (error) {
        *error = reasons.isEmpty() ? QStringLiteral("no runtime, cache or home folder is set")
                                   : reasons.join(QStringLiteral("; "));
    }
    return std::nullopt;
}
