#pragma once

#include <QString>

// Opening files, programs and web addresses.
class IShell
{
public:
    virtual ~IShell() = default;
    // An executable program is started; anything else (a document, a folder, a web address)
    // goes to the desktop's handler for its type. An empty target opens nothing and succeeds.
    // Returns false when nothing could be opened, with a text for the user in `error` (when
    // given), for example "Could not open <target>: it does not exist."
    // The answer is about starting: a desktop handler that starts and only later finds it cannot
    // open the target is not seen here; an implementation that can tell reports it through a
    // channel of its own, with a text of the same form.
    [[nodiscard]] virtual bool open(const QString &target, QString *error) = 0;
};
