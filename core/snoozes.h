#pragma once

// Snoozed reminders: a message window put off to a later minute, kept in "Snoozed.cfg" in the
// state folder beside "Config.cfg" (never in the task library, whose format stays as it is).
//
// The file is UTF-8 text with LF line ends, written whole and atomically, readable by the user
// alone. Its first line names the format and its version:
//
//     Chronelle snoozes 1
//
// Every further line is one record of tab-separated fields, the first naming the record:
//
//     last<TAB>10m
//     snooze<TAB>2026-12-16T16:30<TAB>12<TAB>3<TAB>1<TAB>0<TAB>Tea is ready<TAB>The pot is on
//     remind<TAB>2026-12-16T17:00<TAB>0<TAB>0<TAB>1<TAB>0<TAB>Call home<TAB>
//
// - "last": the choice a plain click on the message window's Snooze button repeats, one of
//   5m, 10m, 15m, 30m, 1h, tomorrow. At most one; without it the choice is 5m.
// - "snooze": one pending reminder, in the order they come due: the local wall-clock minute it
//   comes back in (yyyy-MM-ddTHH:mm), the icon index (0..255), the sound index (0..255), the
//   sound switch (0 or 1), the seconds after which the window closes itself (a 32-bit integer,
//   0 or less: never), the title and the text. In the title and the text a backslash, a tab, a
//   line feed and a carriage return are written as \\, \t, \n and \r.
// - "remind": the same fields for a one-off reminder set from the command line (--remind), which
//   is no snooze and is listed as what it is. A copy of the program from before this record
//   existed finds an unknown record: it keeps the snoozes it reads and moves the file aside.
// Empty lines are ignored. Anything else (another first line, a later version, an unknown
// record, a field that does not read, more than MaxSnoozes reminders, a file larger than
// SnoozesFileLimit) makes the file damaged: what reads of it is kept, the file itself is moved
// aside as "Snoozed.damaged.cfg" (or "Snoozed.damaged-2.cfg", ...) and the user is told.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline constexpr char SnoozesFileName[] = "Snoozed.cfg";
// A snoozes file larger than this is not read, and a snooze that would make it larger is refused.
inline constexpr qint64 SnoozesFileLimit = 64 * 1024;
// At most this many snoozes are pending at once; one more is refused.
inline constexpr qsizetype MaxSnoozes = 100;

// Where a pending reminder came from, stored as its record's name.
enum class SnoozeKind : quint8 {
    Snoozed,  // a message window put off ("snooze")
    Reminder, // a one-off reminder set from the command line ("remind")
};

// What a message window needs to show again, and the minute it comes back in.
struct Snooze {
    // The local wall-clock minute it comes back in: only its date, hour and minute count, read
    // as the scheduler reads the minutes it evaluates (seconds are 0).
    QDateTime due;
    QString title, text;
    quint8 icon = 0;
    quint8 sound = 0;
    bool soundOn = false;
    qint32 closeSecs = 0;
    SnoozeKind kind = SnoozeKind::Snoozed;

    friend bool operator==(const Snooze &, const Snooze &) = default;
};

// How long the user puts a reminder off.
enum class SnoozeChoice : quint8 { Minutes5, Minutes10, Minutes15, Minutes30, Hour1, Tomorrow };

// Every choice, in the order the menu offers them.
QList<SnoozeChoice> snoozeChoices();
// "5 minutes", ..., "1 hour", "Tomorrow at this time".
QString snoozeChoiceCaption(SnoozeChoice choice);
// The word stored in the file: "5m", ..., "1h", "tomorrow".
QString snoozeChoiceKey(SnoozeChoice choice);
std::optional<SnoozeChoice> snoozeChoiceFromKey(QStringView key);

// A local reading reduced to the scheduler's minute: its date, hour and minute as they stand,
// held in UTC so that comparing and counting minutes never meets a clock change.
QDateTime wallClockMinute(const QDateTime &moment);

// The minute a reminder snoozed at `now` (a local reading) comes back in, as wallClockMinute()
// gives it. The minutes and the hour are counted in real time from the start of now's minute:
// across a change to or from daylight saving the reminder still comes so many minutes later.
// Where the clocks have just gone back and that real minute reads on the clock as a minute
// already passed (which the scheduler would not evaluate again), the minutes are counted on the
// clock instead. "Tomorrow" is the same time of day on the next day; when the clocks skip that
// time (they go forward for daylight saving), the first minute after the gap.
QDateTime snoozeDue(SnoozeChoice choice, const QDateTime &now);

