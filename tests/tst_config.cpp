/*
 * Checks the Config record as a 68-byte image, then the code that loads and saves it, picks the
 * program's folders and tidies up after an interrupted save. Most tests come in pairs: a function
 * ending in _data lists rows, and the slot of the same name runs once per row and fetches the
 * columns by name. Each test works in its own temporary folder and compares raw bytes, paths or
 * mode bits instead of asking the code under test to confirm its own work. Where a test narrows
 * permissions or changes the umask, it undoes that before the main checks, because a failing check
 * returns from the function at once.
 */
#include "core/config.h"
#include "core/state_folder.h"
#include "core/tasks.h"
#include "fakes/core_fakes.h"
#include "fixtures/child_process.h"
#include "fixtures/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies the whole object as it lies in memory, including bytes that belong to no named field, so
// two records compare equal only if their reserved bytes match too.
QByteArray bytesOf(const Config &c)
{
    return QByteArray(reinterpret_cast<const char *>(&c), sizeof c);
}

// The copy takes sizeof(Config) bytes without looking at the array's length, so callers must pass
// at least that many. The tests here pass 68.
Config configOf(const QByteArray &bytes)
{
    Config c;
    std::memcpy(&c, bytes.constData(), sizeof c);
    return c;
}

// Writes `value` little-endian into `width` bytes at `offset`, as a hand-made file would hold it.
void putLE(QByteArray &image, int offset, int width, qint64 value)
{
    // The lowest byte goes first. For -123456789, which is 0xF8A432EB in 32 bits, the four bytes
    // written are EB 32 A4 F8. Bytes outside the width stay as they were.
    for (int i = 0; i < width; ++i)
        image[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Builds one map entry from a member's name: the name as text, and a function reading that member.
// Using the same token for both keeps key and member from drifting apart. The cast to qint64 lets
// fields of different types share one function type.
#define FIELD(name)                                                                                \
    {                                                                                              \
#name, [](const Config &c) { return qint64(c.name); }                                      \
    }
// Holds the same 28 names as the rows in fieldLayout_data(). A new field needs an entry in both
// places: at() throws for a row whose name is absent here, and a field without a row is not
// checked at its own offset.
const std::map<QString, std::function<qint64(const Config &)>> kFields = {
    FIELD(ClockLeft),         FIELD(ClockTop),           FIELD(ShowMode),
    FIELD(Autorun),           FIELD(ThemeIndex),         FIELD(DeltaBrightness),
    FIELD(DeltaHue),          FIELD(TipIndex),           FIELD(ShowTips),
    FIELD(PointerStyle),      FIELD(HourAlarm),          FIELD(HourSound),
    FIELD(PointerSkin),       FIELD(DigitalSkin),        FIELD(Hour24),
    FIELD(ShowDate),          FIELD(ShowSecond),         FIELD(StopwatchSkin),
    FIELD(Stopwatch2dp),      FIELD(StopwatchAlarm),     FIELD(StopwatchAlarmMins),
    FIELD(StopwatchSound),    FIELD(CountdownSkin),      FIELD(CountdownAlarm),
    FIELD(CountdownZeroOnly), FIELD(CountdownAlarmMins), FIELD(CountdownSound),
    FIELD(CountdownStart),
};
#undef FIELD

} // namespace

// Qt Test runs the private slots as tests in the order declared, and pairs a slot with its rows by
// the _data suffix, so both names of a pair must change together.
class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void fieldLayout_data();
    void fieldLayout();
    void loadFile_data();
    void loadFile();
    void saveWritesWholeRecordAndAutostart();
    void failedSaveReported_data();
    void failedSaveReported();
    void linkedConfigNotFollowed();
    void privateWhateverUmask();
    void folderRule_data();
    void folderRule();
    void appPath_data();
    void appPath();
    void shippedPath_data();
    void shippedPath();
    void leftoversRemoved_data();
    void leftoversRemoved();
    void setAsideLibraryPutBack();
};

