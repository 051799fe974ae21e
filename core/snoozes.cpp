/*
 * Keeps a list of snoozed reminders in memory, ordered by due minute, with a copy in one text
 * file. Loading comes first, because it sets the folder that saving writes to. Adding and removing
 * write the new list to disk before taking it over in memory, while the take and drop calls
 * shorten the list in memory first and remember a failed write for a later retry. Due times are
 * wall-clock minutes carried in date-times labelled UTC, so they compare as plain readings
 * whatever the zone.
 */
#include "snoozes.h"

#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/state_folder.h"

#include <QFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString Header = QStringLiteral("Chronelle snoozes 1");
// The header without its number, so that a file of another version can be told from a file that is
// something else. The digit in Header and FileVersion have to change together.
const QString HeaderStart = QStringLiteral("Chronelle snoozes ");
const QString DueFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm");
constexpr int FileVersion = 1;
// How many names are tried for a damaged file moved aside.
constexpr int MaxAsideNames = 100;

QString fileName()
{
    return QLatin1String(SnoozesFileName);
}

// After this a text holds no raw tab or line break, so it can neither split its record into more
// fields nor end it early. The backslash is doubled so that a typed backslash followed by t does
// not come back as a tab.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The exact reverse of escaped(). An unknown escape, or a lone backslash at the end, refuses the
// whole text rather than guessing at it.
std::optional<QString> unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // it.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

