#include "core/folder_swap.h"
#include "core/state_folder.h"
#include "core/tasks.h"
#include "fixtures/child_process.h"
#include "fixtures/test_files.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#define FIELD(name)                                                                                \
    {                                                                                              \
#name, [](const TaskFixed &t) { return qint64(t.name); }                                   \
    }
const std::map<QString, std::function<qint64(const TaskFixed &)>> kFields = {
    FIELD(Enabled),    FIELD(Year),        FIELD(Month),     FIELD(Day),
    FIELD(Hour),       FIELD(Minute),      FIELD(Frequency), FIELD(Action),
    FIELD(MsgSoundOn), FIELD(MsgSound),    FIELD(MsgIcon),   FIELD(MsgCloseSecs),
    FIELD(RunSoundOn), FIELD(RunSound),    FIELD(RunMsgOn),  FIELD(RunLeadMins),
    FIELD(ShutSound),  FIELD(ShutSoundOn), FIELD(ShutMsgOn), FIELD(ShutLeadMins),
};
#undef FIELD

Task makeTask(int n)
{
    Task t;
    t.Enabled = 1;
    t.Year = uint16_t(2020 + n);
    t.Month = uint8_t(1 + n);
    t.Day = uint8_t(10 + n);
    t.Hour = uint8_t(n);
    t.Minute = uint8_t(30 + n);
    t.Frequency = Frequency(n % 6);
    t.Action = TaskAction(n % 3);
    t.MsgIcon = uint8_t(n);
    t.MsgCloseSecs = 5 * n;
    t.Reserved13[1] = uint8_t(0xE0 + n); // carried through like every reserved byte
    t.TaskName = QStringLiteral("Task %1").arg(n);
    t.FileName = QStringLiteral("/usr/bin/prog%1").arg(n);
    t.MsgTitle = QStringLiteral("Title %1").arg(n);
    t.MsgText = n == 1 ? QString() : QStringLiteral("Text %1").arg(n);
    return t;
}

// Tasks makeTask(first) to makeTask(first + count - 1).
TaskList libraryOf(int count, int first)
{
    TaskList list;
    for (int i = 0; i < count; ++i)
        list << makeTask(first + i);
    return list;
}

// The library's files and their bytes.
std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = readFile(folder + "/" + name);
    return files;
}

// The inode of every file of the folder, by name.
std::map<QString, ino_t> inodesOf(const QString &folder)
{
    std::map<QString, ino_t> inodes;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st;
        if (::lstat(QFile::encodeName(folder + "/" + name).constData(), &st) == 0)
            inodes[name] = st.st_ino;
    }
    return inodes;
}

// The files a save of `list` writes into a folder of its own.
std::map<QString, QByteArray> freshFilesOf(const TaskList &list)
{
    QTemporaryDir elsewhere;
    const QString app = elsewhere.path() + "/";
    if (!saveTasks(list, app))
        return {};
    return filesOf(app + "Tasks");
}

// Bytes as random as a damaged disk block gives, without a line break: no number of lines.
QByteArray noise(int size)
{
    QRandomGenerator generator(size);
    QByteArray bytes;
    while (bytes.size() < size) {
        const char c = char(generator.bounded(256));
        if (c != '\r' && c != '\n')
            bytes += c;
    }
    return bytes;
}

// Damages a task file the way a row names it ("noise", "truncated", "empty", "missing"); "keep"
// leaves it.
void damage(const QString &path, const QString &how)
{
    if (how == "missing")
        QVERIFY(QFile::remove(path));
    else if (how == "empty")
        writeFile(path, {});
    else if (how == "truncated")
        writeFile(path, readFile(path).chopped(20));
    else if (how == "noise")
        writeFile(path, noise(50));
    else if (how == "oversized") // four good lines and more text than a Str file may hold
        writeFile(path, readFile(path) + QByteArray(TaskStringsFileLimit, 'x'));
}

} // namespace

Q_DECLARE_METATYPE(Task)
Q_DECLARE_METATYPE(UnreadPair)
Q_DECLARE_METATYPE(TaskGap)
Q_DECLARE_METATYPE(TaskLoadReport)

class TestTasks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixedLayout_data();
    void fixedLayout();
    void saveThreeAndLoadBack();
    void saveReplacesLibrary_data();
    void saveReplacesLibrary();
    void missingPairEndsLibrary_data();
    void missingPairEndsLibrary();
    void strFiles_data();
    void strFiles();
    void strings_data();
    void strings();
    void oldWindows1252Files_data();
    void oldWindows1252Files();
    void randomTextComesBack();
    void unreadPairKept_data();
    void unreadPairKept();
    void keptPairAndTheSavedNumbers_data();
    void keptPairAndTheSavedNumbers();
    void loadNotice_data();
    void loadNotice();
    void killedSaveLeavesOldOrNew_data();
    void killedSaveLeavesOldOrNew();
    void saveFlushesWhatItWrote_data();
    void saveFlushesWhatItWrote();
    void changedFileWrittenAnew_data();
    void changedFileWrittenAnew();
    void failedSaveKeepsOldLibrary_data();
    void failedSaveKeepsOldLibrary();
    void replacedLibraryRemoved();
    void largeLibraryReadInOrder();
    void linkedTaskFileNotFollowed();
    void libraryBeyondMaxTasks();
    void refusedSaveKeepsOldLibrary_data();
    void refusedSaveKeepsOldLibrary();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_app;
};

void TestTasks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = m_dir->path() + "/";
}

// A replaced library is deleted on a thread of its own; the test's folder goes after it.
void TestTasks::cleanup()
{
    waitForFolderRemovals();
    m_dir.reset();
}

void TestTasks::fixedLayout_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    const struct {
        const char *field;
        int offset, width;
        qint64 value;
    } rows[] = {
        {"Enabled", 0, 1, 1},     {"Year", 2, 2, 0x07EA},
        {"Month", 4, 1, 12},      {"Day", 5, 1, 31},
        {"Hour", 6, 1, 23},       {"Minute", 7, 1, 59},
        {"Frequency", 8, 1, 5},   {"Action", 9, 1, 2},
        {"MsgSoundOn", 10, 1, 1}, {"MsgSound", 11, 1, 23},
        {"MsgIcon", 12, 1, 38},   {"MsgCloseSecs", 16, 4, 0x5A010203},
        {"RunSoundOn", 20, 1, 1}, {"RunSound", 21, 1, 19},
        {"RunMsgOn", 22, 1, 1},   {"RunLeadMins", 24, 4, 0x0A0B0C0D},
        {"ShutSound", 28, 1, 7},  {"ShutSoundOn", 29, 1, 1},
        {"ShutMsgOn", 30, 1, 1},  {"ShutLeadMins", 32, 4, -10},
    };
    for (const auto &r : rows)
        QTest::newRow(r.field) << QString::fromLatin1(r.field) << r.offset << r.width << r.value;
}

