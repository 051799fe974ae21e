#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The per-user folder that holds the single-instance lock and socket: "chronelle" in the runtime
// folder ($XDG_RUNTIME_DIR, which must exist), or, when there is none or it cannot be used, in the
// user's cache folder ($XDG_CACHE_HOME, default ~/.cache; made for the user alone when missing).
// Created mode 0700 when missing. A folder is used only when it is a real folder (not a link),
// owned by the user and open to nobody else, so no other user can have placed a lock or a socket
// in it; and only when no other user can rename, remove or replace it or a folder on the way to
// it either, or a second copy could start in a new folder of that name while the first runs:
// - every folder on the way (links followed) belongs to the user or to root and neither its group
//   nor others may write it (the trusted-folder rule of core/state_folder.h), except that a
//   sticky one such as /tmp may be open to all: there only an entry's owner may rename or remove
//   it, so the user's entries stay as they are;
// - every link on the way belongs to the user or to root;
// - the folder that holds "chronelle" may not be writable by others even when sticky: another user
//   could make that name there first and remove it later, and two copies would use two folders.
// Which of the two folders is used thus never depends on what other users do.
// Empty with the reasons (one a line) when none fits; `unsafe`, when given, then says whether a
// folder was refused because other users could change it (rather than because it is missing or
// cannot be made).
std::optional<QString> privateRuntimeFolder(const QProcessEnvironment &env, QString *error,
                                            bool *unsafe = nullptr);

// True when `path` is a folder (not a link to one) owned by this user with mode 0700 or
// tighter; otherwise false with the reason (when `error` is given).
[[nodiscard]] bool isUserOnlyFolder(const QString &path, QString *error);