// Each row states where one field lies in the file. These offsets are the file format: moving one
// would make settings already on disk read back as different values.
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
        {"ClockLeft", 0, 4, -123456789},
        {"ClockTop", 4, 4, 0x12345678},
        {"ShowMode", 8, 1, 3},
        {"Autorun", 9, 1, 1},
        {"ThemeIndex", 12, 1, 4},
        {"DeltaBrightness", 16, 4, -100},
        {"DeltaHue", 20, 4, 0x01020364},
        {"TipIndex", 24, 4, 0x7F6E5D4C},
        {"ShowTips", 28, 1, 1},
        {"PointerStyle", 32, 1, 1},
        {"HourAlarm", 33, 1, 1},
        {"HourSound", 34, 1, 23},
        {"PointerSkin", 35, 1, 7},
        {"DigitalSkin", 36, 1, 3},
        {"Hour24", 37, 1, 1},
        {"ShowDate", 38, 1, 1},
        {"ShowSecond", 39, 1, 1},
        {"StopwatchSkin", 40, 1, 2},
        {"Stopwatch2dp", 41, 1, 1},
        {"StopwatchAlarm", 42, 1, 1},
        {"StopwatchAlarmMins", 44, 4, 0x1E0A0B0C},
        {"StopwatchSound", 48, 1, 17},
        {"CountdownSkin", 52, 1, 1},
        {"CountdownAlarm", 53, 1, 1},
        {"CountdownZeroOnly", 54, 1, 1},
        {"CountdownAlarmMins", 56, 4, 0x0D0E0F1E},
        {"CountdownSound", 60, 1, 22},
        {"CountdownStart", 64, 4, 86399},
    };
    for (const auto &r : rows)
        QTest::newRow(r.field) << QString::fromLatin1(r.field) << r.offset << r.width << r.value;
}

// Plants one field in a zeroed record and reads it back through the struct. ClockTop, for example,
// puts 78 56 34 12 at offsets 4 to 7 and must read as 0x12345678.
void TestConfig::fieldLayout()
{
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);

    QByteArray image(68, '\0');
    putLE(image, offset, width, value);
    const Config config = configOf(image);
    QCOMPARE(kFields.at(field)(config), value);
    // The remaining fields must still read zero, which catches two fields sharing a byte or one
    // reaching into its neighbour.
    for (const auto &[other, read] : kFields)
        if (other != field)
            QCOMPARE(read(config), qint64(0));
    // Going back to bytes must give the same image. The comparison includes the length, so it also
    // pins the record's size at 68.
    QCOMPARE(bytesOf(config), image);
}

void TestConfig::loadFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected"); // the record after loading over `before`

    // Fills the record with A0 to AF over and over. No byte is zero, so a byte the load left alone
    // can be told from one it cleared. loadFile() builds the same pattern and the two must stay
    // equal.
    QByteArray before(68, '\0');
    for (int i = 0; i < 68; ++i)
        before[i] = char(0xA0 + i % 16);
    // Byte i holds i + 1, so each byte shows which file position it came from: the last one that
    // fits in the record is 68, and 69 to 100 must be dropped.
    QByteArray full(100, '\0');
    for (int i = 0; i < 100; ++i)
        full[i] = char(i + 1);
    QByteArray withReserved(68, '\0');
    // These 16 offsets are the gaps between the fields listed in fieldLayout_data(). Values found
    // there must survive a load and a save although no field reads them.
    for (int offset : {10, 11, 13, 14, 15, 29, 30, 31, 43, 49, 50, 51, 55, 61, 62, 63})
        withReserved[offset] = char(0x5A);

    QTest::newRow("missing: record unchanged") << false << QByteArray() << before;
    // Ten bytes cover ClockLeft, ClockTop, ShowMode and Autorun. The other 58 bytes of the record
    // keep what they held before the load.
    QTest::newRow("10 bytes: only the leading fields")
        << true << full.left(10) << full.left(10) + before.mid(10);
    QTest::newRow("100 bytes: the first 68") << true << full << full.left(68);
    QTest::newRow("reserved bytes kept") << true << withReserved << withReserved;
    // An empty file differs from a missing one: the record is unchanged in both cases, but here
    // the load reports that a file was read.
    QTest::newRow("empty file") << true << QByteArray() << before;
}

