#include "catalog_prompter.h"

#include "dialogs/catalog_message_box.h"

void CatalogPrompter::ask(int number, QWidget *parent, Answered answered)
{
    showCatalogMessage(number, parent, std::move(answered));
}
