#include "xdg_autostart.h"

#include "core/atomic_file.h"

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

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::optional<QString> desktopExecValue(const QString &exePath, QString *error)
{
    // A relative name would be looked up in PATH and could start another program.
    if (!exePath.startsWith(QLatin1Char('/'))) {
        fail(error, QStringLiteral("the program path \"%1\" is not absolute").arg(exePath));
        return std::nullopt;
    }
    if (!QStringView(exePath).isValidUtf16()) {
        fail(error, QStringLiteral("the program path is not valid Unicode"));
        return std::nullopt;
    }
    // First the quoting of an Exec argument: inside double quotes ", `, $ and \ take a
    // backslash, and % is written %% so that it is no field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : exePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Then the escapes of a string value, which a reader undoes first: \\ for a backslash, and
    // \n, \t, \r for the three control characters that have one. Any other control character
    // cannot be written in an entry at all.
    QString value;
    value.reserve(quoted.size());
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
                fail(error, QStringLiteral("the program path holds the control character U+%1, "
                                           "which a desktop entry cannot hold")
                                .arg(c.unicode(), 4, 16, QLatin1Char('0')));
                return std::nullopt;
            }
            value += c;
        }
    }
    return value;
}

bool XdgAutostart::setEntry(bool present, const QString &exePath, QString *error)
{
    const QString path = entryPath();
    if (!present) {
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        return fail(error, QStringLiteral("cannot remove %1").arg(path));
    }
    const std::optional<QString> exec = desktopExecValue(exePath, error);
    if (!exec)
        return false; // an old entry is left as it was
    const QString folder = path.section(QLatin1Char('/'), 0, -2);
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create the folder %1").arg(folder));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Chronelle\n"
                                         "Comment=Desktop clock and reminders\n"
                                         "Exec=%1\n"
                                         "Icon=chronelle\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    // The writer says which file and why, and logs it.
    return writeFileAtomically(path, entry.toUtf8(), error);
}
