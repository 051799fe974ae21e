#pragma once

#include <QString>

// Starting the program with the desktop session.
class IAutostart
{
public:
    virtual ~IAutostart() = default;
    // Present: the entry starts `exePath`; absent: the entry is removed (a missing one is fine).
    // False, with the reason in `error`, when the entry could not be written or removed.
    [[nodiscard]] virtual bool setEntry(bool present, const QString &exePath,
                                        QString *error = nullptr) = 0;
};
