#include "catalog_prompter.h"

#include "dialogs/catalog_message_box.h"

CatalogAnswer CatalogPrompter::ask(int number, QWidget *parent)
{
    return catalogAnswerOf(showCatalogMessage(number, parent));
}
