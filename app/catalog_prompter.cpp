/*
 * Passes each question straight to the catalogue message box and returns without the answer, which
 * comes through the continuation.
 */
#include "catalog_prompter.h"

#include "dialogs/catalog_message_box.h"

void CatalogPrompter::ask(CatalogId id, QWidget *parent, Answered answered, const QString &detail)
{
    showCatalogMessage(id, parent, std::move(answered), detail);
}
