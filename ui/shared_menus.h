#pragma once

#include "core/codes.h"

#include <functional>

class IDialogLauncher;
class QMenu;
class QWidget;

// What the items that the tray menu and the setup window's menus both offer act on. The dialogs
// open over `parent` (none for the tray); `openDocument` opens a document shipped with the
// program or a page of its web site, and tells the user when that fails.
struct MenuTargets {
    IDialogLauncher &dialogs;
    QWidget *parent;
    std::function<void(DocumentKind kind)> openDocument;
};

// Appends the tool items (Themes, Password) to `menu`, each connected to its own command.
void addToolItems(QMenu *menu, const MenuTargets &targets);
// Appends the help items (the documents and web pages, the tip of the day, About) to `menu`.
void addHelpItems(QMenu *menu, const MenuTargets &targets);
