#include "catalog_prompter.h"

#include "dialogs/catalog_message_box.h"

void CatalogPrompter::ask(int number, QWidget *parent, Answered answered, const QString &detail)
{
    showCatalogMessage(number, parent, std::move(answered), detail);
}
