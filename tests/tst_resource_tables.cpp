/*
 * Checks the fixed tables of names that the program looks up by number, and the sound files that
 * belong to one of them. The lookups are driven from data rows that probe the first and last
 * entries and the values just outside, where an empty text is expected. Playing is tested at two
 * levels: with a recorder that notes which path is asked for, and with a real SoundPlayer on a
 * fake backend that shows how one sound replaces another. The last test opens every built-in sound
 * and measures its header, length and loudness.
 */
#include "core/resource_names.h"
#include "fakes/core_fakes.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <cmath>

class TestResourceTables : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void wordTables_data();
    void wordTables();
    void weekdays_data();
    void weekdays();
    void playByIndex_data();
    void playByIndex();
    void replaceRule();
    void soundFiles_data();
    void soundFiles();
};

// Pins the size of each table and the name at chosen positions. Tasks refer to entries by number,
// so inserting or reordering names would silently change what an existing number means.
void TestResourceTables::tables_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    using namespace ResourceTables;
    QTest::newRow("skins first") << pointerSkins() << 8 << 0 << "abstract";
    QTest::newRow("skins last") << pointerSkins() << 8 << 7 << "sand";
    QTest::newRow("strips") << digitalSkins() << 4 << 3 << "indigo";
    QTest::newRow("icon 12") << messageIcons() << 39 << 12 << "Felix";
    QTest::newRow("icon 31") << messageIcons() << 39 << 31 << "Sphinx";
    QTest::newRow("icon 38") << messageIcons() << 39 << 38 << "zebra";
    QTest::newRow("sound 0") << sounds() << 24 << 0 << "alarm";
    QTest::newRow("sound 23") << sounds() << 24 << 23 << "Xmas";
}

void TestResourceTables::tables()
{
    QFETCH(QStringList, table);
    QFETCH(int, size);
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(table.size(), size);
    QCOMPARE(table[index], name);
    // removeDuplicates returns how many entries it took out, so 0 means each name occurs once. It
    // works on the fetched copy.
    QCOMPARE(table.removeDuplicates(), 0);
}

// Frequencies and actions count from 0 but months from 1, so month 0 is as empty as month 13.
// Values past the end give an empty text.
void TestResourceTables::wordTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("frequency 0") << "frequency" << 0 << "only once";
    QTest::newRow("frequency 3") << "frequency" << 3 << "every week";
    QTest::newRow("frequency 5") << "frequency" << 5 << "every year";
    QTest::newRow("frequency 6") << "frequency" << 6 << "";
    QTest::newRow("month 0") << "month" << 0 << "";
    QTest::newRow("month 1") << "month" << 1 << "Jan";
    QTest::newRow("month 12") << "month" << 12 << "Dec";
    QTest::newRow("month 13") << "month" << 13 << "";
    QTest::newRow("action 0") << "action" << 0 << "message";
    QTest::newRow("action 1 has two dots") << "action" << 1 << "run..";
    QTest::newRow("action 2") << "action" << 2 << "shut down";
    QTest::newRow("action 255") << "action" << 255 << "";
}

void TestResourceTables::wordTables()
{
    QFETCH(QString, table);
    QFETCH(int, value);
    QFETCH(QString, name);
    // Anything other than frequency or month goes to the action names, so a misspelt table name in
    // a data row would test the wrong lookup.
    const QString got = table == "frequency" ? frequencyName(Frequency(value))
                        : table == "month"   ? monthName(quint8(value))
                                             : actionName(TaskAction(value));
    QCOMPARE(got, name);
}

// Covers a leap day, and dates the calendar lacks, which must give an empty text and not roll over
// into the next month.
void TestResourceTables::weekdays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("name");
    QTest::newRow("2000-01-01") << 2000 << 1 << 1 << "Saturday";
    QTest::newRow("2024-02-29") << 2024 << 2 << 29 << "Thursday";
    QTest::newRow("2026-12-13") << 2026 << 12 << 13 << "Sunday";
    QTest::newRow("1990-01-01") << 1990 << 1 << 1 << "Monday";
    QTest::newRow("no 31 April") << 2026 << 4 << 31 << "";
    QTest::newRow("no 29 Feb 2023") << 2023 << 2 << 29 << "";
}

void TestResourceTables::weekdays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, name);
    QCOMPARE(weekdayName(year, month, day), name);
}

