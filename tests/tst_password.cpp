/*
 * Checks how a password becomes a stored line of digits, how such a line is judged and matched,
 * and how it is kept in a file. The encoding tests hash a password and feed the line, whole or
 * altered, to the matching and classifying functions. The file tests use a new temporary folder
 * each time, so they share no state, and check the bytes, the permissions and the errors. Most
 * hashing asks for the minimum cost to stay quick; the default cost is used where the cost itself
 * is under test.
 */
#include "core/password.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void storedLine();
    void storedLines_data();
    void storedLines();
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void writeFailures_data();
    void writeFailures();
};

namespace {

using Mutation = std::function<QString(QString)>;

// Replaces `count` characters at `at`.
Mutation replaced(int at, int count, const QString &with)
{
    // The captures are copies because the function outlives this call: it is stored in a table row
    // and run later. The line also comes by value, so replacing in place leaves the caller's line
    // alone.
    return [=](QString line) { return line.replace(at, count, with); };
}

// A file that cannot be opened reads as empty, so comparing with expected bytes fails rather than
// passing unnoticed.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// stray special bit shows too. A failed stat gives -1, which equals no real mode.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

void TestPassword::matching_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    const QString secret = QStringLiteral("Secret7");
    QTest::newRow("same password") << secret << secret << true;
    QTest::newRow("letter case changed") << secret << QStringLiteral("secret7") << false;
    QTest::newRow("one more character") << secret << QStringLiteral("Secret77") << false;
    QTest::newRow("one character fewer") << secret << QStringLiteral("Secret") << false;
    QTest::newRow("nothing typed") << secret << QString() << false;
    QTest::newRow("beyond Latin-1")
        << QStringLiteral("Zürich-€5-日本") << QStringLiteral("Zürich-€5-日本") << true;
    // Only ü against u differs here; a comparison that folded accents would wrongly accept it.
    QTest::newRow("similar beyond Latin-1")
        << QStringLiteral("Zürich-€5") << QStringLiteral("Zurich-€5") << false;
    QTest::newRow("empty matches empty") << QString() << QString() << true;
    QTest::newRow("no password, something typed") << QString() << QStringLiteral("x") << false;
}

void TestPassword::matching()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, matches);

    const std::optional<QString> stored = encodePassword(password, PasswordCost::minimum());
    QVERIFY(stored);
    // An empty password is not hashed into a line of digits but stored as an empty one, which
    // means no password is set.
    QCOMPARE(stored->isEmpty(), password.isEmpty());
    QCOMPARE(passwordMatches(typed, *stored), matches);
}

// The stored line: digits only and of one length, different for every hash of the same password
// (a fresh salt), made with the real cost unless told otherwise, and never holding the password.
void TestPassword::storedLine()
{
    // A password of digits gives the last check on it a meaning: the line holds nothing but
    // digits, so a password with letters could never show up in it.
    const QString password = QStringLiteral("123456");
    const std::optional<QString> first = encodePassword(password);
    const std::optional<QString> second = encodePassword(password);
    QVERIFY(first && second);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QVERIFY(digits.match(*first).hasMatch());
    QCOMPARE(first->size(), second->size());
    QVERIFY(*first != *second);
    QVERIFY(passwordMatches(password, *first));
    QVERIFY(passwordMatches(password, *second));
    QVERIFY(!first->contains(password));

    // The cost is written into the line: the default one costs far more than the cheapest.
    const std::optional<QString> cheap = encodePassword(password, PasswordCost::minimum());
    QVERIFY(cheap);
    // Each field has a fixed width, so a cheaper cost changes digits but not the length.
    QCOMPARE(cheap->size(), first->size());
    const PasswordCost real = PasswordCost::interactive();
    // The number is padded with zeros to ten digits, as in the line: 67108864 is looked for as
    // 0067108864.
    QVERIFY(first->contains(QStringLiteral("%1").arg(real.memoryBytes, 10, 10, QLatin1Char('0'))));
    QVERIFY(real.memoryBytes >= 64ull * 1024 * 1024);
}