void TestTasks::fixedLayout()
{
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);

    // The hand-made Bin0 holds only this field; loading must put it where it belongs and
    // nowhere else, and saving must give back the same bytes.
    QByteArray image(36, '\0');
    for (int i = 0; i < width; ++i)
        image[offset + i] = char((value >> (8 * i)) & 0xFF);
    QDir().mkpath(m_app + "Tasks");
    writeFile(m_app + "Tasks/Bin0", image);
    writeFile(m_app + "Tasks/Str0", "a\r\nb\r\nc\r\nd\r\n");

    TaskList list;
    QVERIFY(loadTasks(list, m_app));
    QCOMPARE(list.size(), 1);
    for (const auto &[name, read] : kFields)
        QCOMPARE(read(list[0]), name == field ? value : 0);
    QVERIFY(saveTasks(list, m_app));
    QCOMPARE(readFile(m_app + "Tasks/Bin0"), image);
}

void TestTasks::saveThreeAndLoadBack()
{
    TaskList list{makeTask(0), makeTask(1), makeTask(2)};
    QVERIFY(saveTasks(list, m_app));

    QCOMPARE(QFileInfo(m_app + "Tasks/Bin0").size(), 36);
    QCOMPARE(QFileInfo(m_app + "Tasks/Bin1").size(), 72);
    QCOMPARE(QFileInfo(m_app + "Tasks/Bin2").size(), 108);
    QCOMPARE(readFile(m_app + "Tasks/Str1"), "Task 1\r\n/usr/bin/prog1\r\nTitle 1\r\n\r\n");
    QCOMPARE(countTaskFiles(m_app), 3);

    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, list);
}

void TestTasks::saveReplacesLibrary_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("one over five") << 5 << 1;
    QTest::newRow("empty over three") << 3 << 0;
    QTest::newRow("four over two") << 2 << 4;
}

void TestTasks::saveReplacesLibrary()
{
    QFETCH(int, before);
    QFETCH(int, after);

    TaskList list;
    for (int i = 0; i < before; ++i)
        list << makeTask(i);
    QVERIFY(saveTasks(list, m_app));
    list.resize(after);
    for (int i = 0; i < after; ++i)
        list[i] = makeTask(10 + i);
    QVERIFY(saveTasks(list, m_app));

    QCOMPARE(countTaskFiles(m_app), after);
    for (int i = after; i < std::max(before, after) + 1; ++i) {
        QVERIFY(!QFile::exists(m_app + QStringLiteral("Tasks/Bin%1").arg(i)));
        QVERIFY(!QFile::exists(m_app + QStringLiteral("Tasks/Str%1").arg(i)));
    }
    QVERIFY(QDir(m_app + "Tasks").exists());
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, list);
}

void TestTasks::missingPairEndsLibrary_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("carried"); // the files beyond the end keep their names
    // Ten tasks; Bin4 is missing, so Str4 and the pairs 5 to 9 lie beyond the library's end.
    QTest::newRow("save ending before the gap") << 2 << true;
    QTest::newRow("save ending at the gap") << 4 << true;
    // Pair 4 written anew would join pairs 5 to 9 to the library: tasks the user never saw would
    // run. They are moved aside with Str4.
    QTest::newRow("save writing the gap's number") << 5 << false;
}

void TestTasks::missingPairEndsLibrary()
{
    QFETCH(int, saved);
    QFETCH(bool, carried);
    QVERIFY(saveTasks(libraryOf(10, 0), m_app));
    QFile::remove(m_app + "Tasks/Bin4");
    std::map<QString, QByteArray> beyond = filesOf(m_app + "Tasks");
    for (int i = 0; i < 4; ++i) {
        beyond.erase(QStringLiteral("Bin%1").arg(i));
        beyond.erase(QStringLiteral("Str%1").arg(i));
    }

    TaskList loaded;
    TaskLoadReport report;
    QVERIFY(loadTasks(loaded, m_app, nullptr, &report));
    QCOMPARE(loaded, libraryOf(4, 0));
    QCOMPARE(report.unread, (QList<UnreadPair>{{4, UnreadReason::BinMissing}}));
    QCOMPARE(report.gap, (TaskGap{4, true, false, 4, 9, 5}));
    QCOMPARE(taskLoadNotice(report).split('\n').last(),
             QStringLiteral("Tasks 5–10 are not loaded: Bin4 is missing; their files are kept."));

    TaskList list = libraryOf(saved, 30);
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    QVERIFY(saveTasks(list, m_app, nullptr, now));
    const QString aside = m_app + "Tasks.damaged/2026-03-04-050607";
    const std::map<QString, QByteArray> inLibrary = filesOf(m_app + "Tasks");
    // Kept under their names, or moved aside whole (the new library may hold a task under the
    // same name).
    for (const auto &[name, bytes] : beyond) {
        const QString where = (carried ? m_app + "Tasks/" : aside + "/") + name;
        QVERIFY2(QFile::exists(where), qPrintable(where));
        QCOMPARE(readFile(where), bytes);
    }
    QCOMPARE(QDir(aside).exists(), !carried);

    TaskLoadReport after;
    QVERIFY(loadTasks(loaded, m_app, nullptr, &after));
    QCOMPARE(loaded, list);
    if (carried) {
        QCOMPARE(after.unread, report.unread);
        QCOMPARE(after.gap.first, 4);
        // The same files lie beyond the end: nothing new to tell after the save.
        QCOMPARE(taskLoadNotice(after, &report), QString());
    } else {
        QVERIFY(after.unread.isEmpty() && !after.gap.isValid());
        QCOMPARE(after.setAside.size(), 1);
        QCOMPARE(after.setAside[0].files,
                 (QStringList{"Str4", "Bin5", "Str5", "Bin6", "Str6", "Bin7", "Str7", "Bin8",
                              "Str8", "Bin9", "Str9"}));
    }
}

void TestTasks::strFiles_data()
{
    QTest::addColumn<QByteArray>("str");
    QTest::addColumn<QStringList>("expected"); // empty: the task is left out

    QTest::newRow("five lines: the fifth ignored")
        << QByteArray("n\r\nf\r\nt\r\nx\r\nextra\r\n") << QStringList{"n", "f", "t", "x"};
    QTest::newRow("LF and CR line ends")
        << QByteArray("n\nf\rt\r\nx") << QStringList{"n", "f", "t", "x"};
    QTest::newRow("four empty lines")
        << QByteArray("\r\n\r\n\r\n\r\n") << QStringList{"", "", "", ""};
    QTest::newRow("three lines: left out") << QByteArray("n\r\nf\r\nt\r\n") << QStringList();
    QTest::newRow("CR, then CR LF: three lines, left out")
        << QByteArray("n\r\r\nt") << QStringList();
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("Caf\xe9\r\n\x80\r\nt\r\nx\r\n") << QStringList{"Café", "€", "t", "x"};
}

