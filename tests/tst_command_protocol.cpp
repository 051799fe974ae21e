/*
 * Checks the command layer end to end without opening a connection: framing, the key=value text of
 * requests and answers, durations and clock times, and the command line that ties them together.
 * Nearly all tests come in pairs, where a _data slot fills a table and the slot of the same name
 * fetches one row per run and compares. Round trips follow the path of real data, encode, frame,
 * readFrame, decode, while the malformed tables feed hand-written bytes straight to the decoders.
 * Refusals are matched by a fragment of the error text, so rewording a message can break a row.
 * The current time is passed in as a fixed value, so results don't depend on the day of the run.
 */
#include "core/command_line.h"
#include "core/command_protocol.h"
#include "core/command_times.h"
#include "core/product.h"

#include <QTest>
#include <QTimeZone>

namespace {

// UTC has no hour that is skipped or repeated, so the expected times hold whatever time zone the
// test machine is set to.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Builds the eight bytes that precede a payload by hand instead of through frame(), so a table can
// pair any version and any length with bytes that don't match them.
QByteArray header(quint8 version, quint32 length)
{
    QByteArray bytes("CHR");
    bytes.append(char(version));
    // Most significant byte first: a length of 5 is written as 0, 0, 0, 5. Changing the order here
    // would make nearly every length in the frames table mean something else.
    for (const int shift : {24, 16, 8, 0})
        bytes.append(char((length >> shift) & 0xff));
    return bytes;
}

// Sets the fields directly and checks nothing; keeping within the limits for title and text is up
// to the caller.
Request remindRequest(const QString &title, const QString &text, const QDateTime &due,
                      ReminderSound sound)
{
    Request r = Request::of(Request::Kind::Remind);
    r.title = title;
    r.text = text;
    r.due = due;
    r.sound = sound;
    return r;
}

// A request as one readable line, so a table's expectation reads at a glance.
QString describe(const Request &r)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (r.kind) {
    case Request::Kind::Started: return QStringLiteral("started");
    case Request::Kind::Countdown: return QStringLiteral("countdown %1").arg(r.seconds);
    case Request::Kind::Stopwatch: return QStringLiteral("stopwatch");
    case Request::Kind::List: return QStringLiteral("list");
    case Request::Kind::Setup: return QStringLiteral("setup");
    case Request::Kind::Remind:
        // The three strings go in with one arg call, so a "%2" inside a title is not taken for a
        // placeholder there. The sound is filled in by a second call, which replaces the lowest
        // marker left; that is %4 only while the titles and texts in the tables contain no percent
        // sign followed by a digit.
        return QStringLiteral("remind [%1] [%2] %3 sound %4")
            .arg(r.title, r.text, r.due.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
            .arg(int(r.sound));
    }
    // Reached only when kind holds a value outside the cases above.
    return {};
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data is not a test itself: it supplies the rows for the slot with the rest of the
// name, so the two names must be kept in step.
class TestCommandProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requestRoundTrip_data();
    void requestRoundTrip();
    void answerRoundTrip();
    void longAnswerIsCut();
    void frames_data();
    void frames();
    void malformedRequests_data();
    void malformedRequests();
    void malformedAnswers_data();
    void malformedAnswers();
    void durations_data();
    void durations();
    void clockMinutes_data();
    void clockMinutes();
    void minuteAfter_data();
    void minuteAfter();
    void commandLine_data();
    void commandLine();
    void helpAndVersion();
};

// Covers each kind of request that describe knows, with the shortest and longest values where a
// kind has limits.
void TestCommandProtocol::requestRoundTrip_data()
{
    QTest::addColumn<Request>("request");
    // A whole local minute, because the due field is written like 2026-12-16T16:30, with no room
    // for seconds or a zone. A due time with seconds could not come back equal.
    const QDateTime due(QDate(2026, 12, 16), QTime(16, 30));
    QTest::newRow("started") << Request::of(Request::Kind::Started);
    QTest::newRow("countdown 1 s") << Request::countdownOf(1);
    // The limit is 24:59:59, which is 24 * 3600 + 59 * 60 + 59 = 89999 seconds.
    QTest::newRow("countdown longest") << Request::countdownOf(CountdownMaxSeconds);
    QTest::newRow("stopwatch") << Request::of(Request::Kind::Stopwatch);
    QTest::newRow("list") << Request::of(Request::Kind::List);
    QTest::newRow("setup") << Request::of(Request::Kind::Setup);
    QTest::newRow("remind, no text")
        << remindRequest(QStringLiteral("Tea is ready"), QString(), due, ReminderSound::Default);
    // Escapes, '=' and line feeds inside values, text in other scripts.
    QTest::newRow("remind, awkward text") << remindRequest(
        QStringLiteral("a=b \\n ünï 茶"), QStringLiteral("line 1\nline=2\\\n\ttabbed\\n\\\\"), due,
        ReminderSound::On);
    QTest::newRow("remind, silent")
        << remindRequest(QStringLiteral("x"), QStringLiteral("y"), due, ReminderSound::Off);
    // The text is nothing but line feeds, and each one travels as a backslash and an n. The field
    // therefore takes twice RemindTextMax bytes, and a request of this size still has to fit in a
    // frame.
    QTest::newRow("remind, longest title and text")
        << remindRequest(QString(RemindTitleMax, QLatin1Char('t')),
                         QString(RemindTextMax, QLatin1Char('\n')), due, ReminderSound::Default);
}

void TestCommandProtocol::requestRoundTrip()
{
    QFETCH(Request, request);
    // The loop below runs over every proper prefix, the empty one included, so a reader that calls
    // a frame complete or invalid too early fails at the exact length.
    const QByteArray bytes = frame(encodeRequest(request));
    // Byte by byte, as a socket may hand it over: incomplete until the last byte.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        QCOMPARE(readFrame(QByteArrayView(bytes).first(n)).status, FrameRead::Status::Incomplete);
    const FrameRead read = readFrame(bytes);
    QCOMPARE(read.status, FrameRead::Status::Complete);
    QString error;
    const std::optional<Request> decoded = decodeRequest(read.payload, &error);
    // A failed QVERIFY2 returns from the slot, so the optional is dereferenced below only when it
    // holds a request.
    QVERIFY2(decoded, qPrintable(error));
    // The readable form is compared first because its failure message shows both texts. The
    // operator== check after it also covers what describe leaves out, such as the seconds of a
    // reminder.
    QCOMPARE(describe(*decoded), describe(request));
    QVERIFY(*decoded == request);
}

// Uses a plain loop instead of a table, so the first answer that fails ends the test and the later
// ones are not tried.
void TestCommandProtocol::answerRoundTrip()
{
    // The second answer holds a tab, a backslash, a line feed inside a line and an empty last
    // line. None of these may split a line, merge two or drop one, since the lists are compared
    // whole.
    for (const Answer &answer : {Answer::success(),
                                 Answer::success({QStringLiteral("task\t2026-12-16 16:30\tTea"),
                                                  QStringLiteral("a\\b\nc"), QString()}),
                                 Answer::failure(QStringLiteral("not available"))}) {
        const FrameRead read = readFrame(frame(encodeAnswer(answer)));
        QCOMPARE(read.status, FrameRead::Status::Complete);
        QString error;
        const std::optional<Answer> decoded = decodeAnswer(read.payload, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->ok, answer.ok);
        QCOMPARE(decoded->lines, answer.lines);
    }
}

void TestCommandProtocol::longAnswerIsCut()
{
    // A list longer than a frame holds: the lines that fit, then how many were left out.
    QStringList lines;
    // The lines are 38 to 41 characters long, about 204,000 in all. That total must stay above
    // CommandFrame::MaxPayload or nothing is cut; raising the limit past it calls for more lines
    // here. The running number makes a lost or reordered line show up.
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("2026-12-16 16:30\tmessage\tTask number %1").arg(i);
    // answerFrame does the cutting, so it is called here in place of frame(encodeAnswer()), which
    // the round trip uses.
    const QByteArray bytes = answerFrame(Answer::success(lines));
    QVERIFY(bytes.size() <= CommandFrame::HeaderSize + CommandFrame::MaxPayload);
    const FrameRead read = readFrame(bytes);
    QCOMPARE(read.status, FrameRead::Status::Complete);
    const std::optional<Answer> answer = decodeAnswer(read.payload, nullptr);
    QVERIFY(answer && answer->ok);
    // The last line is the notice, not a task. With 2000 tasks kept, the answer has 2001 lines and
    // the notice must say 3000.
    const qsizetype kept = answer->lines.size() - 1;
    // Keeps the test from passing when the cut is far too deep: without it an answer holding only
    // the notice would satisfy the comparisons below.
    QVERIFY(kept > 1000);
    QCOMPARE(answer->lines.mid(0, kept), lines.mid(0, kept));
    QCOMPARE(answer->lines.last(), QStringLiteral("(%1 more lines left out)").arg(5000 - kept));
}

// The rows follow a frame as it grows: magic, version, length, payload. They fix at which point
// the reader may give up and at which it must wait for more.
void TestCommandProtocol::frames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // The status column is an int, so frames() casts the status it reads in the same way before
    // comparing.
    const int incomplete = int(FrameRead::Status::Incomplete);
    const int invalid = int(FrameRead::Status::Invalid);
    const int complete = int(FrameRead::Status::Complete);
    const QByteArray full(CommandFrame::MaxPayload, 'x');

