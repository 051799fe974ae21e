#pragma once

#include "core/codes.h"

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

// The built-in sound's name; empty outside the table.
QString soundName(quint8 index);
// Starts the built-in sound and returns at once (a new sound replaces the one playing); nothing
// outside the table.
void playSound(ISoundPlayer &player, quint8 index);

// Each empty for a value outside its table.
QString frequencyName(Frequency frequency); // "only once" .. "every year"
QString monthName(quint8 month);            // 1..12: "Jan" .. "Dec"
QString actionName(TaskAction action);      // "message", "run..", "shut down"
// The English weekday of a Gregorian date; empty when the date does not exist.
QString weekdayName(int year, int month, int day);