// Loads a file over a record with known contents, then saves it again, so one row checks both
// directions.
void TestConfig::loadFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    // AppPath ends in a slash because file names are appended to it directly.
    const AppPaths data{dir.path() + "/", dir.path() + "/", "/opt/chronelle/chronelle"};
    if (exists)
        writeFile(data.AppPath + "Config.cfg", file);
    QByteArray before(68, '\0');
    for (int i = 0; i < 68; ++i)
        before[i] = char(0xA0 + i % 16);
    // Loading overlays an existing record, so its starting contents decide what a short or missing
    // file leaves behind.
    Config config = configOf(before);
    RecordingAutostart autostart;

    QCOMPARE(loadConfig(config, data), exists); // a missing file is nothing read
    QCOMPARE(bytesOf(config), expected);
    QVERIFY(autostart.calls.isEmpty());

    // The next save writes exactly the 68 bytes of the record, reserved bytes included.
    QVERIFY(saveConfig(config, data, autostart));
    // The file's old length does not carry over: after the save, the 10-byte file has grown to 68
    // bytes, the 100-byte one has shrunk to 68, and the missing one exists.
    QCOMPARE(readFile(data.AppPath + "Config.cfg"), expected);
}

// Saves twice with opposite Autorun values to see that each save also passes the setting on to the
// autostart object, and that a refusal there turns the result into a failure with a message.
void TestConfig::saveWritesWholeRecordAndAutostart()
{
    QTemporaryDir dir;
    // The per-user folder does not exist before the first save.
    const AppPaths data{dir.path() + "/data/chronelle/", dir.path() + "/",
                        "/opt/my apps/chronelle"};
    RecordingAutostart autostart;
    autostart.succeed = false; // a refused autostart change must not stop the save
    Config config;
    config.Autorun = 1;
    QString error;
    QVERIFY(!saveConfig(config, data, autostart, &error));
    QVERIFY2(error.contains("autostart"), qPrintable(error)); // but it is reported
    config.Autorun = 0;
    autostart.succeed = true;
    QVERIFY(saveConfig(config, data, autostart));

    // Autorun 1 asks for an entry with the program's path, and 0 asks for its removal. The space
    // in the path must come through unchanged, with no quoting added at this level.
    QCOMPARE(autostart.calls, QStringList({"set /opt/my apps/chronelle", "remove"}));
    // Compared after the second save, so the expected bytes are those with Autorun at 0.
    QCOMPARE(readFile(data.AppPath + "Config.cfg"), bytesOf(config));
}

// The first column picks the fault that failedSaveReported() sets up, so its strings must match
// the ones tested there. The second is text the error message has to contain.
void TestConfig::failedSaveReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "file-size limit"
                               << "File too large";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "Permission denied";
    QTest::newRow("read-only file") << "read-only file"
                                    << "Permission denied";
    QTest::newRow("folder is a file") << "folder is a file"
                                      << "not a folder";
    QTest::newRow("no trusted folder") << "no folder"
                                       << "no private folder";
}