    QTest::newRow("nothing yet") << QByteArray() << incomplete << "";
    QTest::newRow("part of the magic") << QByteArray("CH") << incomplete << "";
    // One wrong byte is enough. The magic is compared as far as the bytes reach, so "CH" may still
    // become a frame and "G" cannot.
    QTest::newRow("wrong start at once") << QByteArray("G") << invalid << "not a Chronelle";
    QTest::newRow("the old plain line") << QByteArray("running\n") << invalid << "not a Chronelle";
    // Six bytes are the magic, the version and only two of the four length bytes, so the length
    // can't be read yet.
    QTest::newRow("part of the length") << header(1, 5).left(6) << incomplete << "";
    QTest::newRow("version 0") << header(0, 0) << invalid << "version 0";
    QTest::newRow("version 2, with a payload") << header(2, 2) + "ab" << invalid << "version 2";
    // Refused on the header alone: nothing waits for, or makes room for, 4 GiB.
    QTest::newRow("length 4 GiB - 1") << header(1, 0xffffffffu) << invalid << "too long";
    // This row and the next sit on either side of the limit: MaxPayload + 1 is refused although no
    // payload byte has arrived, and MaxPayload itself is accepted.
    QTest::newRow("one byte too long")
        << header(1, CommandFrame::MaxPayload + 1) << invalid << "too long";
    QTest::newRow("longest") << header(1, CommandFrame::MaxPayload) + full << complete << "";
    QTest::newRow("truncated payload") << header(1, 10) + "abc" << incomplete << "";
    // The header promises two bytes and three follow. The extra byte makes the whole input
    // invalid; it is not kept as the start of another frame.
    QTest::newRow("bytes after the frame") << header(1, 2) + "abc" << invalid << "follow";
    // Complete as a frame, though decodeRequest refuses an empty payload: framing and content are
    // checked separately.
    QTest::newRow("empty payload") << header(1, 0) << complete << "";
}

