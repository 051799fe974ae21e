#pragma once

#include <QString>

// Opening files, programs and web addresses.
class IShell
{
public:
    virtual ~IShell() = default;
    // An executable file is started as a program; anything else (a document, a folder, a web
    // address) goes to the desktop's handler for its type.
    virtual void open(const QString &target) = 0;
};
