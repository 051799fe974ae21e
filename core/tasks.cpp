#include "tasks.h"

#include "core/at_once.h"
#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/folder_swap.h"
#include "core/state_folder.h"
#include "core/text_codec.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The task files' names under AppPath, as the user is told them.
QString binName(int n)
{
    return QStringLiteral("Tasks/Bin") + QString::number(n);
}

QString strName(int n)
{
    return QStringLiteral("Tasks/Str") + QString::number(n);
}

QString binPath(const QString &appPath, int n)
{
    return appPath + binName(n);
}

QString strPath(const QString &appPath, int n)
{
    return appPath + strName(n);
}

// The library's folder as it is before a load or a save.
struct LibraryScan {
    int end = 0;                           // pairs 0 .. end - 1 have both files
    QMap<int, QString> unread;             // the numbers among them that did not load, and why
    QMap<int, std::pair<bool, bool>> past; // at or after `end`: number -> Bin there, Str there
    QStringList names;                     // every file of the folder
    QHash<QByteArray, int> strings;        // without a list read: the loaded pairs' Str bytes
};

// A line break inside a string would shift every later line of the file; it becomes a space.
QString strLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text + QStringLiteral("\r\n");
}

// Whether a Str file's bytes hold four lines, as decodeTaskStrings() counts them; counted on the
// bytes, without decoding them: CR and LF are the same bytes in either encoding.
bool holdsFourLines(const QByteArray &bytes)
{
    int breaks = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < bytes.size() && breaks < 4; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        ++breaks;
        lineStart = i + 1;
    }
    // Three line breaks and a last line without one make four lines too.
    return breaks == 4 || (breaks == 3 && lineStart < bytes.size());
}

// Reads task i: the last of the fixed parts in Bin<i> and the four lines of Str<i>. A Bin file
// too short to hold the task's own fixed part has lost it: the pair does not load (zeros in its
// place would make another task of it, and the next save would write that one over it). A file
// over its limit, a folder or a FIFO is not read at all, and `why` names it ("Str4: larger than
// 64 KiB"). Without `task`, only whether it would load; `strBytes` then gets the Str file's bytes.
bool loadTask(const QString &appPath, int i, Task *task, QString *why = nullptr,
              QByteArray *strBytes = nullptr)
{
    const auto refused = [&](const FileRead &file, const char *kind) {
        if (why)
            *why = QStringLiteral("%1%2: %3").arg(QLatin1String(kind)).arg(i).arg(file.reason);
        return false;
    };
    const FileRead fixed = readFilePart(appPath, binName(i), TaskFixedFileLimit,
                                        qint64(TaskFixedSize) * i, TaskFixedSize);
    if (fixed.status == FileRead::Refused)
        return refused(fixed, "Bin");
    if (fixed.status != FileRead::Read || fixed.bytes.size() != TaskFixedSize)
        return false;
    const FileRead str = readFileWithin(appPath, strName(i), TaskStringsFileLimit);
    if (str.status == FileRead::Refused)
        return refused(str, "Str");
    if (str.status != FileRead::Read)
        return false;
    if (!task) {
        if (strBytes)
            *strBytes = str.bytes;
        return holdsFourLines(str.bytes);
    }
    Task read;
    if (!decodeTaskStrings(str.bytes, read))
        return false;
    std::memcpy(static_cast<TaskFixed *>(&read), fixed.bytes.constData(), TaskFixedSize);
    *task = read;
    return true;
}

// Reads the pairs within the library's reach into `tasks` (when given) and lists the rest.
LibraryScan scanLibrary(const QString &appPath, TaskList *tasks)
{
    LibraryScan scan;
    scan.end = countTaskFiles(appPath);
    // The pairs are read on several threads at once, then taken in order. A library of fewer
    // than 128 tasks (the usual one) is read on the caller's thread alone: starting threads would
    // cost more than it saves.
    struct PairRead {
        bool loaded = false;
        QString why;
        QByteArray strBytes;
        Task task;
    };
    std::vector<PairRead> reads(size_t(scan.end));
    const auto readOne = [&](qsizetype i, QString &) {
        PairRead &read = reads[size_t(i)];
        read.loaded =
            loadTask(appPath, int(i), tasks ? &read.task : nullptr, &read.why, &read.strBytes);
        return true;
    };
    constexpr int PairsPerThread = 64;
    QString unused;
    forEachAtOnce(scan.end, readOne, unused, std::clamp(scan.end / PairsPerThread, 1, 8));
    for (int i = 0; i < scan.end; ++i) {
        PairRead &read = reads[size_t(i)];
        if (!read.loaded)
            scan.unread.insert(i, read.why);
        else if (tasks)
            tasks->append(std::move(read.task));
        else
            scan.strings.insert(std::move(read.strBytes), i);
    }
    scan.names = QDir(appPath + QStringLiteral("Tasks"))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : std::as_const(scan.names)) {
        const int n = FileNames::taskPairNumber(name);
        if (n < scan.end)
            continue;
        auto &[hasBin, hasStr] = scan.past[n];
        (name.startsWith(QLatin1Char('B')) ? hasBin : hasStr) = true;
    }
    return scan;
}