void TestCommandProtocol::frames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, error);
    const FrameRead read = readFrame(bytes);
    QCOMPARE(int(read.status), status);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    // The payload is compared only for a complete frame and must be exactly the bytes behind the
    // header.
    if (read.status == FrameRead::Status::Complete)
        QCOMPARE(read.payload, bytes.mid(CommandFrame::HeaderSize));
}

// Each payload is meant to break one rule, so the expected fragment shows which check refused it.
// Together the rows describe the format: UTF-8 text, every line closed by a line feed, the request
// line first, then key=value lines that the kind allows, none of them twice.
void TestCommandProtocol::malformedRequests_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("error");
    // A valid reminder on its own. Rows that append one line to it are refused because of that
    // line alone.
    const QByteArray remind("request=remind\ntitle=Tea\ndue=2026-12-16T16:30\n");

    QTest::newRow("empty") << QByteArray() << "line feed";
    QTest::newRow("no final line feed") << QByteArray("request=list") << "line feed";
    // The byte 0xff occurs nowhere in UTF-8. The payload also gives a list a title, yet the error
    // names the encoding, so that check has to come before the one for fields.
    QTest::newRow("not UTF-8") << QByteArray("request=list\ntitle=\xff\n") << "UTF-8";
    QTest::newRow("kind not first")
        << QByteArray("seconds=5\nrequest=countdown\n") << "begin with \"request\"";
    QTest::newRow("unknown kind") << QByteArray("request=shutdown\n") << "unknown request";
    QTest::newRow("line without =") << QByteArray("request=list\nhello\n") << "key=value";
    QTest::newRow("empty key") << QByteArray("request=list\n=x\n") << "key=value";
    // The key seconds is known, but only a countdown may carry it: which fields are allowed
    // depends on the kind.
    QTest::newRow("unknown field") << QByteArray("request=list\nseconds=5\n") << "unknown field";
    QTest::newRow("empty line") << QByteArray("request=list\n\n") << "key=value";
    QTest::newRow("countdown without seconds") << QByteArray("request=countdown\n") << "no seconds";
    QTest::newRow("countdown 0") << QByteArray("request=countdown\nseconds=0\n") << "from 1";
    QTest::newRow("countdown negative")
        << QByteArray("request=countdown\nseconds=-5\n") << "from 1";
    // QString::toInt would accept the plus sign, so converting the text is not enough to refuse
    // this.
    QTest::newRow("countdown +5") << QByteArray("request=countdown\nseconds=+5\n") << "from 1";
    // 90000 seconds are 25:00:00, one second past the limit of 89999.
    QTest::newRow("countdown beyond 24:59:59")
        << QByteArray("request=countdown\nseconds=90000\n") << "from 1";
    // Twenty nines don't fit in 64 bits. The value must be refused, not wrapped round into the
    // valid range.
    QTest::newRow("countdown overflowing")
        << QByteArray("request=countdown\nseconds=99999999999999999999\n") << "from 1";
    QTest::newRow("countdown twice")
        << QByteArray("request=countdown\nseconds=5\nseconds=6\n") << "twice";
    QTest::newRow("remind without title")
        << QByteArray("request=remind\ndue=2026-12-16T16:30\n") << "no title";
    QTest::newRow("remind without due")
        << QByteArray("request=remind\ntitle=Tea\n") << "no due time";
    // The title is a single space, which counts as empty.
    QTest::newRow("remind, blank title")
        << QByteArray("request=remind\ntitle= \ndue=2026-12-16T16:30\n") << "title is empty";
    // The payload holds a backslash and an n, not a raw line feed, so the line stays whole and the
    // break appears only after unescaping. A title may not contain one; a text may, as the round
    // trip shows.
    QTest::newRow("remind, title with a line feed")
        << QByteArray("request=remind\ntitle=a\\nb\ndue=2026-12-16T16:30\n") << "line break";
    // The length is given because a QByteArray built from a plain literal would stop at the NUL.
    // The nine bytes are "text=", a, NUL, b and the line feed.
    QTest::newRow("remind, NUL in the text")
        << remind + QByteArray("text=a\0b\n", 9) << "control character";
    QTest::newRow("remind, title too long")
        << "request=remind\ntitle=" + QByteArray(RemindTitleMax + 1, 'a') +
               "\ndue=2026-12-16T16:30\n"
        << "longer than";
    QTest::newRow("remind, text too long")
        << remind + "text=" + QByteArray(RemindTextMax + 1, 'a') + "\n"
        << "longer than";
    QTest::newRow("remind, month 13")
        << QByteArray("request=remind\ntitle=Tea\ndue=2026-13-01T10:00\n") << "local minute";
    // The due time has exactly one form. Seconds are refused here, and so is a one-digit hour in
    // the next row, although the command line accepts 9:05.
    QTest::newRow("remind, with seconds")
        << QByteArray("request=remind\ntitle=Tea\ndue=2026-12-16T16:30:00\n") << "local minute";
    QTest::newRow("remind, 9:05 unpadded")
        << QByteArray("request=remind\ntitle=Tea\ndue=2026-12-16T9:05\n") << "local minute";
    QTest::newRow("remind, unknown sound") << remind + "sound=loud\n"
                                           << "on, off or default";
    QTest::newRow("remind, unknown escape") << remind + "text=\\x\n"
                                            << "escape";
    // The line feed ends the line and is not swallowed by the backslash before it, which is left
    // with nothing to escape.
    QTest::newRow("remind, final backslash") << remind + "text=a\\\n"
                                             << "escape";
    QTest::newRow("remind, title twice") << remind + "title=Coffee\n"
                                         << "twice";
}