void TestTasks::strFiles()
{
    QFETCH(QByteArray, str);
    QFETCH(QStringList, expected);

    QDir().mkpath(m_app + "Tasks");
    TaskList list{makeTask(0), makeTask(1)};
    QVERIFY(saveTasks(list, m_app));
    writeFile(m_app + "Tasks/Str0", str);

    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    // A save tells the pairs that loaded from those that did not the same way: the one that did
    // not is moved aside, not written over.
    QVERIFY(saveTasks(loaded, m_app));
    const QStringList aside =
        QDir(m_app + "Tasks.damaged").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (expected.isEmpty()) {
        QCOMPARE(loaded, TaskList{list[1]}); // the broken task is skipped, the next loads
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(m_app + "Tasks.damaged/" + aside[0] + "/Str0"), str);
        return;
    }
    QVERIFY(aside.isEmpty());
    QCOMPARE(loaded.size(), 2);
    QCOMPARE((QStringList{loaded[0].TaskName, loaded[0].FileName, loaded[0].MsgTitle,
                          loaded[0].MsgText}),
             expected);
}

void TestTasks::strings_data()
{
    // The four strings in file order (TaskName, FileName, MsgTitle, MsgText), the whole Str file
    // they are written as, and the strings that load back.
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QStringList>("loaded");

    auto row = [](const char *name, const QStringList &strings, const QByteArray &onDisk) {
        QTest::newRow(name) << strings << onDisk << strings;
    };
    auto utf8File = [](const QStringList &strings) {
        return (strings.join("\r\n") + "\r\n").toUtf8();
    };

    row("ASCII", {"Call Bob", "/usr/bin/true", "Hi", "Tea at 5"},
        "Call Bob\r\n/usr/bin/true\r\nHi\r\nTea at 5\r\n");
    row("Café in Windows-1252", {"Café", "", "Menu", "Crème brûlée"},
        "Caf\xe9\r\n\r\nMenu\r\nCr\xe8me br\xfbl\xe9\x65\r\n");
    row("Windows-1252 punctuation", {"“Quote” – €5", "", "", "Š…‰"},
        "\x93Quote\x94 \x96 \x80\x35\r\n\r\n\r\n\x8a\x85\x89\r\n");
    const QStringList japanese{"会議", "/home/me/予定.txt", "お知らせ", "三時に会議があります"};
    row("Japanese in UTF-8", japanese, utf8File(japanese));
    // One string that needs UTF-8 puts the whole file in UTF-8, "Café" included.
    const QStringList mixed{"Café", "", "Reminder", "Room 5 → bring ☕"};
    row("mixed task", mixed, utf8File(mixed));
    // Its Windows-1252 bytes C3 A9 are valid UTF-8 and would read back as "é".
    const QStringList etude{"Ã©tude", "", "", ""};
    row("Ã©tude", etude, utf8File(etude));
    const QStringList emoji{"Wake up 😀", "", "⏰", "🎂 for 👩‍👩‍👧"};
    row("emoji", emoji, utf8File(emoji));
    const QStringList bom{"\ufeffBOM first", "", "", ""};
    row("byte-order mark first", bom, utf8File(bom));

    const std::u32string scripts = U"aé€Жα日한ع😀ש";
    std::u32string longText;
    for (size_t i = 0; i < 200; ++i)
        longText += scripts[i % scripts.size()];
    const QStringList mixedScripts{"Mixed", "", "", QString::fromStdU32String(longText)};
    row("200 characters of mixed scripts", mixedScripts, utf8File(mixedScripts));

    QTest::newRow("CR and LF become spaces") << QStringList{"a\rb\nc\r\nd", "x\r\n", "\n", "é\r"}
                                             << QByteArray("a b c  d\r\nx  \r\n \r\n\xe9 \r\n")
                                             << QStringList{"a b c  d", "x  ", " ", "é "};
}

void TestTasks::strings()
{
    QFETCH(QStringList, strings);
    QFETCH(QByteArray, onDisk);
    QFETCH(QStringList, loaded);

    Task task = makeTask(0);
    task.TaskName = strings[0];
    task.FileName = strings[1];
    task.MsgTitle = strings[2];
    task.MsgText = strings[3];
    TaskList list{task, makeTask(1)};
    QVERIFY(saveTasks(list, m_app));
    QCOMPARE(readFile(m_app + "Tasks/Str0"), onDisk);

    TaskList back;
    QVERIFY(loadTasks(back, m_app));
    QCOMPARE(back.size(), 2); // the following task is not shifted by a stray line break
    QCOMPARE((QStringList{back[0].TaskName, back[0].FileName, back[0].MsgTitle, back[0].MsgText}),
             loaded);
    QCOMPARE(back[1], list[1]);
}

// Files of the older single-byte editions load as Windows-1252, and a save of what loaded gives
// back the same bytes, the five bytes Windows-1252 leaves unassigned included.
void TestTasks::oldWindows1252Files_data()
{
    QTest::addColumn<QByteArray>("str");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("logged"); // bytes Windows-1252 leaves unassigned are reported

    QTest::newRow("Café and the euro") << QByteArray("Caf\xe9\r\nC:\\x.exe\r\n\x80\r\nna\xefve\r\n")
                                       << QStringList{"Café", "C:\\x.exe", "€", "naïve"} << false;
    for (const char b : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        const QByteArray name = "byte 0x" + QByteArray::number(uchar(b), 16);
        const QChar c{char16_t(uchar(b))};
        QTest::newRow(name.constData())
            << QByteArray("Caf\xe9 ") + b + "\r\n\r\n" + b + "\r\nx\r\n"
            << QStringList{QStringLiteral("Café ") + c, "", QString(c), "x"} << true;
    }
    QTest::newRow("all five") << QByteArray("\x81\x8d\x8f\x90\x9d\r\n\r\n\r\n\r\n")
                              << QStringList{"\u0081\u008d\u008f\u0090\u009d", "", "", ""} << true;
}

void TestTasks::oldWindows1252Files()
{
    QFETCH(QByteArray, str);
    QFETCH(QStringList, expected);
    QFETCH(bool, logged);

    QDir().mkpath(m_app + "Tasks");
    writeFile(m_app + "Tasks/Bin0", QByteArray(36, '\0'));
    writeFile(m_app + "Tasks/Str0", str);

    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no character"));
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE((QStringList{loaded[0].TaskName, loaded[0].FileName, loaded[0].MsgTitle,
                          loaded[0].MsgText}),
             expected);
    QVERIFY(saveTasks(loaded, m_app));
    QCOMPARE(readFile(m_app + "Tasks/Str0"), str);
}