// Brings about one fault, tries to save over an existing file, and checks that the message
// explains the failure and that the old settings are intact.
void TestConfig::failedSaveReported()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    AppPaths data{dir.path() + "/", dir.path() + "/", "/x"};
    // The old record is 68 bytes of 0x33, so even a partly written new record would show up in the
    // comparison at the end.
    const QByteArray old(68, char(0x33));
    writeFile(data.AppPath + "Config.cfg", old);
    // Without the write bit no file can be created in the folder, which rules out a temporary file
    // as well.
    if (fault == "read-only folder")
        QFile::setPermissions(data.AppPath, QFile::ReadOwner | QFile::ExeOwner);
    // Renaming a new file over this one would need only the folder's write permission, so the
    // expected refusal means the file's own mode counts too.
    if (fault == "read-only file")
        QFile::setPermissions(data.AppPath + "Config.cfg", QFile::ReadOwner);
    // Makes the path treat the existing settings file as a folder. From here on AppPath no longer
    // names the temporary folder, which is why the later checks use dir.path().
    if (fault == "folder is a file")
        data.AppPath += "Config.cfg/";
    // An empty path is also what resolveAppPath() gives when it finds no usable folder, as the
    // "none" rows of appPath_data() expect.
    if (fault == "no folder")
        data.AppPath.clear();

    // In a child without privileges, so that mode bits bind even for root.
    const QString error = ChildProcess::run([&] {
        // Ten bytes is less than the 68 of a record, so the write fails partway. The limit applies
        // to the process that sets it, so setting it in the child leaves the test program free to
        // write.
        if (fault == "file-size limit")
            ChildProcess::limitFileSize(10);
        Config config;
        config.ClockLeft = 99;
        RecordingAutostart autostart;
        QString why;
        // An unexpected success comes back as "saved", which contains neither the file name nor
        // the reason, so the check below fails and prints it.
        return saveConfig(config, data, autostart, &why) ? QStringLiteral("saved") : why;
    });
    // Gives the folder its write bit back, without which the temporary folder could not be emptied
    // and removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY2(error.contains("Config.cfg") && error.contains(reason), qPrintable(error));
    QCOMPARE(readFile(dir.path() + "/Config.cfg"), old);
    // Hidden files are listed too, so a temporary file left by the failed save would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.cfg"});
}

void TestConfig::linkedConfigNotFollowed()
{
    // Another user's link in place of the settings file: the save replaces the link and never
    // writes through it.
    QTemporaryDir dir, outside;
    const AppPaths data{dir.path() + "/", dir.path() + "/", "/x"};
    const QString target = outside.path() + "/important.txt";
    writeFile(target, "keep me");
    QVERIFY(QFile::link(target, data.AppPath + "Config.cfg"));

    Config config;
    config.ClockTop = 5;
    RecordingAutostart autostart;
    QVERIFY(saveConfig(config, data, autostart));
    // Together these checks separate the possible outcomes: writing through the link would change
    // the target, and leaving the link in place would keep isSymLink() true.
    QCOMPARE(readFile(target), QByteArray("keep me"));
    QVERIFY(!QFileInfo(data.AppPath + "Config.cfg").isSymLink());
    QCOMPARE(readFile(data.AppPath + "Config.cfg"), bytesOf(config));
}

// Checks that the saves choose private modes themselves and do not depend on the user's umask to
// remove permissions.
void TestConfig::privateWhateverUmask()
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    // Neither "share" nor "chronelle" exists yet, so the save has to create two levels of folder.
    const AppPaths data{home + "/share/chronelle/", dir.path() + "/", "/x"};
    QDir().mkpath(home);
    writeFile(dir.path() + "/old.cfg", "x"); // a file made before is tightened when replaced
    // A umask of 0 removes nothing, so files and folders get exactly the mode the code asks for.
    // The umask belongs to the whole process, so the results are kept in variables and checked
    // after it is restored.
    const mode_t saved = ::umask(0);
    Config config;
    RecordingAutostart autostart;
    const bool configSaved = saveConfig(config, data, autostart);
    TaskList tasks(2);
    const bool tasksSaved = saveTasks(tasks, data.AppPath);
    const AppPaths beside{dir.path() + "/", dir.path() + "/", "/x"};
    QFile::setPermissions(dir.path() + "/Config.cfg", QFileDevice::Permissions(0x6644));
    const bool besideSaved = saveConfig(config, beside, autostart);
    ::umask(saved);
    QVERIFY(configSaved && tasksSaved && besideSaved);

    // Drops the file type and keeps the permission bits with set-ID and sticky. A path that cannot
    // be examined gives -1, which matches no expected mode.
    const auto mode = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The parent folder made on the way must be as private as the last one.
    QCOMPARE(mode(home + "/share"), 0700);
    QCOMPARE(mode(data.AppPath), 0700);
    QCOMPARE(mode(data.AppPath + "Config.cfg"), 0600);
    QCOMPARE(mode(data.AppPath + "Tasks"), 0700);
    // The list holds two tasks numbered from 0, so Bin1 belongs to the second and Str0 to the
    // first.
    QCOMPARE(mode(data.AppPath + "Tasks/Bin1"), 0600);
    QCOMPARE(mode(data.AppPath + "Tasks/Str0"), 0600);
    QCOMPARE(mode(beside.AppPath + "Config.cfg"), 0600);
}