void TestCommandProtocol::malformedRequests()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!decodeRequest(payload, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
}

void TestCommandProtocol::malformedAnswers_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("error");
    QTest::newRow("neither ok nor error") << QByteArray("answer=maybe\n") << "neither";
    QTest::newRow("a request instead") << QByteArray("request=list\n") << "begin with";
    QTest::newRow("unknown field") << QByteArray("answer=ok\nline=a\nmore=b\n") << "unknown field";
    // 0xc3 opens a two-byte sequence, and a line feed can't be its second byte.
    QTest::newRow("not UTF-8") << QByteArray("answer=ok\nline=\xc3\n") << "UTF-8";
}

void TestCommandProtocol::malformedAnswers()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!decodeAnswer(payload, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
}

// Two forms are accepted: numbers with the units h, m and s, in that order and each at most once,
// or hours:minutes:seconds with two digits for the last two.
void TestCommandProtocol::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // -1: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("10m") << "10m" << 600 << "";
    QTest::newRow("90s") << "90s" << 90 << "";
    QTest::newRow("1h30m") << "1h30m" << 5400 << "";
    QTest::newRow("1h30m15s") << "1h30m15s" << 5415 << "";
    // Units may be in capitals and the middle one may be left out: 2 * 3600 + 5 = 7205.
    QTest::newRow("2H5S") << "2H5S" << 7205 << "";
    QTest::newRow("00:25:00") << "00:25:00" << 1500 << "";
    QTest::newRow("1:02:03") << "1:02:03" << 3723 << "";
    QTest::newRow("longest countdown") << "24:59:59" << CountdownMaxSeconds << "";
    // Well formed but 90000 seconds long, so the message gives the limit instead of calling it no
    // duration. Zero has its own message in the same way.
    QTest::newRow("a second more") << "25:00:00" << -1 << "longer than 24:59:59";
    QTest::newRow("in units, too long") << "90000s" << -1 << "longer than";
    QTest::newRow("zero") << "0s" << -1 << "zero";
    QTest::newRow("zero clock") << "00:00:00" << -1 << "zero";
    QTest::newRow("0h0m") << "0h0m" << -1 << "zero";
    QTest::newRow("negative") << "-5m" << -1 << "not a duration";
    QTest::newRow("empty") << "" << -1 << "not a duration";
    QTest::newRow("no unit") << "600" << -1 << "not a duration";
    QTest::newRow("unit without number") << "m" << -1 << "not a duration";
    QTest::newRow("units out of order") << "30m1h" << -1 << "not a duration";
    QTest::newRow("unit twice") << "5m5m" << -1 << "not a duration";
    QTest::newRow("unknown unit") << "5d" << -1 << "not a duration";
    QTest::newRow("space") << "5 m" << -1 << "not a duration";
    QTest::newRow("minutes:seconds only") << "25:00" << -1 << "not a duration";
    QTest::newRow("60 minutes") << "00:60:00" << -1 << "not a duration";
    QTest::newRow("one-digit seconds") << "00:25:0" << -1 << "not a duration";
    // A number too large to convert counts as malformed, not as too long, unlike 90000s above.
    QTest::newRow("huge number") << "99999999999999999999s" << -1 << "not a duration";
    QTest::newRow("fraction") << "1.5m" << -1 << "not a duration";
}

