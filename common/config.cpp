#include "config.h"

#include "atomic_file.h"
#include "platform/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

TConfig Config;
TData Data;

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

void LoadSaveConfig(bool Load, TConfig &config, const TData &data, IAutostart &autostart)
{
    const QString path = data.AppPath + QLatin1String(ConfigFileName);
    if (Load) {
        QByteArray bytes;
        if (!ReadWholeFile(path, bytes))
            return;
        std::memcpy(&config, bytes.constData(),
                    std::min<size_t>(sizeof(TConfig), static_cast<size_t>(bytes.size())));
        return;
    }
    autostart.setEntry(config.Autorun != 0, data.ExePath);
    QDir().mkpath(data.AppPath);
    WriteFileAtomically(path, QByteArray(reinterpret_cast<const char *>(&config), sizeof config));
}

QString ResolveAppPath(const QString &exeDir, const QString &dataHome)
{
    if (folderIsWritable(exeDir))
        return withSlash(exeDir);
    return withSlash(dataHome) + QStringLiteral("chronelle/");
}

QString ResolveShippedPath(const QString &exeDir)
{
    const QString beside = withSlash(exeDir);
    if (QFileInfo::exists(beside + QStringLiteral("Readme.txt")))
        return beside;
    const QString installed =
        QDir::cleanPath(beside + QStringLiteral("../share/chronelle")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    return beside;
}

TData MakeAppData()
{
    TData data;
    const QString exeDir = QCoreApplication::applicationDirPath();
    data.ExePath = QCoreApplication::applicationFilePath();
    data.AppPath = ResolveAppPath(
        exeDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    data.ShippedPath = ResolveShippedPath(exeDir);
    return data;
}
