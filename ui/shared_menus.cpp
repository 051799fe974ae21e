/*
 * Fills menus from constant tables. Each row names an action and points to a plain function;
 * addItems() turns the rows into actions in table order and connects each to its function, which
 * receives the caller's targets when the action is triggered. The two public functions differ only
 * in the table they pass on.
 */
#include "shared_menus.h"

#include "ui/dialog_launcher.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QMenu>

#include <span>

namespace {

using Command = void (*)(const MenuTargets &targets);

// One item: its caption, its picture ":/ui/menu-<picture>.png", its object name and what it
// does. An item without a caption is a separator.
struct MenuItem {
    const char *caption = nullptr;
    const char *picture = nullptr;
    const char *objectName = nullptr;
    Command command = nullptr;
};

// Makes a function of the Command signature for one document kind, so a table row can name it
// directly.
template <DocumentKind kind> void openDocument(const MenuTargets &targets)
{
    targets.openDocument(kind);
}

// The lambdas capture nothing, which lets them convert to Command pointers in a constexpr table.
// The true passed to askPassword() selects its change mode.
constexpr MenuItem ToolItems[] = {
    {"Themes", "themes", "themesAction",
     [](const MenuTargets &t) { t.dialogs.showThemes(t.parent); }},
    {"Password", "password", "passwordAction",
     [](const MenuTargets &t) { t.dialogs.askPassword(true, t.parent); }},
};

constexpr MenuItem HelpItems[] = {
    {"Contents", "contents", "contentsAction", openDocument<DocumentKind::Help>},
    {"License", "license", "licenseAction", openDocument<DocumentKind::License>},
    {"Readme", "readme", "readmeAction", openDocument<DocumentKind::Readme>},
    {"A tip a day", "tips", "tipAction",
     [](const MenuTargets &t) { t.dialogs.showTipOfDay(t.parent); }},
    {},
    {"Homepage", "homepage", "homepageAction", openDocument<DocumentKind::HomePage>},
    {"Feedback", "feedback", "feedbackAction", openDocument<DocumentKind::Feedback>},
    {"Technical support", "support", "supportAction", openDocument<DocumentKind::Support>},
    {},
    {"About", "about", "aboutAction", [](const MenuTargets &t) { t.dialogs.showAbout(t.parent); }},
};

void addItems(QMenu *menu, std::span<const MenuItem> items, const MenuTargets &targets)
{
    for (const MenuItem &item : items) {
        // A row written as {} has null in every field, so this test must come before the picture
        // and caption are used.
        if (!item.caption) {
            menu->addSeparator();
            continue;
        }
        // The picture "themes" becomes ":/ui/menu-themes.png". The caption is translated once, as
        // the menu is filled.
        QAction *action = menu->addAction(
            builtInIcon(QStringLiteral(":/ui/menu-%1.png").arg(QLatin1String(item.picture))),
            QCoreApplication::translate("Menus", item.caption));
        action->setObjectName(QLatin1String(item.objectName));
        // The targets are copied because the action fires after this call has returned; the dialog
        // launcher they refer to must still exist then. With the menu as context, the connection
        // ends when the menu is deleted.
        QObject::connect(action, &QAction::triggered, menu,
                         [targets, command = item.command] { command(targets); });
    }
}

} // namespace

void addToolItems(QMenu *menu, const MenuTargets &targets)
{
    addItems(menu, ToolItems, targets);
}

void addHelpItems(QMenu *menu, const MenuTargets &targets)
{
    addItems(menu, HelpItems, targets);
}
