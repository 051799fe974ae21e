#include "plugin_folders.h"

#include "core/state_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlugins, "chronelle.plugins")

// The program carries a qt.conf of its own (qt_conf.qrc), which Qt reads in place of one beside
// the executable: it holds no paths, so Qt keeps those it was built with. Taken away again when
// the executable's folder is trusted, so that folder's qt.conf applies as Qt has it. (At global
// scope: the resource functions live there.)
static void useQtConfBesideExecutable()
{
    Q_CLEANUP_RESOURCE(qt_conf);
}

namespace {

constexpr char PluginPathVariable[] = "QT_PLUGIN_PATH";

// The folders Qt searches for plugins before the application object exists, with `extra` among
// them as if it had been named in QT_PLUGIN_PATH. The variable is left as it was.
QStringList libraryPathsWith(const QString &extra)
{
    const bool wasSet = qEnvironmentVariableIsSet(PluginPathVariable);
    const QByteArray previous = qgetenv(PluginPathVariable);
    if (!extra.isEmpty())
        qputenv(PluginPathVariable,
                QFile::encodeName(extra) + (previous.isEmpty() ? QByteArray() : ":" + previous));
    const QStringList folders = QCoreApplication::libraryPaths();
    if (wasSet)
        qputenv(PluginPathVariable, previous);
    else
        qunsetenv(PluginPathVariable);
    return folders;
}

} // namespace

QString executableFolder()
{
    const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void keepPluginsInTrustedFolders(const QString &exeFolder)
{
    keepPluginsInTrustedFolders(exeFolder, [](const QString &folder, QString *why) {
        return isTrustedFolder(folder, FolderUse::Code, why);
    });
}

void keepPluginsInTrustedFolders(const QString &exeFolder, const FolderJudge &trusted)
{
    // Judged before anything reads Qt's paths: the first reading settles which qt.conf counts.
    QString why;
    const QString exe = exeFolder.isEmpty() ? QString() : QDir(exeFolder).canonicalPath();
    const bool exeTrusted = !exe.isEmpty() && trusted(exe, &why);
    if (exeTrusted)
        useQtConfBesideExecutable();
    else if (!exe.isEmpty())
        qCWarning(lcPlugins).noquote()
            << QStringLiteral("no Qt plugins or qt.conf are taken from beside the program: %1")
                   .arg(why);

    // Qt adds the executable's folder when the application object is made, unless the folder was
    // on the list before and has been taken off since. So a refused one is put on the list for
    // this one look, and then taken off with every other refused folder.
    const QStringList folders = libraryPathsWith(exeTrusted ? QString() : exe);
    QStringList kept;
    for (const QString &folder : folders) {
        if (folder == exe) {
            if (exeTrusted)
                kept << folder;
            continue;
        }
        if (trusted(folder, &why))
            kept << folder;
        else
            qCWarning(lcPlugins).noquote()
                << QStringLiteral("no Qt plugins are taken from %1: %2").arg(folder, why);
    }
    // Nothing refused: Qt's list stays entirely its own.
    if (kept.size() != folders.size())
        QCoreApplication::setLibraryPaths(kept);
}
