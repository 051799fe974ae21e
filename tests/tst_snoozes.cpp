/*
 * Tests how snoozed messages are parsed, written, timed, kept on disk and brought back by the
 * reminder scheduler. Tests with a `_data` partner run once per row of its table; the rest tell
 * one story from start to end. The book tests work in a temporary folder and read `Snoozed.cfg`
 * back through a second book or as raw bytes, so that what is checked is the disk and not only
 * memory. The scheduler tests load a book, hand it over with `setSnoozes()`, call `start()`, then
 * move a fake clock and call `tick()` by hand. Messages and notices go into one shared log, which
 * makes their order part of the expected result.
 */
#include "core/message_sink.h"
#include "core/reminder_scheduler.h"
#include "core/snoozes.h"
#include "fakes/core_fakes.h"
#include "fixtures/child_process.h"
#include "fixtures/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The line a readable file starts with. Tests put it before hand-written records, and
// `roundTrip()` checks that the writer produces the same bytes.
const QByteArray Header = "Chronelle snoozes 1\n";

// A wall-clock minute as the book holds it.
QDateTime wall(const QString &text)
{
    return wallClockMinute(QDateTime::fromString(text, Qt::ISODate));
}

// A Berlin reading: "...Z" is a UTC moment shown in Berlin (to pick one of the two readings of
// the hour the clocks go back), anything else the Berlin wall-clock reading itself.
QDateTime inBerlin(const QString &text)
{
    // Near the clock change a bare reading can name two moments. "2026-10-25T00:55:00Z" is the
    // first 02:55 in Berlin (summer time), "2026-10-25T01:20:00Z" is 02:20 in the second pass
    // (winter time).
    const QTimeZone berlin("Europe/Berlin");
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (text.endsWith('Z'))
        return t.toTimeZone(berlin);
    // `setTimeZone()` keeps the reading and changes the moment, while `toTimeZone()` above keeps
    // the moment and changes the reading. Swapping the two would shift the inputs by Berlin's
    // offset.
    t.setTimeZone(berlin);
    return t;
}

// Fills the fields with fixed values. Icon 7 and sound 3 differ, so the two cannot change places
// on the way through a file unnoticed. `kind` keeps its default; a test that needs a reminder sets
// it afterwards.
Snooze snooze(const QString &due, const QString &title, const QString &text = "text")
{
    Snooze s;
    s.due = wall(due);
    s.title = title;
    s.text = text;
    s.icon = 7;
    s.sound = 3;
    s.soundOn = true;
    s.closeSecs = 30;
    return s;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as which snoozes
// are there.
QStringList titles(const QList<Snooze> &snoozes)
{
    QStringList out;
    for (const Snooze &s : snoozes)
        out << s.title;
    return out;
}

// What the scheduler shows and tells, in order.
class RecordingMessages : public IMessageSink
{
public:
    explicit RecordingMessages(QStringList &log) : m_log(log) {}
    void showMessageWindow(const QString &title, const QString &, quint8, quint8, bool,
                           qint32) override
    {
        m_log << "message " + title;
    }

private:
    // Refers to the list in `Outputs`, which must outlive this sink.
    QStringList &m_log;
};

// Writes to the same list as `RecordingMessages`, under the prefix "notice ", so a test can tell a
// shown message from a missed one and see which came first.
class LoggingNotices : public INotices
{
public:
    explicit LoggingNotices(QStringList &log) : m_log(log) {}
    void showNotice(const QString &, const QString &text) override { m_log << "notice " + text; }

private:
    QStringList &m_log;
};

// The two sinks are bound to this object's own `log`. A copy would still write to the log of the
// object it was copied from, so tests build one in place and declare it before the scheduler that
// uses it.
struct Outputs {
    QStringList log;
    RecordingMessages messages{log};
    LoggingNotices notices{log};
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    AppPaths data{"/app/", "/app/", "/app/chronelle"};
    SchedulerOutputs outputs() { return {messages, shell, power, sound, data, notices}; }
};

// The first day is 1 January 2026, before the December days the tests play through, so the task is
// already running its daily course. The title equals the name, which is why a shown task appears
// in the log as "message Standup".
Task dailyTask(const QString &name, int hour, int minute, TaskAction action = TaskAction::Message)
{
    Task t;
    t.Enabled = 1;
    t.Frequency = Frequency::Daily;
    t.Year = 2026;
    t.Month = 1;
    t.Day = 1;
    t.Hour = quint8(hour);
    t.Minute = quint8(minute);
    t.Action = action;
    t.TaskName = name;
    t.MsgTitle = name;
    return t;
}

} // namespace

// Qt Test runs the private slots as tests and calls `X_data()` to fill the table for `X()`, so the
// two names must stay in step. The class has no fields: a test builds its own folder, book and
// clock and does not depend on an earlier one. A failed QVERIFY or QCOMPARE returns from the
// function it stands in.
class TestSnoozes : public QObject
{
    Q_OBJECT
private slots:
    void fileFormat_data();
    void fileFormat();
    void roundTrip();
    void due_data();
    void due();
    void bookSavesEveryChange();
    void bookRefusesBeyondItsLimits();
    void failedSaveChangesNothing();
    void firstSaveMakesThePrivateFolder();
    void shownWhileUnsavedIsNeverMissed_data();
    void shownWhileUnsavedIsNeverMissed();
    void unsavedBookIsWrittenAtTheNextTick();
    void remindersKeepTheirKind();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void fileThatCannotBeMovedIsNeverOverwritten();
    void scheduler_data();
    void scheduler();
    void snoozedAdvanceMessageLeavesTheRun();
};

