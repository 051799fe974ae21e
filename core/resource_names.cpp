/*
 * Turns small stored numbers into display names and into resource paths for pictures and sounds.
 * Each table is built once, on first use, and the position of a name in it is the number that
 * selects it. Lookups go through one bounds-checked helper, except the weekday, whose index is
 * computed from a date already checked. Paths are made from the looked-up name, so a number
 * outside its table gives an empty path as well.
 */
#include "resource_names.h"

#include "core/sound_player.h"

#include <QDate>

#include <initializer_list>

namespace {

// A table of names written as plain ASCII literals.
QStringList namesOf(std::initializer_list<const char *> names)
{
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (const char *name : names)
        list << QLatin1String(name);
    return list;
}

// Takes a signed index, so callers may subtract first: month 0 arrives here as -1 and gives an
// empty name instead of reading before the table.
QString pick(const QStringList &table, int index)
{
    return index >= 0 && index < table.size() ? table[index] : QString();
}

QString pathFor(const QStringList &table, int index, const char *folder, const char *suffix)
{
    const QString name = pick(table, index);
    // Without this stop an index outside the table would give a path such as ":/icons/.png".
    if (name.isEmpty())
        return {};
    return QStringLiteral(":/%1/%2.%3")
        .arg(QLatin1String(folder), name.toLower(), QLatin1String(suffix));
}

} // namespace

namespace ResourceTables {

const QStringList &pointerSkins()
{
    static const QStringList table =
        namesOf({"abstract", "flower", "glare", "weave", "marble", "swirl", "texture", "sand"});
    return table;
}

const QStringList &digitalSkins()
{
    static const QStringList table = namesOf({"azure", "cyan", "gleam", "indigo"});
    return table;
}

// The order is part of the stored data: inserting or sorting names would change the icon of
// reminders already saved. Capitals matter for display only; index 12 shows "Felix" and loads
// ":/icons/felix.png".
const QStringList &messageIcons()
{
    static const QStringList table = namesOf(
        {"angelfish",  "atom",      "baseball",  "basketball", "bicycle",  "bird",   "books",
         "burger",     "butterfly", "chemistry", "crab",       "feather",  "Felix",  "hand",
         "henge",      "icecream",  "igloo",     "lightening", "monolith", "moon",   "note",
         "pepper",     "piano",     "pine",      "rose",       "sandwich", "scroll", "shuttle",
         "smile",      "snowman",   "soccer",    "Sphinx",     "stocking", "tree",   "valentine",
         "volleyball", "wine",      "Yinyang",   "zebra"});
    return table;
}

const QStringList &sounds()
{
    static const QStringList table =
        namesOf({"alarm", "applause", "blip",  "boing",   "bray",  "camera", "chime",  "chord",
                 "crow",  "cuckoo",   "error", "explode", "laser", "meow",   "moo",    "notify",
                 "phone", "siren",    "smash", "thunder", "tick",  "whizz",  "whoosh", "Xmas"});
    return table;
}

QString pointerSkinPath(int index)
{
    return pathFor(pointerSkins(), index, "skins", "png");
}
QString digitalSkinPath(int index)
{
    return pathFor(digitalSkins(), index, "strips", "png");
}
QString messageIconPath(int index)
{
    return pathFor(messageIcons(), index, "icons", "png");
}
QString soundPath(int index)
{
    return pathFor(sounds(), index, "sounds", "wav");
}

} // namespace ResourceTables

QString soundName(quint8 index)
{
    return pick(ResourceTables::sounds(), index);
}

void playSound(ISoundPlayer &player, quint8 index)
{
    // The player is never handed an empty path: with 24 sounds, index 24 ends here.
    if (!soundName(index).isEmpty())
        player.play(ResourceTables::soundPath(index));
}

// The table has to stay in the order of the enum's values, as the cast value is the index.
QString frequencyName(Frequency frequency)
{
    static const QStringList table = namesOf(
        {"only once", "every hour", "every day", "every week", "every month", "every year"});
    return pick(table, int(frequency));
}

QString monthName(quint8 month)
{
    static const QStringList table = namesOf(
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
    return pick(table, int(month) - 1);
}

QString actionName(TaskAction action)
{
    static const QStringList table = namesOf({"message", "run..", "shut down"});
    return pick(table, int(action));
}

QString weekdayName(int year, int month, int day)
{
    // Fixed English words whatever the desktop's language; Qt counts Monday as 1, Sunday as 7.
    static const QStringList table =
        namesOf({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    const QDate date(year, month, day);
    // Sunday is 7 in Qt and 7 % 7 = 0, the first entry; Monday to Saturday keep their numbers 1 to
    // 6.
    return date.isValid() ? table[date.dayOfWeek() % 7] : QString();
}
