#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The stored part of a reminder task: 36 bytes, little-endian, written byte for byte into the
// "Bin" task files. Booleans are single bytes (any non-zero byte reads as true); reserved bytes
// are carried through unchanged.
struct TaskFixed {
    uint8_t Enabled = 0;
    uint8_t Reserved1 = 0;
    uint16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;
    uint8_t Hour = 0;
    uint8_t Minute = 0;
    uint8_t Frequency = 0; // 0 once, 1 hourly, 2 daily, 3 weekly, 4 monthly, 5 yearly
    uint8_t Action = 0;    // 0 message, 1 run a program or document, 2 shut down
    uint8_t MsgSoundOn = 0;
    uint8_t MsgSound = 0;
    uint8_t MsgIcon = 0;
    uint8_t Reserved13[3] = {};
    int32_t MsgCloseSecs = 0;
    uint8_t RunSoundOn = 0;
    uint8_t RunSound = 0;
    uint8_t RunMsgOn = 0;
    uint8_t Reserved23 = 0;
    int32_t RunLeadMins = 0;
    uint8_t ShutSound = 0;
    uint8_t ShutSoundOn = 0;
    uint8_t ShutMsgOn = 0;
    uint8_t Reserved31 = 0;
    int32_t ShutLeadMins = 0;

    friend bool operator==(const TaskFixed &, const TaskFixed &) = default;
};

inline constexpr int TaskFixedSize = 36;
static_assert(sizeof(TaskFixed) == TaskFixedSize);
static_assert(offsetof(TaskFixed, Year) == 2 && offsetof(TaskFixed, Month) == 4);
static_assert(offsetof(TaskFixed, Day) == 5 && offsetof(TaskFixed, Hour) == 6);
static_assert(offsetof(TaskFixed, Minute) == 7 && offsetof(TaskFixed, Frequency) == 8);
static_assert(offsetof(TaskFixed, Action) == 9 && offsetof(TaskFixed, MsgSoundOn) == 10);
static_assert(offsetof(TaskFixed, MsgSound) == 11 && offsetof(TaskFixed, MsgIcon) == 12);
static_assert(offsetof(TaskFixed, MsgCloseSecs) == 16 && offsetof(TaskFixed, RunSoundOn) == 20);
static_assert(offsetof(TaskFixed, RunSound) == 21 && offsetof(TaskFixed, RunMsgOn) == 22);
static_assert(offsetof(TaskFixed, RunLeadMins) == 24 && offsetof(TaskFixed, ShutSound) == 28);
static_assert(offsetof(TaskFixed, ShutSoundOn) == 29 && offsetof(TaskFixed, ShutMsgOn) == 30);
static_assert(offsetof(TaskFixed, ShutLeadMins) == 32);

// One reminder task: the stored fixed part plus four strings kept in the "Str" task file.
struct Task : TaskFixed {
    QString TaskName;
    QString MsgTitle;
    QString MsgText;
    QString FileName;

    friend bool operator==(const Task &, const Task &) = default;
};

// Value semantics: a copy is independent of the list it came from.
using TaskList = QList<Task>;

// The most tasks the library holds: no task is added beyond it, and a longer library on disk is
// read up to it. Bin<i> holds the fixed parts of tasks 0 to i, so the whole library costs
// TaskFixedSize * MaxTasks² / 2 bytes (18 MB) to write and to read.
inline constexpr int MaxTasks = 1000;
// The largest task files read: a "Bin" file holds at most MaxTasks records, and a "Str" file
// holds four strings whose length the task editor keeps far below this.
inline constexpr qint64 TaskFixedFileLimit = qint64(TaskFixedSize) * MaxTasks;
inline constexpr qint64 TaskStringsFileLimit = 64 * 1024;
// A file of the task folder that is not part of the library is carried into the new folder at
// each save; one larger than this stops the save (which says so) rather than being copied.
inline constexpr qint64 KeptTaskFolderFileLimit = 1024 * 1024;

// The bytes of a task's "Str" file: TaskName, FileName, MsgTitle and MsgText, each on a line
// ended by CR LF (a line break inside a string is written as a space), the whole file encoded at
// once as encodeText does, so every string reads back exactly.
QByteArray encodeTaskStrings(const Task &task);

// Sets the four strings from a "Str" file's bytes (a line ends at CR, LF or CR LF; lines after
// the fourth are ignored); false, leaving `task` as it was, when there are fewer than four.
bool decodeTaskStrings(const QByteArray &bytes, Task &task);

// Number of consecutive pairs Tasks/Bin<n> and Tasks/Str<n> from 0 under appPath, at most
// MaxTasks.
int countTaskFiles(const QString &appPath);

// Replaces `list` by the library on disk: at most MaxTasks pairs; a pair that cannot be read (a
// file larger than its limit, a folder, fewer than four strings) is left out and logged, and
// `unread` receives one line for the user for each, e.g. "Tasks/Str0 is larger than 64 KiB and
// is not read", and one when pairs beyond MaxTasks are left out. The files stay as they are.
// False only when there is no state folder to read.
bool loadTasks(TaskList &list, const QString &appPath, QString *error = nullptr,
               QStringList *unread = nullptr);
// Replaces the whole library at once: the pairs of `list`, without the surplus pairs of a
// longer, older library (other files of the folder are kept). A failed save leaves the old
// library entirely, is logged, and returns false with which file and why in `error`.
bool saveTasks(const TaskList &list, const QString &appPath, QString *error = nullptr);
