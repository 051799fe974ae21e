#include "desktop_shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// What is opened is logged at debug level, switched on with QT_LOGGING_RULES; failures always.
Q_LOGGING_CATEGORY(lcShell, "chronelle.shell", QtInfoMsg)

bool fail(QString *error, const QString &target, const QString &why)
{
    const QString text = QStringLiteral("Could not open %1: %2").arg(target, why);
    qCWarning(lcShell).noquote() << text;
    if (error)
        *error = text;
    return false;
}

bool doesNotExist(QString *error, const QString &target)
{
    return fail(error, target, QStringLiteral("it does not exist."));
}

bool isWebShortcut(const QString &target)
{
    return target.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// Only these schemes are addresses. Anything else with a colon (`C:\Docs\plan.doc`, `ftp:`) is
// a path that does not exist here, so a mistyped task never sends a private name to the web.
bool isAddress(const QString &target)
{
    static constexpr QLatin1String schemes[] = {QLatin1String("http:"), QLatin1String("https:"),
                                                QLatin1String("mailto:"), QLatin1String("file:")};
    for (const QLatin1String &scheme : schemes) {
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return isWebShortcut(target);
}

// A file the kernel can run: the executable bit alone is not enough, since every file on a FAT
// or NTFS stick has it, and a document must open, not fail to start.
bool isProgram(const QFileInfo &info)
{
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == "\177ELF" || head.startsWith("#!");
}

} // namespace

bool ProcessLauncher::startDetached(const QString &program, const QString &workingFolder)
{
    // The program is exec'd directly: no shell ever reads the path.
    return QProcess::startDetached(program, {}, workingFolder);
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

DesktopShell::DesktopShell() : m_launcher(m_realLauncher), m_urls(m_realUrls) {}

DesktopShell::DesktopShell(IProcessLauncher &launcher, IUrlOpener &urls)
    : m_launcher(launcher), m_urls(urls)
{
}

bool DesktopShell::open(const QString &target, QString *error)
{
    if (target.isEmpty())
        return true;

    const QString noHandler = QStringLiteral("no program could open it.");
    if (isAddress(target)) {
        const QUrl url(isWebShortcut(target) ? QStringLiteral("http://") + target : target);
        if (!url.isValid())
            return fail(error, target, QStringLiteral("it is not a valid address."));
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return doesNotExist(error, target);
        qCDebug(lcShell) << "opening address" << url;
        return m_urls.openUrl(url) || fail(error, target, noHandler);
    }

    QString path = target;
    if (!target.contains(QLatin1Char('/'))) {
        // A bare name is a program name, as in a terminal: a task has no meaningful current
        // folder, so only PATH is searched.
        path = QStandardPaths::findExecutable(target);
        if (path.isEmpty())
            return doesNotExist(error, target);
    }
    const QFileInfo info(path);
    if (!info.exists())
        return doesNotExist(error, target);

    if (isProgram(info)) {
        qCDebug(lcShell) << "starting" << info.absoluteFilePath();
        return m_launcher.startDetached(info.absoluteFilePath(), info.absolutePath()) ||
               fail(error, target, QStringLiteral("it could not be started."));
    }
    // A local URL, never the bare path: a name that starts with '-' cannot pass for an option
    // of the handler.
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    qCDebug(lcShell) << "opening" << url;
    return m_urls.openUrl(url) || fail(error, target, noHandler);
}