void TestSnoozes::fileFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("problem"); // the first problem; empty for a sound file

    // The fields after the record word are due minute, icon, sound, sound switch, close seconds,
    // title and text, separated by tabs. `call` shows that negative close seconds and an empty
    // text are valid.
    const QByteArray tea = "snooze\t2026-12-16T16:30\t12\t3\t1\t0\tTea\tThe pot\n";
    const QByteArray call = "snooze\t2026-12-16T09:05\t0\t0\t0\t-5\tCall\t\n";
    QTest::newRow("well-formed") << Header + "last\t10m\n" + tea + call
                                 << QStringList{"Tea", "Call"} << "10m"
                                 << "";
    // `chopped(1)` takes the "\n" off a record, so that "\r\n" can follow the first and nothing
    // the second. With no "last" line the choice falls back to "5m".
    QTest::newRow("CR LF line ends, no last line, no final line end")
        << QByteArray("Chronelle snoozes 1\r\n" + tea.chopped(1) + "\r\n" + call.chopped(1))
        << QStringList{"Tea", "Call"} << "5m"
        << "";
    QTest::newRow("empty lines") << Header + "\n\nlast\ttomorrow\n\n" + tea << QStringList{"Tea"}
                                 << "tomorrow"
                                 << "";

    QTest::newRow("empty file") << QByteArray() << QStringList{} << "5m"
                                << "not a snoozes file";
    QTest::newRow("another file") << QByteArray("\x01\x02garbage") << QStringList{} << "5m"
                                  << "not a snoozes file";
    // Nothing is read from a file of another version, not even a record that would be valid in
    // this one: `tea` follows, yet the expected list is empty.
    QTest::newRow("a later version") << "Chronelle snoozes 2\n" + tea << QStringList{} << "5m"
                                     << "version 2 of the format; this program reads 1";
    QTest::newRow("unknown record") << Header + "alarm\tx\n" + tea << QStringList{"Tea"} << "5m"
                                    << "line 2: unknown record";
    QTest::newRow("unknown choice") << Header + "last\t7m\n" + tea << QStringList{"Tea"} << "5m"
                                    << "line 2: not a snooze choice";
    // The first choice stands: "1h" is kept and the later "15m" is only reported.
    QTest::newRow("two choices") << Header + "last\t1h\nlast\t15m\n"
                                 << QStringList{} << "1h"
                                 << "line 3: a second choice";
    // The record is kept with U+FFFD in place of the bad byte, and the file still counts as having
    // a problem.
    QTest::newRow("invalid UTF-8") << Header + "snooze\t2026-12-16T16:30\t0\t0\t0\t0\t\xff\t\n"
                                   << QStringList{"\uFFFD"} << "5m"
                                   << "not UTF-8 text";

    // One defect per entry, in the part after "snooze" and its tab. The limits are hit just
    // outside the range: 256 is one more than a byte holds, and 2147483648 is one more than the
    // largest signed 32-bit number. The last two entries have 6 and 8 fields where 7 are needed.
    const QList<std::pair<const char *, QByteArray>> badFields = {
        {"no such day", "2026-02-30T10:00\t0\t0\t0\t0\tx\tx"},
        {"seconds", "2026-12-16T10:00:00\t0\t0\t0\t0\tx\tx"},
        {"one-digit hour", "2026-12-16T9:00\t0\t0\t0\t0\tx\tx"},
        {"icon beyond a byte", "2026-12-16T10:00\t256\t0\t0\t0\tx\tx"},
        {"negative sound", "2026-12-16T10:00\t0\t-1\t0\t0\tx\tx"},
        {"switch 2", "2026-12-16T10:00\t0\t0\t2\t0\tx\tx"},
        {"plus sign", "2026-12-16T10:00\t+1\t0\t0\t0\tx\tx"},
        {"close seconds beyond 32 bits", "2026-12-16T10:00\t0\t0\t0\t2147483648\tx\tx"},
        {"unknown escape", "2026-12-16T10:00\t0\t0\t0\t0\ta\\xb\tx"},
        {"escape at the end", "2026-12-16T10:00\t0\t0\t0\t0\tx\tx\\"},
        {"a field short", "2026-12-16T10:00\t0\t0\t0\t0\tx"},
        {"a field more", "2026-12-16T10:00\t0\t0\t0\t0\tx\tx\tx"},
    };
    for (const auto &[name, fields] : badFields)
        QTest::newRow(name) << Header + tea + "snooze\t" + fields + "\n"
                            << QStringList{"Tea"} << "5m"
                            << "line 3:";

    QByteArray many = Header;
    for (int i = 0; i < MaxSnoozes + 1; ++i)
        many += tea;
    QTest::newRow("one more than the most kept") << many << QStringList(MaxSnoozes, "Tea") << "5m"
                                                 << "line 102: more than 100 snoozes";
}

