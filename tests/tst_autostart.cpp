#include "platform/autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void entryLifecycle();
    void execQuoting_data();
    void execQuoting();
    void defaultFolderFollowsXdgConfigHome();
};

namespace {

QString execLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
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
    QCOMPARE(QDir(home.path() + "/autostart").entryList(QDir::Files), QStringList{"chronelle.desktop"});

    QVERIFY(autostart.setEntry(false, "/home/me/Apps/chronelle"));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(autostart.setEntry(false, "/home/me/Apps/chronelle")); // nothing to remove is fine
}

void TestAutostart::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("spaces") << "/home/me/My Apps/chronelle" << "\"/home/me/My Apps/chronelle\"";
    QTest::newRow("quote and dollar") << "/opt/a\"b$c/x" << "\"/opt/a\\\\\"b\\\\$c/x\"";
    QTest::newRow("backtick") << "/opt/a`b/x" << "\"/opt/a\\\\`b/x\"";
    QTest::newRow("backslash") << "/opt/a\\b/x" << "\"/opt/a\\\\\\\\b/x\"";
    QTest::newRow("percent") << "/opt/100%/x" << "\"/opt/100%%/x\"";
    QTest::newRow("non-ASCII") << "/home/zoë/chronelle" << "\"/home/zoë/chronelle\"";
}

void TestAutostart::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QTemporaryDir home;
    XdgAutostart autostart(home.path());
    QVERIFY(autostart.setEntry(true, path));
    QCOMPARE(execLine(autostart.entryPath()), exec);
}

void TestAutostart::defaultFolderFollowsXdgConfigHome()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    XdgAutostart autostart;
    QCOMPARE(autostart.entryPath(), home.path() + "/autostart/chronelle.desktop");
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