// The stored lines the program may meet, each made from a line written for "Secret7" with the
// cheapest cost: what it holds, and whether "Secret7" opens it. A line this program did not
// write matches no password, not even the one it came from; a cost beyond what the program
// writes is refused before it is spent.
void TestPassword::storedLines_data()
{
    // Each row holds a function instead of a finished line, because storedLines() applies it to a
    // line hashed afresh with a random salt.
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<StoredPassword>("kind");
    QTest::addColumn<bool>("matches");

    // Padding to ten digits makes a value fill its field exactly, so the replacement does not
    // shift the fields after it. 1 GiB is 1073741824, which already has ten digits.
    const auto digits = [](quint64 value) {
        return QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
    };
    const PasswordCost most = PasswordCost::interactive();
    const Mutation asWritten = [](QString l) { return l; };
    const auto readable = StoredPassword::Readable, damaged = StoredPassword::Damaged;

    QTest::newRow("empty: no password")
        << Mutation([](QString) { return QString(); }) << StoredPassword::None << false;
    QTest::newRow("as written, cheapest cost") << asWritten << readable << true;
    // The line handed in is dropped and a new one made at the default cost. Should hashing fail,
    // the empty line that results is of kind None and the row fails.
    QTest::newRow("as written, interactive cost") << Mutation([](QString) {
        return encodePassword(QStringLiteral("Secret7")).value_or(QString());
    }) << readable << true;
    // The cost this program writes is the most a line may ask for.
    QTest::newRow("interactive cost, another hash") << Mutation([=](QString l) {
        // Operations start at 2 and memory at 12, so one replacement of 20 characters covers both.
        // Salt and hash still belong to the cheapest cost: the line is well formed, but hashing
        // "Secret7" at the new cost gives another result.
        return l.replace(2, 20, digits(most.operations) + digits(most.memoryBytes));
    }) << readable << false;
    // The limit is inclusive: the interactive amount itself is accepted in the row above, and a
    // single byte more makes the line damaged.
    QTest::newRow("memory one byte beyond")
        << replaced(12, 10, digits(most.memoryBytes + 1)) << damaged << false;
    QTest::newRow("memory 1 GiB") << replaced(12, 10, digits(1ull << 30)) << damaged << false;
    QTest::newRow("memory beyond reason")
        << replaced(12, 10, QStringLiteral("9999999999")) << damaged << false;
    QTest::newRow("memory too small")
        << replaced(12, 10, QStringLiteral("0000000001")) << damaged << false;
    QTest::newRow("operations one beyond")
        << replaced(2, 10, digits(most.operations + 1)) << damaged << false;
    QTest::newRow("operations beyond reason")
        << replaced(2, 10, QStringLiteral("9999999999")) << damaged << false;
    QTest::newRow("no operations")
        << replaced(2, 10, QStringLiteral("0000000000")) << damaged << false;

    // algorithm (2) | operations (10) | memory (10) | salt (48) | hash (96)
    QTest::newRow("one digit short")
        << Mutation([](QString l) { return l.chopped(1); }) << damaged << false;
    QTest::newRow("one digit more")
        << Mutation([](QString l) { return l + QLatin1Char('0'); }) << damaged << false;
    // Position 40 lies in the salt, which runs from 22 to 69. The length stays right, so only a
    // check of each character can catch this.
    QTest::newRow("a letter") << replaced(40, 1, QStringLiteral("a")) << damaged << false;
    QTest::newRow("a space inside") << replaced(40, 1, QStringLiteral(" ")) << damaged << false;
    // The salt starts at 2 + 10 + 10 = 22 and gives each byte three digits, so 48 digits hold 16
    // bytes. 256 fits the three digits but not a byte.
    QTest::newRow("salt byte above 255")
        << replaced(22, 3, QStringLiteral("256")) << damaged << false;
    // The hash starts at 22 + 48 = 70, so this alters its first byte; 96 digits hold 32 bytes.
    QTest::newRow("hash byte above 255")
        << replaced(70, 3, QStringLiteral("999")) << damaged << false;
    QTest::newRow("unknown algorithm") << replaced(0, 2, QStringLiteral("01")) << damaged << false;
    // The last hash byte becomes another byte (still 0..255, so the line stays readable:
    // the salt is random, and a flipped digit could make "259").
    QTest::newRow("hash changed") << Mutation([](QString l) {
        // The last byte sits at 166 - 3 = 163. Adding one modulo 256 always gives a different
        // valid byte: 007 becomes 008, and 255 wraps to 000.
        const int last = QStringView(l).right(3).toInt();
        return l.replace(163, 3,
                         QStringLiteral("%1").arg((last + 1) % 256, 3, 10, QLatin1Char('0')));
    }) << readable << false;
    QTest::newRow("an old-style code")
        << Mutation([](QString) { return QStringLiteral("4711"); }) << damaged << false;
}

void TestPassword::storedLines()
{
    QFETCH(Mutation, mutate);
    QFETCH(StoredPassword, kind);
    QFETCH(bool, matches);
    const QString password = QStringLiteral("Secret7");
    const std::optional<QString> written = encodePassword(password, PasswordCost::minimum());
    QVERIFY(written);
    // 2 + 10 + 10 + 48 + 96 = 166. The mutations work at fixed positions, so a change of layout
    // has to stop the test here, before they alter the wrong field.
    QCOMPARE(written->size(), 166);
    const QString line = mutate(*written);
    QCOMPARE(storedPasswordKind(line), kind);
    QCOMPARE(passwordMatches(password, line), matches);
    // Nothing typed opens only the empty line.
    QCOMPARE(passwordMatches(QString(), line), kind == StoredPassword::None);
}