// The folders under Tasks.damaged that saves moved task files into, oldest first.
QList<SetAsideFolder> setAsideFolders(const QString &appPath)
{
    const QDir damaged(appPath + QStringLiteral("Tasks.damaged"));
    QList<SetAsideFolder> folders;
    for (const QString &name : damaged.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!FileNames::isSetAsideStamp(name))
            continue;
        QStringList files = QDir(damaged.filePath(name))
                                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        // Bin2, Str2, Bin10, Str10: in the order of their numbers.
        std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return FileNames::taskPairNumber(a) < FileNames::taskPairNumber(b);
        });
        folders.append({damaged.filePath(name), files});
    }
    return folders;
}

// A name for a new folder in `dir`: `base`, or `base-2`, `base-3`, ... when that is taken.
QString freeName(const QString &dir, const QString &base)
{
    QString name = base;
    struct stat st;
    for (int k = 2; ::lstat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &st) == 0;
         ++k)
        name = base + QLatin1Char('-') + QString::number(k);
    return name;
}

} // namespace

QByteArray encodeTaskStrings(const Task &task)
{
    // The file is encoded as a whole, as it is decoded: one encoding for all four lines.
    return encodeText(strLine(task.TaskName) + strLine(task.FileName) + strLine(task.MsgTitle) +
                      strLine(task.MsgText));
}

bool decodeTaskStrings(const QByteArray &bytes, Task &task)
{
    // A line ends at CR, LF or CR LF; the file's last line break ends the last line.
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    if (lines.size() < 4)
        return false;
    task.TaskName = lines[0];
    task.FileName = lines[1];
    task.MsgTitle = lines[2];
    task.MsgText = lines[3];
    return true;
}

int countTaskFiles(const QString &appPath)
{
    int n = 0;
    while (n < MaxTasks && QFile::exists(binPath(appPath, n)) && QFile::exists(strPath(appPath, n)))
        ++n;
    return n;
}

bool loadTasks(TaskList &list, const QString &appPath, QString *error, TaskLoadReport *report)
{
    const QString library = appPath + QStringLiteral("Tasks");
    if (appPath.isEmpty())
        return FileIo::failed(error,
                              QStringLiteral("The task library was not read: no private folder to "
                                             "keep it"));
    list.clear();
    const LibraryScan scan = scanLibrary(appPath, &list);
    TaskLoadReport found;
    found.folder = library;
    for (auto it = scan.unread.cbegin(); it != scan.unread.cend(); ++it)
        found.unread.append({it.key(), UnreadReason::Damaged, it.value()});
    // Beyond the library's end: what would load if the library reached it, and what would not.
    // Numbers from MaxTasks on are beyond what the library holds at all: only counted.
    int lastWithin = -1;
    for (auto it = scan.past.cbegin(); it != scan.past.cend(); ++it) {
        if (it.key() >= MaxTasks) {
            ++found.beyondLimit;
            continue;
        }
        lastWithin = it.key();
        const auto [hasBin, hasStr] = it.value();
        QString why;
        if (hasBin && hasStr && loadTask(appPath, it.key(), nullptr, &why)) {
            ++found.gap.loadable;
            continue;
        }
        found.unread.append({it.key(),
                             !hasBin   ? UnreadReason::BinMissing
                             : !hasStr ? UnreadReason::StrMissing
                                       : UnreadReason::Damaged,
                             why});
    }
    if (found.gap.loadable > 0) {
        found.gap.missingAt = scan.end;
        found.gap.binMissing = !QFile::exists(binPath(appPath, scan.end));
        found.gap.strMissing = !QFile::exists(strPath(appPath, scan.end));
        found.gap.first = scan.past.firstKey();
        found.gap.last = lastWithin;
        qCWarning(lcFiles).noquote()
            << found.gap.loadable << "tasks of" << library << "not loaded: the library ends at"
            << scan.end << "where a file is missing";
    }
    for (const UnreadPair &pair : std::as_const(found.unread))
        qCWarning(lcFiles).noquote()
            << "task" << pair.number << "of" << library << "left out and kept:"
            << (pair.reason == UnreadReason::BinMissing   ? "its Bin file is missing"
                : pair.reason == UnreadReason::StrMissing ? "its Str file is missing"
                                                          : "its files cannot be read");
    if (found.beyondLimit > 0)
        qCWarning(lcFiles).noquote() << found.beyondLimit << "task numbers of" << library << "from"
                                     << MaxTasks << "on not loaded: beyond the limit";
    if (report) {
        found.setAside = setAsideFolders(appPath);
        *report = found;
    }
    return true;
}

