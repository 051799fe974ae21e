#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a load of the task library left out and where those files are. Nothing here is ever
// deleted by a save: pairs that cannot be read and pairs beyond a missing file are carried into
// every new library under their numbers, or, when a save writes a task under the same number,
// moved into a folder of their own beside the library ("Tasks.damaged/<date-time>").

// Why a pair of task files is not in the list.
enum class UnreadReason {
    Damaged,    // both files are there, and one cannot be read or does not hold a whole task
    BinMissing, // a Str file without its Bin
    StrMissing, // a Bin file without its Str
};

// One pair of task files (or the half of one that is there) that did not load.
struct UnreadPair {
    int number = 0;
    UnreadReason reason = UnreadReason::Damaged;
    QString refusal = {}; // a file that was not read at all, and why: "Str4: larger than 64 KiB"

    friend bool operator==(const UnreadPair &, const UnreadPair &) = default;
};

// The library ends at the first number where a file is missing; task files that lie beyond it are
// not loaded.
struct TaskGap {
    int missingAt = -1; // the number where the library ends; -1: no loadable pair lies beyond it
    bool binMissing = false;
    bool strMissing = false;
    int first = -1; // the numbers of the first and the last file beyond the end
    int last = -1;
    int loadable = 0; // how many pairs beyond the end could be read as tasks

    bool isValid() const { return missingAt >= 0; }
    friend bool operator==(const TaskGap &, const TaskGap &) = default;
};

// A folder that a save moved task files into, with the names of the files it holds.
struct SetAsideFolder {
    QString path;
    QStringList files;

    friend bool operator==(const SetAsideFolder &, const SetAsideFolder &) = default;
};

struct TaskLoadReport {
    QString folder;                 // the library's folder
    QList<UnreadPair> unread;       // in the order of their numbers
    TaskGap gap;                    // valid when loadable pairs lie beyond the library's end
    QList<SetAsideFolder> setAside; // every folder of moved task files, oldest first
    int beyondLimit = 0;            // task numbers from MaxTasks on with a file: never loaded

    friend bool operator==(const TaskLoadReport &, const TaskLoadReport &) = default;
};

// The text of the notice that tells the user what a load left out, one line per kind; empty when
// there is nothing to tell. Without `told` (at start) it tells of the unread pairs and the gap
// (the half pair where the library ends is named in the gap's line only).
// With `told`, the report the user was last told of (after a save), it tells only what is new
// since: pairs not told of before, other files beyond the library's end, and folders the save
// moved files into.
QString taskLoadNotice(const TaskLoadReport &report, const TaskLoadReport *told = nullptr);
