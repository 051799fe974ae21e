#include "core/app_state.h"
#include "core/atomic_file.h"
#include "core/config.h"
#include "core/password.h"
#include "core/tasks.h"
#include "core/tips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the program made of one of its files: a value that shows what was read (empty when
// nothing was), and what the user is told (empty when the file was read).
struct Outcome {
    QString value;
    QString problem;
};

// Reads `file` under `app` as the program does.
Outcome readAsTheProgram(const QString &app, const QString &file)
{
    if (file == QLatin1String(ConfigFileName)) {
        Config config;
        QString error;
        return loadConfig(config, AppPaths{app, {}, {}}, &error)
                   ? Outcome{QString::number(config.ClockLeft), {}}
                   : Outcome{{}, error};
    }
    if (file == QLatin1String(PasswordFileName)) {
        QString problem;
        const QString line = readPassword(app, &problem);
        return {line, problem};
    }
    if (file == QLatin1String(TipsFileName)) {
        // A refused file is one tip that says why; the dialog shows it.
        const QStringList tips = loadTips(app + file);
        const Tip first = splitTip(tips.first());
        if (tips.size() == 1 && first.title == QLatin1String("Error"))
            return {{}, first.text.chopped(1)};
        return {tips.first() + QStringLiteral(" x%1").arg(tips.size()), {}};
    }
    // A task pair not read is kept and named in the notice with the file and why.
    TaskList tasks;
    TaskLoadReport report;
    // Fails only without a state folder; `app` is one.
    static_cast<void>(loadTasks(tasks, app, nullptr, &report));
    return tasks.isEmpty() ? Outcome{{}, report.unread.value(0).refusal}
                           : Outcome{tasks[0].TaskName + QString::number(tasks[0].Hour), {}};
}

// A file of its kind that is good to read, of exactly `size` bytes.
QByteArray goodFile(const QString &file, qsizetype size)
{
    QByteArray bytes;
    if (file == QLatin1String(ConfigFileName) || file.contains(QLatin1String("Bin"))) {
        bytes = QByteArray(68, '\0');
        bytes[0] = 12; // ClockLeft, and Enabled of a task
        bytes[6] = 7;  // Hour of a task
    } else if (file.contains(QLatin1String("Str"))) {
        bytes = "Name\r\n/bin/true\r\nTitle\r\n";
    } else if (file == QLatin1String(PasswordFileName)) {
        bytes = "0123\r\n";
    } else {
        bytes = "A#b\n";
        return bytes.repeated(size / bytes.size()) + QByteArray(size % bytes.size(), '\n');
    }
    bytes.truncate(size);
    return bytes + QByteArray(size - bytes.size(), file.contains(QLatin1String("Str")) ? 'x' : '9');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFileLimits : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void readStopsAtTheLimit_data();
    void readStopsAtTheLimit();
    void startTellsWhatWasNotRead();
};

void TestFileLimits::limits_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind"); // "file" of `size` bytes, "fifo" or "folder"
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("value");   // what was read; empty when refused
    QTest::addColumn<QString>("problem"); // what the user is told; empty when read

    struct Limit {
        const char *file;
        qint64 limit;
        const char *value; // of the good file at its limit
        const char *limitText;
    };
    for (const Limit &l :
         {Limit{"Config.cfg", 4096, "12", "4 KiB"}, Limit{"Tasks/Str0", 65536, "Name7", "64 KiB"},
          Limit{"Tasks/Bin0", 36000, "Name7", "36000 bytes"},
          Limit{"Params1.cfg", 4096, "0123", "4 KiB"},
          Limit{"Tips.cfg", 1048576, "A#b x262144", "1 MiB"}}) {
        const QString file = QString::fromLatin1(l.file);
        // A task file is told in the notice of reminders not loaded, the others on their own.
        const auto told = [&](const QString &reason) {
            return file.startsWith(QLatin1String("Tasks/"))
                       ? QStringLiteral("%1: %2").arg(file.mid(6), reason)
                       : QStringLiteral("%1 is %2 and is not read").arg(file, reason);
        };
        QTest::addRow("%s at its limit", l.file)
            << file << "file" << l.limit << QString::fromLatin1(l.value) << QString();
        QTest::addRow("%s one byte over", l.file)
            << file << "file" << l.limit + 1 << QString()
            << told(QStringLiteral("larger than %1").arg(QLatin1String(l.limitText)));
        QTest::addRow("%s a FIFO", l.file) << file << "fifo" << qint64(0) << QString()
                                           << told(QStringLiteral("not a regular file"));
        QTest::addRow("%s a folder", l.file)
            << file << "folder" << qint64(0) << QString() << told(QStringLiteral("a folder"));
    }
}

