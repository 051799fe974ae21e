/*
 * Turns the result of a task library load into text for the user, one line per kind of left-out
 * files. taskLoadNotice() chooses what to mention: without an earlier report all but the set-aside
 * folders, with one just what differs from it. The helpers before it word each line and shorten
 * long lists. Nothing is kept between calls, so the caller has to hold on to the report it last
 * showed.
 */
#include "task_load_report.h"

#include "core/tasks.h"

#include <algorithm>

namespace {

// A long list names its first few items and counts the rest.
QString listOf(const QStringList &items, int shown)
{
    if (items.size() <= shown)
        return items.join(QStringLiteral(", "));
    // Seven items with `shown` 5 give the first five, then "and 2 more".
    return QStringLiteral("%1 and %2 more")
        .arg(items.mid(0, shown).join(QStringLiteral(", ")))
        .arg(items.size() - shown);
}

QString describe(const UnreadPair &pair)
{
    const QString n = QString::number(pair.number);
    // The half that is there comes first: number 4 without its Bin file gives "Str4 (Bin4
    // missing)".
    switch (pair.reason) {
    case UnreadReason::BinMissing: return QStringLiteral("Str%1 (Bin%1 missing)").arg(n);
    case UnreadReason::StrMissing: return QStringLiteral("Bin%1 (Str%1 missing)").arg(n);
    case UnreadReason::Damaged: break;
    }
    // Both values go in through one arg() call, so a percent sign in the refusal is not taken for
    // a placeholder.
    if (!pair.refusal.isEmpty())
        return QStringLiteral("Bin%1/Str%1 (%2)").arg(n, pair.refusal);
    return QStringLiteral("Bin%1/Str%1 (damaged)").arg(n);
}

QString unreadLine(const QList<UnreadPair> &pairs, const QString &folder)
{
    QStringList items;
    for (const UnreadPair &pair : pairs)
        items << describe(pair);
    if (pairs.size() == 1)
        return QStringLiteral("1 reminder could not be read and is kept in %1: %2.")
            .arg(folder, items[0]);
    return QStringLiteral("%1 reminders could not be read and are kept in %2: %3.")
        .arg(pairs.size())
        .arg(folder, listOf(items, 5));
}

// Tasks are counted from 1 here, as the user counts them: the task in Bin4/Str4 is the fifth.
QString gapLine(const TaskGap &gap)
{
    // This number names files, so unlike the task numbers below it is not raised by one.
    const QString n = QString::number(gap.missingAt);
    // The last case relies on a valid gap having at least one of the two files missing.
    const QString missing = gap.binMissing && gap.strMissing
                                ? QStringLiteral("Bin%1 and Str%1 are missing").arg(n)
                            : gap.binMissing ? QStringLiteral("Bin%1 is missing").arg(n)
                                             : QStringLiteral("Str%1 is missing").arg(n);
    if (gap.first == gap.last)
        return QStringLiteral("Task %1 is not loaded: %2; its files are kept.")
            .arg(gap.first + 1)
            .arg(missing);
    return QStringLiteral("Tasks %1\u2013%2 are not loaded: %3; their files are kept.")
        .arg(gap.first + 1)
        .arg(gap.last + 1)
        .arg(missing);
}

QString setAsideLine(const SetAsideFolder &folder)
{
    return QStringLiteral("Reminder files that were not loaded were moved out of the saved "
                          "reminders' way, to %1: %2.")
        .arg(folder.path, listOf(folder.files, 8));
}

} // namespace

QString taskLoadNotice(const TaskLoadReport &report, const TaskLoadReport *told)
{
    QStringList lines;
    QList<UnreadPair> unread;
    for (const UnreadPair &pair : report.unread) {
        // The half pair where the library ends is named by the line about the tasks after it.
        const bool endsLibrary = report.gap.isValid() && pair.number == report.gap.missingAt;
        // Pairs compare by number, reason and refusal, so a known number that now fails
        // differently is told again.
        if (!endsLibrary && (!told || !told->unread.contains(pair)))
            unread << pair;
    }
    if (!unread.isEmpty())
        lines << unreadLine(unread, report.folder);
    // The same files beyond the end are not told of again when only the end moved (the user
    // deleted tasks before it).
    const TaskGap &gap = report.gap;
    // missingAt is left out of the comparison on purpose; a changed count of loadable pairs does
    // bring the line back.
    const bool toldGap = told && told->gap.isValid() && told->gap.first == gap.first &&
                         told->gap.last == gap.last && told->gap.loadable == gap.loadable;
    if (gap.isValid() && !toldGap)
        lines << gapLine(gap);
    // File number 1000 is the 1001st task, hence MaxTasks + 1 in the text.
    if (report.beyondLimit > 0 && (!told || told->beyondLimit != report.beyondLimit))
        lines << QStringLiteral("Tasks from %1 on are not loaded: the library holds at most %2 "
                                "tasks; their files are kept.")
                     .arg(MaxTasks + 1)
                     .arg(MaxTasks);
    if (told) {
        for (const SetAsideFolder &folder : report.setAside) {
            // The path alone decides, so a folder already told of stays unmentioned even if its
            // files changed.
            const bool known =
                std::any_of(told->setAside.cbegin(), told->setAside.cend(),
                            [&](const SetAsideFolder &old) { return old.path == folder.path; });
            if (!known)
                lines << setAsideLine(folder);
        }
    }
    return lines.join(QLatin1Char('\n'));
}
