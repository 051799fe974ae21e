#pragma once

#include <QStringView>

#include <optional>

// The names of the files and folders that the program's saves make, recognised by hand: these
// checks run at every start, and simple fixed shapes need no regular-expression engine.
namespace FileNames {

// The six letters and digits that mkstemp and the folder swap append ("Config.cfg.a1B2c3").
bool isRandomSuffix(QStringView text);
// `text` is 1 to `most` ASCII digits.
bool isDigits(QStringView text, qsizetype most);

// The number of a task file's name ("Bin12", "Str0": no leading zeros, as the program writes
// them, at most nine digits); -1 for any other name.
int taskPairNumber(QStringView name);
// The temporary name of a task file being written ("Bin12.a1B2c3").
bool isTaskFileTemporary(QStringView name);
// The temporary name of a settings, password or snoozes file being written ("Config.cfg.a1B2c3",
// "Params1.cfg.a1B2c3", "Snoozed.cfg.a1B2c3") or of the folder's writability probe
// (".chronelle-probe-a1B2c3").
bool isStateFileTemporary(QStringView name);
// The folder a swap of `<base>` makes beside it ("<base>.new-a1B2c3", "<base>.old-a1B2c3"): its
// `<base>`, or nothing for any other name.
std::optional<QStringView> swapFolderBase(QStringView name);
// A folder of task files set aside by a save: "yyyy-MM-dd-HHmmss", perhaps with "-<n>".
bool isSetAsideStamp(QStringView name);

} // namespace FileNames
