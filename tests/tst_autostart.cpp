/*
 * Checks how an autostart desktop entry is written, replaced and removed, working in temporary
 * folders. The helpers form a small independent reader: readEntry() loads the file, execLine()
 * picks the raw Exec value, unescapeValue() undoes the outer layer of escaping and splitExec() the
 * inner one. Their order matters, since splitExec() expects text whose string escapes are already
 * gone. The quoting test compares the written line with a literal and then sends that literal
 * through the reader, so an error in the literal itself also shows up.
 */
#include "platform/xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot without the suffix then runs once per row.
class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void entryLifecycle();
    void execQuoting_data();
    void execQuoting();
    void unrepresentablePathsAreRefused_data();
    void unrepresentablePathsAreRefused();
    void defaultFolderFollowsXdgConfigHome();
};

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers see a
// missing entry as missing content.
QByteArray readEntry(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString execLine(const QString &path)
{
    // The first match wins and is returned still escaped. mid(5) drops the five characters of
    // "Exec=".
    for (const QByteArray &line : readEntry(path).split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// Undoes the string escapes of a desktop entry value (\s \n \t \r \\); a control character or
// an unknown escape makes the value invalid.
std::optional<QString> unescapeValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps from the backslash to the character it escapes. A backslash at the very end has
        // nothing to escape, so the value is invalid.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Splits an unescaped Exec value into arguments the way a launcher does: a quoted argument may
// escape " ` $ \ with a backslash and nothing else; an unquoted one may hold no reserved
// character; then "%%" is a percent sign and any other field code is refused (none is written).
std::optional<QStringList> splitExec(const QString &exec)
{
    // The percent sign is left out of this set because it is legal unquoted; the field code step
    // below deals with it.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList args;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString arg;
        if (exec[i] == QLatin1Char('"')) {
            bool closed = false;
            // The loop's own increment still runs after the closing quote is seen, so i ends one
            // past that quote.
            for (++i; i < exec.size() && !closed; ++i) {
                const QChar c = exec[i];
                if (c == QLatin1Char('"')) {
                    closed = true;
                } else if (c == QLatin1Char('\\')) {
                    if (i + 1 == exec.size() || !QStringLiteral("\"`$\\").contains(exec[i + 1]))
                        return std::nullopt;
                    arg += exec[++i];
                } else {
                    arg += c;
                }
            }
            // A closed quote must be followed by a space or the end of the value: "a"b is refused
            // rather than joined into one argument.
            if (!closed || (i < exec.size() && exec[i] != QLatin1Char(' ')))
                return std::nullopt;
        } else {
            for (; i < exec.size() && exec[i] != QLatin1Char(' '); ++i) {
                if (reserved.contains(exec[i]))
                    return std::nullopt;
                arg += exec[i];
            }
        }
        // Field codes are expanded after the quotes are undone, for both kinds of argument: 100%%
        // becomes 100%, while a lone % or something like %f is refused.
        QString expanded;
        for (qsizetype k = 0; k < arg.size(); ++k) {
            if (arg[k] != QLatin1Char('%')) {
                expanded += arg[k];
                continue;
            }
            if (k + 1 == arg.size() || arg[k + 1] != QLatin1Char('%'))
                return std::nullopt;
            expanded += arg[++k];
        }
        args << expanded;
    }
    return args;
}

} // namespace

void TestAutostart::entryLifecycle()
{
    QTemporaryDir home;
    XdgAutostart autostart(home.path());
    const QString entry = home.path() + "/autostart/chronelle.desktop";

    QVERIFY(autostart.setEntry(true, "/opt/chronelle/chronelle"));
    QCOMPARE(execLine(entry), QStringLiteral("\"/opt/chronelle/chronelle\""));

    // Saving again after the program moved rewrites the one entry with the new path.
    QVERIFY(autostart.setEntry(true, "/home/me/Apps/chronelle"));
    QCOMPARE(execLine(entry), QStringLiteral("\"/home/me/Apps/chronelle\""));
    QCOMPARE(QDir(home.path() + "/autostart").entryList(QDir::Files),
             QStringList{"chronelle.desktop"});

    // Switching off removes the file, and doing it again must still report success.
    QVERIFY(autostart.setEntry(false, "/home/me/Apps/chronelle"));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(autostart.setEntry(false, "/home/me/Apps/chronelle")); // nothing to remove is fine
}

void TestAutostart::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("spaces") << "/home/me/My Apps/chronelle"
                            << "\"/home/me/My Apps/chronelle\"";
    // In the file the quote is preceded by two backslashes. unescapeValue() reduces them to one,
    // and splitExec() then takes that one as escaping the quote.
    QTest::newRow("quote and dollar") << "/opt/a\"b$c/x"
                                      << "\"/opt/a\\\\\"b\\\\$c/x\"";
    QTest::newRow("backtick") << "/opt/a`b/x"
                              << "\"/opt/a\\\\`b/x\"";
    // One backslash becomes two for the quoting and four for the string escape.
    QTest::newRow("backslash") << "/opt/a\\b/x"
                               << "\"/opt/a\\\\\\\\b/x\"";
    QTest::newRow("percent") << "/opt/100%/x"
                             << "\"/opt/100%%/x\"";
    QTest::newRow("non-ASCII") << "/home/zoë/日本/chronelle"
                               << "\"/home/zoë/日本/chronelle\"";
    // Written raw, these line breaks would end the value early and put a second Exec key in the
    // file. As \n they stay inside the one value.
    QTest::newRow("newline") << "/opt/a\nExec=/tmp/evil\n/x"
                             << "\"/opt/a\\nExec=/tmp/evil\\n/x\"";
    QTest::newRow("tab") << "/opt/a\tb/x"
                         << "\"/opt/a\\tb/x\"";
    QTest::newRow("carriage return") << "/opt/a\rb/x"
                                     << "\"/opt/a\\rb/x\"";
    // The path holds a backslash and the letter n, not a line break. With four backslashes it
    // reads back as those two characters.
    QTest::newRow("backslash before n") << "/opt/a\\nb/x"
                                        << "\"/opt/a\\\\\\\\nb/x\"";
    QTest::newRow("shell characters") << "/opt/it's <a>|b&c;d*e?#(f)~/x"
                                      << "\"/opt/it's <a>|b&c;d*e?#(f)~/x\"";
    QTest::newRow("leading space in a folder") << "/ x/ y"
                                               << "\"/ x/ y\"";
}

