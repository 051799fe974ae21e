#pragma once

// Independent file operations run on several threads at once.

#include <QString>

#include <functional>

// Runs `work` for every index in [0, count) on up to `threads` threads at once (the caller's
// among them), each thread taking the next index; no index is handed out after a failure. Returns
// false, with the first failure's reason in `why`, when any call failed. Calls that wait on the
// disk overlap their waits instead of adding them up. The default of 32 came out best for a
// save's thousands of files, against 2, 4, 8 and 256 threads, on a quiet and on a busy disk.
bool forEachAtOnce(qsizetype count, const std::function<bool(qsizetype, QString &)> &work,
                   QString &why, qsizetype threads = 32);
