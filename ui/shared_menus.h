#pragma once

#include "core/codes.h"

class QMenu;

// The commands that the tray menu and the setup window's menus both offer. Each window does them
// its own way: the tray's dialogs open over no window, the setup window's over itself, and a
// document that does not open is told in a notice or in a box.
class IMenuCommands
{
public:
    virtual void openThemes() = 0;
    virtual void openPassword() = 0;
    virtual void openTipOfTheDay() = 0;
    virtual void openAbout() = 0;
    // A document shipped with the program or a page of its web site.
    virtual void openDocument(DocumentKind kind) = 0;

protected:
    ~IMenuCommands() = default;
};

// Appends the tool items (Themes, Password) to `menu`, each connected to its own command.
void addToolItems(QMenu *menu, IMenuCommands &commands);
// Appends the help items (the documents and web pages, the tip of the day, About) to `menu`.
void addHelpItems(QMenu *menu, IMenuCommands &commands);