namespace {

// One random character of the kind `pool` names; never half of a surrogate pair.
QString randomCharacter(QRandomGenerator &rng, int pool)
{
    auto between = [&rng](char32_t low, char32_t high) {
        return char32_t(rng.bounded(quint32(low), quint32(high) + 1));
    };
    char32_t c = 0;
    switch (pool) {
    case 0: // ASCII, line breaks and other control characters included
        c = between(0x00, 0x7F);
        break;
    case 1: // Latin-1, with the C1 controls and the five unassigned Windows-1252 code points
        c = between(0x80, 0xFF);
        break;
    case 2: { // a character Windows-1252 puts at 0x80..0x9F
        static const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                        0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
        c = high[rng.bounded(int(std::size(high)))];
        break;
    }
    case 3: // a Windows-1252 pair whose bytes are valid UTF-8, like "Ã©"
        return QString(QChar(char16_t(between(0xC2, 0xDF)))) + QChar(char16_t(between(0xA0, 0xBF)));
    case 4: // anywhere in the Basic Multilingual Plane
        do
            c = between(0x100, 0xFFFF);
        while (c >= 0xD800 && c <= 0xDFFF);
        break;
    default: // beyond it: emoji, historic scripts, private use
        c = between(0x10000, 0x10FFFF);
        break;
    }
    return QString::fromUcs4(&c, 1);
}

// Which characters a task's strings are drawn from.
enum class Repertoire {
    Any,           // every pool
    Windows1252,   // what fits Windows-1252
    LooksLikeUtf8, // ASCII and pairs like "Ã©", whose Windows-1252 bytes are valid UTF-8
};

QString randomString(QRandomGenerator &rng, Repertoire repertoire)
{
    QString s;
    const int length = rng.bounded(0, 24);
    for (int i = 0; i < length; ++i) {
        int pool = 0;
        switch (repertoire) {
        case Repertoire::Any: pool = rng.bounded(0, 6); break;
        case Repertoire::Windows1252: pool = rng.bounded(0, 4); break;
        case Repertoire::LooksLikeUtf8: pool = rng.bounded(2) == 0 ? 0 : 3; break;
        }
        s += randomCharacter(rng, pool);
    }
    return s;
}

QString withoutLineBreaks(QString s)
{
    return s.replace('\r', ' ').replace('\n', ' ');
}

} // namespace

// Random text of every script, typed into a task's four strings, reads back from its Str file as
// it was typed (line breaks as spaces). The generator is seeded, so every run checks the same
// strings.
void TestTasks::randomTextComesBack()
{
    // Unassigned Windows-1252 bytes are logged on every read; thousands of those say nothing here.
    QLoggingCategory::setFilterRules(QStringLiteral("chronelle.files.warning=false"));
    QRandomGenerator rng(20240611);
    for (int n = 0; n < 5000; ++n) {
        // One repertoire per task, as the file's encoding depends on all four strings together.
        const auto repertoire = Repertoire(rng.bounded(3));
        Task task;
        task.TaskName = randomString(rng, repertoire);
        task.FileName = randomString(rng, repertoire);
        task.MsgTitle = randomString(rng, repertoire);
        task.MsgText = randomString(rng, repertoire);
        const QByteArray file = encodeTaskStrings(task);
        Task back;
        QVERIFY(decodeTaskStrings(file, back));
        const QStringList sent{withoutLineBreaks(task.TaskName), withoutLineBreaks(task.FileName),
                               withoutLineBreaks(task.MsgTitle), withoutLineBreaks(task.MsgText)};
        const QStringList got{back.TaskName, back.FileName, back.MsgTitle, back.MsgText};
        QVERIFY2(got == sent, qPrintable(QStringLiteral("case %1, file %2")
                                             .arg(n)
                                             .arg(QString::fromLatin1(file.toHex(' ')))));
    }
    QLoggingCategory::setFilterRules(QString());
}

void TestTasks::unreadPairKept_data()
{
    QTest::addColumn<QString>("bin");     // how Bin2 of five tasks is damaged
    QTest::addColumn<QString>("str");     // how Str2 is
    QTest::addColumn<int>("reason");      // UnreadReason
    QTest::addColumn<int>("loaded");      // tasks that load: 4 (all but task 2) or 2 (up to it)
    QTest::addColumn<QString>("refusal"); // a file not read at all
    const int damaged = int(UnreadReason::Damaged);
    QTest::newRow("Str random bytes") << "keep"
                                      << "noise" << damaged << 4 << QString();
    QTest::newRow("Str truncated") << "keep"
                                   << "truncated" << damaged << 4 << QString();
    QTest::newRow("Str empty") << "keep"
                               << "empty" << damaged << 4 << QString();
    // Too short to hold task 2's own fixed part: zeros in its place would load another task.
    QTest::newRow("Bin truncated") << "truncated"
                                   << "keep" << damaged << 4 << QString();
    QTest::newRow("Bin empty") << "empty"
                               << "keep" << damaged << 4 << QString();
    QTest::newRow("Bin random bytes") << "noise"
                                      << "keep" << damaged << 4 << QString();
    QTest::newRow("both damaged") << "noise"
                                  << "empty" << damaged << 4 << QString();
    QTest::newRow("a Str without its Bin")
        << "missing"
        << "keep" << int(UnreadReason::BinMissing) << 2 << QString();
    QTest::newRow("a Bin without its Str")
        << "keep"
        << "missing" << int(UnreadReason::StrMissing) << 2 << QString();
    QTest::newRow("Str over its limit")
        << "keep"
        << "oversized" << damaged << 4 << "Str2: larger than 64 KiB";
}