void TestSnoozes::fileFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, titles);
    QFETCH(QString, last);
    QFETCH(QString, problem);

    const SnoozeFile file = parseSnoozeFile(bytes);
    // The fetched variable `titles` hides the helper of that name, hence the `::`.
    QCOMPARE(::titles(file.snoozes), titles);
    QCOMPARE(snoozeChoiceKey(file.lastChoice), last);
    // A file without an expected problem must report none at all. Otherwise only the first problem
    // is compared, by its beginning; later ones may follow.
    if (problem.isEmpty())
        QCOMPARE(file.problems, QStringList());
    else
        QVERIFY2(!file.problems.isEmpty() && file.problems.first().startsWith(problem),
                 qPrintable(file.problems.join(" | ")));
}

void TestSnoozes::roundTrip()
{
    // Holds what the format uses itself: tabs, line ends and backslashes. The backslash followed
    // by "n" in the title must come back as those two characters and not as a line end, so
    // backslashes need escaping too.
    Snooze odd = snooze("2026-02-28T23:59:00", "Tab\there \\n not a line end\\",
                        "Line one\nline two\r\nÄ 日本 \\t\t");
    // Values at the edge of their types: the largest byte and the smallest signed 32-bit number,
    // whose minus sign and ten digits must survive the text form.
    odd.icon = 255;
    odd.sound = 0;
    odd.soundOn = false;
    odd.closeSecs = std::numeric_limits<qint32>::min();
    // Deliberately not in order of due time: February 2026 stands after December 2026. The
    // comparison at the end therefore also checks that writing and parsing keep the order given.
    const QList<Snooze> snoozes{snooze("2026-12-16T16:30:00", "Tea"), odd,
                                snooze("2027-01-01T00:00:00", "")};
    const QByteArray bytes = snoozeFileBytes(SnoozeChoice::Hour1, snoozes);
    QVERIFY(bytes.startsWith(Header));
    // One line for the header, one for the last choice and one per snooze, so 5 here. A raw line
    // end left in the odd text would raise the count.
    QCOMPARE(bytes.count('\n'), 2 + snoozes.size()); // no line end of a text breaks a record

    const SnoozeFile file = parseSnoozeFile(bytes);
    QCOMPARE(file.problems, QStringList());
    QCOMPARE(file.lastChoice, SnoozeChoice::Hour1);
    QCOMPARE(file.snoozes, snoozes);
}

void TestSnoozes::due_data()
{
    QTest::addColumn<QString>("now"); // in Berlin, see inBerlin()
    QTest::addColumn<SnoozeChoice>("choice");
    QTest::addColumn<QString>("due");

    using C = SnoozeChoice;
    // The seconds are dropped before the minutes are added: 16:25:59.900 counts as 16:25 and gives
    // 16:30.
    QTest::newRow("5 minutes from the start of the minute")
        << "2026-12-15T16:25:59.900" << C::Minutes5 << "2026-12-15T16:30:00";
    QTest::newRow("10 minutes") << "2026-12-15T16:25:00" << C::Minutes10 << "2026-12-15T16:35:00";
    QTest::newRow("15 minutes over the hour")
        << "2026-12-15T16:50:10" << C::Minutes15 << "2026-12-15T17:05:00";
    QTest::newRow("30 minutes over the year")
        << "2026-12-31T23:45:00" << C::Minutes30 << "2027-01-01T00:15:00";
    QTest::newRow("an hour over midnight")
        << "2026-12-15T23:30:30" << C::Hour1 << "2026-12-16T00:30:00";
    QTest::newRow("tomorrow") << "2026-12-15T16:25:59" << C::Tomorrow << "2026-12-16T16:25:00";
    // 2028 is a leap year, so the day after 28 February is the 29th.
    QTest::newRow("tomorrow over a month's end")
        << "2028-02-28T08:00:00" << C::Tomorrow << "2028-02-29T08:00:00";

    // Clocks go forward at 02:00 on 29 March 2026 and back at 03:00 on 25 October.
    QTest::newRow("minutes across clocks forward count real time")
        << "2026-03-29T01:55:30" << C::Minutes10 << "2026-03-29T03:05:00";
    // 01:30 is winter time; one real hour later the clock reads 03:30, because 02:00 to 03:00 does
    // not exist that night.
    QTest::newRow("an hour across clocks forward")
        << "2026-03-29T01:30:00" << C::Hour1 << "2026-03-29T03:30:00";
    // 02:30 does not exist on 29 March. The result is the end of the gap, 03:00, and not 03:30,
    // which adding the skipped hour to the reading would give.
    QTest::newRow("tomorrow in the skipped hour comes when it ends")
        << "2026-03-28T02:30:00" << C::Tomorrow << "2026-03-29T03:00:00";
    QTest::newRow("tomorrow at the start of the skipped hour")
        << "2026-03-28T02:00:00" << C::Tomorrow << "2026-03-29T03:00:00";
    QTest::newRow("tomorrow just before the skipped hour")
        << "2026-03-28T01:59:00" << C::Tomorrow << "2026-03-29T01:59:00";
    // 23:30 UTC is 01:30 in Berlin, still summer time. An hour later it is 02:30 for the first
    // time, and that reading lies ahead on the clock, so it can be used as it is.
    QTest::newRow("an hour before clocks back, into the first 02:xx")
        << "2026-10-24T23:30:00Z" << C::Hour1 << "2026-10-25T02:30:00";
    // 00:55 UTC is the first 02:55. Ten real minutes later the clock reads 02:05 again, which as a
    // bare reading lies before 02:55 and would look overdue at once. So the ten minutes are added
    // to the reading instead: 03:05, which is 70 real minutes away.
    QTest::newRow("minutes that read as passed after clocks back count on the clock")
        << "2026-10-25T00:55:00Z" << C::Minutes10 << "2026-10-25T03:05:00";
    // 01:20 UTC is the second 02:20. The clock does not jump again, so ten minutes give plain
    // 02:30.
    QTest::newRow("minutes within the second 02:xx")
        << "2026-10-25T01:20:00Z" << C::Minutes10 << "2026-10-25T02:30:00";
    QTest::newRow("tomorrow from the repeated hour")
        << "2026-10-25T01:30:00Z" << C::Tomorrow << "2026-10-26T02:30:00";
}

