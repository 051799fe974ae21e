#pragma once

#include "ui/prompter.h"

// Asks through the real catalogue message box.
class CatalogPrompter : public IPrompter
{
public:
    CatalogAnswer ask(int number, QWidget *parent = nullptr) override;
};
