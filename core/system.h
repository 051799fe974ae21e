#pragma once

#include "core/codes.h"
#include "core/config.h"

#include <QString>

class IPower;
class IShell;

// Asks for an ordinary (never forced) power-off on behalf of the shut-down task `taskName`; the
// session then asks every program, this one included, to close. The request returns at once: a
// refusal is told by the power service itself.
void shutDownComputer(IPower &power, const QString &taskName);

// Opens a program, document or web page: kind 0 `path` itself (a run task), 1 the readme,
// 2 the licence, 3 the help, 4 the home page, 5 the support page, 6 the feedback page. Other
// kinds and an empty target open nothing and succeed. Returns false when the shell could not
// open the target, with the text to show the user in `error` (when given).
[[nodiscard]] bool openDocument(IShell &shell, const AppPaths &data, DocumentKind kind,
                                const QString &path = {}, QString *error = nullptr);
