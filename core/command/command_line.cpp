/*
 * Turns the program's arguments into a request, a text to print or a failure message, and carries
 * out none of them itself. One Options object both registers the options with the parser and is
 * used to look up their values afterwards. Checks run from general to specific: syntax, stray
 * arguments, repeated options, help and version, conflicting commands, and last the values of the
 * chosen command. The first problem found ends the parse, and each one is reported through the
 * same failure helper. The current time is passed in, so reminder times are worked out from the
 * caller's clock.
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
// These take no value, so they are kept apart from the list above: an option registered the wrong
// way would either swallow the next argument or leave its value behind as an unexpected one.
constexpr const char *QtFlagOptions[] = {"reverse", "nograb", "dograb", "sync"};

QString programName(const QStringList &arguments)
{
    // Only the last part of the path is kept, so /usr/bin/chronelle gives chronelle. A missing or
    // empty first argument, or a path ending in a slash, leaves no name and takes the fallback.
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("chronelle") : name;
}

CommandLine failure(const QStringList &arguments, const QString &why)
{
    // A failure carries no request, only the message, whose second line points to --help under the
    // name the program was called by.
    const QString name = programName(arguments);
    return {CommandLine::Outcome::Fail, std::nullopt,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.").arg(name, why)};
}

QString dashed(const QCommandLineOption &option)
{
    // Takes the last name, so an option with a short form must list its long one last: h, help
    // becomes --help.
    return QStringLiteral("--") + option.names().constLast();
}

// The program's own options.
struct Options {
    // The short name comes first and the long one last, the order dashed() depends on.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and end.")};
    QCommandLineOption countdown{
        QStringLiteral("countdown"),
        QStringLiteral("Show the countdown in the clock window and start it from <duration>: "
                       "90s, 10m, 1h30m or 00:25:00, at most 24:59:59."),
        QStringLiteral("duration")};
    QCommandLineOption stopwatch{QStringLiteral("stopwatch"),
                                 QStringLiteral("Show the stopwatch and start it.")};
    QCommandLineOption remind{
        QStringLiteral("remind"),
        QStringLiteral("Show a reminder titled <title> once, at the time given with --in or --at."),
        QStringLiteral("title")};
    QCommandLineOption in{QStringLiteral("in"),
                          QStringLiteral("With --remind: after <duration> (5m, 1h30m, ...)."),
                          QStringLiteral("duration")};
    QCommandLineOption at{
        QStringLiteral("at"),
        QStringLiteral("With --remind: at <time> (16:30): today, or tomorrow when it has passed."),
        QStringLiteral("time")};
    QCommandLineOption text{QStringLiteral("text"),
                            QStringLiteral("With --remind: the reminder's text."),
                            QStringLiteral("text")};
    QCommandLineOption sound{QStringLiteral("sound"),
                             QStringLiteral("With --remind: play the reminder's sound.")};
    QCommandLineOption noSound{QStringLiteral("no-sound"),
                               QStringLiteral("With --remind: play no sound.")};
    QCommandLineOption list{
        QStringLiteral("list"),
        QStringLiteral("List the pending reminders and the next time of each enabled task, one a "
                       "line, tab-separated.")};
    QCommandLineOption setup{QStringLiteral("setup"), QStringLiteral("Open the setup window.")};

    // In the order --help lists them.
    QList<QCommandLineOption> all() const
    {
        // This list also drives registration and the check for repeats. An option left out of it
        // would be unknown to the parser, and using it would be reported as an error.
        return {help, version, countdown, stopwatch, remind, in,
                at,   text,    sound,     noSound,   list,   setup};
    }
};

// A parser of the program's options and Qt's own, which it lets through hidden.
void addOptions(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        QStringLiteral("A desktop clock with a stopwatch, a countdown and reminders.\n"
                       "Without a command it starts, or tells the copy already running that it\n"
                       "was started. A command is handed to the running copy; when none runs,\n"
                       "Chronelle is started for it (--list just reads what is stored)."));
    // Qt's own options are commonly written with one dash, as in -platform, and this mode reads
    // them as long names. The price is that short options cannot be joined: -hv is looked up as
    // one option called hv.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options.all());
    // Without these entries the parser would reject Qt's options as unknown. Their values are not
    // read here.
    for (const char *name : QtValueOptions) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlagOptions) {
        QCommandLineOption option{QLatin1String(name), QString()};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// --help's text, naming the program by the arguments parsed.
QString usage(const QCommandLineParser &parser, const QStringList &arguments)
{
    QString text = parser.helpText();
    // The parser names the program by the application object's arguments, when there is one.
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    // Only the first line of the help text is replaced; the description and the option list below
    // it stay as the parser wrote them.
    text.replace(0, firstLineEnd,
                 QStringLiteral("Usage: %1 [options]").arg(programName(arguments)));
    return text;
}

// The request of --remind and the options that go with it.
CommandLine remindCommand(const QCommandLineParser &parser, const Options &options,
                          const QStringList &arguments, const QDateTime &now)
{
    Request request = Request::of(Request::Kind::Remind);
    request.title = parser.value(options.remind);
    request.text = parser.value(options.text);
    // Title and text are checked before the time, so with several mistakes the title's is reported
    // first. An absent --text reads as an empty string and goes through the same check.
    if (QString why = checkRemindTitle(request.title); !why.isEmpty())
        return failure(arguments, QStringLiteral("--remind: %1").arg(why));
    if (QString why = checkRemindText(request.text); !why.isEmpty())
        return failure(arguments, QStringLiteral("--text: %1").arg(why));
    // Equality catches both wrong cases at once: neither option given, or both.
    if (parser.isSet(options.in) == parser.isSet(options.at))
        return failure(arguments, QStringLiteral("--remind needs either --in or --at"));
    // The check for repeats compares the names of a single option, so it cannot see this pair.
    if (parser.isSet(options.sound) && parser.isSet(options.noSound))
        return failure(arguments, QStringLiteral("--sound and --no-sound exclude each other"));
    QString error;
    if (parser.isSet(options.in)) {
        const std::optional<qint32> seconds =
            parseDuration(parser.value(options.in), RemindInMaxSeconds, &error);
        // The parsers return nothing on bad input and put the reason in error, so the result must
        // be tested before it is dereferenced below.
        if (!seconds)
            return failure(arguments, QStringLiteral("--in: %1").arg(error));
        request.due = minuteAfter(now, *seconds);
    } else {
        const std::optional<QDateTime> due =
            parseClockMinute(parser.value(options.at), now, &error);
        if (!due)
            return failure(arguments, QStringLiteral("--at: %1").arg(error));
        request.due = *due;
    }
    // Neither switch gives Default, which is kept distinct from an explicit Off so that the
    // receiver can tell them apart.
    request.sound = parser.isSet(options.sound)     ? ReminderSound::On
                    : parser.isSet(options.noSound) ? ReminderSound::Off
                                                    : ReminderSound::Default;
    CommandLine result;
    result.request = request;
    return result;
}

// An option given more than once, or empty.
QString givenTwice(const QCommandLineParser &parser, const Options &options)
{
    // The parser lists a name once for each time it was met, whereas value() would quietly return
    // the last one given.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption &option : options.all()) {
        qsizetype times = 0;
        // Counts are added over all names of an option, so -h --help makes two and is refused.
        // Qt's own options are not in all() and may repeat.
        for (const QString &name : option.names())
            times += given.count(name);
        if (times > 1)
            return QStringLiteral("%1 is given twice").arg(dashed(option));
    }
    return {};
}

// More than one command, or an option of --remind without it; empty when neither.
QString commandProblem(const QCommandLineParser &parser, const Options &options)
{
    // Help and version are not counted, because the caller has answered them before this runs.
    int commands = 0;
    for (const QCommandLineOption *command :
         {&options.countdown, &options.stopwatch, &options.remind, &options.list, &options.setup})
        commands += parser.isSet(*command) ? 1 : 0;
    if (commands > 1)
        return QStringLiteral("give one command at a time");
    // Without --remind these options would otherwise be ignored silently. The first one found in
    // this fixed order is named, whatever the order on the command line.
    if (!parser.isSet(options.remind)) {
        for (const QCommandLineOption *option :
             {&options.in, &options.at, &options.text, &options.sound, &options.noSound}) {
            if (parser.isSet(*option))
                return QStringLiteral("%1 goes with --remind").arg(dashed(*option));
        }
    }
    return {};
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QDateTime &now)
{
    const Options options;
    QCommandLineParser parser;
    addOptions(parser, options);
    // parse() only reports an error, unlike process(), which would print it and end the program
    // itself.
    if (!parser.parse(arguments))
        return failure(arguments, parser.errorText());
    // No option here leaves a bare word over, so --stopwatch now fails on now. The quoted word is
    // cut to 80 characters to keep the message short.
    if (!parser.positionalArguments().isEmpty())
        return failure(arguments, QStringLiteral("unexpected argument '%1'")
                                      .arg(parser.positionalArguments().constFirst().left(80)));
    if (const QString problem = givenTwice(parser, options); !problem.isEmpty())
        return failure(arguments, problem);
    // Help comes before version and before the conflict check, so --help --countdown 5m
    // --stopwatch still prints the help. A syntax error, stray argument or repeated option has
    // already failed by now.
    if (parser.isSet(options.help))
        return {CommandLine::Outcome::Print, std::nullopt, usage(parser, arguments)};
    if (parser.isSet(options.version))
        return {CommandLine::Outcome::Print, std::nullopt,
                QStringLiteral("%1 %2\n").arg(QLatin1String(Product::Name),
                                              QLatin1String(Product::Version))};
    if (const QString problem = commandProblem(parser, options); !problem.isEmpty())
        return failure(arguments, problem);

    // Without a command none of the branches below applies, and the result is returned as
    // constructed.
    CommandLine result;
    // At most one command is set at this point, so the order of the branches does not affect the
    // result.
    if (parser.isSet(options.countdown)) {
        QString error;
        const std::optional<qint32> seconds =
            parseDuration(parser.value(options.countdown), CountdownMaxSeconds, &error);
        if (!seconds)
            return failure(arguments, QStringLiteral("--countdown: %1").arg(error));
        result.request = Request::countdownOf(*seconds);
    } else if (parser.isSet(options.stopwatch)) {
        result.request = Request::of(Request::Kind::Stopwatch);
    } else if (parser.isSet(options.list)) {
        result.request = Request::of(Request::Kind::List);
    } else if (parser.isSet(options.setup)) {
        result.request = Request::of(Request::Kind::Setup);
    } else if (parser.isSet(options.remind)) {
        // Returned directly, since a reminder has further checks of its own and may still end in a
        // failure.
        return remindCommand(parser, options, arguments, now);
    }
    return result;
}
