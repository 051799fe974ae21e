#include "platform/plugin_folders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Qt's plugin search is settled before the application object exists, once per process, so this
// program has a main() of its own: it judges its own folder (and two folders named in
// QT_PLUGIN_PATH) as the program does, makes the application object, then checks what Qt kept.
// With CHRONELLE_TRUST_OWN_FOLDER=1 its own folder is trusted; otherwise it is refused, standing
// for a folder others can write.

namespace {

bool ownFolderTrusted()
{
    return qEnvironmentVariableIntValue("CHRONELLE_TRUST_OWN_FOLDER") == 1;
}

// Folders named in QT_PLUGIN_PATH: one the judge accepts, one it refuses.
struct NamedFolders {
    QTemporaryDir accepted;
    QTemporaryDir refused;
    QByteArray variable;
};

} // namespace

class TestPluginFolders : public QObject
{
    Q_OBJECT
public:
    TestPluginFolders(const QString &exeFolder, const NamedFolders &named)
        : m_exeFolder(exeFolder), m_named(named)
    {
    }

private slots:
    void refusedFoldersLeftOut();
    void qtConfBesideExecutable();

private:
    QString m_exeFolder;
    const NamedFolders &m_named;
};

// The list Qt searches once the application object exists: the refused folders are not on it,
// the executable's own only when trusted; Qt's installed plugins are, and the platform plugin
// came from them. The user's QT_PLUGIN_PATH is as it was.
void TestPluginFolders::refusedFoldersLeftOut()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCOMPARE(paths.contains(m_exeFolder), ownFolderTrusted());
    QVERIFY(!paths.contains(QDir(m_named.refused.path()).canonicalPath()));
    QVERIFY(paths.contains(QDir(m_named.accepted.path()).canonicalPath()));
    QVERIFY(paths.contains(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QCOMPARE(qgetenv("QT_PLUGIN_PATH"), m_named.variable);
}

// Qt reads the program's own qt.conf, which names no paths, in place of one beside a refused
// executable's folder; beside a trusted one, that folder's own applies.
void TestPluginFolders::qtConfBesideExecutable()
{
    QCOMPARE(QFile::exists(QStringLiteral(":/qt/etc/qt.conf")), !ownFolderTrusted());
    if (ownFolderTrusted())
        return;
    // Qt takes its paths from a qt.conf with a [Paths] group, or with no [Platforms] group.
    const QSettings conf(QStringLiteral(":/qt/etc/qt.conf"), QSettings::IniFormat);
    QCOMPARE(conf.status(), QSettings::NoError);
    QCOMPARE(conf.childGroups(), QStringList{QStringLiteral("Platforms")});
}

int main(int argc, char *argv[])
{
    NamedFolders named;
    named.variable =
        QFile::encodeName(named.accepted.path() + QLatin1Char(':') + named.refused.path());
    qputenv("QT_PLUGIN_PATH", named.variable);
    const QString exeFolder = executableFolder();
    if (exeFolder.isEmpty()) {
        std::fprintf(stderr, "the test program's folder is unknown\n");
        return 1;
    }
    const QString refused = QDir(named.refused.path()).canonicalPath();
    keepPluginsInTrustedFolders(exeFolder, [&](const QString &folder, QString *why) {
        const bool trusted = folder == exeFolder ? ownFolderTrusted() : folder != refused;
        if (!trusted)
            *why = folder + QStringLiteral(" is refused by the test");
        return trusted;
    });

    QGuiApplication app(argc, argv);
    TestPluginFolders test(exeFolder, named);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plugin_folders.moc"
