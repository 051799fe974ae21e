#include "common/config.h"
#include "fakes/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const TConfig &c)
{
    return QByteArray(reinterpret_cast<const char *>(&c), sizeof c);
}

TConfig configOf(const QByteArray &bytes)
{
    TConfig c;
    std::memcpy(&c, bytes.constData(), sizeof c);
    return c;
}

// Writes `value` little-endian into `width` bytes at `offset`, as a hand-made file would hold it.
void putLE(QByteArray &image, int offset, int width, qint64 value)
{
    for (int i = 0; i < width; ++i)
        image[offset + i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

#define FIELD(name) {#name, [](const TConfig &c) { return qint64(c.name); }}
const std::map<QString, std::function<qint64(const TConfig &)>> kFields = {
    FIELD(ClockLeft),      FIELD(ClockTop),           FIELD(ShowMode),
    FIELD(Autorun),        FIELD(ThemeIndex),         FIELD(DeltaBrightness),
    FIELD(DeltaHue),       FIELD(TipIndex),           FIELD(ShowTips),
    FIELD(PointerStyle),   FIELD(HourAlarm),          FIELD(HourSound),
    FIELD(PointerSkin),    FIELD(DigitalSkin),        FIELD(Hour24),
    FIELD(ShowDate),       FIELD(ShowSecond),         FIELD(StopwatchSkin),
    FIELD(Stopwatch2dp),   FIELD(StopwatchAlarm),     FIELD(StopwatchAlarmMins),
    FIELD(StopwatchSound), FIELD(CountdownSkin),      FIELD(CountdownAlarm),
    FIELD(CountdownZeroOnly), FIELD(CountdownAlarmMins), FIELD(CountdownSound),
    FIELD(CountdownStart),
};
#undef FIELD

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void fieldLayout_data();
    void fieldLayout();
    void loadFile_data();
    void loadFile();
    void saveWritesWholeRecordAndAutostart();
    void failedWriteKeepsOldFile();
    void appPath_data();
    void appPath();
};

void TestConfig::fieldLayout_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    // Values fill every byte of their width, so a field that is too narrow, too wide or
    // misplaced reads a different number.
    const struct {
        const char *field;
        int offset, width;
        qint64 value;
    } rows[] = {
        {"ClockLeft", 0, 4, -123456789},    {"ClockTop", 4, 4, 0x12345678},
        {"ShowMode", 8, 1, 3},              {"Autorun", 9, 1, 1},
        {"ThemeIndex", 12, 1, 4},           {"DeltaBrightness", 16, 4, -100},
        {"DeltaHue", 20, 4, 0x01020364},    {"TipIndex", 24, 4, 0x7F6E5D4C},
        {"ShowTips", 28, 1, 1},             {"PointerStyle", 32, 1, 1},
        {"HourAlarm", 33, 1, 1},            {"HourSound", 34, 1, 23},
        {"PointerSkin", 35, 1, 7},          {"DigitalSkin", 36, 1, 3},
        {"Hour24", 37, 1, 1},               {"ShowDate", 38, 1, 1},
        {"ShowSecond", 39, 1, 1},           {"StopwatchSkin", 40, 1, 2},
        {"Stopwatch2dp", 41, 1, 1},         {"StopwatchAlarm", 42, 1, 1},
        {"StopwatchAlarmMins", 44, 4, 0x1E0A0B0C}, {"StopwatchSound", 48, 1, 17},
        {"CountdownSkin", 52, 1, 1},        {"CountdownAlarm", 53, 1, 1},
        {"CountdownZeroOnly", 54, 1, 1},    {"CountdownAlarmMins", 56, 4, 0x0D0E0F1E},
        {"CountdownSound", 60, 1, 22},      {"CountdownStart", 64, 4, 86399},
    };
    for (const auto &r : rows)
        QTest::newRow(r.field) << QString::fromLatin1(r.field) << r.offset << r.width << r.value;
}

void TestConfig::fieldLayout()
{
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);

    QByteArray image(68, '\0');
    putLE(image, offset, width, value);
    const TConfig config = configOf(image);
    QCOMPARE(kFields.at(field)(config), value);
    for (const auto &[other, read] : kFields)
        if (other != field)
            QCOMPARE(read(config), qint64(0));
    QCOMPARE(bytesOf(config), image);
}