// The table has 24 sounds, so 23 is the last valid index and 24 the first outside. Xmas shows that
// the displayed name keeps its capital while the file path is in lower case.
void TestResourceTables::playByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("play");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("name only") << 8 << false << "crow" << QStringList();
    QTest::newRow("play") << 8 << true << "crow" << QStringList{":/sounds/crow.wav"};
    QTest::newRow("capital name") << 23 << true << "Xmas" << QStringList{":/sounds/xmas.wav"};
    QTest::newRow("outside the table") << 24 << true << "" << QStringList();
    QTest::newRow("255") << 255 << true << "" << QStringList();
}

void TestResourceTables::playByIndex()
{
    QFETCH(int, index);
    QFETCH(bool, play);
    QFETCH(QString, name);
    QFETCH(QStringList, played);
    RecordingSound sound;
    // Looked up in every row, also where nothing is played: asking for a name must not make a
    // sound.
    QCOMPARE(soundName(quint8(index)), name);
    if (play)
        playSound(sound, quint8(index));
    QCOMPARE(sound.played, played);
}

namespace {

// Keeps two views of the same calls: log is the full history in order, playing is what would be
// heard now. start() only adds, so a player that forgot to stop the old sound would leave two
// entries in playing.
class FakeBackend : public IAudioBackend
{
public:
    void start(const QString &p) override
    {
        log << "start " + p;
        playing << p;
    }
    void stop(const QString &p) override
    {
        log << "stop " + p;
        playing.removeAll(p);
    }
    QStringList log, playing;
};

} // namespace

void TestResourceTables::replaceRule()
{
    FakeBackend backend;
    SoundPlayer player(backend);
    // Sound 0 starts alarm. Sound 1 stops alarm and starts applause. Sound 1 again stops applause
    // and starts it anew, which makes the five log entries expected below.
    playSound(player, 0);
    playSound(player, 1);
    QCOMPARE(backend.playing, QStringList{":/sounds/applause.wav"}); // no queue, no mixing
    playSound(player, 1); // the same sound again starts over
    QCOMPARE(backend.log, (QStringList{"start :/sounds/alarm.wav", "stop :/sounds/alarm.wav",
                                       "start :/sounds/applause.wav", "stop :/sounds/applause.wav",
                                       "start :/sounds/applause.wav"}));
    playSound(player, 99); // nothing to play: the current sound goes on
    QCOMPARE(backend.playing, QStringList{":/sounds/applause.wav"});
}

// One row for each entry in the table, so a newly added sound is checked without touching this
// test.
void TestResourceTables::soundFiles_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < ResourceTables::sounds().size(); ++i)
        QTest::newRow(qPrintable(ResourceTables::sounds()[i])) << i;
}

void TestResourceTables::soundFiles()
{
    QFETCH(int, index);
    QFile file(ResourceTables::soundPath(index));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray wav = file.readAll();
    // Reads little-endian numbers at a byte offset, as WAV stores them, without a bounds check.
    // The size check below has to come before the first use.
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };

    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length.
    QCOMPARE(u32(4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), "WAVEfmt ");
    QCOMPARE(u16(20), quint16(1)); // PCM
    QCOMPARE(u16(22), quint16(1)); // mono
    const quint32 rate = u32(24);
    QVERIFY(rate == 22050 || rate == 44100);
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(wav.mid(36, 4), "data");
    const quint32 bytes = u32(40);
    // The samples must fill the rest of the file after the 44-byte header, so no further chunk may
    // follow them.
    QCOMPARE(bytes, quint32(wav.size() - 44));

    const auto *samples = reinterpret_cast<const qint16 *>(wav.constData() + 44);
    const int count = int(bytes / 2);
    // Mono with two bytes a sample, so count divided by rate is the length in seconds: at 22050 Hz
    // the limit is 66150 samples.
    QVERIFY2(count <= int(3 * rate), "longer than 3 s");
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    // Every sound is normalised to the same peak (-3 dBFS), within 1 dB.
    const double peakDb = 20 * std::log10(peak / 32768.0);
    // Allows -4 to -2 dB, a peak of roughly 20675 to 26028, with -3 dB at about 23198. A silent
    // file has peak 0, whose logarithm is minus infinity, and so fails.
    QVERIFY2(std::abs(peakDb + 3.0) <= 1.0, qPrintable(QString::number(peakDb)));
    // Short fades: no click at either end.
    QVERIFY(std::abs(samples[0]) < 328 && std::abs(samples[count - 1]) < 328);
}

// Needs no window or display, so the test runs on a plain core application.
QTEST_GUILESS_MAIN(TestResourceTables)
#include "tst_resource_tables.moc"