void TestCommandProtocol::durations()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QFETCH(QString, error);
    QString why;
    const std::optional<qint32> parsed = parseDuration(text, CountdownMaxSeconds, &why);
    // -1 can stand for a refusal because zero and negative durations are refused, so no parsed
    // value can equal it.
    QCOMPARE(parsed.value_or(-1), seconds);
    QVERIFY2(why.contains(error), qPrintable(why));
}

// The due time is the next moment the given minute begins, strictly after now: today if it is
// still ahead, otherwise tomorrow.
void TestCommandProtocol::clockMinutes_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("due"); // invalid: refused
    const QDateTime afternoon = utc(2026, 12, 16, 16, 29, 59);
    QTest::newRow("later today") << afternoon << "16:30" << utc(2026, 12, 16, 16, 30);
    QTest::newRow("the minute begun: tomorrow")
        << utc(2026, 12, 16, 16, 30, 0) << "16:30" << utc(2026, 12, 17, 16, 30);
    QTest::newRow("earlier: tomorrow") << afternoon << "9:05" << utc(2026, 12, 17, 9, 5);
    QTest::newRow("midnight from late evening")
        << utc(2026, 12, 16, 23, 50) << "00:00" << utc(2026, 12, 17, 0, 0);
    // At 23:59:30 the minute 23:59 has already begun, so the next one is a day later, in the new
    // year.
    QTest::newRow("over the year's end")
        << utc(2026, 12, 31, 23, 59, 30) << "23:59" << utc(2027, 1, 1, 23, 59);
    QTest::newRow("over the 29th of February")
        << utc(2028, 2, 28, 12, 0) << "11:00" << utc(2028, 2, 29, 11, 0);
    for (const char *bad :
         {"24:00", "16:60", "16:3", "1630", "16:30:00", "", "-1:30", "a:bc", "016:30"})
        QTest::newRow(bad) << afternoon << QString::fromLatin1(bad) << QDateTime();
    // Every part of a time is all digits: a number followed by anything else is no time.
    for (const char *bad : {"16:3x", "09:5?", "1x:30", "16:3 ", " 9:30", "9 :30", "+9:30", "9:+3"})
        QTest::newRow(bad) << afternoon << QString::fromLatin1(bad) << QDateTime();
    // Arabic-Indic digits spelling 16:30. QChar::isDigit accepts them, so the parser has to test
    // for 0 to 9 itself.
    QTest::newRow("digits of another script")
        << afternoon << QStringLiteral("\u0661\u0666:\u0663\u0660") << QDateTime();
    // Tomorrow's 02:30 does not exist where the clocks go forward at 02:00.
    const QTimeZone berlin("Europe/Berlin");
    // A system without time zone data gives an invalid zone, and the row is then left out. The
    // clocks in Berlin change on 29 March 2026, and at noon on the 28th 02:30 has passed, so only
    // that missing time is left to choose.
    if (berlin.isValid())
        QTest::newRow("skipped by the clocks going forward")
            << QDateTime(QDate(2026, 3, 28), QTime(12, 0), berlin) << "02:30" << QDateTime();
}

