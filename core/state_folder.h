#pragma once

#include <QString>

#include <sys/types.h>

// The folder of the program's state (settings, task library, password) must belong to the user
// and be writable by nobody else: whoever can write there can plant tasks that run programs.
// The same holds for a folder the program takes code (its audio module, Qt's plugins) or its
// shipped documents from, except that such a folder may also be root's (an installed copy's).

// What a folder is trusted for: the state the user writes, or code and documents only read.
enum class FolderUse { State, Code };

// The rule on a folder's owner and mode (as stat() gives them) for user `user`: a folder, owned by
// the user (or, for code, by root), that neither its group nor others may write. Empty when the
// folder passes; otherwise why `dir` does not.
QString folderRefusal(const QString &dir, FolderUse use, uid_t owner, mode_t mode, uid_t user);

// True when `dir` passes the rule for `use` for the running user; otherwise false with the reason
// in `why`.
bool isTrustedFolder(const QString &dir, FolderUse use, QString *why);

// True when `dir` may hold the program's state (isTrustedFolder for FolderUse::State).
bool isPrivateFolder(const QString &dir, QString *why);

// Creates `dir` and every missing folder above it for the user alone (0700, whatever the umask),
// then checks that `dir` is private. False with the reason in `error` otherwise.
[[nodiscard]] bool makePrivateFolder(const QString &dir, QString *error);

// Removes what an interrupted save left in the state folder `appPath`: the temporary files named
// after the program's own files ("Config.cfg.XXXXXX", "Params1.cfg.XXXXXX", "Snoozed.cfg.XXXXXX",
// "Tasks/Bin3.XXXXXX", ...) and the folders of an interrupted task-library save (also those
// under "Tasks.damaged", where a save moves task files it must not delete). Nothing that
// does not carry one of these names is touched.
void removeSaveLeftovers(const QString &appPath);
