#include "desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void DesktopShell::open(const QString &target)
{
    if (target.isEmpty())
        return;
    const QFileInfo info(target);
    if (info.isFile() && info.isExecutable()) {
        // Started directly, never through a shell, so the path cannot smuggle in a command.
        QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return;
    }
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath())
                                   : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
}
