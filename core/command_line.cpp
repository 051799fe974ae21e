/*
 * Turns the argument list into one of three outcomes: a request to run, a text to print, or an
 * error text with a hint at --help. parseCommandLine registers the program's options next to
 * hidden entries for Qt's, then checks from the general to the particular: syntax, stray
 * arguments, repeats, help and version, command combinations, and last the values of the chosen
 * command. The first check that fails ends the parse through failure(), so later steps rely on the
 * earlier ones. Nothing is printed or started here, and the current time comes in as `now`.
 */
#include "command_line.h"

#include "core/product.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// Qt's own options, which the application object takes from the same arguments.
constexpr const char *QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme",   "plugin",      "display",     "session",
    "style",    "stylesheet",         "qwindowgeometry", "qwindowicon", "qwindowtitle"};
// These take no value. A name that does take one belongs in the list above: here its value would
// count as a stray argument and be refused.
constexpr const char *QtFlagOptions[] = {"reverse", "nograb", "dograb", "sync"};

// QFileInfo drops the directories, so /usr/bin/clock gives clock. The fixed name serves when the
// list is empty or the first argument has no file name, as with a path ending in a slash.
QString programName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("chronelle") : name;
}

CommandLine failure(const QStringList &arguments, const QString &why)
{
    const QString name = programName(arguments);
    return {CommandLine::Outcome::Fail, std::nullopt,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.").arg(name, why)};
}

QString dashed(const QCommandLineOption &option)
{
    // The last name is the long one, because help and version list their letter first: {h, help}
    // gives --help. A new option must keep that order.
    return QStringLiteral("--") + option.names().constLast();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QDateTime &now)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption countdown(
        QStringLiteral("countdown"),
        QStringLiteral("Show the countdown in the clock window and start it from <duration>: "
                       "90s, 10m, 1h30m or 00:25:00, at most 24:59:59."),
        QStringLiteral("duration"));
    const QCommandLineOption stopwatch(QStringLiteral("stopwatch"),
                                       QStringLiteral("Show the stopwatch and start it."));
    const QCommandLineOption remind(
        QStringLiteral("remind"),
        QStringLiteral("Show a reminder titled <title> once, at the time given with --in or --at."),
        QStringLiteral("title"));
    const QCommandLineOption in(QStringLiteral("in"),
                                QStringLiteral("With --remind: after <duration> (5m, 1h30m, ...)."),
                                QStringLiteral("duration"));
    const QCommandLineOption at(
        QStringLiteral("at"),
        QStringLiteral("With --remind: at <time> (16:30): today, or tomorrow when it has passed."),
        QStringLiteral("time"));
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("With --remind: the reminder's text."),
                                  QStringLiteral("text"));
    const QCommandLineOption sound(QStringLiteral("sound"),
                                   QStringLiteral("With --remind: play the reminder's sound."));
    const QCommandLineOption noSound(QStringLiteral("no-sound"),
                                     QStringLiteral("With --remind: play no sound."));
    const QCommandLineOption setup(QStringLiteral("setup"),
                                   QStringLiteral("Open the setup window."));
    const QCommandLineOption list(
        QStringLiteral("list"),
        QStringLiteral("List the pending reminders and the next time of each enabled task, one a "
                       "line, tab-separated."));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop clock with a stopwatch, a countdown and reminders.\n"
                       "Without a command it starts, or tells the copy already running that it\n"
                       "was started. A command is handed to the running copy; when none runs,\n"
                       "Chronelle is started for it (--list just reads what is stored)."));
    // Qt's options are usually written with one dash. In the parser's default mode -platform would
    // be read as the single letters p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The repeat check below walks this list, so an option left out of it is neither known to the
    // parser nor checked. Qt's options are kept apart and may be repeated.
    const QList<QCommandLineOption> ours{help, version, countdown, stopwatch, remind, in,
                                         at,   text,    sound,     noSound,   list,   setup};
    parser.addOptions(ours);
    // Registering the names makes the parser accept them and consume their values; without this,
    // -platform offscreen would end as an unknown option.
    for (const char *name : QtValueOptions) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlagOptions) {
        // Braces are needed: in parentheses, these two arguments would make the line a function
        // declaration.
        QCommandLineOption option{QLatin1String(name), QString()};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() only reports a problem, where process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return failure(arguments, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return failure(arguments, QStringLiteral("unexpected argument '%1'")
                                      .arg(parser.positionalArguments().constFirst().left(80)));
    // optionNames() holds one entry per occurrence, under the name that was typed. Counts are
    // summed over an option's names, so -h --help makes 2 and is refused as given twice.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption &option : ours) {
        qsizetype times = 0;
        for (const QString &name : option.names())
            times += given.count(name);
        if (times > 1)
            return failure(arguments, QStringLiteral("%1 is given twice").arg(dashed(option)));
    }

    // Help and version come before the checks on commands, so --help --countdown 5m --stopwatch
    // still prints the help.
    if (parser.isSet(help)) {
        QString usage = parser.helpText();
        // The parser names the program by the application object's arguments, when there is one:
        // named here by the arguments parsed.
        const qsizetype firstLineEnd = usage.indexOf(QLatin1Char('\n'));
        usage.replace(0, firstLineEnd,
                      QStringLiteral("Usage: %1 [options]").arg(programName(arguments)));
        return {CommandLine::Outcome::Print, std::nullopt, usage};
    }
    if (parser.isSet(version))
        return {CommandLine::Outcome::Print, std::nullopt,
                QStringLiteral("%1 %2\n").arg(QLatin1String(Product::Name),
                                              QLatin1String(Product::Version))};

    // Zero is allowed: without a command no branch below fills in a request.
    int commands = 0;
    for (const QCommandLineOption *command : {&countdown, &stopwatch, &remind, &list, &setup})
        commands += parser.isSet(*command) ? 1 : 0;
    if (commands > 1)
        return failure(arguments, QStringLiteral("give one command at a time"));
    if (!parser.isSet(remind)) {
        // Refused here so that an option is not silently dropped: the branches below look at these
        // five only for --remind.
        for (const QCommandLineOption *option : {&in, &at, &text, &sound, &noSound}) {
            if (parser.isSet(*option))
                return failure(arguments,
                               QStringLiteral("%1 goes with --remind").arg(dashed(*option)));
        }
    }

    CommandLine result;
    QString error;
    if (parser.isSet(countdown)) {
        const std::optional<qint32> seconds =
            parseDuration(parser.value(countdown), CountdownMaxSeconds, &error);
        if (!seconds)
            return failure(arguments, QStringLiteral("--countdown: %1").arg(error));
        result.request = Request::countdownOf(*seconds);
    } else if (parser.isSet(stopwatch)) {
        result.request = Request::of(Request::Kind::Stopwatch);
    } else if (parser.isSet(list)) {
        result.request = Request::of(Request::Kind::List);
    } else if (parser.isSet(setup)) {
        result.request = Request::of(Request::Kind::Setup);
    } else if (parser.isSet(remind)) {
        Request request = Request::of(Request::Kind::Remind);
        request.title = parser.value(remind);
        request.text = parser.value(text);
        // decodeRequest applies the same two checks, so a title or text that passes here is not
        // turned down for them on the receiving side.
        if (QString why = checkRemindTitle(request.title); !why.isEmpty())
            return failure(arguments, QStringLiteral("--remind: %1").arg(why));
        if (QString why = checkRemindText(request.text); !why.isEmpty())
            return failure(arguments, QStringLiteral("--text: %1").arg(why));
        // Equal means both or neither was given, and both cases are refused. With --in alone the
        // comparison is false and parsing goes on.
        if (parser.isSet(in) == parser.isSet(at))
            return failure(arguments, QStringLiteral("--remind needs either --in or --at"));
        if (parser.isSet(sound) && parser.isSet(noSound))
            return failure(arguments, QStringLiteral("--sound and --no-sound exclude each other"));
        if (parser.isSet(in)) {
            const std::optional<qint32> seconds =
                parseDuration(parser.value(in), RemindInMaxSeconds, &error);
            if (!seconds)
                return failure(arguments, QStringLiteral("--in: %1").arg(error));
            request.due = minuteAfter(now, *seconds);
        } else {
            const std::optional<QDateTime> due = parseClockMinute(parser.value(at), now, &error);
            if (!due)
                return failure(arguments, QStringLiteral("--at: %1").arg(error));
            request.due = *due;
        }
        // Both together were refused above, so three cases remain; giving neither means Default,
        // not Off.
        request.sound = parser.isSet(sound)     ? ReminderSound::On
                        : parser.isSet(noSound) ? ReminderSound::Off
                                                : ReminderSound::Default;
        result.request = request;
    }
    return result;
}
