#pragma once

#include <QString>

// The folder of the program's state (settings, task library, password) must belong to the user
// and be writable by nobody else: whoever can write there can plant tasks that run programs.

// True when `dir` is a folder owned by the user that no group or other user may write; otherwise
// false with the reason in `why`.
bool isPrivateFolder(const QString &dir, QString *why);

// Creates `dir` and every missing folder above it for the user alone (0700, whatever the umask),
// then checks that `dir` is private. False with the reason in `error` otherwise.
bool makePrivateFolder(const QString &dir, QString *error);

// Removes what an interrupted save left in the state folder `appPath`: the temporary files named
// after the program's own files ("Config.cfg.XXXXXX", "Params1.cfg.XXXXXX",
// "Tasks/Bin3.XXXXXX", ...) and the folders of an interrupted task-library save (also those
// under "Tasks.damaged", where a save moves task files it must not delete). Nothing that
// does not carry one of these names is touched.
void removeSaveLeftovers(const QString &appPath);