void TestSnoozes::due()
{
    QFETCH(QString, now);
    QFETCH(SnoozeChoice, choice);
    QFETCH(QString, due);

    const QDateTime result = snoozeDue(choice, inBerlin(now));
    QCOMPARE(result, wall(due));
    // The expected value has gone through `wallClockMinute()` itself, so the seconds of the result
    // are checked on their own as well.
    QCOMPARE(result.time().second(), 0);
}

void TestSnoozes::bookSavesEveryChange()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    SnoozeBook book;
    QCOMPARE(book.load(folder), QString()); // a first start has no file
    QString error;
    QVERIFY(book.add(snooze("2026-12-16T16:30:00", "Late"), &error));
    // This overload also stores the choice as the last one used. The plain `add()` calls around it
    // leave it alone, so Minutes30 is what the later books must read back.
    QVERIFY(book.add(snooze("2026-12-16T09:00:00", "Early"), SnoozeChoice::Minutes30, &error));
    // Seconds in the due moment do not count; same minute: in the order added.
    Snooze alsoLate = snooze("2026-12-16T16:30:00", "Also late");
    // Makes the due moment 16:30:42. If the book kept the 42 seconds, its list would differ from
    // the one read back from the file, which holds minutes only, and `takeDueBy()` for 16:30 below
    // would not return this snooze.
    alsoLate.due = alsoLate.due.addSecs(42);
    QVERIFY(book.add(alsoLate, &error));
    QCOMPARE(titles(book.pending()), (QStringList{"Early", "Late", "Also late"}));
    QCOMPARE(book.next()->title, "Early");

    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder + "Snoozed.cfg").constData(), &st), 0);
    // The mask leaves the permission bits: the owner may read and write, nobody else has access.
    QCOMPARE(st.st_mode & 0777, 0600u);

    SnoozeBook again;
    QCOMPARE(again.load(folder), QString());
    QCOMPARE(again.pending(), book.pending());
    QCOMPARE(again.lastChoice(), SnoozeChoice::Minutes30);

    QVERIFY(again.remove(snooze("2026-12-16T16:30:00", "Late"), &error));
    // Removing what is no longer there returns false but leaves `error` empty. That is how a
    // caller tells it from a removal that could not be saved, which sets `error`.
    QVERIFY(!again.remove(snooze("2026-12-16T16:30:00", "Late"), &error));
    QCOMPARE(error, QString());
    // `takeBefore()` leaves out the given minute and `takeDueBy()` includes it. At 16:30 the first
    // takes only "Early"; the second takes nothing at 16:29 and "Also late" at 16:30.
    QCOMPARE(titles(again.takeBefore(wall("2026-12-16T16:30:00"), &error)), QStringList{"Early"});
    QCOMPARE(titles(again.takeDueBy(wall("2026-12-16T16:29:00"), &error)), QStringList{});
    QCOMPARE(titles(again.takeDueBy(wall("2026-12-16T16:30:00"), &error)),
             QStringList{"Also late"});
    QCOMPARE(error, QString());

    // What was taken out is gone from the file as well, while the last choice outlives the last
    // snooze.
    SnoozeBook third;
    QCOMPARE(third.load(folder), QString());
    QVERIFY(third.pending().isEmpty());
    QCOMPARE(third.lastChoice(), SnoozeChoice::Minutes30);
    QVERIFY(!third.next());
}

void TestSnoozes::bookRefusesBeyondItsLimits()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    SnoozeBook book;
    QCOMPARE(book.load(folder), QString());
    QString error;
    for (int i = 0; i < MaxSnoozes; ++i)
        QVERIFY(book.add(snooze("2026-12-16T16:30:00", QString::number(i)), &error));
    // The bytes before the refused `add()`. A refusal must leave both the list in memory and the
    // file as they were.
    const QByteArray full = readFile(folder + "Snoozed.cfg");
    QVERIFY(!book.add(snooze("2026-12-16T16:30:00", "one more"), &error));
    QVERIFY2(error.contains("100 reminders are snoozed already"), qPrintable(error));
    QCOMPARE(book.pending().size(), MaxSnoozes);
    QCOMPARE(readFile(folder + "Snoozed.cfg"), full);

    // The second limit is the size of the file. The text alone is as long as the whole file may
    // be, so header, fields and the snooze already there push it over, although only two snoozes
    // are involved.
    QTemporaryDir other;
    const QString otherFolder = other.path() + '/';
    SnoozeBook small;
    QCOMPARE(small.load(otherFolder), QString());
    QVERIFY(small.add(snooze("2026-12-16T16:30:00", "fits"), &error));
    const QByteArray one = readFile(otherFolder + "Snoozed.cfg");
    QVERIFY(
        !small.add(snooze("2026-12-16T16:31:00", "huge", QString(SnoozesFileLimit, 'x')), &error));
    QVERIFY2(error.contains("would not fit in Snoozed.cfg (at most 64 KiB)"), qPrintable(error));
    QCOMPARE(titles(small.pending()), QStringList{"fits"});
    QCOMPARE(readFile(otherFolder + "Snoozed.cfg"), one);
}

