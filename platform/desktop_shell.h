#pragma once

#include "shell.h"

class DesktopShell : public IShell
{
public:
    void open(const QString &target) override;
};