// What a snoozes file holds.
struct SnoozeFile {
    SnoozeChoice lastChoice = SnoozeChoice::Minutes5;
    QList<Snooze> snoozes; // in file order
    // What did not read, a line each ("line 4: unknown record"); empty for a sound file.
    QStringList problems;
};

// Reads a snoozes file's bytes; never fails: what does not read is named in `problems`.
SnoozeFile parseSnoozeFile(const QByteArray &bytes);
// The file's bytes for `snoozes` and the remembered choice.
QByteArray snoozeFileBytes(SnoozeChoice lastChoice, const QList<Snooze> &snoozes);

// The pending snoozes of the program and the remembered choice, with their file: every change
// is saved at once, and one that cannot be saved says why.
class SnoozeBook
{
public:
    // Reads AppPath + "Snoozed.cfg" (`folder` ends with a slash; empty: there is no private
    // folder, and nothing can be snoozed). A missing file (or folder) is a first start: the
    // first save creates the folder for the user alone. A damaged file gives
    // what reads of it and is moved aside; one that is refused (too large, not a file,
    // unreadable) is moved aside as well. When it cannot be moved, it is left as it is and the
    // book keeps nothing until the program starts again, so the file is never overwritten.
    // Returns what the user is to be told; empty when there is nothing to tell.
    QString load(const QString &folder);

    // Pending, the earliest first (in the order added within a minute).
    const QList<Snooze> &pending() const { return m_snoozes; }
    std::optional<Snooze> next() const;
    SnoozeChoice lastChoice() const { return m_lastChoice; }

    // Adds `snooze` (its due minute reduced by wallClockMinute()) and saves. Refused, with why in
    // `error` and nothing changed, when MaxSnoozes are pending, when the file would grow beyond
    // SnoozesFileLimit, or when the save fails.
    [[nodiscard]] bool add(const Snooze &snooze, QString *error);
    // The same, and `choice` becomes the remembered one, in one save.
    [[nodiscard]] bool add(const Snooze &snooze, SnoozeChoice choice, QString *error);
    // Removes the first pending snooze equal to `snooze` and saves. False when there is none
    // (error empty), or when the save fails (nothing changed).
    [[nodiscard]] bool remove(const Snooze &snooze, QString *error);
    // Takes out every snooze due in or before the local minute `minute`, in due order, to be
    // shown. They are gone from the book whatever comes of the save; a failed save is told in
    // `error`, and the file is then marked as read up to `minute` (its modification time, which
    // a full disk still lets change), so that a later start knows them for shown, not missed.
    // Every later save, and retrySave(), writes the book again.
    QList<Snooze> takeDueBy(const QDateTime &minute, QString *error);
    // The snoozes due in or before `minute`, taken out without being shown (a sleep or a clock
    // set forward passed over them, and they are reported).
    QList<Snooze> dropDueBy(const QDateTime &minute, QString *error);
    // The snoozes due before `minute`, taken out without being shown (they are reported).
    QList<Snooze> takeBefore(const QDateTime &minute, QString *error);
    // Whether the file still holds snoozes the book has given up (their save failed).
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Writes the book again when the file lags behind it; true when the file is then current.
    bool retrySave(QString *error);
    // The last local minute (as wallClockMinute() gives it) by which the file's snoozes had been
    // shown when it was loaded: the minute of its last save or mark. A snooze due in or before
    // it was in the file after its minute had come, which only a save that failed after it was
    // shown leaves; invalid when there was no file.
    QDateTime shownBy() const { return m_shownBy; }

private:
    bool save(SnoozeChoice lastChoice, const QList<Snooze> &snoozes, QString *error);
    QList<Snooze> takeWhile(const QDateTime &limit, bool inclusive, bool shown, QString *error);
    void markShownBy(const QDateTime &minute);

    QString m_folder;
    QString m_blocked;      // why nothing may be saved: the file could not be read nor moved aside
    bool m_unsaved = false; // the file holds snoozes taken out since: its save failed
    QDateTime m_shownBy;
    SnoozeChoice m_lastChoice = SnoozeChoice::Minutes5;
    QList<Snooze> m_snoozes;
};

// What the message window asks of the program when the user snoozes it.
class ISnoozer
{
public:
    virtual ~ISnoozer() = default;
    virtual SnoozeChoice lastSnoozeChoice() const = 0;
    // Keeps `message` (its due is ignored) to come back at the minute `choice` gives from now,
    // and remembers `choice`. False when it could not be kept; the user has been told why.
    virtual bool snoozeMessage(const Snooze &message, SnoozeChoice choice) = 0;
};