bool saveTasks(const TaskList &list, const QString &appPath, QString *error, const QDateTime &now)
{
    const QString library = appPath + QStringLiteral("Tasks");
    if (appPath.isEmpty())
        return FileIo::failed(error,
                              QStringLiteral("The task library was not saved: no private folder to "
                                             "keep it"));
    QString why;
    if (!makePrivateFolder(appPath, &why))
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(library, why));
    // Nothing is written that the next start would refuse to read.
    if (list.size() > MaxTasks)
        return FileIo::failed(error, QStringLiteral("%1 was not saved: it holds more than %2 tasks")
                                         .arg(library)
                                         .arg(MaxTasks));
    // A file of the old library that holds exactly what is to be written is linked into the new
    // one instead (replaceFolderAtomically() compares the bytes): Bin<i> with its own number, as
    // its length tells i, and a Str file under any number, so that the tasks after a deleted or
    // inserted one keep theirs. Bin<i> holds tasks 0..i, so an edit of task k still writes Bin<k>
    // and every Bin after it, but of the Str files only Str<k>; a task added at the end writes
    // its own pair alone.
    const int count = int(list.size());
    LibraryScan old = scanLibrary(appPath, nullptr);
    const QDir oldDir(library);
    QList<FolderFile> files;
    files.reserve(2 * qsizetype(count));
    // Every task's fixed part in order: Bin<i> is its first i + 1 records, handed on without a
    // copy of its own (the files are written before this function returns).
    QByteArray fixedParts(qsizetype(count) * TaskFixedSize, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        std::memcpy(fixedParts.data() + qsizetype(i) * TaskFixedSize,
                    static_cast<const TaskFixed *>(&list[i]), TaskFixedSize);
    for (int i = 0; i < count; ++i) {
        const Task &task = list[i];
        const QByteArray number = QByteArray::number(i);
        const bool loaded = i < old.end && !old.unread.contains(i);
        files.append(
            {"Bin" + number,
             QByteArray::fromRawData(fixedParts.constData(), qsizetype(i + 1) * TaskFixedSize),
             loaded ? oldDir.filePath(QLatin1String("Bin") + QLatin1String(number)) : QString()});
        QByteArray strings = encodeTaskStrings(task);
        if (strings.size() > TaskStringsFileLimit)
            return FileIo::failed(
                error, QStringLiteral("%1 was not saved: the texts of task \"%2\" are "
                                      "longer than %3")
                           .arg(library, task.TaskName.left(40), sizeText(TaskStringsFileLimit)));
        // Each old file stands for one new file at most: two tasks with the same texts get a
        // file each.
        QString same;
        if (const auto found = old.strings.find(strings); found != old.strings.end()) {
            same = oldDir.filePath(QStringLiteral("Str%1").arg(*found));
            old.strings.erase(found);
        }
        files.append({"Str" + number, std::move(strings), same});
    }

    // The pairs of the old library that loaded are the list's tasks: written anew under their
    // new numbers (or linked, above), or gone with the tasks the user deleted. Every other file is
    // kept: carried under its name, or moved aside when the new library would take or reach its
    // number.
    QList<FolderLink> carried, aside;
    bool droppedTemp = false; // a temporary file an older version's interrupted write left
    for (const QString &name : old.names) {
        const int n = FileNames::taskPairNumber(name);
        if (n >= 0 && n < old.end && !old.unread.contains(n))
            continue;
        if (FileNames::isTaskFileTemporary(name)) {
            droppedTemp = true;
            continue;
        }
        const bool taken = n >= 0 && (n < count || (n >= old.end && count > old.end));
        (taken ? aside : carried).append({QFile::encodeName(name), oldDir.filePath(name)});
    }
    // A library that holds exactly the list's tasks already, with nothing of its own to drop or
    // move, stays as it is: a save of unchanged tasks writes nothing.
    if (aside.isEmpty() && old.end == count && old.unread.isEmpty() && !droppedTemp &&
        folderHolds(appPath, QStringLiteral("Tasks"), files))
        return true;
    if (aside.isEmpty())
        return replaceFolderAtomically(appPath, QStringLiteral("Tasks"), files, error, carried);

    // The files moved aside get their new names first; they keep their old ones until the new
    // library takes the old one's place, so no moment leaves them nowhere.
    const QString damaged = appPath + QStringLiteral("Tasks.damaged");
    if (!makePrivateFolder(damaged, &why))
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(library, why));
    const QString stamp = freeName(damaged, (now.isValid() ? now : QDateTime::currentDateTime())
                                                .toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    if (!replaceFolderAtomically(damaged, stamp, {}, error, aside))
        return false;
    if (!replaceFolderAtomically(appPath, QStringLiteral("Tasks"), files, error, carried)) {
        // The old library still holds them.
        QDir(damaged + QLatin1Char('/') + stamp).removeRecursively();
        ::rmdir(QFile::encodeName(damaged).constData()); // when it holds nothing else
        return false;
    }
    QStringList moved;
    for (const FolderLink &link : std::as_const(aside))
        moved << QFile::decodeName(link.name);
    qCWarning(lcFiles).noquote() << "task files" << moved.join(QStringLiteral(", "))
                                 << "that did not load moved from" << library << "to"
                                 << damaged + QLatin1Char('/') + stamp;
    return true;
}
