/*
 * Switches starting with the desktop session on or off by writing or deleting one desktop entry
 * file, whose path is worked out anew on each call and whose Exec line carries the program's path
 * through two layers of escaping.
 */
#include "autostart.h"

#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

XdgAutostart::XdgAutostart(QString configHome) : m_configHome(std::move(configHome)) {}

QString XdgAutostart::entryPath() const
{
    QString home = m_configHome;
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return home + QStringLiteral("/autostart/chronelle.desktop");
}

QString DesktopExecValue(const QString &exePath)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; % is the field-code escape.
    QString quoted;
    for (const QChar c : exePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // For /opt/a$b the loop gives /opt/a\$b, and the quotes and the doubling below make it
    // "/opt/a\\$b"; a backslash in the path itself ends up as four. The doubling has to come last,
    // because it must also cover the backslashes the loop added.
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The key's value is itself a string value, whose own escape for a backslash is "\\".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

bool XdgAutostart::setEntry(bool present, const QString &exePath)
{
    const QString path = entryPath();
    // An entry that is already absent counts as success, so only a failed removal gives false.
    if (!present)
        return !QFile::exists(path) || QFile::remove(path);
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Chronelle\n"
                                         "Comment=Desktop clock and reminders\n"
                                         "Exec=%1\n"
                                         "Icon=chronelle\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(DesktopExecValue(exePath));
    return WriteFileAtomically(path, entry.toUtf8());
}