void TestSnoozes::failedSaveChangesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/state/";
    QVERIFY(QDir().mkpath(folder));
    SnoozeBook book;
    QCOMPARE(book.load(folder), QString());
    QString error;
    QVERIFY(book.add(snooze("2026-12-16T16:30:00", "Tea"), &error));
    // Replaces the folder with an ordinary file of the same name. Saving then fails for any user,
    // whereas permission bits would not stop a test run as root.
    QVERIFY(QDir(folder).removeRecursively());
    writeFile(dir.path() + "/state", "a file where the folder was");

    QVERIFY(!book.add(snooze("2026-12-16T16:40:00", "Cake"), SnoozeChoice::Hour1, &error));
    QVERIFY2(error.contains("Snoozed.cfg"), qPrintable(error));
    // Unlike the `takeDueBy()` below, a removal that cannot be saved is undone, so memory and file
    // go on agreeing and Tea stays pending.
    QVERIFY(!book.remove(book.pending().first(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(titles(book.pending()), QStringList{"Tea"});
    // The failed `add()` came with Hour1. That choice must not stick either, so the default is
    // still in place.
    QCOMPARE(book.lastChoice(), SnoozeChoice::Minutes5);
    // A due reminder is taken out all the same (it is shown), and the failure is told.
    error.clear();
    QCOMPARE(titles(book.takeDueBy(wall("2026-12-16T16:30:00"), &error)), QStringList{"Tea"});
    QVERIFY(!error.isEmpty());

    // Without a folder, loading is no problem and gives an empty book; only the attempt to keep
    // something is refused.
    SnoozeBook nowhere;
    QCOMPARE(nowhere.load(QString()), QString());
    QVERIFY(!nowhere.add(snooze("2026-12-16T16:30:00", "Tea"), &error));
    QCOMPARE(error, "Snoozed.cfg cannot be kept: no private folder to keep it");
}

void TestSnoozes::damagedFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QString>("told");

    QTest::newRow("a damaged line")
        << Header + "snooze\t2026-12-16T16:30\t0\t0\t0\t0\tTea\t\nsnooze\tbroken\n"
        << QStringList{"Tea"}
        << "Snoozed.cfg could not be read (line 3: a snooze has 7 fields, not 1); it is kept as "
           "Snoozed.damaged.cfg, and 1 snoozed reminder was read from it.";
    QTest::newRow("another format")
        << QByteArray("Chronelle snoozes 9\n") << QStringList{}
        << "Snoozed.cfg could not be read (version 9 of the format; this program reads 1); it is "
           "kept as Snoozed.damaged.cfg, and no snoozed reminder was read from it.";
    // One byte over the limit. The content has no valid header either, but the size is what gets
    // reported.
    QTest::newRow("too large") << QByteArray(SnoozesFileLimit + 1, '\n') << QStringList{}
                               << "Snoozed.cfg could not be read (larger than 64 KiB); it is kept "
                                  "as Snoozed.damaged.cfg, and no snoozed reminder was read from "
                                  "it.";
}

void TestSnoozes::damagedFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, read);
    QFETCH(QString, told);

    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    writeFile(folder + "Snoozed.cfg", bytes);
    SnoozeBook book;
    QCOMPARE(book.load(folder), told);
    QCOMPARE(titles(book.pending()), read);
    // The file is moved as it was, byte for byte, and its old name becomes free for the next save.
    QCOMPARE(readFile(folder + "Snoozed.damaged.cfg"), bytes);
    QVERIFY(!QFile::exists(folder + "Snoozed.cfg"));

    // The book goes on; a second damaged file does not replace the first one kept.
    QString error;
    QVERIFY(book.add(snooze("2026-12-16T17:00:00", "After"), &error));
    writeFile(folder + "Snoozed.cfg", "damaged again");
    // The next free name is used: after `Snoozed.damaged.cfg` come -2, -3 and -4, as the checks
    // below go on to show.
    QVERIFY(book.load(folder).contains("kept as Snoozed.damaged-2.cfg"));
    QCOMPARE(readFile(folder + "Snoozed.damaged.cfg"), bytes);
    QCOMPARE(readFile(folder + "Snoozed.damaged-2.cfg"), QByteArray("damaged again"));

    // A folder in its place is moved aside the same way.
    QVERIFY(QDir().mkdir(folder + "Snoozed.cfg"));
    QVERIFY(book.load(folder).contains("(a folder); it is kept as Snoozed.damaged-3.cfg"));
    // And a FIFO, without waiting for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + "Snoozed.cfg").constData(), 0600), 0);
    QVERIFY(book.load(folder).contains("(not a regular file); it is kept as Snoozed.damaged-4"));
    // Loading replaces what the book held: "After" was added before the second load and is not
    // pending any more.
    QCOMPARE(titles(book.pending()), QStringList());
}

