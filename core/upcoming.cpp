/*
 * Builds the tab-separated lines for pending snoozes and coming task runs. Both kinds go through
 * upcomingLine, which fixes the field order and cleans the title. The first two list builders work
 * on data already in memory; storedUpcomingLines reads the same data from the state folder, then
 * hands it to them. Its result holds the snoozes first and the tasks after them, each group in
 * time order but not merged, so a snooze due at 18:00 stands before a task due at 09:00.
 */
#include "upcoming.h"

#include "core/atomic_file.h"
#include "core/occurrences.h"
#include "core/task_load_report.h"

#include <algorithm>

namespace {

QString oneField(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString actionKind(TaskAction action)
{
    // An action that actionOf does not recognise is listed as a message, the same as
    // TaskAction::Message, which leaves the switch for the return below.
    switch (actionOf(action).value_or(TaskAction::Message)) {
    case TaskAction::Message: break;
    case TaskAction::Run: return QStringLiteral("run");
    case TaskAction::ShutDown: return QStringLiteral("shut down");
    }
    return QStringLiteral("message");
}

} // namespace

QStringList upcomingSnoozeLines(const QList<Snooze> &pending)
{
    QStringList lines;
    for (const Snooze &snooze : pending)
        lines << upcomingLine(snooze.due,
                              snooze.kind == SnoozeKind::Reminder ? QStringLiteral("reminder")
                                                                  : QStringLiteral("snoozed"),
                              snooze.title);
    return lines;
}

QString upcomingLine(const QDateTime &when, const QString &kind, const QString &title)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('\t') + kind +
           QLatin1Char('\t') + oneField(title);
}

QStringList upcomingTaskLines(const TaskList &tasks, const QDateTime &now)
{
    struct Next {
        QDateTime when;
        QString line;
    };
    QList<Next> next;
    for (const Task &task : tasks) {
        if (!task.Enabled)
            continue;
        // A skipped minute that does not run is followed by one that does within a year.
        for (const Occurrence &o : nextOccurrences(task, now, 2)) {
            if (!o.runsAt.isValid())
                continue;
            const QString title = task.TaskName.isEmpty() ? task.MsgTitle : task.TaskName;
            next.append({o.runsAt, upcomingLine(o.runsAt, actionKind(task.Action), title)});
            // One line a task: the second occurrence is looked at only when the first does not
            // run.
            break;
        }
    }
    // The sort is stable, so tasks due at the same moment keep their order in the task list.
    std::stable_sort(next.begin(), next.end(),
                     [](const Next &a, const Next &b) { return a.when < b.when; });
    QStringList lines;
    for (const Next &n : next)
        lines << n.line;
    return lines;
}

QStringList storedUpcomingLines(const QString &appPath, const QDateTime &now, QStringList *problems)
{
    // An empty path ends here, before any file is read, and leaves `problems` as it was. Otherwise
    // `problems` must point to a list, since it is written to without a check.
    if (appPath.isEmpty())
        return {};
    QStringList lines;
    const FileRead snoozes =
        readFileWithin(appPath, QLatin1String(SnoozesFileName), SnoozesFileLimit);
    if (snoozes.status == FileRead::Refused) {
        *problems << snoozes.problem;
    } else if (snoozes.status == FileRead::Read) {
        const SnoozeFile file = parseSnoozeFile(snoozes.bytes);
        QList<Snooze> pending = file.snoozes;
        // upcomingSnoozeLines keeps the order it is given, so the stored snoozes are sorted by due
        // time first.
        std::stable_sort(pending.begin(), pending.end(),
                         [](const Snooze &a, const Snooze &b) { return a.due < b.due; });
        lines << upcomingSnoozeLines(pending);
        // Only the first problem is reported, to keep to one line for the file; the snoozes that
        // did parse are already listed.
        if (!file.problems.isEmpty())
            *problems << QStringLiteral("%1 is damaged: %2")
                             .arg(QLatin1String(SnoozesFileName), file.problems.first());
    }
    // No state folder yet (nothing was ever saved) is no library: nothing to list.
    TaskList tasks;
    TaskLoadReport leftOut;
    static_cast<void>(loadTasks(tasks, appPath, nullptr, &leftOut));
    if (const QString notice = taskLoadNotice(leftOut); !notice.isEmpty())
        *problems << notice;
    lines << upcomingTaskLines(tasks, now);
    return lines;
}