// Each path is written so that a launcher starts exactly that file: the line reads back as one
// argument equal to the path, the file holds one Exec key, and desktop-file-validate (when it
// is installed) accepts it.
void TestAutostart::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QTemporaryDir home;
    XdgAutostart autostart(home.path());
    QString error;
    QVERIFY2(autostart.setEntry(true, path, &error), qPrintable(error));
    QCOMPARE(execLine(autostart.entryPath()), exec);

    const QList<QByteArray> lines = readEntry(autostart.entryPath()).split('\n');
    // Matches the bare prefix, so a variant such as a localised Exec key would be counted too.
    QCOMPARE(std::count_if(lines.begin(), lines.end(),
                           [](const QByteArray &l) { return l.startsWith("Exec"); }),
             1);
    // Any line must be blank, a group header or a key with a value. A piece of a path spilled onto
    // its own line would normally be none of these.
    for (const QByteArray &line : lines)
        QVERIFY2(line.isEmpty() || line.startsWith('[') || line.contains('='), line.constData());

    const std::optional<QString> value = unescapeValue(exec);
    QVERIFY(value);
    QCOMPARE(splitExec(*value), std::optional<QStringList>(QStringList{path}));

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        return;
    QProcess validate;
    // Both output channels go into one report, so the check for an empty report below also fails
    // on warnings that leave the exit code at 0.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {autostart.entryPath()});
    QVERIFY(validate.waitForFinished());
    const QByteArray report = validate.readAll();
    QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0,
             report.constData());
    QVERIFY2(report.isEmpty(), report.constData());
}

// A path the format has no way to write, or one a launcher would look up elsewhere, gets no
// entry, and the caller is told why.
void TestAutostart::unrepresentablePathsAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << "chronelle";
    // The literal is split because a hex escape takes as many hex digits as follow, and the b
    // would be read as part of it.
    QTest::newRow("control character") << "/opt/a\x01"
                                          "b/x";
    QTest::newRow("delete") << "/opt/a\x7f"
                               "b/x";
    // The length is given explicitly, as the text would otherwise end at the NUL: six characters,
    // the NUL and three more make 10.
    QTest::newRow("NUL") << QString::fromLatin1("/opt/a\0b/x", 10);
    // Half of a surrogate pair is no character by itself and has no valid UTF-8 form.
    QTest::newRow("lone surrogate")
        << QStringLiteral("/opt/a") + QChar(0xD800) + QStringLiteral("/x");
}

void TestAutostart::unrepresentablePathsAreRefused()
{
    QFETCH(QString, path);
    QTemporaryDir home;
    XdgAutostart autostart(home.path());
    QString error;
    QVERIFY(!autostart.setEntry(true, path, &error));
    // Refusal has three visible parts: a false result, a message for the caller and no file left
    // behind.
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(autostart.entryPath()));
}

void TestAutostart::defaultFolderFollowsXdgConfigHome()
{
    QTemporaryDir home;
    // Set before the object is made, so the variable is in place whenever the folder is worked
    // out.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    XdgAutostart autostart;
    QCOMPARE(autostart.entryPath(), home.path() + "/autostart/chronelle.desktop");
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