// A decimal integer in min..max, digits only (and a leading minus sign where min < 0).
std::optional<qint64> number(QStringView text, qint64 min, qint64 max)
{
    // The sign is set aside for the digits test only. The value is read with it, so -5 for an icon
    // is turned away by the range below.
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    if (!FileNames::isDigits(digits, 10))
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// Reads a due minute such as 2031-03-30T02:30 without asking whether the local zone ever shows it;
// labelled UTC, which has no skipped hours, each reading is valid.
std::optional<QDateTime> dueFrom(QStringView text)
{
    if (text.size() != 16 || text[10] != QLatin1Char('T'))
        return std::nullopt;
    const QDate date = QDate::fromString(text.first(10).toString(), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.last(5).toString(), QStringLiteral("HH:mm"));
    const QDateTime due(date, time, Qt::UTC);
    // Formatting the result again and comparing it with the input lets only the one spelling
    // through that snoozeFileBytes() writes.
    if (!due.isValid() || due.toString(DueFormat) != text)
        return std::nullopt;
    return wallClockMinute(due);
}

const QString SnoozeRecord = QStringLiteral("snooze");
const QString ReminderRecord = QStringLiteral("remind");

// One "snooze" or "remind" record's fields; nullopt when one does not read.
std::optional<Snooze> snoozeFrom(const QList<QStringView> &fields, QString &why)
{
    // The record name is fields[0], so a whole record splits into 8 pieces; the message counts the
    // 7 after the name. Tabs inside the title or text are escaped and add no pieces.
    if (fields.size() != 8) {
        why = QStringLiteral("a %1 has 7 fields, not %2").arg(fields[0]).arg(fields.size() - 1);
        return std::nullopt;
    }
    Snooze s;
    const std::optional<QDateTime> due = dueFrom(fields[1]);
    const auto icon = number(fields[2], 0, 255);
    const auto sound = number(fields[3], 0, 255);
    const auto soundOn = number(fields[4], 0, 1);
    const auto closeSecs =
        number(fields[5], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    const auto title = unescaped(fields[6]);
    const auto text = unescaped(fields[7]);
    // Only the first fault found is named. The quoted part is cut to 40 characters, since a
    // damaged line can be of any length and the text may reach the user.
    if (!due)
        why = QStringLiteral("not a minute: %1").arg(fields[1].left(40));
    else if (!icon || !sound || !soundOn || !closeSecs)
        why = QStringLiteral("a number out of range");
    else if (!title || !text)
        why = QStringLiteral("a backslash that is not \\\\, \\t, \\n or \\r");
    else {
        s.due = *due;
        s.icon = quint8(*icon);
        s.sound = quint8(*sound);
        s.soundOn = *soundOn != 0;
        s.closeSecs = qint32(*closeSecs);
        s.title = *title;
        s.text = *text;
        s.kind = fields[0] == ReminderRecord ? SnoozeKind::Reminder : SnoozeKind::Snoozed;
        return s;
    }
    return std::nullopt;
}

// The sort is stable, so reminders due in the same minute keep their order in the file. SnoozeBook
// relies on this ordering: next() reads the front and takeWhile() cuts off a leading run.
void sortByDue(QList<Snooze> &snoozes)
{
    std::stable_sort(snoozes.begin(), snoozes.end(),
                     [](const Snooze &a, const Snooze &b) { return a.due < b.due; });
}

// A local wall-clock minute as the zone of `like` reads it; an invalid or moved reading when the
// zone skips that minute.
QDateTime inZoneOf(const QDateTime &like, const QDate &date, const QTime &time)
{
    // UTC and fixed offsets never skip a minute, so a plain UTC reading serves for both.
    switch (like.timeSpec()) {
    case Qt::TimeZone: return QDateTime(date, time, like.timeZone());
    case Qt::LocalTime: return QDateTime(date, time, Qt::LocalTime);
    case Qt::UTC:
    case Qt::OffsetFromUTC: break;
    }
    return QDateTime(date, time, Qt::UTC);
}

// The first local minute from `fields` on that the zone of `like` shows on its clock. A gap is
// an hour or less for daylight saving; a zone that moved across the date line skipped a day.
QDateTime firstShownMinute(const QDateTime &like, const QDateTime &fields)
{
    // The probe is labelled UTC, so adding 60 seconds moves the reading by exactly one minute,
    // even across a local gap. With a gap from 02:00 to 03:00, a start at 02:30 ends at 03:00. The
    // search covers 2880 minutes, two days, and gives back the start unchanged if none is shown.
    QDateTime probe = fields;
    for (int i = 0; i < 2 * 24 * 60; ++i, probe = probe.addSecs(60)) {
        const QDateTime local = inZoneOf(like, probe.date(), probe.time());
        if (local.isValid() && local.date() == probe.date() && local.time() == probe.time())
            return probe;
    }
    return fields;
}

} // namespace

// snoozeChoiceFromKey() searches this list, so a choice left out here could be saved but not read
// back.
QList<SnoozeChoice> snoozeChoices()
{
    return {SnoozeChoice::Minutes5,  SnoozeChoice::Minutes10, SnoozeChoice::Minutes15,
            SnoozeChoice::Minutes30, SnoozeChoice::Hour1,     SnoozeChoice::Tomorrow};
}

QString snoozeChoiceCaption(SnoozeChoice choice)
{
    switch (choice) {
    case SnoozeChoice::Minutes5: return QStringLiteral("5 minutes");
    case SnoozeChoice::Minutes10: return QStringLiteral("10 minutes");
    case SnoozeChoice::Minutes15: return QStringLiteral("15 minutes");
    case SnoozeChoice::Minutes30: return QStringLiteral("30 minutes");
    case SnoozeChoice::Hour1: return QStringLiteral("1 hour");
    case SnoozeChoice::Tomorrow: return QStringLiteral("Tomorrow at this time");
    }
    return {};
}

// These keys are written to the file. Changing one makes the "last" line of existing files
// unreadable, and load() then treats such a file as damaged.
QString snoozeChoiceKey(SnoozeChoice choice)
{
    switch (choice) {
    case SnoozeChoice::Minutes5: return QStringLiteral("5m");
    case SnoozeChoice::Minutes10: return QStringLiteral("10m");
    case SnoozeChoice::Minutes15: return QStringLiteral("15m");
    case SnoozeChoice::Minutes30: return QStringLiteral("30m");
    case SnoozeChoice::Hour1: return QStringLiteral("1h");
    case SnoozeChoice::Tomorrow: return QStringLiteral("tomorrow");
    }
    return {};
}

std::optional<SnoozeChoice> snoozeChoiceFromKey(QStringView key)
{
    for (const SnoozeChoice choice : snoozeChoices()) {
        if (key == snoozeChoiceKey(choice))
            return choice;
    }
    return std::nullopt;
}

// Drops seconds and relabels the local reading as UTC without converting it: 14:03:40 local
// becomes 14:03 UTC. The result is for comparing and storing readings, not a real moment;
// markShownBy() has to rebuild local time from it.
QDateTime wallClockMinute(const QDateTime &moment)
{
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute()), Qt::UTC);
}