// Lists owner and mode combinations with the verdict for each use. The two verdicts differ in one
// row: root's 0755 folder may supply code to an ordinary user but may not hold that user's state.
void TestConfig::folderRule_data()
{
    QTest::addColumn<uint>("user"); // who runs the program
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("mode");  // as stat() gives it: the kind of file and the permissions
    QTest::addColumn<bool>("state"); // trusted to hold the program's state
    QTest::addColumn<bool>("code");  // trusted to supply code and shipped documents

    // Plain numbers are enough, because folderRefusal() is given the ids and no such accounts need
    // to exist.
    const uint me = 1000, root = 0, other = 1001;
    QTest::newRow("own, 0755") << me << me << (S_IFDIR | 0755u) << true << true;
    QTest::newRow("own, 0700") << me << me << (S_IFDIR | 0700u) << true << true;
    // The rule asks who may write, not whether writing works now, so a read-only folder passes for
    // both uses.
    QTest::newRow("own, read-only") << me << me << (S_IFDIR | 0555u) << true << true;
    QTest::newRow("own, set-group-ID") << me << me << (S_IFDIR | 02755u) << true << true;
    // The group and other write bits decide: 0775 & 022 is 020, so the folder is refused, while
    // 02755 & 022 is 0 and passes. The sticky bit of 1777 does not make up for open write
    // permission.
    QTest::newRow("own, group may write") << me << me << (S_IFDIR | 0775u) << false << false;
    QTest::newRow("own, others may write") << me << me << (S_IFDIR | 0757u) << false << false;
    QTest::newRow("own, 1777") << me << me << (S_IFDIR | 01777u) << false << false;
    QTest::newRow("root's, 0755") << me << root << (S_IFDIR | 0755u) << false << true;
    QTest::newRow("root's, 1777 (/tmp)") << me << root << (S_IFDIR | 01777u) << false << false;
    QTest::newRow("root's, group may write") << me << root << (S_IFDIR | 02775u) << false << false;
    QTest::newRow("another user's, 0755") << me << other << (S_IFDIR | 0755u) << false << false;
    QTest::newRow("another user's, 0700") << me << other << (S_IFDIR | 0700u) << false << false;
    QTest::newRow("own file, not a folder") << me << me << (S_IFREG | 0755u) << false << false;
    QTest::newRow("root runs it, own 0755") << root << root << (S_IFDIR | 0755u) << true << true;
    QTest::newRow("root runs it, 1777") << root << root << (S_IFDIR | 01777u) << false << false;
    // Root gets no exception: a folder owned by an ordinary user is refused, since its owner could
    // change what root then uses.
    QTest::newRow("root runs it, a user's") << root << me << (S_IFDIR | 0755u) << false << false;
}

