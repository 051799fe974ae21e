#include "platform/audio_module.h"
#include "platform/module_audio_backend.h"
#include "platform/wave_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// The sound server the tests use: a socket in a folder of their own, so that no test reaches the
// machine's server or makes libpulse start one (main() points libpulse there).
QTemporaryDir &serverDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString serverSocket()
{
    return serverDir().filePath(QStringLiteral("native"));
}

// The programs that run a sound server and listen to it.
QString missingTool()
{
    for (const char *tool : {"pulseaudio", "pactl", "parec"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QLatin1String(tool);
    }
    return {};
}

// A PulseAudio server of the test's own at serverSocket(), with one sink that plays into nothing
// ("null"), whose monitor a Recorder listens to.
class SoundServer
{
public:
    static constexpr char Sink[] = "chronelle_test";

    ~SoundServer() { stop(); }

    bool start()
    {
        const QString home = serverDir().filePath(QStringLiteral("home"));
        const QString runtime = serverDir().filePath(QStringLiteral("run"));
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), home + QStringLiteral("/state"));
        // Neither the session's bus nor a display: the server registers nowhere.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + serverDir().filePath(QStringLiteral("no-bus")));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(
            QStringLiteral("pulseaudio"),
            {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
             "--high-priority=no", "--log-target=stderr", "--log-level=error",
             QStringLiteral("--load=module-null-sink sink_name=%1").arg(QLatin1String(Sink)),
             QStringLiteral("--load=module-native-protocol-unix socket=%1 "
                            "auth-anonymous=1")
                 .arg(serverSocket())});
        if (!m_process.waitForStarted(5000))
            return false;
        // Up once it answers.
        return QTest::qWaitFor(
            [this] { return m_process.state() == QProcess::Running && answers(); }, 10000);
    }

    // Whether the server takes connections.
    static bool answers()
    {
        QProcess info;
        info.setStandardOutputFile(QProcess::nullDevice());
        info.setStandardErrorFile(QProcess::nullDevice());
        info.start(QStringLiteral("pactl"), {"info"});
        return info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit &&
               info.exitCode() == 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
};

// Records what the test's sound server plays, from the moment it starts.
class Recorder
{
public:
    ~Recorder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Returns once the recording runs, silence coming in.
    bool start()
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(
            QStringLiteral("parec"),
            {QStringLiteral("--device=%1.monitor").arg(QLatin1String(SoundServer::Sink)), "--raw",
             "--format=s16le", "--channels=1", "--rate=22050", "--latency-msec=20"});
        return QTest::qWaitFor([this] { return take(), !m_samples.isEmpty(); }, 10000);
    }

    // Whether anything louder than a whisper has come since the recording started.
    bool heardSound()
    {
        take();
        for (qsizetype at = m_checked; at + 2 <= m_samples.size(); at += 2) {
            if (std::abs(qFromLittleEndian<qint16>(m_samples.constData() + at)) > 300)
                return true;
        }
        m_checked = m_samples.size() & ~qsizetype(1);
        return false;
    }

private:
    void take() { m_samples += m_process.readAllStandardOutput(); }

    QProcess m_process;
    QByteArray m_samples;
    qsizetype m_checked = 0;
};

// A WAVE file as the tests make it: a RIFF header and the chunks given.
QByteArray chunk(const char *name, const QByteArray &body)
{
    QByteArray bytes(name, 4);
    bytes += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), bytes.data() + 4);
    bytes += body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray format(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int extra = 0)
{
    QByteArray body(16 + extra, '\0');
    char *at = body.data();
    qToLittleEndian<quint16>(tag, at);
    qToLittleEndian<quint16>(channels, at + 2);
    qToLittleEndian<quint32>(rate, at + 4);
    qToLittleEndian<quint32>(rate * channels * bits / 8, at + 8);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), at + 12);
    qToLittleEndian<quint16>(bits, at + 14);
    return body;
}

QByteArray wave(const QByteArray &chunks)
{
    QByteArray bytes("RIFF    WAVE");
    qToLittleEndian<quint32>(quint32(chunks.size() + 4), bytes.data() + 4);
    return bytes + chunks;
}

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
    void readsWaveFiles_data();
    void readsWaveFiles();
    void findsTheSoundServerWhenItComes();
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