// A pair that cannot be read is left out of the list, told of, and never lost: the save of the
// list that loaded writes task 3 as number 2, so the damaged pair 2 is moved aside whole.
void TestTasks::unreadPairKept()
{
    QFETCH(QString, bin);
    QFETCH(QString, str);
    QFETCH(int, reason);
    QFETCH(int, loaded);
    QFETCH(QString, refusal);
    const TaskList five = libraryOf(5, 0);
    QVERIFY(saveTasks(five, m_app));
    damage(m_app + "Tasks/Bin2", bin);
    damage(m_app + "Tasks/Str2", str);
    const std::map<QString, QByteArray> before = filesOf(m_app + "Tasks");

    TaskList list;
    TaskLoadReport report;
    QVERIFY(loadTasks(list, m_app, nullptr, &report));
    QCOMPARE(list, loaded == 4 ? (TaskList{five[0], five[1], five[3], five[4]}) : five.mid(0, 2));
    QCOMPARE(report.folder, m_app + "Tasks");
    QCOMPARE(report.unread, (QList<UnreadPair>{{2, UnreadReason(reason), refusal}}));
    QCOMPARE(report.gap.isValid(), loaded == 2); // pairs 3 and 4 lie beyond the end
    QCOMPARE(filesOf(m_app + "Tasks"), before);  // a load changes nothing

    QVERIFY(saveTasks(list, m_app, nullptr, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    const QString aside = m_app + "Tasks.damaged/2026-03-04-050607/";
    TaskLoadReport after;
    TaskList reloaded;
    QVERIFY(loadTasks(reloaded, m_app, nullptr, &after));
    QCOMPARE(reloaded, list);
    for (const QString &name : {QStringLiteral("Bin2"), QStringLiteral("Str2")}) {
        if (!before.count(name))
            continue;
        // Moved when the save wrote a task 2; kept in the library when it wrote two tasks.
        const QString now = (loaded == 4 ? aside : m_app + "Tasks/") + name;
        QVERIFY2(QFile::exists(now), qPrintable(now));
        QCOMPARE(readFile(now), before.at(name));
    }
    if (loaded == 4) {
        QVERIFY(after.unread.isEmpty());
        QCOMPARE(after.setAside.size(), 1);
        QCOMPARE(QFileInfo(aside).permissions() & 0x0077, 0);
    } else {
        QCOMPARE(filesOf(m_app + "Tasks"), before);
        QCOMPARE(after.unread, report.unread);
    }
}

void TestTasks::keptPairAndTheSavedNumbers_data()
{
    QTest::addColumn<int>("saved"); // tasks saved over eight whose pair 5 is damaged
    QTest::addColumn<bool>("moved");
    QTest::newRow("fewer tasks than its number") << 3 << false;
    QTest::newRow("as many tasks as its number") << 5 << false;
    QTest::newRow("more tasks than its number") << 7 << true;
}

// The kept Bin file holds the fixed parts of the old library's tasks 0 to 5; only its own, the
// last, is ever read, and only together with its own Str file. It is kept byte for byte, and
// the tasks the save wrote load as they were saved, whatever the kept pair's number.
void TestTasks::keptPairAndTheSavedNumbers()
{
    QFETCH(int, saved);
    QFETCH(bool, moved);
    QVERIFY(saveTasks(libraryOf(8, 0), m_app));
    writeFile(m_app + "Tasks/Str5", "only one line\r\n");
    const QByteArray bin = readFile(m_app + "Tasks/Bin5");
    const QByteArray str = readFile(m_app + "Tasks/Str5");

    const TaskList list = libraryOf(saved, 40);
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    QVERIFY(saveTasks(list, m_app, nullptr, now));
    const QString at = moved ? m_app + "Tasks.damaged/2026-03-04-050607/" : m_app + "Tasks/";
    QVERIFY(QFile::exists(at + "Bin5") && QFile::exists(at + "Str5"));
    QCOMPARE(readFile(at + "Bin5"), bin);
    QCOMPARE(readFile(at + "Str5"), str);
    QCOMPARE(QFile::exists(m_app + "Tasks/Bin6"), moved); // surplus pairs 6 and 7 are gone
    QVERIFY(!QFile::exists(m_app + "Tasks/Bin7"));

    TaskList loaded;
    TaskLoadReport report;
    QVERIFY(loadTasks(loaded, m_app, nullptr, &report));
    QCOMPARE(loaded, list);
    QCOMPARE(report.unread, moved ? QList<UnreadPair>() : QList<UnreadPair>{{5}});
    QVERIFY(!report.gap.isValid()); // nothing that loads lies beyond the end

    // A save in the same second that moves files again does so into a folder of its own;
    // nothing moved before is replaced.
    writeFile(m_app + "Tasks/Str0", "");
    QVERIFY(saveTasks(libraryOf(saved, 60), m_app, nullptr, now));
    const QStringList folders =
        QDir(m_app + "Tasks.damaged").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList expected = moved ? QStringList{"2026-03-04-050607", "2026-03-04-050607-2"}
                                       : QStringList{"2026-03-04-050607"};
    QCOMPARE(folders, expected);
    QVERIFY(QFile::exists(m_app + "Tasks.damaged/" + folders.last() + "/Str0"));
    QCOMPARE(readFile(at + "Str5"), str);
}

void TestTasks::loadNotice_data()
{
    QTest::addColumn<TaskLoadReport>("report");
    QTest::addColumn<bool>("afterSave");
    QTest::addColumn<TaskLoadReport>("told"); // what the user was told before the save
    QTest::addColumn<QString>("notice");
    const QString folder = "/home/u/.local/share/chronelle/Tasks";
    const auto report = [&](QList<UnreadPair> unread, TaskGap gap = {},
                            QList<SetAsideFolder> aside = {}) {
        return TaskLoadReport{folder, unread, gap, aside};
    };
    const SetAsideFolder older{folder + ".damaged/2026-01-02-030405", {"Bin1", "Str1"}};
    const SetAsideFolder newer{folder + ".damaged/2026-03-04-050607", {"Bin2", "Str2", "Str4"}};
    const UnreadPair two{2, UnreadReason::Damaged};
    const TaskGap gap{4, true, false, 4, 9, 5};

    QTest::newRow("nothing") << report({}) << false << TaskLoadReport{} << QString();
    QTest::newRow("one damaged pair")
        << report({two}) << false << TaskLoadReport{}
        << "1 reminder could not be read and is kept in " + folder + ": Bin2/Str2 (damaged).";
    QTest::newRow("half pairs")
        << report({two, {4, UnreadReason::BinMissing}, {6, UnreadReason::StrMissing}}) << false
        << TaskLoadReport{}
        << "3 reminders could not be read and are kept in " + folder +
               ": Bin2/Str2 (damaged), Str4 (Bin4 missing), Bin6 (Str6 missing).";
    QList<UnreadPair> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(UnreadPair{10 + i});
    QTest::newRow("many pairs: five named")
        << report(seven) << false << TaskLoadReport{}
        << "7 reminders could not be read and are kept in " + folder +
               ": Bin10/Str10 (damaged), Bin11/Str11 (damaged), Bin12/Str12 (damaged), "
               "Bin13/Str13 (damaged), Bin14/Str14 (damaged) and 2 more.";
    // Str4 without its Bin is named once, by the line about the tasks after it.
    QTest::newRow("a gap and a damaged pair")
        << report({two, {4, UnreadReason::BinMissing}}, gap) << false << TaskLoadReport{}
        << "1 reminder could not be read and is kept in " + folder +
               ": Bin2/Str2 (damaged).\nTasks 5–10 are not loaded: Bin4 is missing; their "
               "files are kept.";
    QTest::newRow("one task beyond both missing files")
        << report({}, {3, true, true, 5, 5, 1}) << false << TaskLoadReport{}
        << "Task 6 is not loaded: Bin3 and Str3 are missing; its files are kept.";
    QTest::newRow("at start: moved files are not told again")
        << report({}, {}, {older}) << false << TaskLoadReport{} << QString();
    QTest::newRow("after a save: nothing new")
        << report({two}, gap, {older}) << true << report({two}, gap, {older}) << QString();
    QTest::newRow("after a save: the end moved, the same files beyond it")
        << report({}, {2, true, true, 4, 9, 5}) << true << report({}, gap) << QString();
    QTest::newRow("after a save: files moved aside")
        << report({}, {}, {older, newer}) << true << report({two}, {}, {older})
        << "Reminder files that were not loaded were moved out of the saved reminders' way, to " +
               folder + ".damaged/2026-03-04-050607: Bin2, Str2, Str4.";
    QTest::newRow("after a save: a pair damaged since")
        << report({two, {3}}) << true << report({two})
        << "1 reminder could not be read and is kept in " + folder + ": Bin3/Str3 (damaged).";
}

void TestTasks::loadNotice()
{
    QFETCH(TaskLoadReport, report);
    QFETCH(bool, afterSave);
    QFETCH(TaskLoadReport, told);
    QFETCH(QString, notice);
    QCOMPARE(taskLoadNotice(report, afterSave ? &told : nullptr), notice);
}

void TestTasks::killedSaveLeavesOldOrNew_data()
{
    QTest::addColumn<int>("before"); // -1: no Tasks folder yet
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("damaged"); // the old library's pair with a damaged Str file; -1: none
    // The new library's first task: other tasks than the old ones (20), or the same tasks, which
    // the save links in where they are unchanged (0).
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("edited"); // a task of the new library edited; -1: none
    QTest::newRow("growing") << 2 << 3 << -1 << 20 << -1;
    QTest::newRow("shrinking") << 3 << 1 << -1 << 20 << -1;
    QTest::newRow("first save") << -1 << 2 << -1 << 20 << -1;
    QTest::newRow("damaged pair moved aside") << 3 << 3 << 1 << 20 << -1;
    QTest::newRow("damaged pair carried") << 4 << 1 << 3 << 20 << -1;
    QTest::newRow("one task edited, the rest linked") << 4 << 4 << -1 << 0 << 1;
    QTest::newRow("one task added, the rest linked") << 3 << 4 << -1 << 0 << -1;
    QTest::newRow("linked beside a damaged pair carried") << 4 << 2 << 3 << 0 << -1;
}

void TestTasks::killedSaveLeavesOldOrNew()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, damaged);
    QFETCH(int, first);
    QFETCH(int, edited);
    TaskList oldList = libraryOf(std::max(before, 0), 0);
    TaskList newList = libraryOf(after, first);
    if (edited >= 0)
        newList[edited].MsgText = "edited";
    // The old library's files, laid down afresh before every run.
    std::map<QString, QByteArray> oldFiles;
    if (before >= 0) {
        TaskList list = oldList;
        QVERIFY(saveTasks(list, m_app));
        if (damaged >= 0) {
            writeFile(m_app + QStringLiteral("Tasks/Str%1").arg(damaged), "one line\r\n");
            oldList.removeAt(damaged);
        }
        oldFiles = filesOf(m_app + "Tasks");
    }
    const QStringList keptNames{QStringLiteral("Bin%1").arg(damaged),
                                QStringLiteral("Str%1").arg(damaged)};
    QLoggingCategory::setFilterRules(QStringLiteral("chronelle.files.info=false\n"
                                                    "chronelle.files.warning=false"));

    // The save is killed at every system call it makes, one run each, until a run completes.
    int killPoints = 0, mixed = 0, leftoversKept = 0, lost = 0;
    for (bool done = false; !done; ++killPoints) {
        QDir(m_app).removeRecursively();
        QDir().mkpath(m_app);
        if (before >= 0)
            QDir().mkpath(m_app + "Tasks");
        for (const auto &[name, bytes] : oldFiles) {
            writeFile(m_app + "Tasks/" + name, bytes);
            QFile::setPermissions(m_app + "Tasks/" + name, QFile::ReadOwner | QFile::WriteOwner);
        }
        const auto outcome = ChildProcess::runKilledAt(
            [&] {
                TaskList list = newList;
                // Killed on the way: what the save returns is never seen.
                static_cast<void>(saveTasks(list, m_app));
            },
            killPoints);
        if (outcome == ChildProcess::KillOutcome::Untraceable)
            QSKIP("this system does not let a test trace its child processes");
        done = outcome == ChildProcess::KillOutcome::Finished;

        TaskList loaded;
        QVERIFY(loadTasks(loaded, m_app));
        if (loaded != oldList && loaded != newList)
            ++mixed;
        if (done)
            QCOMPARE(loaded, newList);
        // The next start clears what the killed save left; the library stays as it was.
        removeSaveLeftovers(m_app);
        QStringList entries =
            QDir(m_app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // A folder of files moved aside is kept, whole: it is made before the new library.
        const QStringList aside =
            QDir(m_app + "Tasks.damaged")
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (entries.removeAll("Tasks.damaged") &&
            (aside.size() != 1 || filesOf(m_app + "Tasks.damaged/" + aside[0]).size() != 2))
            ++leftoversKept;
        if (!entries.isEmpty() && entries != QStringList{"Tasks"})
            ++leftoversKept;
        // The damaged pair is in the library or moved aside, byte for byte, at every moment.
        for (const QString &name : damaged >= 0 ? keptNames : QStringList()) {
            const QString moved = aside.isEmpty() ? QString() : "Tasks.damaged/" + aside[0] + "/";
            if (readFile(m_app + "Tasks/" + name) != oldFiles[name] &&
                readFile(m_app + moved + name) != oldFiles[name])
                ++lost;
        }
        TaskList reloaded;
        QVERIFY(loadTasks(reloaded, m_app));
        QCOMPARE(reloaded, loaded);
    }
    QLoggingCategory::setFilterRules(QString());
    --killPoints; // the last run was not killed
    qInfo("%d kill points tried, %d left a mixed library, %d left leftovers after start-up, %d "
          "lost a damaged file",
          killPoints, mixed, leftoversKept, lost);
    QVERIFY(killPoints > 40);
    QCOMPARE(mixed, 0);
    QCOMPARE(leftoversKept, 0);
    QCOMPARE(lost, 0);
}

void TestTasks::saveFlushesWhatItWrote_data()
{
    QTest::addColumn<int>("before");    // tasks 0.. of the old library; -1: no Tasks folder yet
    QTest::addColumn<QString>("extra"); // a file of the old library's folder besides its tasks
    QTest::addColumn<TaskList>("after");
    // What the save writes and flushes, the rest being linked; "kept": the library stays.
    QTest::addColumn<QStringList>("written");
    const TaskList three = libraryOf(3, 0);
    TaskList edited = three;
    edited[1].Hour = 9;
    edited[1].MsgText = "changed";
    const QString notes = "notes.txt";
    QTest::newRow("first save") << -1 << QString() << libraryOf(2, 20)
                                << QStringList{"Bin0", "Bin1", "Str0", "Str1"};
    QTest::newRow("other tasks, over a file of the user's")
        << 3 << notes << libraryOf(2, 20) << QStringList{"Bin0", "Bin1", "Str0", "Str1"};
    QTest::newRow("nothing changed") << 3 << notes << three << QStringList{"kept"};
    // The temporary file an interrupted write of an older version left goes with a new library.
    QTest::newRow("nothing changed, a temporary file left")
        << 3 << "Bin1.Ab12Cd" << three << QStringList{};
    // Bin<i> holds tasks 0..i: an edit changes its own Bin and every one after it.
    QTest::newRow("the middle task edited")
        << 3 << notes << edited << QStringList{"Bin1", "Bin2", "Str1"};
    QTest::newRow("a task added at the end")
        << 3 << notes << libraryOf(4, 0) << QStringList{"Bin3", "Str3"};
    // The texts of the tasks after a deleted one move to lower numbers and are linked there.
    QTest::newRow("the first task deleted")
        << 3 << notes << three.mid(1) << QStringList{"Bin0", "Bin1"};
    // Each task has a file of its own, even with the same texts as another.
    QTest::newRow("a task copied to the end")
        << 3 << notes << three + TaskList{three[0]} << QStringList{"Bin3", "Str3"};
}

// What a save flushes, watched at the system calls: every file it wrote, then the new folder and
// the folder holding it, all before the new folder takes the library's name, and that folder
// again after; nothing else, neither the files it linked in nor the file system. The files not
// written are the old library's, linked, one for each, and the library holds what a save into an
// empty folder writes, byte for byte. A library that holds the tasks already is only flushed.
void TestTasks::saveFlushesWhatItWrote()
{
    QFETCH(int, before);
    QFETCH(QString, extra);
    QFETCH(TaskList, after);
    QFETCH(QStringList, written);
    if (before >= 0) {
        QVERIFY(saveTasks(libraryOf(before, 0), m_app));
        writeFile(m_app + "Tasks/" + extra, "the user's own");
    }
    const std::map<QString, ino_t> oldInodes = inodesOf(m_app + "Tasks");
    const QStringList calls =
        ChildProcess::recordFlushes([&] { static_cast<void>(saveTasks(after, m_app)); });
    if (calls == QStringList{"(untraceable)"})
        QSKIP("this system does not let a test trace its child processes");

    // The new folder's name is random: one name for it in what is compared.
    const QString app = QDir(m_app).canonicalPath();
    QStringList seen = calls;
    seen.replaceInStrings(QRegularExpression("/Tasks\\.new-[A-Za-z0-9]{6}"), "/Tasks.new");
    const bool kept = written == QStringList{"kept"};
    if (kept) {
        QCOMPARE(seen, QStringList({"fsync " + app + "/Tasks", "fsync " + app}));
        QCOMPARE(inodesOf(m_app + "Tasks"), oldInodes);
        written.clear();
    } else {
        QCOMPARE(seen.count("rename"), 1);
        const qsizetype rename = seen.indexOf("rename");
        QVERIFY(rename >= 2);
        QStringList files = seen.mid(0, rename - 2);
        files.sort();
        QStringList expected;
        for (const QString &name : std::as_const(written))
            expected << "fsync " + app + "/Tasks.new/" + name;
        QCOMPARE(files, expected);
        QCOMPARE(seen.mid(rename - 2), QStringList({"fsync " + app + "/Tasks.new", "fsync " + app,
                                                    "rename", "fsync " + app}));
    }

    std::map<QString, QByteArray> library = filesOf(m_app + "Tasks");
    if (extra == "notes.txt")
        QCOMPARE(library[extra], QByteArray("the user's own"));
    library.erase("notes.txt");
    QCOMPARE(library, freshFilesOf(after));
    std::map<ino_t, QString> oldNames;
    for (const auto &[name, inode] : oldInodes)
        oldNames[inode] = name;
    QSet<ino_t> used;
    for (const auto &[name, inode] : inodesOf(m_app + "Tasks")) {
        QVERIFY2(!used.contains(inode), qPrintable(name + " shares its file"));
        used.insert(inode);
        const bool linked = oldNames.count(inode) > 0;
        QVERIFY2(linked != written.contains(name) || name == extra, qPrintable(name));
    }
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, after);
}

