#include "config.h"

#include "core/atomic_file.h"
#include "core/autostart.h"
#include "core/state_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace {

QString withSlash(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// A real probe rather than a permission check: root passes permission checks on folders it
// still cannot write (read-only mounts), and ACLs can refuse what the mode bits allow.
bool folderIsWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(withSlash(dir) + QStringLiteral(".chronelle-probe-XXXXXX"));
    return probe.open();
}

} // namespace

void configFromBytes(const QByteArray &bytes, Config &config)
{
    std::memcpy(&config, bytes.constData(),
                std::min<size_t>(sizeof(Config), static_cast<size_t>(bytes.size())));
}

QByteArray configToBytes(const Config &config)
{
    return QByteArray(reinterpret_cast<const char *>(&config), sizeof config);
}

bool loadConfig(Config &config, const AppPaths &paths, QString *error)
{
    if (paths.AppPath.isEmpty())
        return FileIo::failed(error, QStringLiteral("%1 was not read: no private folder to keep it")
                                         .arg(QLatin1String(ConfigFileName)));
    const QString path = paths.AppPath + QLatin1String(ConfigFileName);
    const FileRead file =
        readFileWithin(paths.AppPath, QLatin1String(ConfigFileName), ConfigFileLimit);
    if (file.status != FileRead::Read) {
        // A first start has no file: not a failure worth telling.
        qCInfo(lcFiles).noquote() << path << "not read; the settings keep their values";
        if (error)
            *error = file.status == FileRead::Refused ? file.problem : QString();
        return false;
    }
    const QByteArray &bytes = file.bytes;
    if (bytes.size() != qsizetype(sizeof(Config)))
        qCWarning(lcFiles).noquote()
            << path << "holds" << bytes.size() << "bytes instead of" << sizeof(Config)
            << "; the missing ones keep their values, the extra ones are ignored";
    configFromBytes(bytes, config);
    return true;
}

bool saveConfig(const Config &config, const AppPaths &paths, IAutostart &autostart, QString *error)
{
    if (paths.AppPath.isEmpty())
        return FileIo::failed(error,
                              QStringLiteral("%1 was not saved: no private folder to keep it")
                                  .arg(QLatin1String(ConfigFileName)));
    const QString path = paths.AppPath + QLatin1String(ConfigFileName);
    QString autostartWhy;
    const bool autostartSet = autostart.setEntry(config.Autorun != 0, paths.ExePath, &autostartWhy);
    QString why;
    if (!makePrivateFolder(paths.AppPath, &why))
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(path, why));
    // Logged where it failed.
    if (!writeFileAtomically(path, configToBytes(config), error))
        return false;
    if (!autostartSet)
        return FileIo::failed(
            error, QStringLiteral("The autostart entry could not be %1: %2")
                       .arg(config.Autorun ? QStringLiteral("written") : QStringLiteral("removed"),
                            autostartWhy));
    return true;
}

QString resolveAppPath(const QString &exeDir, const QString &dataHome, QString *problem)
{
    QString why;
    // An installed copy (its documents in <prefix>/share/chronelle) keeps its files in the
    // per-user folder even when the user owns the executable's folder: root owns /usr/bin, and
    // a package's folders are no place for one user's settings and tasks.
    if (isPrivateFolder(exeDir, &why) && resolveShippedPath(exeDir) == withSlash(exeDir) &&
        folderIsWritable(exeDir))
        return withSlash(exeDir);
    const QString dataFolder = withSlash(dataHome) + QStringLiteral("chronelle/");
    if (QFileInfo::exists(dataFolder) && !isPrivateFolder(dataFolder, &why)) {
        const QString text = QStringLiteral("Settings and tasks are not saved: %1").arg(why);
        qCWarning(lcFiles).noquote() << text;
        if (problem)
            *problem = text;
        return {};
    }
    return dataFolder;
}

QString resolveShippedPath(const QString &exeDir)
{
    const QString beside = withSlash(exeDir);
    const QString installed =
        QDir::cleanPath(beside + QStringLiteral("../share/chronelle")) + QLatin1Char('/');
    // Documents beside an executable in a folder others can write could have been put there by
    // anyone (the help page is opened in the user's browser): only a trusted folder's are used.
    QString why;
    const bool trusted = isTrustedFolder(exeDir, FolderUse::Code, &why);
    const bool readmeBeside = QFileInfo::exists(beside + QStringLiteral("Readme.txt"));
    if (trusted && readmeBeside)
        return beside;
    if (readmeBeside)
        qCWarning(lcFiles).noquote()
            << QStringLiteral("the documents beside the program are not used: %1").arg(why);
    if (!trusted || QFileInfo(installed).isDir())
        return installed;
    return beside;
}

AppPaths makeAppPaths(QString *stateProblem)
{
    AppPaths data;
    const QString exeDir = QCoreApplication::applicationDirPath();
    data.ExePath = QCoreApplication::applicationFilePath();
    data.AppPath = resolveAppPath(
        exeDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        stateProblem);
    data.ShippedPath = resolveShippedPath(exeDir);
    return data;
}