void TestPassword::reading_data()
{
    QTest::addColumn<QString>("file"); // "none", "readable" or "unreadable"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString readable = QStringLiteral("readable");
    QTest::newRow("no file") << QStringLiteral("none") << QByteArray() << QString();
    QTest::newRow("unreadable file")
        << QStringLiteral("unreadable") << QByteArray("0123\r\n") << QString();
    QTest::newRow("empty file") << readable << QByteArray() << QString();
    // Only the first line counts, even when it is empty: the digits on the second must not be
    // picked up instead.
    QTest::newRow("empty first line") << readable << QByteArray("\r\n0123\r\n") << QString();
    QTest::newRow("line and CR LF") << readable << QByteArray("0123\r\n") << QStringLiteral("0123");
    QTest::newRow("LF only, more lines")
        << readable << QByteArray("0123\n456\n") << QStringLiteral("0123");
    // A lone CR ends the line as well. Reading up to LF only would return the CR and the 456 too.
    QTest::newRow("CR only") << readable << QByteArray("0123\r456") << QStringLiteral("0123");
    QTest::newRow("no line break") << readable << QByteArray("0123") << QStringLiteral("0123");
}

void TestPassword::reading()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Permission bits do not keep root from reading, so the row could not show a failed read. The
    // effective user is asked for because that is the one file access goes by.
    if (file == QLatin1String("unreadable") && ::geteuid() == 0)
        QSKIP("root reads any file");

    QTemporaryDir dir;
    // The file name is appended directly, so the folder path has to end in a slash.
    const QString appPath = dir.path() + QLatin1Char('/');
    const QString path = appPath + QLatin1String(PasswordFileName);
    if (file != QLatin1String("none"))
        QVERIFY(writeFile(path, bytes));
    // The bytes go in first; then the owner keeps the right to write but not to read, so opening
    // the file for reading fails.
    if (file == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    QCOMPARE(readPassword(appPath), expected);
    // No folder to keep state in: no password either.
    QCOMPARE(readPassword(QString()), QString());
}

void TestPassword::writing_data()
{
    QTest::addColumn<QString>("line");
    // Far shorter than the 166 digits of a real line: writing and reading carry the text as it is,
    // and judging its form is left to storedPasswordKind().
    QTest::newRow("a password") << QStringLiteral("02000000000101234");
    // Removing the protection does not delete the file; it leaves one that holds just CR LF, which
    // reads back as empty.
    QTest::newRow("protection removed") << QString();
}

// The line goes in with CR LF, readable by the user alone, into a state folder made on demand,
// and reads back as written.
void TestPassword::writing()
{
    QFETCH(QString, line);
    QTemporaryDir dir;
    // The temporary folder exists but "state" in it does not, so writePassword() has to create it,
    // and with mode 0700.
    const QString appPath = dir.path() + QStringLiteral("/state/");
    const QString file = appPath + QLatin1String(PasswordFileName);

    QString error;
    QVERIFY2(writePassword(appPath, line, &error), qPrintable(error));
    // The raw bytes are compared, since readPassword() strips the line break and could not show
    // which one was written.
    QCOMPARE(readFile(file), line.toLatin1() + "\r\n");
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(appPath), 0700);
    QCOMPARE(readPassword(appPath), line);
}

// A write that fails says so and leaves what was there.
void TestPassword::writeFailures_data()
{
    QTest::addColumn<QString>("setup"); // what stands in the way

    QTest::newRow("no state folder") << QStringLiteral("none");
    QTest::newRow("read-only file") << QStringLiteral("read-only");
    QTest::newRow("folder others may write") << QStringLiteral("shared folder");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
}

void TestPassword::writeFailures()
{
    QFETCH(QString, setup);
    if (setup == QLatin1String("read-only") && ::geteuid() == 0)
        QSKIP("root may write a read-only file");

    QTemporaryDir dir;
    QString appPath = dir.path() + QLatin1Char('/');
    const QString file = appPath + QLatin1String(PasswordFileName);
    const QByteArray old("0123\r\n");
    if (setup == QLatin1String("none")) {
        // An empty path means there is no folder to keep state in. The write must fail rather than
        // fall back to the current folder.
        appPath.clear();
    } else if (setup == QLatin1String("folder")) {
        // A folder takes the very name of the password file, so no file can be written there.
        QVERIFY(QDir().mkdir(file));
    } else {
        QVERIFY(writeFile(file, old));
        // Here the folder stays writable, so swapping in a new file by renaming would work; the
        // write must be refused all the same. In the shared folder it is the reverse: the file
        // itself is writable, and the folder's mode 0777 has to be the reason for refusing.
        if (setup == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        else
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    }

    QString error;
    QVERIFY(!writePassword(appPath, QStringLiteral("98765"), &error));
    QVERIFY(!error.isEmpty());
    // Only these two setups have an old file to lose: its bytes must be unchanged and the message
    // must name it. For the others a message that is not empty is enough.
    if (setup == QLatin1String("read-only") || setup == QLatin1String("shared folder")) {
        QVERIFY2(error.contains(file), qPrintable(error));
        QCOMPARE(readFile(file), old);
    }
}

// The guiless main runs the tests without a display, which is enough for strings and files.
QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
