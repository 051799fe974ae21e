#include "platform/audio_module.h"
#include "platform/module_audio_backend.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The warnings that say the module cannot be had, and those that say a module was refused,
// counted while a test runs.
int silentWarnings = 0;
int refusedWarnings = 0;
QtMessageHandler previousHandler = nullptr;

void countSilentWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg &&
        QLatin1String(context.category) == QLatin1String("chronelle.sound")) {
        if (text.contains(QLatin1String("no audio module")))
            ++silentWarnings;
        if (text.contains(QLatin1String("is not loaded")))
            ++refusedWarnings;
    }
    previousHandler(type, context, text);
}

} // namespace

class TestAudioModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(countSilentWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void opensOnTheFirstSound_data();
    void opensOnTheFirstSound();
};

void TestAudioModule::opensOnTheFirstSound_data()
{
    QTest::addColumn<QString>("module"); // what the searched folder holds under the module's name
    QTest::addColumn<int>("mode");       // the folder's mode; 0: as made, for the user alone
    QTest::addColumn<bool>("loaded");

    const QString module = QStringLiteral("module");
    QTest::newRow("no module") << QString() << 0 << false;
    QTest::newRow("a file that is no library") << QStringLiteral("text") << 0 << false;
    QTest::newRow("a library without the entry point")
        << QStringLiteral("other library") << 0 << false;
    QTest::newRow("the module") << module << 0 << true;
    QTest::newRow("the module in the build folder") << QStringLiteral("built") << 0 << true;
    QTest::newRow("the module, folder 0755") << module << 0755 << true;
    // Anyone may have put it there: it is never opened.
    QTest::newRow("the module in a 1777 folder") << module << 01777 << false;
    QTest::newRow("the module in a group-writable folder") << module << 0775 << false;
}

void TestAudioModule::opensOnTheFirstSound()
{
    QFETCH(QString, module);
    QFETCH(int, mode);
    QFETCH(bool, loaded);
    QTemporaryDir empty;
    QTemporaryDir temp;
    // The build folder holds the module as built, beside the program.
    const QString folder =
        module == "built" ? QFileInfo(QStringLiteral(AUDIO_MODULE)).absolutePath() : temp.path();
    const QString path = folder + QLatin1Char('/') + QLatin1String(AudioModule::FileName);
    if (module == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    } else if (module == "other library") {
        QVERIFY(QFile::copy(QStringLiteral(OTHER_LIBRARY), path));
    } else if (module == "module") {
        QVERIFY(QFile::copy(QStringLiteral(AUDIO_MODULE), path));
    }

    if (mode)
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
    const bool refused = (mode & 022) != 0;

    silentWarnings = 0;
    refusedWarnings = 0;
    {
        // An empty folder first: the search goes on to the next one.
        ModuleAudioBackend backend({empty.path(), folder});
        SoundPlayer player(backend);
        player.stop(); // before any sound: nothing to open yet
        QVERIFY(!backend.loaded());
        QCOMPARE(silentWarnings, 0);

        for (const char *sound : {":/sounds/chime.wav", ":/sounds/blip.wav", ":/sounds/chime.wav"})
            player.play(QLatin1String(sound));
        player.stop();
        QCOMPARE(backend.loaded(), loaded);
    }
    ::chmod(QFile::encodeName(temp.path()).constData(), 0700);
    // Told once, not at every sound; a refused folder is named.
    QCOMPARE(silentWarnings, loaded ? 0 : 1);
    QCOMPARE(refusedWarnings, refused ? 1 : 0);
}

QTEST_MAIN(TestAudioModule)
#include "tst_audio_module.moc"
