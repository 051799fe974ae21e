#include "shared_menus.h"

#include "ui/pictures.h"

#include <QCoreApplication>
#include <QMenu>

#include <span>

namespace {

// One item: its caption, its picture ":/ui/menu-<picture>.png" and its object name; it runs
// `command`, or, with none, opens `document`. An item without a caption is a separator.
struct MenuItem {
    const char *caption = nullptr;
    const char *picture = nullptr;
    const char *objectName = nullptr;
    void (IMenuCommands::*command)() = nullptr;
    DocumentKind document = DocumentKind::Help;
};

constexpr MenuItem ToolItems[] = {
    {"Themes", "themes", "themesAction", &IMenuCommands::openThemes},
    {"Password", "password", "passwordAction", &IMenuCommands::openPassword},
};

constexpr MenuItem HelpItems[] = {
    {"Contents", "contents", "contentsAction", nullptr, DocumentKind::Help},
    {"License", "license", "licenseAction", nullptr, DocumentKind::License},
    {"Readme", "readme", "readmeAction", nullptr, DocumentKind::Readme},
    {"A tip a day", "tips", "tipAction", &IMenuCommands::openTipOfTheDay},
    {},
    {"Homepage", "homepage", "homepageAction", nullptr, DocumentKind::HomePage},
    {"Feedback", "feedback", "feedbackAction", nullptr, DocumentKind::Feedback},
    {"Technical support", "support", "supportAction", nullptr, DocumentKind::Support},
    {},
    {"About", "about", "aboutAction", &IMenuCommands::openAbout},
};

void addItems(QMenu *menu, std::span<const MenuItem> items, IMenuCommands &commands)
{
    for (const MenuItem &item : items) {
        if (!item.caption) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(
            builtInIcon(QStringLiteral(":/ui/menu-%1.png").arg(QLatin1String(item.picture))),
            QCoreApplication::translate("Menus", item.caption));
        action->setObjectName(QLatin1String(item.objectName));
        if (item.command)
            QObject::connect(action, &QAction::triggered, menu,
                             [&commands, command = item.command] { (commands.*command)(); });
        else
            QObject::connect(
                action, &QAction::triggered, menu,
                [&commands, document = item.document] { commands.openDocument(document); });
    }
}

} // namespace

void addToolItems(QMenu *menu, IMenuCommands &commands)
{
    addItems(menu, ToolItems, commands);
}

void addHelpItems(QMenu *menu, IMenuCommands &commands)
{
    addItems(menu, HelpItems, commands);
}