// Short snoozes are counted in real time and then read off the wall clock; "tomorrow" keeps the
// same reading on the next date, moved on if the clocks skip it.
QDateTime snoozeDue(SnoozeChoice choice, const QDateTime &now)
{
    const QDateTime nowMinute = wallClockMinute(now);
    if (choice == SnoozeChoice::Tomorrow)
        return firstShownMinute(now, nowMinute.addDays(1));
    int minutes = 5;
    switch (choice) {
    case SnoozeChoice::Minutes5: minutes = 5; break;
    case SnoozeChoice::Minutes10: minutes = 10; break;
    case SnoozeChoice::Minutes15: minutes = 15; break;
    case SnoozeChoice::Minutes30: minutes = 30; break;
    case SnoozeChoice::Hour1: minutes = 60; break;
    case SnoozeChoice::Tomorrow: break;
    }
    const QTime time = now.time();
    // Going back to the start of the minute makes 14:03:40 plus 10 minutes due at 14:13. The
    // addition is done on the zoned time: if the clocks jump from 02:00 to 03:00, 01:55 plus 10
    // minutes reads 03:05.
    const QDateTime start = now.addMSecs(-(qint64(time.second()) * 1000 + time.msec()));
    const QDateTime due = wallClockMinute(start.addSecs(qint64(minutes) * 60));
    // The clocks went back meanwhile: the real minute reads as one the scheduler has passed.
    if (due <= nowMinute)
        return nowMinute.addSecs(qint64(minutes) * 60);
    return due;
}

// Reads as much as it can and lists what it could not, so one bad line does not cost the other
// reminders. Only a wrong header ends the reading before any record.
SnoozeFile parseSnoozeFile(const QByteArray &bytes)
{
    SnoozeFile file;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so the error can be asked for only
    // afterwards. Reading goes on after bad bytes. The views below point into this text, which has
    // to outlive them.
    const QString text = decoder(bytes);
    if (decoder.hasError())
        file.problems << QStringLiteral("not UTF-8 text");
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    // Splitting gives at least one piece even for an empty file, so there is always a first line
    // to look at; an empty one is reported as not a snoozes file.
    QStringView first = lines.first();
    if (first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    if (first != Header) {
        if (first.startsWith(HeaderStart))
            file.problems << QStringLiteral("version %1 of the format; this program reads %2")
                                 .arg(first.mid(HeaderStart.size()).left(20))
                                 .arg(FileVersion);
        else
            file.problems << QStringLiteral("not a snoozes file");
        return file;
    }
    bool hadLast = false;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (fields[0] == QLatin1String("last")) {
            const std::optional<SnoozeChoice> choice =
                fields.size() == 2 ? snoozeChoiceFromKey(fields[1]) : std::nullopt;
            if (!choice)
                file.problems << where + QStringLiteral("not a snooze choice");
            else if (hadLast)
                file.problems << where + QStringLiteral("a second choice");
            else
                file.lastChoice = *choice;
            // Set for an unreadable choice too, so a good "last" line after a bad one is still
            // reported as a second choice and not used.
            hadLast = true;
        } else if (fields[0] == SnoozeRecord || fields[0] == ReminderRecord) {
            if (file.snoozes.size() == MaxSnoozes) {
                file.problems << where + QStringLiteral("more than %1 snoozes").arg(MaxSnoozes);
                // Ends the whole reading, so an overlong file gives one problem here instead of
                // one for each further line.
                break;
            }
            QString why;
            if (const std::optional<Snooze> snooze = snoozeFrom(fields, why))
                file.snoozes << *snooze;
            else
                file.problems << where + why;
        } else {
            file.problems << where + QStringLiteral("unknown record");
        }
    }
    return file;
}

QByteArray snoozeFileBytes(SnoozeChoice lastChoice, const QList<Snooze> &snoozes)
{
    QString text = Header + QLatin1Char('\n');
    text += QStringLiteral("last\t%1\n").arg(snoozeChoiceKey(lastChoice));
    for (const Snooze &s : snoozes) {
        // The title and text go in last and in a single call. QString::arg replaces markers in
        // what it is given to work on, so a title containing "%8" would be altered if the text
        // were filled in by a later call.
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                    .arg(s.kind == SnoozeKind::Reminder ? ReminderRecord : SnoozeRecord,
                         wallClockMinute(s.due).toString(DueFormat))
                    .arg(s.icon)
                    .arg(s.sound)
                    .arg(s.soundOn ? 1 : 0)
                    .arg(s.closeSecs)
                    .arg(escaped(s.title), escaped(s.text));
    }
    return text.toUtf8();
}