void TestConfig::loadFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected"); // the record after loading over `before`

    QByteArray before(68, '\0');
    for (int i = 0; i < 68; ++i)
        before[i] = char(0xA0 + i % 16);
    QByteArray full(100, '\0');
    for (int i = 0; i < 100; ++i)
        full[i] = char(i + 1);
    QByteArray withReserved(68, '\0');
    for (int offset : {10, 11, 13, 14, 15, 29, 30, 31, 43, 49, 50, 51, 55, 61, 62, 63})
        withReserved[offset] = char(0x5A);

    QTest::newRow("missing: record unchanged") << false << QByteArray() << before;
    QTest::newRow("10 bytes: only the leading fields")
        << true << full.left(10) << full.left(10) + before.mid(10);
    QTest::newRow("100 bytes: the first 68") << true << full << full.left(68);
    QTest::newRow("reserved bytes kept") << true << withReserved << withReserved;
    QTest::newRow("empty file") << true << QByteArray() << before;
}

void TestConfig::loadFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const TData data{dir.path() + "/", dir.path() + "/", "/opt/chronelle/chronelle"};
    if (exists)
        writeFile(data.AppPath + "Config.cfg", file);
    QByteArray before(68, '\0');
    for (int i = 0; i < 68; ++i)
        before[i] = char(0xA0 + i % 16);
    TConfig config = configOf(before);
    RecordingAutostart autostart;

    LoadSaveConfig(true, config, data, autostart);
    QCOMPARE(bytesOf(config), expected);
    QVERIFY(autostart.calls.isEmpty());

    // The next save writes exactly the 68 bytes of the record, reserved bytes included.
    LoadSaveConfig(false, config, data, autostart);
    QCOMPARE(readFile(data.AppPath + "Config.cfg"), expected);
}

void TestConfig::saveWritesWholeRecordAndAutostart()
{
    QTemporaryDir dir;
    // The per-user folder does not exist before the first save.
    const TData data{dir.path() + "/data/chronelle/", dir.path() + "/", "/opt/my apps/chronelle"};
    RecordingAutostart autostart;
    autostart.succeed = false; // a refused autostart change must not stop the save
    TConfig config;
    config.Autorun = 1;
    LoadSaveConfig(false, config, data, autostart);
    config.Autorun = 0;
    LoadSaveConfig(false, config, data, autostart);

    QCOMPARE(autostart.calls, QStringList({"set /opt/my apps/chronelle", "remove"}));
    QCOMPARE(readFile(data.AppPath + "Config.cfg"), bytesOf(config));
}

void TestConfig::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const TData data{dir.path() + "/", dir.path() + "/", "/x"};
    const QByteArray old(68, char(0x33));
    writeFile(data.AppPath + "Config.cfg", old);

    // A file-size limit makes every write past 10 bytes fail, as a full disk would.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 10;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    TConfig config;
    config.ClockLeft = 99;
    RecordingAutostart autostart;
    LoadSaveConfig(false, config, data, autostart);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(readFile(data.AppPath + "Config.cfg"), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.cfg"});
}

void TestConfig::appPath_data()
{
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<bool>("readOnlyMode");
    QTest::addColumn<bool>("expectExeDir");

    QTest::newRow("writable build folder") << QString() << false << true;
    QTest::newRow("read-only mode bits") << QString() << true << false;
    QTest::newRow("read-only file system") << QStringLiteral("/proc") << false << false;
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/bin") << false << false;
}

void TestConfig::appPath()
{
    QFETCH(QString, exeDir);
    QFETCH(bool, readOnlyMode);
    QFETCH(bool, expectExeDir);

    QTemporaryDir temp;
    if (exeDir.isEmpty())
        exeDir = temp.path() + "/bin";
    if (exeDir.startsWith(temp.path()))
        QDir().mkpath(exeDir);
    if (readOnlyMode) {
        if (::geteuid() == 0)
            QSKIP("mode bits do not stop root from writing");
        QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString dataHome = temp.path() + "/share";

    const QString appPath = ResolveAppPath(exeDir, dataHome, nullptr);
    QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(appPath, expectExeDir ? exeDir + "/" : dataHome + "/chronelle/");
    if (exeDir.startsWith(temp.path())) // the writability probe leaves nothing behind
        QVERIFY(QDir(exeDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