// Who may own a folder the program trusts, and who may write it.
void TestConfig::folderRule()
{
    QFETCH(uint, user);
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    QFETCH(bool, state);
    QFETCH(bool, code);

    const QString dir = QStringLiteral("/some/folder");
    // An empty answer means accepted, other text is the reason for refusal. Owner and mode are
    // passed in, so the path need not exist.
    const QString asState = folderRefusal(dir, FolderUse::State, owner, mode, user);
    const QString asCode = folderRefusal(dir, FolderUse::Code, owner, mode, user);
    QCOMPARE(asState.isEmpty(), state);
    QCOMPARE(asCode.isEmpty(), code);
    // A refusal names the folder.
    QVERIFY(asState.isEmpty() || asState.contains(dir));
    QVERIFY(asCode.isEmpty() || asCode.contains(dir));

    // A real folder of one's own with the row's mode is judged the same way.
    if (owner != user || !S_ISDIR(mode))
        return;
    // The folder belongs to whoever runs the tests, which is why just the rows with an own folder
    // reach this point.
    QTemporaryDir temp;
    const QByteArray path = QFile::encodeName(temp.path());
    QVERIFY(::chmod(path.constData(), mode & 07777) == 0);
    QString why;
    const bool trusted = isTrustedFolder(temp.path(), FolderUse::Code, &why);
    const bool isPrivate = isPrivateFolder(temp.path(), &why);
    ::chmod(path.constData(), 0700);
    // Both answers were taken before the mode went back to 0700, so a failed comparison cannot
    // leave behind a folder that is hard to remove.
    QCOMPARE(trusted, code);
    QCOMPARE(isPrivate, state);
}

// Lists the choices between the executable's folder and the user's data folder. "exe", "data" and
// "none" are turned into paths in appPath().
void TestConfig::appPath_data()
{
    QTest::addColumn<QString>("exeDir"); // empty: a folder of the test's own
    QTest::addColumn<int>("exeMode");    // 0: as made
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<int>("dataMode");   // 0: no data folder yet
    QTest::addColumn<bool>("installed"); // its documents in <prefix>/share/chronelle
    QTest::addColumn<QString>("expected");

    QTest::newRow("own folder 0755") << QString() << 0755 << false << 0 << false << "exe";
    QTest::newRow("own folder 0700") << QString() << 0700 << false << 0 << false << "exe";
    QTest::newRow("1777 folder") << QString() << 01777 << false << 0 << false << "data";
    QTest::newRow("group-writable folder") << QString() << 0775 << false << 0 << false << "data";
    QTest::newRow("another user's folder") << QString() << 0755 << true << 0 << false << "data";
    // folderRule_data() accepts 0555, yet the data folder is expected here, so being acceptable is
    // not enough: the folder must also be writable.
    QTest::newRow("read-only mode bits") << QString() << 0555 << false << 0 << false << "data";
    // Files cannot be created in /proc even by root, so this row works whoever runs the tests.
    QTest::newRow("read-only file system")
        << QStringLiteral("/proc") << 0 << false << 0 << false << "data";
    QTest::newRow("missing folder")
        << QStringLiteral("/nonexistent/bin") << 0 << false << 0 << false << "data";
    QTest::newRow("private data folder") << QString() << 01777 << false << 0700 << false << "data";
    // With both folders open to others there is nothing left to fall back on, so the result is an
    // empty path and an explanation.
    QTest::newRow("group-writable data folder")
        << QString() << 01777 << false << 0770 << false << "none";
    QTest::newRow("1777 data folder") << QString() << 0775 << false << 01777 << false << "none";
    // The same folder as in the first row, but documents installed under the prefix mark an
    // installed copy, whose state goes to the data folder.
    QTest::newRow("installed copy in an own folder")
        << QString() << 0755 << false << 0 << true << "data";
}