// Starts from an empty book each time, then returns a text for the user, or an empty one when
// there is nothing to tell. The folder has to end with a slash, because file names are appended to
// it directly. No folder and no file are both normal and leave the defaults in place.
QString SnoozeBook::load(const QString &folder)
{
    m_folder = folder;
    m_blocked.clear();
    m_snoozes.clear();
    m_unsaved = false;
    m_shownBy = {};
    m_lastChoice = SnoozeChoice::Minutes5;
    if (folder.isEmpty())
        return {};
    const FileRead file = readFileWithin(folder, fileName(), SnoozesFileLimit);
    if (file.status == FileRead::Missing)
        return {};
    struct stat status;
    // The modification time is the time of the last save, or the minute that markShownBy() put
    // there when a save failed. It is read before the file can be moved aside, and lstat matches
    // the no-follow flag used for setting it.
    if (::lstat(QFile::encodeName(folder + fileName()).constData(), &status) == 0)
        m_shownBy = wallClockMinute(QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec));
    QString damage = file.reason;
    // Any other status, such as a file that could not be read, skips the parsing and goes on to be
    // moved aside with the reader's reason.
    if (file.status == FileRead::Read) {
        SnoozeFile parsed = parseSnoozeFile(file.bytes);
        m_lastChoice = parsed.lastChoice;
        // What could be read is kept even when problems were found; the returned text says how
        // many reminders that was.
        m_snoozes = std::move(parsed.snoozes);
        sortByDue(m_snoozes);
        if (parsed.problems.isEmpty())
            return {};
        damage = parsed.problems.first();
        if (parsed.problems.size() > 1)
            damage += QStringLiteral(" and %1 more problems").arg(parsed.problems.size() - 1);
        qCWarning(lcFiles).noquote() << folder + fileName() << "is damaged:" << parsed.problems;
    }
    const QString kept =
        m_snoozes.isEmpty() ? QStringLiteral("no snoozed reminder was read from it")
        : m_snoozes.size() == 1
            ? QStringLiteral("1 snoozed reminder was read from it")
            : QStringLiteral("%1 snoozed reminders were read from it").arg(m_snoozes.size());
    // The file is kept for the user under a name of its own, never overwritten.
    for (int n = 1; n <= MaxAsideNames; ++n) {
        // The names run from Snoozed.damaged.cfg through Snoozed.damaged-2.cfg up to number 100. A
        // name in use moves on to the next, while a failed rename ends the search.
        const QString aside = n == 1 ? QStringLiteral("Snoozed.damaged.cfg")
                                     : QStringLiteral("Snoozed.damaged-%1.cfg").arg(n);
        if (QFile::exists(folder + aside))
            continue;
        if (!QFile::rename(folder + fileName(), folder + aside))
            break;
        qCWarning(lcFiles).noquote() << folder + fileName() << "moved aside as" << folder + aside;
        return QStringLiteral("%1 could not be read (%2); it is kept as %3, and %4.")
            .arg(fileName(), damage, aside, kept);
    }
    // While this text is set, save() refuses to write, so the damaged file left in place is not
    // replaced. It has no full stop because save() also hands it out as its error; the user's
    // message adds one.
    m_blocked = QStringLiteral("%1 could not be read (%2) nor moved aside; nothing is snoozed "
                               "until it is repaired or removed")
                    .arg(fileName(), damage);
    qCWarning(lcFiles).noquote() << m_blocked;
    return m_blocked + QLatin1Char('.');
}

// The list is sorted by due minute, so the first entry is the earliest.
std::optional<Snooze> SnoozeBook::next() const
{
    if (m_snoozes.isEmpty())
        return std::nullopt;
    return m_snoozes.first();
}

// Writes the choice and list it is given, not the members, so that callers can try a change and
// take it over only after it is on disk. On failure the members stay as they were.
bool SnoozeBook::save(SnoozeChoice lastChoice, const QList<Snooze> &snoozes, QString *error)
{
    if (m_folder.isEmpty())
        return FileIo::failed(error, QStringLiteral("%1 cannot be kept: no private folder to "
                                                    "keep it")
                                         .arg(fileName()));
    if (!m_blocked.isEmpty())
        return FileIo::failed(error, m_blocked);
    const QByteArray bytes = snoozeFileBytes(lastChoice, snoozes);
    // The same limit applies when reading, so a larger file would be refused at the next load.
    if (bytes.size() > SnoozesFileLimit)
        return FileIo::failed(error, QStringLiteral("the snoozed reminders would not fit in %1 "
                                                    "(at most %2)")
                                         .arg(fileName(), sizeText(SnoozesFileLimit)));
    // A first reminder may come before anything else was saved: the folder is made here too.
    QString why;
    if (!makePrivateFolder(m_folder, &why))
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(m_folder + fileName(), why));
    if (!writeFileAtomically(m_folder + fileName(), bytes, error))
        return false;
    // The file now holds the caller's whole list, so an earlier failed write is made good as well.
    m_unsaved = false;
    return true;
}

// True also when nothing is waiting, so it can be called at any time without causing a needless
// write.
bool SnoozeBook::retrySave(QString *error)
{
    if (!m_unsaved)
        return true;
    return save(m_lastChoice, m_snoozes, error);
}