void TestTasks::changedFileWrittenAnew_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a record of Bin2 changed in place, its time put back") << "record";
    QTest::newRow("Str1 made readable by others") << "mode";
    QTest::newRow("Bin1 a symbolic link to its own bytes") << "symlink";
}

// A file of the old library stands for a new one only when it holds the very bytes, is a
// regular file and is the user's alone: any doubt, and the save writes it. Loading reads a
// Bin file's last record only, so a change to an earlier record goes unnoticed until then.
void TestTasks::changedFileWrittenAnew()
{
    QFETCH(QString, change);
    const TaskList list = libraryOf(3, 0);
    QVERIFY(saveTasks(list, m_app));
    const QString tasks = m_app + "Tasks/";
    QTemporaryDir outside;
    const QString target = outside.path() + "/Bin1";
    if (change == "record") {
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(tasks + "Bin2").constData(), &st) == 0);
        QFile file(tasks + "Bin2");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(36 + 4)); // task 1's month
        QVERIFY(file.write("\x0B", 1) == 1);
        file.close();
        const timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(tasks + "Bin2").constData(), times, 0) ==
                0);
        TaskList loaded;
        QVERIFY(loadTasks(loaded, m_app));
        QCOMPARE(loaded, list);
    } else if (change == "mode") {
        QVERIFY(::chmod(QFile::encodeName(tasks + "Str1").constData(), 0644) == 0);
    } else {
        QVERIFY(QFile::copy(tasks + "Bin1", target));
        QVERIFY(QFile::remove(tasks + "Bin1"));
        QVERIFY(QFile::link(target, tasks + "Bin1"));
    }
    const std::map<QString, ino_t> oldInodes = inodesOf(tasks);

    QVERIFY(saveTasks(list, m_app));
    QCOMPARE(filesOf(tasks), freshFilesOf(list));
    const std::map<QString, ino_t> newInodes = inodesOf(tasks);
    const QString rewritten = change == "record" ? "Bin2" : change == "mode" ? "Str1" : "Bin1";
    for (const auto &[name, inode] : newInodes) {
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(tasks + name).constData(), &st) == 0);
        QVERIFY2(S_ISREG(st.st_mode), qPrintable(name));
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(inode != oldInodes.at(name), name == rewritten);
    }
    if (change == "symlink")
        QCOMPARE(readFile(target), freshFilesOf(list)["Bin1"]);
}