// Builds the folders a row describes, asks for the state folder, and compares both the path and
// the explanation.
void TestConfig::appPath()
{
    QFETCH(QString, exeDir);
    QFETCH(int, exeMode);
    QFETCH(bool, otherOwner);
    QFETCH(int, dataMode);
    QFETCH(bool, installed);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    const bool ours = exeDir.isEmpty();
    if (ours) {
        // The path ends in usr/bin so that its prefix, usr, can hold share/chronelle for the
        // installed row.
        exeDir = temp.path() + "/usr/bin";
        QDir().mkpath(exeDir);
    }
    if (installed)
        QDir().mkpath(temp.path() + "/usr/share/chronelle");
    if (exeMode == 0555 && ::geteuid() == 0)
        QSKIP("mode bits do not stop root from writing");
    // The ownership change is tried only as root, since the first half of the condition already
    // skips the row for other users.
    if (otherOwner &&
        (::geteuid() != 0 || ::chown(QFile::encodeName(exeDir).constData(), 65534, 65534) != 0))
        QSKIP("only root can give a folder to another user");
    // A mode of 0 leaves the folder alone, as it must for the rows naming /proc and a path that
    // does not exist.
    if (exeMode)
        ::chmod(QFile::encodeName(exeDir).constData(), mode_t(exeMode));
    const QString dataHome = temp.path() + "/share";
    if (dataMode) {
        // The mode is set after the folder is made, because mkpath() is subject to the umask and
        // chmod is not.
        QDir().mkpath(dataHome + "/chronelle");
        ::chmod(QFile::encodeName(dataHome + "/chronelle").constData(), mode_t(dataMode));
    }

    QString problem;
    const QString appPath = resolveAppPath(exeDir, dataHome, &problem);
    if (ours)
        ::chmod(QFile::encodeName(exeDir).constData(), 0700);
    const QString wanted = expected == "exe"    ? exeDir + "/"
                           : expected == "data" ? dataHome + "/chronelle/"
                                                : QString();
    QCOMPARE(appPath, wanted);
    QCOMPARE(problem.isEmpty(), expected != "none");
    if (expected == "none")
        QVERIFY2(problem.contains(dataHome + "/chronelle"), qPrintable(problem));
    // Limited to the test's own folder, since /proc has entries of its own.
    if (ours) // the writability probe leaves nothing behind
        QVERIFY(QDir(exeDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Covers where the shipped documents are looked for. When both places qualify, the executable's
// folder wins.
void TestConfig::shippedPath_data()
{
    QTest::addColumn<int>("exeMode");
    QTest::addColumn<bool>("readmeBeside");
    QTest::addColumn<bool>("installed"); // <prefix>/share/chronelle exists
    QTest::addColumn<QString>("expected");

    const QString beside = QStringLiteral("beside"), installed = QStringLiteral("installed");
    QTest::newRow("own folder with the documents") << 0755 << true << false << beside;
    QTest::newRow("own folder, installed too") << 0755 << true << true << beside;
    QTest::newRow("installed copy") << 0755 << false << true << installed;
    // With no documents in either place the executable's folder is still the answer, so the caller
    // gets a path whose files may be absent.
    QTest::newRow("own folder, documents nowhere") << 0755 << false << false << beside;
    QTest::newRow("1777 folder with the documents") << 01777 << true << true << installed;
    // A folder others can write is passed over even when the alternative does not exist.
    QTest::newRow("1777 folder, documents nowhere else") << 01777 << true << false << installed;
    QTest::newRow("group-writable folder") << 0775 << true << true << installed;
}

// The documents beside the executable are used only from a folder nobody else can write.
void TestConfig::shippedPath()
{
    QFETCH(int, exeMode);
    QFETCH(bool, readmeBeside);
    QFETCH(bool, installed);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    const QString exeDir = temp.path() + "/usr/bin";
    QVERIFY(QDir().mkpath(exeDir));
    if (readmeBeside)
        writeFile(exeDir + "/Readme.txt", "planted?");
    if (installed)
        QVERIFY(QDir().mkpath(temp.path() + "/usr/share/chronelle"));
    // The mode is set last, once the folder's contents are in place.
    QVERIFY(::chmod(QFile::encodeName(exeDir).constData(), mode_t(exeMode)) == 0);

    const QString shipped = resolveShippedPath(exeDir);
    ::chmod(QFile::encodeName(exeDir).constData(), 0700);
    // For an executable in <temp>/usr/bin, the installed place is <temp>/usr/share/chronelle/,
    // reached by going up one level from bin.
    QCOMPARE(shipped, expected == "beside" ? exeDir + "/" : temp.path() + "/usr/share/chronelle/");
}

// Pairs names left by an interrupted save with similar ones that must stay. A temporary name is a
// known file name, a dot and exactly six letters or digits, hence the rows with three, five and
// seven.
void TestConfig::leftoversRemoved_data()
{
    QTest::addColumn<QString>("name"); // ends in '/': a folder holding a task file
    QTest::addColumn<bool>("removed");

    QTest::newRow("settings temporary") << "Config.cfg.Ab3dE9" << true;
    QTest::newRow("password temporary") << "Params1.cfg.x1y2z3" << true;
    QTest::newRow("snoozes temporary") << "Snoozed.cfg.q9W8e7" << true;
    QTest::newRow("snoozes kept aside") << "Snoozed.damaged.cfg" << false;
    QTest::newRow("writability probe") << ".chronelle-probe-AbCdEf" << true;
    QTest::newRow("task file temporary") << "Tasks/Str12.QWERTY" << true;
    QTest::newRow("interrupted library save") << "Tasks.new-q1w2e3/" << true;
    QTest::newRow("library set aside") << "Tasks.old-q1w2e3/" << true;
    QTest::newRow("a backup of the user's") << "Config.cfg.bak" << false;
    QTest::newRow("five letters") << "Config.cfg.Ab3dE" << false;
    QTest::newRow("seven letters") << "Config.cfg.Ab3dE9x" << false;
    QTest::newRow("another program's file") << "Other.cfg.Ab3dE9" << false;
    QTest::newRow("a note in the library") << "Tasks/notes.txt" << false;
    QTest::newRow("a task file") << "Tasks/Bin0" << false;
    // Begins like "Tasks.new-" but lacks the dash and the six characters, so it counts as someone
    // else's folder.
    QTest::newRow("another folder") << "Tasks.newer/" << false;
}

void TestConfig::leftoversRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString app = dir.path() + "/";
    // The library is present in every row, so a library set aside is surplus and gets removed.
    // setAsideLibraryPutBack() covers the case where it is missing.
    QDir().mkpath(app + "Tasks");
    writeFile(app + "Config.cfg", "kept");
    const QString path = app + name;
    if (name.endsWith('/')) {
        QDir().mkpath(path);
        // A file inside means the folder is not empty, so removing it has to include its contents.
        writeFile(path + "Bin0", "x");
    } else {
        writeFile(path, "x");
    }

    removeSaveLeftovers(app);
    QCOMPARE(QFileInfo::exists(path), !removed);
    QCOMPARE(readFile(app + "Config.cfg"), QByteArray("kept"));
    QVERIFY(QDir(app + "Tasks").exists());
}

void TestConfig::setAsideLibraryPutBack()
{
    // Killed between setting the old library aside and moving the new one in: the next start
    // puts the complete old library back and drops the new one.
    QTemporaryDir dir;
    const QString app = dir.path() + "/";
    TaskList tasks(3);
    // The name on the last task shows whether the whole list came back and not just the right
    // number of entries.
    tasks[2].TaskName = "third";
    QVERIFY(saveTasks(tasks, app));
    // Leaves no "Tasks" folder, which is the state that makes the set-aside copy the one to keep.
    QVERIFY(QDir(app).rename("Tasks", "Tasks.old-AbC123"));
    QDir().mkpath(app + "Tasks.new-AbC123");
    writeFile(app + "Tasks.new-AbC123/Bin0", "partial");

    removeSaveLeftovers(app);
    // Exactly one entry may remain: the old library under its proper name, with both suffixed
    // folders gone.
    QCOMPARE(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Tasks"});
    TaskList loaded;
    QVERIFY(loadTasks(loaded, app));
    QCOMPARE(loaded, tasks);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
