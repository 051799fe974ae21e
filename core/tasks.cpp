#include "tasks.h"

#include "core/atomic_file.h"
#include "core/folder_swap.h"
#include "core/state_folder.h"
#include "core/text_codec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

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

bool pairExists(const QString &appPath, int n)
{
    return QFile::exists(binPath(appPath, n)) && QFile::exists(strPath(appPath, n));
}

// A save used to rewrite the pairs of the list and delete the surplus pairs right after them,
// leaving everything else in the folder; the new folder keeps the same files: pairs beyond a
// missing one (out of the library's reach) and any file that is not a pair.
bool keepOtherFiles(const QString &appPath, int count, QList<FolderFile> &files, QString &why)
{
    const QDir old(appPath + QStringLiteral("Tasks"));
    if (!old.exists())
        return true;
    // Pairs beyond MaxTasks were never read: they are kept, not deleted as surplus.
    int surplusEnd = count;
    while (surplusEnd < MaxTasks && pairExists(appPath, surplusEnd))
        ++surplusEnd;
    static const QRegularExpression pair(QStringLiteral("^(?:Bin|Str)(0|[1-9][0-9]*)$"));
    static const QRegularExpression temp(QStringLiteral("^(Bin|Str)[0-9]+\\.[A-Za-z0-9]{6}$"));
    for (const QFileInfo &info :
         old.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QString name = info.fileName();
        bool isNumber = false;
        const qint64 n = pair.match(name).captured(1).toLongLong(&isNumber);
        if ((isNumber && n < surplusEnd) || temp.match(name).hasMatch())
            continue;
        const FileRead kept =
            readFileWithin(appPath, QStringLiteral("Tasks/") + name, KeptTaskFolderFileLimit);
        if (kept.status != FileRead::Read) {
            why = QStringLiteral("a file of the folder could not be kept: %1").arg(kept.problem);
            return false;
        }
        files.append({QFile::encodeName(name), kept.bytes});
    }
    return true;
}

// A line break inside a string would shift every later line of the file; it becomes a space.
QString strLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text + QStringLiteral("\r\n");
}

// Reads pair `i` into `task`; false with the reason for the user in `problem`.
bool loadTask(const QString &appPath, int i, Task &task, QString &problem)
{
    const FileRead bin = readFileWithin(appPath, binName(i), TaskFixedFileLimit);
    if (bin.status != FileRead::Read) {
        problem = bin.problem;
        return false;
    }
    const FileRead str = readFileWithin(appPath, strName(i), TaskStringsFileLimit);
    if (str.status != FileRead::Read) {
        problem = str.problem;
        return false;
    }
    if (!decodeTaskStrings(str.bytes, task)) {
        problem = QStringLiteral("%1 holds fewer than four lines and is not read").arg(strName(i));
        return false;
    }
    // A Bin file shorter than it should be reads its missing bytes as zero.
    const qsizetype offset = qsizetype(TaskFixedSize) * i;
    const qsizetype available = std::clamp<qsizetype>(bin.bytes.size() - offset, 0, TaskFixedSize);
    TaskFixed fixed; // all zero
    if (available > 0)
        std::memcpy(&fixed, bin.bytes.constData() + offset, size_t(available));
    static_cast<TaskFixed &>(task) = fixed;
    return true;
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
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = decodeText(bytes).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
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
    while (n < MaxTasks && pairExists(appPath, n))
        ++n;
    return n;
}

bool loadTasks(TaskList &list, const QString &appPath, QString *error, QStringList *unread)
{
    if (appPath.isEmpty())
        return FileIo::failed(error,
                              QStringLiteral("The task library was not read: no private folder to "
                                             "keep it"));
    list.clear();
    const int n = countTaskFiles(appPath);
    const auto leftOut = [&](const QString &problem) {
        qCWarning(lcFiles).noquote() << "a task is left out:" << problem;
        if (unread)
            unread->append(problem);
    };
    for (int i = 0; i < n; ++i) {
        Task task;
        QString problem;
        if (loadTask(appPath, i, task, problem))
            list.append(task);
        else
            leftOut(problem);
    }
    if (n == MaxTasks && pairExists(appPath, MaxTasks))
        leftOut(QStringLiteral("%1 and the tasks after it are not read: the library holds at most "
                               "%2 tasks")
                    .arg(binName(MaxTasks))
                    .arg(MaxTasks));
    return true;
}

bool saveTasks(const TaskList &list, const QString &appPath, QString *error)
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
    QList<FolderFile> files;
    QByteArray fixedParts; // grows over the whole save: Bin<i> holds tasks 0..i
    for (int i = 0; i < list.size(); ++i) {
        const Task &task = list[i];
        fixedParts.append(reinterpret_cast<const char *>(static_cast<const TaskFixed *>(&task)),
                          TaskFixedSize);
        const QByteArray number = QByteArray::number(i);
        files.append({"Bin" + number, fixedParts});
        files.append({"Str" + number, encodeTaskStrings(task)});
        if (files.last().second.size() > TaskStringsFileLimit)
            return FileIo::failed(
                error, QStringLiteral("%1 was not saved: the texts of task \"%2\" are "
                                      "longer than %3")
                           .arg(library, task.TaskName.left(40), sizeText(TaskStringsFileLimit)));
    }
    if (!keepOtherFiles(appPath, int(list.size()), files, why))
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(library, why));
    return replaceFolderAtomically(appPath, QStringLiteral("Tasks"), files, error);
}