void TestCommandProtocol::clockMinutes()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(QDateTime, due);
    QString why;
    const std::optional<QDateTime> parsed = parseClockMinute(text, now, &why);
    // A refusal becomes an invalid QDateTime, which equals the invalid one in the table. The next
    // line then asks for a reason exactly when the time was refused.
    QCOMPARE(parsed.value_or(QDateTime()), due);
    QCOMPARE(why.isEmpty(), due.isValid());
}

void TestCommandProtocol::minuteAfter_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QDateTime>("due");
    // The seconds of the sum are dropped: 16:27:40 plus 300 seconds is 16:32:40, which gives
    // 16:32, not 16:33.
    QTest::newRow("5m at :40") << utc(2026, 12, 16, 16, 27, 40) << 300 << utc(2026, 12, 16, 16, 32);
    QTest::newRow("5m on the minute")
        << utc(2026, 12, 16, 16, 27) << 300 << utc(2026, 12, 16, 16, 32);
    // Within the minute begun: the next one, which the program has yet to look at.
    QTest::newRow("30s at :10") << utc(2026, 12, 16, 16, 27, 10) << 30 << utc(2026, 12, 16, 16, 28);
    QTest::newRow("over midnight") << utc(2026, 12, 31, 23, 58) << 3600 << utc(2027, 1, 1, 0, 58);
}