void TestSnoozes::fileThatCannotBeMovedIsNeverOverwritten()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    writeFile(folder + "Snoozed.damaged.cfg", "kept");
    // With the unnumbered name this takes up 100 names, and `load()` finds none free to move the
    // damaged file to.
    for (int n = 2; n <= 100; ++n)
        writeFile(folder + QString("Snoozed.damaged-%1.cfg").arg(n), "kept");
    writeFile(folder + "Snoozed.cfg", "not a snoozes file");
    SnoozeBook book;
    const QString told = book.load(folder);
    QVERIFY2(told.contains("nor moved aside"), qPrintable(told));
    QString error;
    // As the damaged file still has its place, saving would destroy it. The book therefore refuses
    // to add until the file is dealt with, and the bytes are compared to prove it.
    QVERIFY(!book.add(snooze("2026-12-16T17:00:00", "Tea"), &error));
    QVERIFY2(error.contains("nothing is snoozed until it is repaired"), qPrintable(error));
    QCOMPARE(readFile(folder + "Snoozed.cfg"), QByteArray("not a snoozes file"));
}

void TestSnoozes::firstSaveMakesThePrivateFolder()
{
    // A fresh account: nothing was saved yet, so the data folder and its parent are missing.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/share/chronelle/";
    SnoozeBook book;
    QCOMPARE(book.load(folder), QString());
    QString error;
    // Loading accepts the missing folder without a word; it is the first save that creates both
    // levels.
    QVERIFY2(book.add(snooze("2026-12-16T16:30:00", "Tea"), &error), qPrintable(error));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The new folder is open to its owner only, matching the 0600 of the file in it.
    QCOMPARE(st.st_mode & 0777, 0700u);
    SnoozeBook again;
    QCOMPARE(again.load(folder), QString());
    QCOMPARE(titles(again.pending()), QStringList{"Tea"});
}

