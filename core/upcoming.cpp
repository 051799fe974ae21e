#include "upcoming.h"

#include "core/occurrences.h"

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
    switch (actionOf(action).value_or(TaskAction::Message)) {
    case TaskAction::Message: break;
    case TaskAction::Run: return QStringLiteral("run");
    case TaskAction::ShutDown: return QStringLiteral("shut down");
    }
    return QStringLiteral("message");
}

} // namespace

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
            break;
        }
    }
    std::stable_sort(next.begin(), next.end(),
                     [](const Next &a, const Next &b) { return a.when < b.when; });
    QStringList lines;
    for (const Next &n : next)
        lines << n.line;
    return lines;
}
