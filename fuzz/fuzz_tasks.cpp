// The task library: any bytes in the Bin and Str files load without a fault, the loaded tasks
// hold no line break in a string, and saving them and loading again gives the same tasks (and a
// second save the same files). A file that did not load is never lost by the save: it is in the
// library or in the folder the save moved it to, byte for byte.
//
// Input: the files Bin0, Str0, Bin1, Str1, ... separated by "\n@@\n" (at most eight pairs); a
// part that is exactly "-" is a missing file, so pairs beyond it are out of the library's reach.

#include "fuzz_check.h"

#include "core/tasks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

constexpr int kMaxPairs = 8;

// The files are written to a tmpfs where there is one: a save flushes every file to disk.
std::unique_ptr<QTemporaryDir> workFolder;

QMap<QString, QByteArray> libraryFiles(const QString &tasksDir)
{
    QMap<QString, QByteArray> files;
    const QDir dir(tasksDir);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        files.insert(name, file.readAll());
    }
    return files;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    workFolder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/chronelle-fuzz-XXXXXX"));
    FUZZ_CHECK(workFolder->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString appPath = workFolder->path() + QStringLiteral("/");
    const QString tasksDir = appPath + QStringLiteral("Tasks");
    const QString damagedDir = appPath + QStringLiteral("Tasks.damaged");
    QDir(tasksDir).removeRecursively();
    QDir(damagedDir).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(tasksDir));

    static const QByteArray kSeparator("\n@@\n");
    qsizetype from = 0;
    for (int part = 0; part < 2 * kMaxPairs && from <= input.size(); ++part) {
        qsizetype end = input.indexOf(kSeparator, from);
        if (end < 0)
            end = input.size();
        const QByteArray bytes = input.mid(from, end - from);
        from = end + kSeparator.size();
        if (bytes == "-")
            continue;
        const QString name =
            QStringLiteral("%1/%2%3")
                .arg(tasksDir, part % 2 ? QStringLiteral("Str") : QStringLiteral("Bin"))
                .arg(part / 2);
        QFile file(name);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    const QMap<QString, QByteArray> written = libraryFiles(tasksDir);
    const int reach = countTaskFiles(appPath);
    TaskList loaded;
    TaskLoadReport report;
    FUZZ_CHECK(loadTasks(loaded, appPath, nullptr, &report));
    FUZZ_CHECK(loaded.size() <= reach);
    for (const Task &task : loaded) {
        FUZZ_CHECK(!hasLineBreak(task.TaskName) && !hasLineBreak(task.FileName) &&
                   !hasLineBreak(task.MsgTitle) && !hasLineBreak(task.MsgText));
    }

    QString error;
    FUZZ_CHECK(saveTasks(loaded, appPath, &error));
    const QMap<QString, QByteArray> firstSave = libraryFiles(tasksDir);
    QMap<QString, QByteArray> moved;
    for (const QString &folder : QDir(damagedDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        moved.insert(libraryFiles(damagedDir + QLatin1Char('/') + folder));
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const int number = it.key().mid(3).toInt();
        const bool wasTask =
            number < reach && !report.unread.contains(UnreadPair{number, UnreadReason::Damaged});
        const auto keeps = [&](const QMap<QString, QByteArray> &files) {
            return files.contains(it.key()) && files.value(it.key()) == it.value();
        };
        FUZZ_CHECK(wasTask || keeps(firstSave) || keeps(moved));
    }
    TaskList reloaded;
    FUZZ_CHECK(loadTasks(reloaded, appPath));
    FUZZ_CHECK(reloaded == loaded);

    FUZZ_CHECK(saveTasks(reloaded, appPath, &error));
    FUZZ_CHECK(libraryFiles(tasksDir) == firstSave);
    return 0;
}
