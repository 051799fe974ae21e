/*
 * Moves the settings record between memory and its file, and works out which folders the program
 * uses. MakeAppData chooses the folders, and LoadSaveConfig builds the file's path from AppPath,
 * so its TData has to be filled first. An empty AppPath means no usable state folder, and loading
 * and saving then both fail with a logged reason.
 */
#include "config.h"

#include "atomic_file.h"
#include "platform/autostart.h"
#include "state_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

TConfig Config;
TData Data;

namespace
{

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
    // Opening creates a uniquely named file, and QTemporaryFile deletes it again when probe goes
    // out of scope.
    QTemporaryFile probe(withSlash(dir) + QStringLiteral(".chronelle-probe-XXXXXX"));
    return probe.open();
}

} // namespace

void ConfigFromBytes(const QByteArray &bytes, TConfig &config)
{
    // The smaller size wins, so neither buffer is overrun. A 40-byte file replaces ClockLeft
    // through ShowSecond (offsets 0 to 39) and leaves StopwatchSkin, at offset 40, and what
    // follows as they were.
    std::memcpy(&config, bytes.constData(),
                std::min<size_t>(sizeof(TConfig), static_cast<size_t>(bytes.size())));
}

QByteArray ConfigToBytes(const TConfig &config)
{
    return QByteArray(reinterpret_cast<const char *>(&config), sizeof config);
}

bool LoadSaveConfig(bool Load, TConfig &config, const TData &data, IAutostart &autostart,
                    QString *error)
{
    const QString path = data.AppPath + QLatin1String(ConfigFileName);
    const auto failed = [error](const QString &why) {
        qCWarning(lcFiles).noquote() << why;
        if (error)
            *error = why;
        return false;
    };
    // Without this check the path would be the bare file name, resolved against the current
    // working directory.
    if (data.AppPath.isEmpty())
        return failed(QStringLiteral("%1 was not %2: no private folder to keep it")
                          .arg(QLatin1String(ConfigFileName), Load ? "read" : "saved"));
    if (Load) {
        QByteArray bytes;
        if (!ReadWholeFile(path, bytes)) {
            qCInfo(lcFiles).noquote() << path << "not read; the settings keep their values";
            if (error)
                *error = QStringLiteral("%1 could not be read").arg(path);
            return false;
        }
        ConfigFromBytes(bytes, config);
        return true;
    }
    // The result is only held here and reported after the write, so a refused autostart entry does
    // not cost the user the other settings.
    const bool autostartSet = autostart.setEntry(config.Autorun != 0, data.ExePath);
    QString why;
    if (!MakePrivateFolder(data.AppPath, &why))
        return failed(QStringLiteral("%1 was not saved: %2").arg(path, why));
    // Logged where it failed.
    if (!WriteFileAtomically(path, ConfigToBytes(config), error))
        return false;
    if (!autostartSet)
        return failed(QStringLiteral("The autostart entry could not be %1")
                          .arg(config.Autorun ? "written" : "removed"));
    return true;
}

QString ResolveAppPath(const QString &exeDir, const QString &dataHome, QString *problem)
{
    QString why;
    if (IsPrivateFolder(exeDir, &why) && folderIsWritable(exeDir))
        return withSlash(exeDir);
    const QString dataFolder = withSlash(dataHome) + QStringLiteral("chronelle/");
    // A folder that does not exist yet passes, because saving creates it through
    // MakePrivateFolder. One that exists but is not private is refused.
    if (QFileInfo::exists(dataFolder) && !IsPrivateFolder(dataFolder, &why)) {
        const QString text = QStringLiteral("Settings and tasks are not saved: %1").arg(why);
        qCWarning(lcFiles).noquote() << text;
        if (problem)
            *problem = text;
        return {};
    }
    return dataFolder;
}

QString ResolveShippedPath(const QString &exeDir)
{
    const QString beside = withSlash(exeDir);
    if (QFileInfo::exists(beside + QStringLiteral("Readme.txt")))
        return beside;
    // cleanPath resolves the ".." and drops any trailing slash, hence the one added back:
    // /usr/bin/ gives /usr/share/chronelle/.
    const QString installed =
        QDir::cleanPath(beside + QStringLiteral("../share/chronelle")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    // Neither place matched; the executable's folder still gives callers a non-empty path.
    return beside;
}

TData MakeAppData(QString *stateProblem)
{
    TData data;
    const QString exeDir = QCoreApplication::applicationDirPath();
    data.ExePath = QCoreApplication::applicationFilePath();
    data.AppPath = ResolveAppPath(
        exeDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        stateProblem);
    data.ShippedPath = ResolveShippedPath(exeDir);
    return data;
}