void TestTasks::failedSaveKeepsOldLibrary_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "file-size limit"
                               << "File too large";
    QTest::newRow("read-only folder") << "read-only"
                                      << "Permission denied";
}

void TestTasks::failedSaveKeepsOldLibrary()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    TaskList oldList = libraryOf(4, 0);
    QVERIFY(saveTasks(oldList, m_app));
    const QStringList before =
        QDir(m_app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (fault == "read-only")
        QFile::setPermissions(m_app, QFile::ReadOwner | QFile::ExeOwner);

    // Bin0 and Bin1 fit under the limit, Bin2 does not: the old save replaced the files it
    // could and reported nothing.
    const QString error = ChildProcess::run([&] {
        if (fault == "file-size limit")
            ChildProcess::limitFileSize(100);
        TaskList list = libraryOf(5, 20);
        QString why;
        return saveTasks(list, m_app, &why) ? QStringLiteral("saved") : why;
    });
    QFile::setPermissions(m_app, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY2(error.contains(m_app + "Tasks") && error.contains(reason), qPrintable(error));
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, oldList);
    QCOMPARE(QDir(m_app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// The replaced library is deleted off the saving thread; once that is done nothing of it is left,
// and a save that follows at once is not disturbed by it.
void TestTasks::replacedLibraryRemoved()
{
    QVERIFY(saveTasks(libraryOf(300, 0), m_app));
    QVERIFY(saveTasks(libraryOf(200, 50), m_app));
    const TaskList last = libraryOf(3, 7);
    QVERIFY(saveTasks(last, m_app));
    waitForFolderRemovals();
    QCOMPARE(QDir(m_app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Tasks"});
    QCOMPARE(QDir(m_app + "Tasks").entryList(QDir::Files).size(), 6);
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, last);
}

// A library of hundreds of tasks is read on several threads: the tasks still come in their
// order, the damaged pairs scattered through it are told of in theirs, and a save over it (which
// reads the library again to keep what it can) writes the list that loaded.
void TestTasks::largeLibraryReadInOrder()
{
    const TaskList all = libraryOf(300, 0);
    QVERIFY(saveTasks(all, m_app));
    const QList<int> damaged{0, 149, 150, 298};
    for (const int n : damaged)
        damage(m_app + QStringLiteral("Tasks/Str%1").arg(n), "noise");

    TaskList loaded;
    TaskLoadReport report;
    QVERIFY(loadTasks(loaded, m_app, nullptr, &report));
    TaskList expected;
    for (int i = 0; i < all.size(); ++i)
        if (!damaged.contains(i))
            expected << all[i];
    QCOMPARE(loaded, expected);
    QList<int> told;
    for (const UnreadPair &pair : std::as_const(report.unread))
        told << pair.number;
    QCOMPARE(told, damaged);

    loaded[100].Minute = quint8((loaded[100].Minute + 1) % 60);
    QVERIFY(saveTasks(loaded, m_app, nullptr, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    TaskList reloaded;
    QVERIFY(loadTasks(reloaded, m_app));
    QCOMPARE(reloaded, loaded);
}

void TestTasks::linkedTaskFileNotFollowed()
{
    TaskList list = libraryOf(2, 0);
    QVERIFY(saveTasks(list, m_app));
    // A link planted in the library's place: the save replaces it and never writes through it.
    QTemporaryDir outside;
    const QString target = outside.path() + "/important.txt";
    writeFile(target, "keep me");
    QFile::remove(m_app + "Tasks/Bin0");
    QVERIFY(QFile::link(target, m_app + "Tasks/Bin0"));

    list[0].Minute = 7;
    QVERIFY(saveTasks(list, m_app));
    QCOMPARE(readFile(target), QByteArray("keep me"));
    QVERIFY(!QFileInfo(m_app + "Tasks/Bin0").isSymLink());
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    QCOMPARE(loaded, list);
}

// A library longer than the program holds (written elsewhere) is read up to its limit and the
// user is told; a save never deletes the pairs it did not read.
void TestTasks::libraryBeyondMaxTasks()
{
    const TaskList full = libraryOf(MaxTasks, 0);
    QVERIFY(saveTasks(full, m_app));
    QByteArray bin = readFile(m_app + QStringLiteral("Tasks/Bin%1").arg(MaxTasks - 1));
    bin += QByteArray(TaskFixedSize, '\1');
    writeFile(m_app + QStringLiteral("Tasks/Bin%1").arg(MaxTasks), bin);
    writeFile(m_app + QStringLiteral("Tasks/Str%1").arg(MaxTasks), "n\r\nf\r\nt\r\nx\r\n");

    TaskList loaded;
    TaskLoadReport report;
    QVERIFY(loadTasks(loaded, m_app, nullptr, &report));
    QCOMPARE(loaded.size(), MaxTasks);
    QCOMPARE(loaded.last(), full.last());
    QCOMPARE(taskLoadNotice(report), QStringLiteral("Tasks from 1001 on are not loaded: the "
                                                    "library holds at most 1000 tasks; their "
                                                    "files are kept."));

    loaded.removeLast();
    QVERIFY(saveTasks(loaded, m_app));
    QVERIFY(!QFile::exists(m_app + QStringLiteral("Tasks/Str%1").arg(MaxTasks - 1)));
    QCOMPARE(readFile(m_app + QStringLiteral("Tasks/Bin%1").arg(MaxTasks)), bin);
    QVERIFY(QFile::exists(m_app + QStringLiteral("Tasks/Str%1").arg(MaxTasks)));
}

void TestTasks::refusedSaveKeepsOldLibrary_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // empty: the save goes through and keeps the file
    QTest::newRow("more tasks than the library holds") << "1001 tasks"
                                                       << "it holds more than 1000 tasks";
    QTest::newRow("texts longer than a task file may be")
        << "long texts"
        << "the texts of task \"Task 2\" are longer than 64 KiB";
    QTest::newRow("a large file of the folder") << "large file" << QString();
    QTest::newRow("a FIFO in the folder") << "fifo" << QString();
}

// A save that would write what the next start refuses fails at once and says why; the old
// library stays whole. Other files of the folder, however large or odd, are carried over without
// being read.
void TestTasks::refusedSaveKeepsOldLibrary()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const TaskList oldList = libraryOf(4, 0);
    QVERIFY(saveTasks(oldList, m_app));
    TaskList list = libraryOf(fault == "1001 tasks" ? MaxTasks + 1 : 3, 0);
    if (fault == "long texts")
        list[2].MsgText = QString(70000, 'x');
    const QString notes = m_app + "Tasks/notes";
    const QByteArray large(1024 * 1024 + 1, 'n');
    if (fault == "large file")
        writeFile(notes, large);
    if (fault == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(notes).constData(), 0600) == 0);

    const QString error = ChildProcess::run([&] {
        ::alarm(20); // a save that blocks dies
        QString why;
        return saveTasks(list, m_app, &why) ? QStringLiteral("saved") : why;
    });
    TaskList loaded;
    QVERIFY(loadTasks(loaded, m_app));
    if (reason.isEmpty()) {
        QCOMPARE(error, QStringLiteral("saved"));
        QCOMPARE(loaded, list);
        if (fault == "large file")
            QCOMPARE(readFile(notes), large);
        else
            QVERIFY(QFileInfo(notes).isFile() == false && QFileInfo::exists(notes));
        return;
    }
    QVERIFY2(error.contains(m_app + "Tasks was not saved: ") && error.endsWith(reason),
             qPrintable(error));
    QCOMPARE(loaded, oldList);
}

QTEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"
