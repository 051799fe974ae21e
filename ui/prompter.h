#pragma once

#include "core/codes.h"

class QWidget;

// How a window asks the user one of the catalogue's numbered questions or notices. The program
// answers with a real message box; tests answer with a fake, so the flows that ask run unattended.
class IPrompter
{
public:
    virtual ~IPrompter() = default;
    // Shows message `number` over `parent` (over no window when null), waits for the user and
    // returns the answer; None when the catalogue has no such number.
    virtual CatalogAnswer ask(int number, QWidget *parent = nullptr) = 0;
};