namespace {

// Sets the file's modification time to the local wall-clock reading `minute`: when it was last
// written.
void setWritten(const QString &path, const QString &minute)
{
    const QDateTime local = QDateTime::fromString(minute, Qt::ISODate);
    const timespec at{local.toSecsSinceEpoch(), 0};
    // `utimensat()` takes the access time first and the modification time second; both get the
    // same value.
    const timespec times[2] = {at, at};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

void TestSnoozes::shownWhileUnsavedIsNeverMissed_data()
{
    // Tea (09:10) and Call (10:00) were snoozed at 09:05. The program runs at 09:10 on a full
    // disk, or does not run; it starts again at 09:30.
    QTest::addColumn<bool>("ranAtTea");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("shown while its removal could not be saved: shown again")
        << true << QStringList{"message Tea (shown earlier)"};
    QTest::newRow("not running when it came: missed")
        << false << QStringList{"notice Missed while Chronelle was not running: Tea 09:10"};
}

void TestSnoozes::shownWhileUnsavedIsNeverMissed()
{
    QFETCH(bool, ranAtTea);
    QFETCH(QStringList, told);

    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString file = folder + "Snoozed.cfg";
    writeFile(file,
              snoozeFileBytes(SnoozeChoice::Minutes5, {snooze("2026-12-15T09:10:00", "Tea"),
                                                       snooze("2026-12-15T10:00:00", "Call")}));
    // Without this the file would carry the moment the test runs, not the 09:05 of the story.
    setWritten(file, "2026-12-15T09:05:00");
    const QByteArray before = readFile(file);
    // The size limit is set inside a child process so that it does not hinder this one's later
    // writes. The child's answer comes back as text: the titles taken and whether the removal was
    // saved.
    if (ranAtTea) {
        // The disk is full: the file keeps Tea after it was shown.
        const QString shown = ChildProcess::run([&] {
            ChildProcess::limitFileSize(10);
            SnoozeBook book;
            book.load(folder);
            QString error;
            const QStringList taken = titles(book.takeDueBy(wall("2026-12-15T09:10:00"), &error));
            return taken.join(',') + (error.isEmpty() ? " saved" : " not saved");
        });
        QCOMPARE(shown, "Tea not saved");
        // The file has the same bytes whether or not Tea was shown. The two rows can therefore not
        // be told apart by its contents, yet must end in different words to the user.
        QCOMPARE(readFile(file), before);
    }

    SnoozeBook book;
    QCOMPARE(book.load(folder), QString());
    FakeTime time(QDateTime::fromString("2026-12-15T09:30:00", Qt::ISODate));
    Outputs out;
    ReminderScheduler scheduler(time, out.outputs());
    scheduler.setSnoozes(&book);
    // No `tick()` follows: dealing with what came due before 09:30 is the work of `start()`
    // itself. Tea leaves the book in both rows, Call is not due yet.
    scheduler.start();
    QCOMPARE(out.log, told);
    QCOMPARE(titles(book.pending()), QStringList{"Call"});
}

void TestSnoozes::unsavedBookIsWrittenAtTheNextTick()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/state/";
    SnoozeBook book;
    QCOMPARE(book.load(folder), QString());
    QString error;
    QVERIFY(book.add(snooze("2026-12-15T09:10:00", "Tea"), &error));
    QVERIFY(book.add(snooze("2026-12-15T10:00:00", "Call"), &error));
    // The folder cannot be written while Tea is shown.
    QVERIFY(QDir(folder).removeRecursively());
    writeFile(dir.path() + "/state", "in the way");
    FakeTime time(QDateTime::fromString("2026-12-15T09:09:30", Qt::ISODate));
    time.boot = 1000000;
    Outputs out;
    ReminderScheduler scheduler(time, out.outputs());
    scheduler.setSnoozes(&book);
    scheduler.start();
    // From 09:09:30 this leads to 09:10:00.025, just inside the minute in which Tea is due.
    time.advanceMs(30025);
    scheduler.tick({});
    // Tea is shown although its removal cannot be saved. Only the first entry is compared, so
    // whatever the log holds after it does not matter here.
    QCOMPARE(out.log.first(), "message Tea");
    QVERIFY(book.hasUnsavedChanges());

    // Writable again: the next minute's tick writes the book as it is, without Tea.
    QVERIFY(QFile::remove(dir.path() + "/state"));
    // It is now 09:11 and nothing is due, so the write comes from the unsaved state alone. The
    // folder was deleted with its contents, so saving has to create it again as well.
    time.advanceMs(60000);
    scheduler.tick({});
    QVERIFY(!book.hasUnsavedChanges());
    SnoozeBook reread;
    QCOMPARE(reread.load(folder), QString());
    QCOMPARE(titles(reread.pending()), QStringList{"Call"});
}

void TestSnoozes::remindersKeepTheirKind()
{
    Snooze reminder = snooze("2026-12-16T17:00:00", "Call home");
    reminder.kind = SnoozeKind::Reminder;
    const QList<Snooze> both{snooze("2026-12-16T16:30:00", "Tea"), reminder};
    const QByteArray bytes = snoozeFileBytes(SnoozeChoice::Minutes5, both);
    // The kind is stored in the record word: "remind" instead of "snooze". The leading line end
    // makes sure the word starts a line and is not part of some text.
    QVERIFY2(bytes.contains("\nremind\t2026-12-16T17:00\t"), bytes.constData());
    const SnoozeFile file = parseSnoozeFile(bytes);
    QCOMPARE(file.problems, QStringList());
    QCOMPARE(file.snoozes, both);
}

void TestSnoozes::scheduler_data()
{
    // Snoozed: Tea at 09:10 and Call at 10:00 on 15 December 2026 (Berlin time); the daily task
    // Standup is due at 09:10 as well. The program starts at `start`; each step as in the
    // scheduler's own tests: "awake MS", "sleep MS" (the timer fires on waking), "forward MIN" /
    // "back MIN" (the wall clock is set; the timer fires at once), "ticks N" (on time).
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("left"); // still pending at the end

    // 09:09:30 plus 30.025 seconds is 09:10:00.025. Task and snooze share the minute, and the
    // task's message comes first.
    QTest::newRow("on time, after the minute's tasks")
        << "2026-12-15T09:09:30" << QStringList{"awake 30025"}
        << QStringList{"message Standup", "message Tea"} << QStringList{"Call"};
    QTest::newRow("each in its minute")
        << "2026-12-15T09:09:30" << QStringList{"awake 30025", "ticks 60"}
        << QStringList{"message Standup", "message Tea", "message Call"} << QStringList{};
    // The first tick is at 09:09:00.025 and the next at 09:11:05.025, so no tick falls in 09:10. A
    // gap this short is made up for by showing both.
    QTest::newRow("a late tick catches it up")
        << "2026-12-15T09:08:30" << QStringList{"awake 30025", "awake 125000"}
        << QStringList{"message Standup", "message Tea"} << QStringList{"Call"};
    QTest::newRow("waking in its minute shows it")
        << "2026-12-15T09:00:00" << QStringList{"sleep 600025"}
        << QStringList{"message Standup", "message Tea"} << QStringList{"Call"};
    // 08:50 plus two hours is 10:50, well past both snoozes. They are told in one notice together
    // with the task, in order of time, and the ticks after it must not show them again.
    QTest::newRow("a sleep over both: missed with the task, never shown")
        << "2026-12-15T08:50:00" << QStringList{"sleep 7200025", "ticks 2"}
        << QStringList{"notice Missed while the computer was asleep: Standup 09:10, Tea 09:10, "
                       "Call 10:00"}
        << QStringList{};
    // The clock goes from 09:05 to 09:35. What was jumped over is reported as missed, while Call
    // at 10:00 is still ahead and stays.
    QTest::newRow("clock set forward over one")
        << "2026-12-15T09:04:30" << QStringList{"awake 30025", "forward 30", "ticks 3"}
        << QStringList{"notice Missed when the clock was set forward: Standup 09:10, Tea 09:10"}
        << QStringList{"Call"};
    // Shown at 09:10, then the clock goes back to 08:40 and the ticks pass 09:10 a second time.
    // Neither the task nor the snooze may appear again.
    QTest::newRow("clock set back: shown once")
        << "2026-12-15T09:09:30" << QStringList{"awake 30025", "back 30", "ticks 40"}
        << QStringList{"message Standup", "message Tea"} << QStringList{"Call"};
    // Only Tea is named, although Standup was due at the same minute: before the start of the
    // program, snoozes are reported and the daily task is not.
    QTest::newRow("due before the program started: missed")
        << "2026-12-15T09:30:00" << QStringList{"awake 30025", "ticks 2"}
        << QStringList{"notice Missed while Chronelle was not running: Tea 09:10"}
        << QStringList{"Call"};
    // Starting 20 seconds into the minute still counts as on time.
    QTest::newRow("due in the minute the program starts: shown")
        << "2026-12-15T09:10:20" << QStringList{"awake 40000"}
        << QStringList{"message Standup", "message Tea"} << QStringList{"Call"};
}

void TestSnoozes::scheduler()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, done);
    QFETCH(QStringList, left);

    QTemporaryDir dir;
    SnoozeBook book;
    QCOMPARE(book.load(dir.path() + '/'), QString());
    QString error;
    // Added in the reverse of their due order, so the order of the results cannot come from the
    // order of adding.
    QVERIFY(book.add(snooze("2026-12-15T10:00:00", "Call"), &error));
    QVERIFY(book.add(snooze("2026-12-15T09:10:00", "Tea"), &error));
    const TaskList tasks{dailyTask("Standup", 9, 10)};

    FakeTime time(inBerlin(start));
    time.boot = 1000000;
    Outputs out;
    ReminderScheduler scheduler(time, out.outputs());
    scheduler.setSnoozes(&book);
    scheduler.start();
    // Set by the first `tick()`. A "ticks" step needs it, so a row must begin with another verb;
    // from 0 the clock would be moved back to 1970.
    qint64 nextTick = 0;
    for (const QString &step : steps) {
        const QString verb = step.section(' ', 0, 0);
        const qint64 arg = step.section(' ', 1).toLongLong();
        // Both verbs do the same to the fake clock. The scheduler has to judge by the gap between
        // ticks: 125000 ms is a late tick, 7200025 ms is a sleep.
        if (verb == "awake" || verb == "sleep") {
            time.advanceMs(arg);
        } else if (verb == "forward" || verb == "back") {
            time.setWallClock(time.current.addSecs((verb == "back" ? -60 : 60) * arg));
        } else if (verb == "ticks") {
            for (int i = 0; i < arg; ++i) {
                // `tick()` returns the moment of the next tick in milliseconds since the epoch;
                // moving the clock by the difference makes the tick exactly on time.
                time.advanceMs(nextTick - time.current.toMSecsSinceEpoch());
                nextTick = scheduler.tick(tasks);
            }
            // This step has done its own ticks, so the common one after the branches must be left
            // out.
            continue;
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        nextTick = scheduler.tick(tasks);
    }
    QCOMPARE(out.log, done);
    QCOMPARE(titles(book.pending()), left);
    // What was shown or missed is gone from the file too.
    SnoozeBook reread;
    QCOMPARE(reread.load(dir.path() + '/'), QString());
    QCOMPARE(titles(reread.pending()), left);
}

