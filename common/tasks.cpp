#include "tasks.h"

#include "atomic_file.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

QString binPath(const QString &appPath, int n)
{
    return appPath + QStringLiteral("Tasks/Bin") + QString::number(n);
}

QString strPath(const QString &appPath, int n)
{
    return appPath + QStringLiteral("Tasks/Str") + QString::number(n);
}

// A line break inside a string would shift every later line of the file; it becomes a space.
QString strLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text + QStringLiteral("\r\n");
}

bool loadTask(const QString &appPath, int i, TTask &task)
{
    QByteArray bin, str;
    if (!ReadWholeFile(binPath(appPath, i), bin) || !ReadWholeFile(strPath(appPath, i), str))
        return false;
    if (!DecodeTaskStrings(str, task))
        return false;
    // A Bin file shorter than it should be reads its missing bytes as zero.
    const qsizetype offset = qsizetype(TaskFixedSize) * i;
    const qsizetype available = std::clamp<qsizetype>(bin.size() - offset, 0, TaskFixedSize);
    TTaskFixed fixed; // all zero
    if (available > 0)
        std::memcpy(&fixed, bin.constData() + offset, size_t(available));
    static_cast<TTaskFixed &>(task) = fixed;
    return true;
}

} // namespace

QByteArray EncodeTaskStrings(const TTask &task)
{
    // The file is encoded as a whole, as it is decoded: one encoding for all four lines.
    return EncodeText(strLine(task.TaskName) + strLine(task.FileName) + strLine(task.MsgTitle) +
                      strLine(task.MsgText));
}

bool DecodeTaskStrings(const QByteArray &bytes, TTask &task)
{
    // A line ends at CR, LF or CR LF; the file's last line break ends the last line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = DecodeText(bytes).split(lineEnd);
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

int CountTaskFiles(const QString &appPath)
{
    int n = 0;
    while (QFile::exists(binPath(appPath, n)) && QFile::exists(strPath(appPath, n)))
        ++n;
    return n;
}

void LoadSaveTasks(bool Load, TTaskList &list, const QString &appPath)
{
    if (Load) {
        list.clear();
        const int n = CountTaskFiles(appPath);
        for (int i = 0; i < n; ++i) {
            TTask task;
            if (loadTask(appPath, i, task))
                list.append(task);
        }
        return;
    }

    QDir().mkpath(appPath + QStringLiteral("Tasks"));
    QByteArray fixedParts; // grows over the whole save: Bin<i> holds tasks 0..i
    for (int i = 0; i < list.size(); ++i) {
        const TTask &task = list[i];
        fixedParts.append(reinterpret_cast<const char *>(static_cast<const TTaskFixed *>(&task)),
                          TaskFixedSize);
        WriteFileAtomically(binPath(appPath, i), fixedParts);
        WriteFileAtomically(strPath(appPath, i), EncodeTaskStrings(task));
    }
    const int m = CountTaskFiles(appPath);
    for (int i = int(list.size()); i < m; ++i) {
        QFile::remove(binPath(appPath, i));
        QFile::remove(strPath(appPath, i));
    }
}
