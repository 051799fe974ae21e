#include "platform/audio_module.h"
#include "platform/module_audio_backend.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The warnings that say the module cannot be had, counted while a test runs.
int silentWarnings = 0;
QtMessageHandler previousHandler = nullptr;

void countSilentWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg &&
        QLatin1String(context.category) == QLatin1String("chronelle.sound") &&
        text.contains(QLatin1String("no audio module")))
        ++silentWarnings;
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
    QTest::addColumn<bool>("loaded");

    QTest::newRow("no module") << QString() << false;
    QTest::newRow("a file that is no library") << QStringLiteral("text") << false;
    QTest::newRow("a library without the entry point") << QStringLiteral("other library") << false;
    QTest::newRow("the module") << QStringLiteral("module") << true;
}

void TestAudioModule::opensOnTheFirstSound()
{
    QFETCH(QString, module);
    QFETCH(bool, loaded);
    QTemporaryDir empty;
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + QLatin1String(AudioModule::FileName);
    if (module == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    } else if (module == "other library") {
        QVERIFY(QFile::copy(QStringLiteral(OTHER_LIBRARY), path));
    } else if (module == "module") {
        QVERIFY(QFile::copy(QStringLiteral(AUDIO_MODULE), path));
    }

    silentWarnings = 0;
    {
        // An empty folder first: the search goes on to the next one.
        ModuleAudioBackend backend({empty.path(), folder.path()});
        SoundPlayer player(backend);
        player.stop(); // before any sound: nothing to open yet
        QVERIFY(!backend.loaded());
        QCOMPARE(silentWarnings, 0);

        for (const char *sound : {":/sounds/chime.wav", ":/sounds/blip.wav", ":/sounds/chime.wav"})
            player.play(QLatin1String(sound));
        player.stop();
        QCOMPARE(backend.loaded(), loaded);
    }
    // Told once, not at every sound.
    QCOMPARE(silentWarnings, loaded ? 0 : 1);
}

QTEST_MAIN(TestAudioModule)
#include "tst_audio_module.moc"