void TestSnoozes::snoozedAdvanceMessageLeavesTheRun()
{
    // A program run at 09:20 shows its message 10 minutes before; the user snoozes that message
    // for 5 minutes. The message comes back at 09:15 and the program still runs at 09:20.
    QTemporaryDir dir;
    SnoozeBook book;
    QCOMPARE(book.load(dir.path() + '/'), QString());
    Task backup = dailyTask("Backup", 9, 20, TaskAction::Run);
    backup.RunMsgOn = 1;
    // 10 minutes before 09:20 puts the advance message at 09:10, the minute the first tick below
    // falls in.
    backup.RunLeadMins = 10;
    backup.FileName = "/usr/bin/backup";
    const TaskList tasks{backup};

    FakeTime time(inBerlin("2026-12-15T09:09:30"));
    Outputs out;
    ReminderScheduler scheduler(time, out.outputs());
    scheduler.setSnoozes(&book);
    scheduler.start();
    time.advanceMs(30025);
    qint64 nextTick = scheduler.tick(tasks);
    QCOMPARE(out.log, QStringList{"message Backup"});
    Snooze message = snooze("2026-12-15T09:10:00", "Backup");
    // Replaces the due time given to the helper. The clock reads 09:10:00.025, so five minutes
    // give 09:15.
    message.due = snoozeDue(SnoozeChoice::Minutes5, time.now());
    QString error;
    QVERIFY(book.add(message, &error));
    // At one tick a minute, ten ticks lead from 09:11 to 09:20: past the snoozed message and up to
    // the run itself.
    for (int i = 0; i < 10; ++i) {
        time.advanceMs(nextTick - time.current.toMSecsSinceEpoch());
        nextTick = scheduler.tick(tasks);
        if (time.current.time().minute() == 15)
            QCOMPARE(out.log, (QStringList{"message Backup", "message Backup"}));
    }
    // The program was started exactly once, so snoozing its message neither cancelled nor repeated
    // the run.
    QCOMPARE(out.shell.opened, QStringList{"/usr/bin/backup"});
    QCOMPARE(out.log.size(), 2);
}

// Needs an event-capable application object but no display, so the tests also run on a machine
// without a screen. The include after it brings in the meta-object code for the class, needed
// because Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSnoozes)
#include "tst_snoozes.moc"
