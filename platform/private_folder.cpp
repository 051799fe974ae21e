#include "private_folder.h"

#include "core/state_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char FolderName[] = "chronelle";
// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int MaxLinks = 40;

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a folder is not used, and whether other users are the reason.
struct Refusal {
    QString why;
    bool byOthers = false; // other users could change it, or could have made it
};

// `path` is usable: neither missing nor open to others.
std::optional<Refusal> userOnlyRefusal(const QString &path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Refusal{QStringLiteral("%1: %2").arg(path, reason(errno))};
    if (!S_ISDIR(info.st_mode))
        return Refusal{QStringLiteral("%1 is not a folder").arg(path)};
    if (info.st_uid != ::getuid())
        return Refusal{QStringLiteral("%1 belongs to another user").arg(path), true};
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return Refusal{QStringLiteral("%1 is open to other users (mode %2)")
                           .arg(path)
                           .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')),
                       true};
    return std::nullopt;
}

// Whether other users could rename or remove the entries of the folder `dir` (as lstat gave
// `info`): the trusted-folder rule for what is only read (the user's or root's, writable by
// neither group nor others), where a sticky folder counts as not writable when `stickyKeeps`.
std::optional<Refusal> wayRefusal(const QString &dir, const struct stat &info, bool stickyKeeps)
{
    if (!S_ISDIR(info.st_mode))
        return Refusal{QStringLiteral("%1 is not a folder").arg(dir)};
    mode_t mode = info.st_mode;
    if (stickyKeeps && (mode & S_ISVTX))
        mode &= ~mode_t(S_IWGRP | S_IWOTH);
    const QString why = folderRefusal(dir, FolderUse::Code, info.st_uid, mode, ::geteuid());
    if (why.isEmpty())
        return std::nullopt;
    return Refusal{why, true};
}

// Follows `path` as the kernel resolves it (a relative one from the folder `from`), checking every
// folder it passes through and every link it follows. The real folder it ends in, or the refusal
// in `refusal`. `from` is a real folder whose way has been checked, so ".." needs no new check.
std::optional<QString> walkTo(const QString &path, const QString &from, int &linksLeft,
                              Refusal &refusal)
{
    const auto checked = [&refusal](const QString &dir, const struct stat &info) {
        std::optional<Refusal> problem = wayRefusal(dir, info, true);
        if (problem)
            refusal = *problem;
        return !problem;
    };
    QString at = from;
    if (path.startsWith(QLatin1Char('/'))) {
        at = QStringLiteral("/");
        struct stat root {
        };
        if (::lstat("/", &root) != 0) {
            refusal = Refusal{QStringLiteral("/: %1").arg(reason(errno))};
            return std::nullopt;
        }
        if (!checked(at, root))
            return std::nullopt;
    }
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
            at = slash > 0 ? at.left(slash) : QStringLiteral("/");
            continue;
        }
        const QString next =
            at.endsWith(QLatin1Char('/')) ? at + part : at + QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(next);
        struct stat info {
        };
        if (::lstat(native.constData(), &info) != 0) {
            refusal = Refusal{QStringLiteral("%1: %2").arg(next, reason(errno))};
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!checked(next, info))
                return std::nullopt;
            at = next;
            continue;
        }
        // A link nobody else can replace (its folder is checked) leads where its owner says.
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            refusal = Refusal{QStringLiteral("%1 is a link that belongs to another user").arg(next),
                              true};
            return std::nullopt;
        }
        if (--linksLeft < 0) {
            refusal = Refusal{QStringLiteral("%1: %2").arg(next, reason(ELOOP))};
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t length = ::readlink(native.constData(), buffer, sizeof buffer);
        if (length < 0 || length == ssize_t(sizeof buffer)) {
            refusal = Refusal{
                QStringLiteral("%1: %2").arg(next, reason(length < 0 ? errno : ENAMETOOLONG))};
            return std::nullopt;
        }
        const std::optional<QString> reached =
            walkTo(QFile::decodeName(QByteArray(buffer, length)), at, linksLeft, refusal);
        if (!reached)
            return std::nullopt;
        at = *reached;
    }
    return at;
}

// Why the existing folder `parent` may not hold ours: the way to it is not safe from other users,
// or others may write it at all (sticky or not), or it is missing. Nothing when it may.
std::optional<Refusal> parentRefusal(const QString &parent)
{
    int linksLeft = MaxLinks;
    Refusal refusal;
    const std::optional<QString> real = walkTo(parent, QStringLiteral("/"), linksLeft, refusal);
    if (!real)
        return refusal;
    struct stat info {
    };
    if (::lstat(QFile::encodeName(*real).constData(), &info) != 0)
        return Refusal{QStringLiteral("%1: %2").arg(parent, reason(errno))};
    if (std::optional<Refusal> open = wayRefusal(*real, info, false)) {
        // Named as the user gave it, with the real folder when that is another one.
        if (*real != QDir::cleanPath(parent))
            open->why += QStringLiteral(" (%1)").arg(parent);
        return open;
    }
    return std::nullopt;
}

} // namespace

bool isUserOnlyFolder(const QString &path, QString *error)
{
    const std::optional<Refusal> refusal = userOnlyRefusal(path);
    if (refusal && error)
        *error = refusal->why;
    return !refusal;
}

std::optional<QString> privateRuntimeFolder(const QProcessEnvironment &env, QString *error,
                                            bool *unsafe)
{
    QStringList reasons;
    bool byOthers = false;
    const auto refused = [&reasons, &byOthers](const Refusal &refusal) {
        reasons << refusal.why;
        byOthers = byOthers || refusal.byOthers;
    };
    auto tryParent = [&refused](const QString &parent) -> std::optional<QString> {
        if (const std::optional<Refusal> refusal = parentRefusal(parent)) {
            refused(*refusal);
            return std::nullopt;
        }
        const QString candidate =
            QDir::cleanPath(parent + QLatin1Char('/') + QLatin1String(FolderName));
        const QByteArray native = QFile::encodeName(candidate);
        if (::mkdir(native.constData(), 0700) == 0) {
            ::chmod(native.constData(), 0700); // the umask may have taken the user's own bits
        } else if (errno != EEXIST) {
            refused(Refusal{QStringLiteral("cannot create %1: %2").arg(candidate, reason(errno))});
            return std::nullopt;
        }
        if (const std::optional<Refusal> refusal = userOnlyRefusal(candidate)) {
            refused(*refusal);
            return std::nullopt;
        }
        return candidate;
    };

    // The runtime folder is the session's to make: one that is missing is not made here.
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
    if (!cache.isEmpty()) {
        // The cache folder may not exist yet on a fresh account: its missing levels are made for
        // the user alone, as the XDG base directory rules ask. One that cannot be used says why
        // below.
        QString why;
        if (!makePrivateFolder(cache, &why) && !QFileInfo(cache).isDir())
            refused(Refusal{why});
        else if (std::optional<QString> folder = tryParent(cache))
            return folder;
    }
    if (error) {
        *error = reasons.isEmpty() ? QStringLiteral("no runtime, cache or home folder is set")
                                   : reasons.join(QLatin1Char('\n'));
    }
    if (unsafe)
        *unsafe = byOthers;
    return std::nullopt;
}