// Each file is read up to its limit; beyond it, or when it is no regular file, it is refused at
// once with a reason naming it, and left as it is. A FIFO with no writer must not block.
void TestFileLimits::limits()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, value);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    const QString app = dir.path() + QLatin1Char('/');
    // A good task pair, so that a task file under test is part of the library.
    QDir().mkpath(app + "Tasks");
    QVERIFY(writeFile(app + "Tasks/Bin0", goodFile("Tasks/Bin0", 36)));
    QVERIFY(writeFile(app + "Tasks/Str0", goodFile("Tasks/Str0", 30)));
    const QString path = app + file;
    QFile::remove(path);
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(writeFile(path, goodFile(file, qsizetype(size))));

    auto reading = std::async(std::launch::async, [&] { return readAsTheProgram(app, file); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked reader go: a writer comes and goes.
        ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        reading.wait();
        QFAIL("reading blocked");
    }
    const Outcome outcome = reading.get();
    QCOMPARE(outcome.problem, problem);
    QCOMPARE(outcome.value, value);
    if (kind == QLatin1String("file"))
        QCOMPARE(QFileInfo(path).size(), size);
}

void TestFileLimits::readStopsAtTheLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");
    QTest::newRow("within the limit") << qint64(1024 * 1024) << true;
    QTest::newRow("beyond the limit") << qint64(64) << false;
}

// A file may hold more than its size said a moment before (a file that grows while it is read; a
// kernel file says 0): reading stops one byte past the limit all the same.
void TestFileLimits::readStopsAtTheLimit()
{
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    const QString folder = QStringLiteral("/proc/self/");
    QCOMPARE(QFileInfo(folder + "status").size(), 0);
    const FileRead file = readFileWithin(folder, QStringLiteral("status"), limit);
    QCOMPARE(file.status, read ? FileRead::Read : FileRead::Refused);
    if (read)
        QVERIFY(file.bytes.startsWith("Name:"));
    else
        QCOMPARE(file.problem, QStringLiteral("status is larger than 64 bytes and is not read"));
}

// At start, the settings and password files that could not be read are told in one notice, a
// line each, and the task pairs not read in the report of reminders not loaded, by file and why.
// A first start tells nothing.
void TestFileLimits::startTellsWhatWasNotRead()
{
    QTemporaryDir dir;
    AppState state;
    state.data.AppPath = dir.path() + QLatin1Char('/');
    TaskLoadReport leftOut;
    QCOMPARE(loadSavedState(state, leftOut), QString());
    QCOMPARE(taskLoadNotice(leftOut), QString());

    TaskList tasks(8);
    tasks[7].TaskName = QStringLiteral("last");
    QVERIFY(saveTasks(tasks, state.data.AppPath));
    QVERIFY(QDir().mkdir(state.data.AppPath + ConfigFileName));
    QVERIFY(writeFile(state.data.AppPath + PasswordFileName, QByteArray(5000, '1')));
    for (const char *str : {"Tasks/Str2", "Tasks/Str4"})
        QVERIFY(writeFile(state.data.AppPath + str, QByteArray(70000, 'x')));
    QCOMPARE(loadSavedState(state, leftOut),
             QStringLiteral("Config.cfg is a folder and is not read\n"
                            "Params1.cfg is larger than 4 KiB and is not read"));
    QCOMPARE(taskLoadNotice(leftOut),
             QStringLiteral("2 reminders could not be read and are kept in %1Tasks: Bin2/Str2 "
                            "(Str2: larger than 64 KiB), Bin4/Str4 (Str4: larger than 64 KiB).")
                 .arg(state.data.AppPath));
    QCOMPARE(state.tasks.size(), 6);
    QCOMPARE(state.tasks.last().TaskName, QStringLiteral("last"));
}

QTEST_GUILESS_MAIN(TestFileLimits)
#include "tst_file_limits.moc"
