#pragma once

#include <QString>
#include <QStringList>

class ISoundPlayer;

// The built-in tables: a stored index selects a name, and the name selects a built-in picture or
// sound (the resource file names are the lower-case names). Selection lists are filled from the
// same tables, so a list's item index is the stored index. An index outside a table gives an
// empty name, no picture and no sound.
namespace ResourceTables {
const QStringList &pointerSkins(); // 8 analog faces, 130 x 130
const QStringList &digitalSkins(); // 4 digit strips, 224 x 21
const QStringList &messageIcons(); // 39 icons, 32 x 32
const QStringList &sounds();       // 24 sounds

// ":/skins/flower.png" and the like; empty for an index outside the table.
QString pointerSkinPath(int index);
QString digitalSkinPath(int index);
QString messageIconPath(int index);
QString soundPath(int index);
} // namespace ResourceTables

// Sets name; when play is set, starts the sound and returns at once (a new sound replaces the
// one playing).
void playSoundByIndex(ISoundPlayer &player, quint8 index, bool play, QString &name);

void frequencyName(quint8 frequency, QString &name); // "only once" .. "every year"
void monthName(quint8 month, QString &name);         // 1..12: "Jan" .. "Dec"
void actionName(quint8 action, QString &name);       // "message", "run..", "shut down"
// The English weekday of a Gregorian date; empty when the date does not exist.
void weekdayName(int year, int month, int day, QString &name);