void TestCommandProtocol::minuteAfter()
{
    QFETCH(QDateTime, now);
    QFETCH(int, seconds);
    QFETCH(QDateTime, due);
    // The leading :: is needed, because inside this slot the plain name means the slot itself,
    // which takes no arguments.
    QCOMPARE(::minuteAfter(now, seconds), due);
}

// The expected dates and times are worked out from the moment fixed in commandLine(), 16:27:40 on
// 16 December 2026. Changing one means changing the other.
void TestCommandProtocol::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the request, "start", or "error: <part of the text>"
    // Puts a program path in front, as the parser expects the full argument list with the program
    // first.
    const auto args = [](std::initializer_list<const char *> list) {
        QStringList out{QStringLiteral("/usr/bin/chronelle")};
        for (const char *a : list)
            out << QString::fromUtf8(a);
        return out;
    };
    QTest::newRow("plain start") << args({}) << "start";
    // The values xcb and abc must go through with their options, not be reported as stray
    // arguments.
    QTest::newRow("Qt's own options pass")
        << args({"-platform", "xcb", "-session", "abc"}) << "start";
    QTest::newRow("countdown") << args({"--countdown", "10m"}) << "countdown 600";
    QTest::newRow("countdown=") << args({"--countdown=00:25:00"}) << "countdown 1500";
    QTest::newRow("stopwatch") << args({"--stopwatch"}) << "stopwatch";
    QTest::newRow("list") << args({"--list"}) << "list";
    QTest::newRow("setup") << args({"--setup"}) << "setup";
    QTest::newRow("remind in") << args({"--remind", "Tea is ready", "--in", "5m"})
                               << "remind [Tea is ready] [] 2026-12-16 16:32 sound 0";
    // 9:00 has passed by 16:27:40, so the reminder falls on the 17th. The line feed in the text is
    // allowed.
    QTest::newRow("remind at, text, sound")
        << args({"--remind", "Call", "--at", "9:00", "--text", "Bob\nat home", "--sound"})
        << "remind [Call] [Bob\nat home] 2026-12-17 09:00 sound 1";
    // The options may come in any order, and 16:45 is still ahead, so the date stays the 16th.
    QTest::newRow("remind, no sound") << args({"--no-sound", "--at", "16:45", "--remind", "x"})
                                      << "remind [x] [] 2026-12-16 16:45 sound 2";

    QTest::newRow("unknown option") << args({"--snooze"}) << "error: Unknown option 'snooze'";
    QTest::newRow("countdown without value") << args({"--countdown"}) << "error: Missing value";
    QTest::newRow("bad duration") << args({"--countdown", "soon"})
                                  << "error: --countdown: \"soon\" is not a duration";
    QTest::newRow("countdown zero") << args({"--countdown", "0m"}) << "error: zero";
    // A value that begins with a dash is still read as the value of the option before it, so the
    // complaint is about the duration and not about an unknown option.
    QTest::newRow("countdown negative")
        << args({"--countdown", "-5m"}) << "error: --countdown: \"-5m\" is not a duration";
    QTest::newRow("countdown too long")
        << args({"--countdown", "25h"}) << "error: longer than 24:59:59";
    QTest::newRow("two commands") << args({"--stopwatch", "--list"}) << "error: one command";
    // --setup counts as a command, so it can't be combined with another one.
    QTest::newRow("setup and a command")
        << args({"--setup", "--stopwatch"}) << "error: one command";
    QTest::newRow("command twice") << args({"--list", "--list"}) << "error: --list is given twice";
    QTest::newRow("stray argument")
        << args({"--list", "now"}) << "error: unexpected argument 'now'";
    QTest::newRow("--in alone") << args({"--in", "5m"}) << "error: --in goes with --remind";
    QTest::newRow("--sound with countdown")
        << args({"--countdown", "5m", "--sound"}) << "error: --sound goes with --remind";
    QTest::newRow("remind without time")
        << args({"--remind", "Tea"}) << "error: either --in or --at";
    QTest::newRow("remind with both times")
        << args({"--remind", "Tea", "--in", "5m", "--at", "17:00"}) << "error: either --in or --at";
    QTest::newRow("remind, both sounds")
        << args({"--remind", "Tea", "--in", "5m", "--sound", "--no-sound"})
        << "error: exclude each other";
    QTest::newRow("remind, empty title")
        << args({"--remind", "", "--in", "5m"}) << "error: --remind: the reminder's title is empty";
    QTest::newRow("remind, bad time") << args({"--remind", "Tea", "--at", "25:00"})
                                      << "error: --at: \"25:00\" is not a time of day";
    QTest::newRow("remind, bad wait")
        << args({"--remind", "Tea", "--in", "5"}) << "error: --in: \"5\" is not a duration";
    // Line feeds are allowed in a text, but other control characters such as 0x1b are refused,
    // here before any request is made.
    QTest::newRow("remind, control character")
        << args({"--remind", "Tea", "--in", "5m", "--text", "a\x1b[2Jb"})
        << "error: --text: the reminder's text holds";
}

