#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The per-user folder that holds the single-instance lock and socket: "chronelle" in the runtime
// folder ($XDG_RUNTIME_DIR), or, when there is none or it cannot be used, in the user's cache
// folder ($XDG_CACHE_HOME, default ~/.cache). Created mode 0700 when missing. A folder is used
// only when it is a real folder (not a link), owned by the user and open to nobody else, so no
// other user can have placed a lock or a socket in it. Empty with the reason when none fits.
std::optional<QString> privateRuntimeFolder(const QProcessEnvironment &env, QString *error);

// True when `path` is a folder (not a link to one) owned by this user with mode 0700 or
// tighter; otherwise false with the reason (when `error` is given).
[[nodiscard]] bool isUserOnlyFolder(const QString &path, QString *error);
