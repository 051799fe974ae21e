/*
 * Checks SystemTimeSource against local time as the C library gives it, and checks that it notices
 * when its zone file changes. The first test sets TZ, builds the source from the environment and
 * compares the two clocks, then compares instants across two years where the source holds a zone.
 * The second unsets TZ and hands the source a temporary file and its own zone reader, so the
 * file's bytes carry no zone and only the change to the file counts.
 */
#include "platform/system_time_source.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdio>
#include <optional>
#include <time.h>

namespace {

// Sets TZ (or unsets it) for one test and puts the old value back.
class ScopedTz
{
public:
    // The old value is taken before set() overwrites it; an empty optional records that TZ was
    // unset, which differs from TZ set to nothing.
    explicit ScopedTz(const std::optional<QByteArray> &value)
        : m_old(qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt)
    {
        set(value);
    }
    ~ScopedTz() { set(m_old); }

private:
    static void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv("TZ", *value);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it last read, and localtime_r() need not look at TZ again
        // by itself.
        tzset();
    }
    std::optional<QByteArray> m_old;
};

// Opening follows a symlink, so writing to a link changes the file it points to and leaves the
// link alone. A short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Puts from in to's place in one step, as a package manager or timedatectl does.
bool replace(const QString &from, const QString &to)
{
    // QFile::rename() refuses a target that exists; std::rename() replaces it, and moves a symlink
    // itself rather than its target.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

class TestSystemTimeSource : public QObject
{
    Q_OBJECT

private slots:
    void sameLocalTimeAsTheCLibrary_data();
    void sameLocalTimeAsTheCLibrary();
    void followsAChangeOfTheZoneFile_data();
    void followsAChangeOfTheZoneFile();
};

void TestSystemTimeSource::sameLocalTimeAsTheCLibrary_data()
{
    QTest::addColumn<QByteArray>("tz");
    // Whether the source holds a valid zone of its own; rows with false stop after the comparison
    // of now().
    QTest::addColumn<bool>("cached");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << true;
    QTest::newRow("New York, colon form") << QByteArray(":America/New_York") << true;
    QTest::newRow("half-hour daylight saving") << QByteArray("Australia/Lord_Howe") << true;
    QTest::newRow("no daylight saving") << QByteArray("Asia/Kolkata") << true;
    QTest::newRow("POSIX rule") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << true;
    // What Qt reads differently or not at all: every call goes to the C library.
    QTest::newRow("offset, the sign read the other way")
        << QByteArray("UTC+3") << false; // three hours west to the C library, east to Qt
    QTest::newRow("unknown name") << QByteArray("Nowhere/Atlantis") << false;
    QTest::newRow("path to a zone file") << QByteArray(":/usr/share/zoneinfo/Asia/Tokyo") << false;
}

void TestSystemTimeSource::sameLocalTimeAsTheCLibrary()
{
    QFETCH(QByteArray, tz);
    QFETCH(bool, cached);
    // Declared before the source, so TZ is set when the source is built and put back only after it
    // is gone.
    const ScopedTz scoped(tz);
    const SystemTimeSource source;
    QCOMPARE(source.zone().isValid(), cached);

    const QDateTime ours = source.now();
    const QDateTime theirs = QDateTime::currentDateTime();
    QCOMPARE(ours.offsetFromUtc(), theirs.offsetFromUtc());
    // The two clocks are read one after the other, hence a margin of five seconds instead of
    // equality.
    QVERIFY(qAbs(ours.msecsTo(theirs)) < 5000);
    if (!cached)
        return;

    // Every quarter hour of two years, both changes of daylight saving in each.
    const qint64 start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 Step = 15 * 60 * 1000;
    // 2 * 366 days is 732, two more than 2026 and 2027 together have.
    for (qint64 at = start; at < start + 2 * 366 * 24 * 3600 * 1000LL; at += Step) {
        const QDateTime zoned = QDateTime::fromMSecsSinceEpoch(at, source.zone());
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime);
        if (zoned.date() != local.date() || zoned.time() != local.time())
            QFAIL(qPrintable(QStringLiteral("%1 against %2")
                                 .arg(zoned.toString(Qt::ISODate), local.toString(Qt::ISODate))));
    }
}

void TestSystemTimeSource::followsAChangeOfTheZoneFile_data()
{
    // Each change is followed by a rewrite in place, which only a watch on the current file sees.
    QTest::addColumn<QString>("change");
    QTest::newRow("rewritten in place") << QStringLiteral("rewrite");
    QTest::newRow("replaced by a rename") << QStringLiteral("rename");
    QTest::newRow("symlink replaced") << QStringLiteral("symlink");
    QTest::newRow("removed, then written") << QStringLiteral("recreate");
}

void TestSystemTimeSource::followsAChangeOfTheZoneFile()
{
    QFETCH(QString, change);
    const ScopedTz scoped(std::nullopt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString zoneFile = dir.filePath(QStringLiteral("localtime"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("zone-0")), "0"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("zone-0")), zoneFile));

    QTimeZone current("Asia/Tokyo");
    int reads = 0;
    // The reader captures by reference, so assigning to current changes what the next read
    // returns.
    const SystemTimeSource source(zoneFile, [&current, &reads] {
        ++reads;
        return current;
    });
    QCOMPARE(reads, 0); // read when the time is first asked for, not at start
    QCOMPARE(source.zone(), current);
    QCOMPARE(source.now().timeZone(), current);
    // Two questions, one read: the zone is kept between calls.
    QCOMPARE(reads, 1);

    const QList<QByteArray> next = {"America/New_York", "Europe/Berlin"};
    for (int i = 1; i <= next.size(); ++i) {
        // Set before the file is touched, so a read that the change sets off already gets the new
        // zone.
        current = QTimeZone(next[i - 1]);
        const QString target = dir.filePath(QStringLiteral("zone-%1").arg(i));
        const QByteArray bytes = QByteArray::number(i);
        // Round 1 makes the change under test, round 2 the rewrite. After "symlink", for example,
        // round 2 writes through the new link into zone-1.
        const QString step = i == 1 ? change : QStringLiteral("rewrite");
        if (step == QLatin1String("rewrite")) {
            QVERIFY(writeFile(zoneFile, bytes));
        } else if (step == QLatin1String("rename")) {
            QVERIFY(writeFile(target, bytes));
            QVERIFY(replace(target, zoneFile));
        } else if (step == QLatin1String("symlink")) {
            const QString link = zoneFile + QStringLiteral(".new");
            QVERIFY(writeFile(target, bytes));
            QVERIFY(QFile::link(target, link));
            QVERIFY(replace(link, zoneFile));
        } else {
            // Removes the link, not zone-0; the write then creates a plain file in its place.
            QVERIFY(QFile::remove(zoneFile));
            QVERIFY(writeFile(zoneFile, bytes));
        }
        // Retries while running the event loop, as news of a file change may arrive late.
        QTRY_COMPARE(source.zone(), current);
        const QDateTime now = source.now();
        QCOMPARE(now.timeZone(), current);
        QCOMPARE(now.offsetFromUtc(), current.offsetFromUtc(now));
    }
}

QTEST_GUILESS_MAIN(TestSystemTimeSource)
#include "tst_system_time_source.moc"