void TestAudioModule::readsWaveFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("encoding"); // -1: no sound
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bytes"); // of samples

    const QByteArray samples(400, '\x10');
    QTest::newRow("16-bit mono") << wave(chunk("fmt ", format(1, 1, 22050, 16)) +
                                         chunk("data", samples))
                                 << int(WaveSound::Encoding::Signed16) << 1 << 22050 << 400;
    // Chunks that are not needed, one of an odd length with its pad byte, come first.
    QTest::newRow("8-bit stereo after other chunks")
        << wave(chunk("LIST", "INFOx") + chunk("fmt ", format(1, 2, 8000, 8)) +
                chunk("fact", "1234") + chunk("data", samples))
        << int(WaveSound::Encoding::Unsigned8) << 2 << 8000 << 400;
    QByteArray extensible = format(0xFFFE, 6, 48000, 24, 24);
    qToLittleEndian<quint16>(22, extensible.data() + 16); // the extension's size
    qToLittleEndian<quint16>(1, extensible.data() + 24);  // the sub-format: PCM
    QTest::newRow("extensible, 24-bit, six channels")
        << wave(chunk("fmt ", extensible) + chunk("data", samples))
        << int(WaveSound::Encoding::Signed24) << 6 << 48000 << 396;
    QTest::newRow("32-bit float") << wave(chunk("fmt ", format(3, 2, 44100, 32)) +
                                          chunk("data", samples))
                                  << int(WaveSound::Encoding::Float32) << 2 << 44100 << 400;
    // A file cut short keeps the samples it has, in whole frames.
    QByteArray cut = wave(chunk("fmt ", format(1, 2, 22050, 16)) + chunk("data", samples));
    cut.chop(101);
    QTest::newRow("cut short") << cut << int(WaveSound::Encoding::Signed16) << 2 << 22050 << 296;

    QTest::newRow("empty") << QByteArray() << -1 << 0 << 0 << 0;
    QTest::newRow("not a WAVE file") << QByteArray("RIFF\x04\0\0\0AVI LIST") << -1 << 0 << 0 << 0;
    QTest::newRow("no format") << wave(chunk("data", samples)) << -1 << 0 << 0 << 0;
    QTest::newRow("no samples") << wave(chunk("fmt ", format(1, 1, 22050, 16))) << -1 << 0 << 0
                                << 0;
    QTest::newRow("an empty data chunk")
        << wave(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", {})) << -1 << 0 << 0 << 0;
    QTest::newRow("compressed (ADPCM)")
        << wave(chunk("fmt ", format(2, 1, 22050, 4)) + chunk("data", samples)) << -1 << 0 << 0
        << 0;
    QTest::newRow("no channels") << wave(chunk("fmt ", format(1, 0, 22050, 16)) +
                                         chunk("data", samples))
                                 << -1 << 0 << 0 << 0;
    QTest::newRow("a rate of 0") << wave(chunk("fmt ", format(1, 1, 0, 16)) +
                                         chunk("data", samples))
                                 << -1 << 0 << 0 << 0;
    QTest::newRow("a format chunk too short")
        << wave(chunk("fmt ", format(1, 1, 22050, 16).left(12)) + chunk("data", samples)) << -1 << 0
        << 0 << 0;
    QByteArray huge = wave(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", samples));
    qToLittleEndian<quint32>(0xFFFFFFF0u, huge.data() + 12 + 4); // the format chunk's length
    QTest::newRow("a chunk longer than the file") << huge << -1 << 0 << 0 << 0;
}

void TestAudioModule::readsWaveFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bytes);

    QString error;
    const std::optional<WaveSound> sound = readWave(file, &error);
    QCOMPARE(sound.has_value(), encoding >= 0);
    if (!sound) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(int(sound->encoding), encoding);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->sampleRate, rate);
    QCOMPARE(sound->samples.size(), bytes);
    QCOMPARE(sound->samples.size() % sound->bytesPerFrame(), 0);
}

// The player is made, and plays, before there is a sound server: the first sound after the server
// appears is heard, and so is the first after it stopped and started again.
void TestAudioModule::findsTheSoundServerWhenItComes()
{
    if (const QString tool = missingTool(); !tool.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed: no sound server to play to")));
    ModuleAudioBackend backend({QFileInfo(QStringLiteral(AUDIO_MODULE)).absolutePath()});
    SoundPlayer player(backend);
    const QString chime = QStringLiteral(":/sounds/chime.wav");
    player.play(chime);
    QVERIFY(backend.loaded());

    SoundServer server;
    for (const char *when : {"started after the player", "started again"}) {
        QVERIFY2(server.start(), when);
        Recorder recorder;
        QVERIFY2(recorder.start(), when);
        player.play(chime);
        QVERIFY2(QTest::qWaitFor([&recorder] { return recorder.heardSound(); }, 10000), when);
        // Gone: a sound now finds no server, and is not heard anywhere.
        server.stop();
        player.play(chime);
    }
}

int main(int argc, char *argv[])
{
    if (!serverDir().isValid())
        return 1;
    // libpulse (in the module, and in the tools the tests run) finds the test's own server, and
    // never starts one of its own.
    const QString clientConfig = serverDir().filePath(QStringLiteral("client.conf"));
    QFile config(clientConfig);
    if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0)
        return 1;
    config.close();
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(serverSocket()));
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig));
    qputenv("PULSE_COOKIE", QFile::encodeName(serverDir().filePath(QStringLiteral("cookie"))));
    QCoreApplication app(argc, argv);
    TestAudioModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio_module.moc"
