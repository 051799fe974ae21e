#pragma once

#include "core/catalog_messages.h"
#include "core/codes.h"

#include <QString>

#include <functional>

class QWidget;

// How a window asks the user one of the catalogue's numbered questions or notices. The program
// answers with a real message box; tests answer with a fake, so the flows that ask run unattended.
class IPrompter
{
public:
    using Answered = std::function<void(CatalogAnswer)>;

    virtual ~IPrompter() = default;
    // Shows message `id` and returns at once. Over `parent` the box blocks that window alone
    // (window-modal); with no parent it blocks nothing. `answered`, when given, receives the
    // answer once the user gives it; never when the box went away with its parent first. A
    // value the catalogue does not hold shows nothing and answers None at once. A `detail`
    // (why a file could not be written) is shown under the message's own text.
    virtual void ask(CatalogId id, QWidget *parent = nullptr, Answered answered = {},
                     const QString &detail = {}) = 0;
};
