#pragma once

#include "core/codes.h"
#include "core/task_load_report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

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
    // One byte each; a value outside the enum's table is kept as it was read (frequencyOf and
    // actionOf tell it apart).
    ::Frequency Frequency = ::Frequency::Once;
    TaskAction Action = TaskAction::Message;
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

// The years a task's date is set in: the editor offers them, and a new task's date is kept within
// them.
inline constexpr int TaskFirstYear = 1990;
inline constexpr int TaskLastYear = 2030;

// The most tasks the library holds: no task is added beyond it, and a longer library on disk is
// read up to it. Bin<i> holds the fixed parts of tasks 0 to i, so the whole library costs
// TaskFixedSize * MaxTasks² / 2 bytes (18 MB) to write and to read.
inline constexpr int MaxTasks = 1000;
// The largest task files read: a "Bin" file holds at most MaxTasks records, and a "Str" file
// holds four strings whose length the task editor keeps far below this.
inline constexpr qint64 TaskFixedFileLimit = qint64(TaskFixedSize) * MaxTasks;
inline constexpr qint64 TaskStringsFileLimit = 64 * 1024;

// The bytes of a task's "Str" file: TaskName, FileName, MsgTitle and MsgText, each on a line
// ended by CR LF (a line break inside a string is written as a space), the whole file encoded at
// once as encodeText does, so every string reads back exactly.
QByteArray encodeTaskStrings(const Task &task);

// Sets the four strings from a "Str" file's bytes (a line ends at CR, LF or CR LF; lines after
// the fourth are ignored); false, leaving `task` as it was, when there are fewer than four.
[[nodiscard]] bool decodeTaskStrings(const QByteArray &bytes, Task &task);

// Number of consecutive pairs Tasks/Bin<n> and Tasks/Str<n> from 0 under appPath, at most
// MaxTasks.
int countTaskFiles(const QString &appPath);

// Replaces `list` by the library on disk: the pairs from 0 up to the first number where a file is
// missing, at most MaxTasks. A pair that cannot be read (a file over its limit, a folder, fewer
// than four lines), or whose Bin file is too short to hold its own task, is left out; those pairs
// and the task files beyond the library's end are logged and, when `report` is given, described
// there with the folders earlier saves moved such files into. False only when there is no state
// folder to read.
[[nodiscard]] bool loadTasks(TaskList &list, const QString &appPath, QString *error = nullptr,
                             TaskLoadReport *report = nullptr);
// Replaces the whole library at once: the pairs of `list`, without the surplus pairs of a
// longer, older library. A list of more than MaxTasks tasks, or a task whose texts would make a
// Str file over its limit, is not saved: the next start would not read it. Files that did not load
// are the user's and are never deleted: a pair that cannot be read and every task file beyond the
// library's end keep their names in the new library, unless the save writes a task under their
// number (or writes the number where the old library ended, which would join them to the new one):
// then they are moved into "Tasks.damaged/<yyyy-MM-dd-HHmmss>" beside it, named by `now` (the
// current time when not given). Other files of the folder are kept. A failed save leaves the old
// library entirely, is logged, and returns false with which file and why in `error`.
[[nodiscard]] bool saveTasks(const TaskList &list, const QString &appPath, QString *error = nullptr,
                             const QDateTime &now = {});