void TestCommandProtocol::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const QDateTime now(QDate(2026, 12, 16), QTime(16, 27, 40));
    const CommandLine parsed = parseCommandLine(arguments, now);
    if (expected.startsWith(QLatin1String("error: "))) {
        QCOMPARE(parsed.outcome, CommandLine::Outcome::Fail);
        QVERIFY2(parsed.text.startsWith(QLatin1String("chronelle: ")), qPrintable(parsed.text));
        // mid(7) drops the "error: " marker, which belongs to the table and not to the program's
        // message.
        QVERIFY2(parsed.text.contains(expected.mid(7)), qPrintable(parsed.text));
        QVERIFY(parsed.text.contains(QLatin1String("--help")));
        // A failed parse must not carry a request, not even a partly filled one.
        QVERIFY(!parsed.request);
        return;
    }
    QVERIFY2(parsed.outcome == CommandLine::Outcome::Run, qPrintable(parsed.text));
    // Run without a request means a plain start, which the table writes as "start".
    QCOMPARE(parsed.request ? describe(*parsed.request) : QStringLiteral("start"), expected);
}

void TestCommandProtocol::helpAndVersion()
{
    const QDateTime now(QDate(2026, 12, 16), QTime(16, 27, 40));
    for (const char *option : {"--help", "-h"}) {
        // --list is added to show that help wins over a command: the outcome is Print, not Run.
        // The usage line must show the program's name without the directory it was started from.
        const CommandLine help = parseCommandLine(
            {QStringLiteral("/opt/chronelle"), QLatin1String(option), QStringLiteral("--list")},
            now);
        QCOMPARE(help.outcome, CommandLine::Outcome::Print);
        QVERIFY2(help.text.startsWith(QLatin1String("Usage: chronelle [options]")),
                 qPrintable(help.text));
        for (const char *shown :
             {"--countdown <duration>", "--stopwatch", "--remind <title>", "--in <duration>",
              "--at <time>", "--text <text>", "--no-sound", "--list", "--setup", "--version"})
            QVERIFY2(help.text.contains(QLatin1String(shown)), shown);
        // Qt's own options work but are not the program's to explain.
        QVERIFY(!help.text.contains(QLatin1String("platform")));
    }
    const CommandLine version = parseCommandLine({QStringLiteral("chronelle"), "--version"}, now);
    QCOMPARE(version.outcome, CommandLine::Outcome::Print);
    // The number comes from Product::Version, so a new release needs no change here. The text ends
    // with its own line feed.
    QCOMPARE(version.text, QStringLiteral("Chronelle %1\n").arg(QLatin1String(Product::Version)));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file; without it the
// meta-object code would be missing when linking.
QTEST_GUILESS_MAIN(TestCommandProtocol)
#include "tst_command_protocol.moc"