// The minute carries a UTC label but is a local reading, so it is rebuilt as local time before it
// becomes seconds. A failure is only logged.
void SnoozeBook::markShownBy(const QDateTime &minute)
{
    // The file's modification time is its inode's, which changes without a free block: the one
    // thing that can still be written on a full disk. Set to the minute's start, local time.
    const QDateTime local(minute.date(), minute.time(), Qt::LocalTime);
    const timespec at{local.toSecsSinceEpoch(), 0};
    const timespec times[2] = {at, at};
    const QByteArray path = QFile::encodeName(m_folder + fileName());
    if (::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qCWarning(lcFiles).noquote()
            << m_folder + fileName() << "cannot be marked as shown:" << FileIo::lastError();
}

bool SnoozeBook::add(const Snooze &snooze, QString *error)
{
    return add(snooze, m_lastChoice, error);
}

bool SnoozeBook::add(const Snooze &snooze, SnoozeChoice choice, QString *error)
{
    if (m_snoozes.size() >= MaxSnoozes) {
        if (error)
            *error = QStringLiteral("%1 reminders are snoozed already, as many as Chronelle keeps")
                         .arg(MaxSnoozes);
        return false;
    }
    Snooze added = snooze;
    // The file stores whole minutes and takeWhile() compares for equality, so leftover seconds
    // would make a reminder miss its own minute.
    added.due = wallClockMinute(snooze.due);
    QList<Snooze> snoozes = m_snoozes;
    // The place after all entries of the same minute, so equal ones stay in the order they were
    // added: with 10:00, 10:05 and 10:05 in the list, a new 10:05 goes fourth.
    const auto place =
        std::upper_bound(snoozes.begin(), snoozes.end(), added.due,
                         [](const QDateTime &due, const Snooze &s) { return due < s.due; });
    snoozes.insert(place, added);
    if (!save(choice, snoozes, error))
        return false;
    // Reached only after the file is written; a failed save leaves both the list and the last
    // choice untouched.
    m_snoozes = std::move(snoozes);
    m_lastChoice = choice;
    return true;
}

// False has two meanings, told apart by the error: empty when the reminder is no longer in the
// list, filled when the change could not be saved. Of several equal entries only the first goes.
bool SnoozeBook::remove(const Snooze &snooze, QString *error)
{
    if (error)
        error->clear();
    const qsizetype at = m_snoozes.indexOf(snooze);
    if (at < 0)
        return false;
    QList<Snooze> snoozes = m_snoozes;
    snoozes.removeAt(at);
    if (!save(m_lastChoice, snoozes, error))
        return false;
    m_snoozes = std::move(snoozes);
    return true;
}

// Cuts the leading run of reminders due up to the limit. Unlike add() and remove(), it keeps the
// change when the save fails, so a full disk does not bring the same reminder back at each tick.
// The reminders are returned even when the error is set.
QList<Snooze> SnoozeBook::takeWhile(const QDateTime &limit, bool inclusive, bool shown,
                                    QString *error)
{
    if (error)
        error->clear();
    const QDateTime minute = wallClockMinute(limit);
    // Sorted order lets the count stop at the first entry that is too late. For 10:00, 10:05 and
    // 10:10 with a limit of 10:05 it is 2 when inclusive and 1 when not.
    qsizetype count = 0;
    while (count < m_snoozes.size() &&
           (m_snoozes[count].due < minute || (inclusive && m_snoozes[count].due == minute)))
        ++count;
    // Most minutes have nothing due, and leaving here spares them a write.
    if (count == 0)
        return {};
    const QList<Snooze> taken = m_snoozes.first(count);
    m_snoozes.remove(0, count);
    if (!save(m_lastChoice, m_snoozes, error)) {
        // The file still lists what was taken. retrySave() can write it later, and for shown
        // reminders the file's time records the minute meanwhile.
        m_unsaved = true;
        if (shown)
            markShownBy(minute);
    }
    return taken;
}

QList<Snooze> SnoozeBook::takeDueBy(const QDateTime &minute, QString *error)
{
    return takeWhile(minute, true, true, error);
}

// Takes the same reminders as takeDueBy(), but a failed save leaves the file's time alone, as
// these were not shown.
QList<Snooze> SnoozeBook::dropDueBy(const QDateTime &minute, QString *error)
{
    return takeWhile(minute, true, false, error);
}

// Leaves reminders due in the given minute itself in the book, so they can still be shown in it.
QList<Snooze> SnoozeBook::takeBefore(const QDateTime &minute, QString *error)
{
    return takeWhile(minute, false, false, error);
}
