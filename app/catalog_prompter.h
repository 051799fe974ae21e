#pragma once

#include "ui/prompter.h"

// Asks through the real catalogue message box.
class CatalogPrompter : public IPrompter
{
public:
    void ask(CatalogId id, QWidget *parent = nullptr, Answered answered = {},
             const QString &detail = {}) override;
};
