/*
 * Builds the whole tool menu at construction: a Browse Bookmarks submenu, then a Tools submenu
 * that holds Import & Export and Backup & Restore submenus, then the menu's own entries. Each
 * action is kept in a public pointer and named after it. Each submenu is kept by its menu action,
 * so other code can reach, enable or hide it. The menu itself connects nothing.
 */
#include "gui/widgets/toolmenu.h"

#include "gui/widgets/pictures.h"

namespace varnelo {
namespace {

// Appends an entry with the given caption and gives it an object name, so the action can be looked
// up by name as well as by pointer.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

ToolMenu::ToolMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("toolMenu"));

    QMenu* browse = addMenu(QStringLiteral("Browse Bookmarks"));
    // A submenu is reached through its menu action, the entry that opens it in the parent menu.
    browseMenuAction = browse->menuAction();
    browseMenuAction->setObjectName(QStringLiteral("browseMenuAction"));
    openInNewBrowserAction =
        menuItem(browse, QStringLiteral("openInNewBrowserAction"), QStringLiteral("Browse bookmark in new browser"));
    openInCurrentBrowserAction = menuItem(browse, QStringLiteral("openInCurrentBrowserAction"),
                                          QStringLiteral("Browse bookmark in current browser"));
    browse->addSeparator();
    openSelectedAction =
        menuItem(browse, QStringLiteral("openSelectedAction"), QStringLiteral("Browse all bookmarks selected"));
    openSubcategoryAction = menuItem(browse, QStringLiteral("openSubcategoryAction"),
                                     QStringLiteral("Browse all bookmarks in the subcategory"));
    browse->addSeparator();
    openMarkedAction = menuItem(browse, QStringLiteral("openMarkedAction"), QStringLiteral("Browse Bookmarks Marked"));
    openSubscribedAction =
        menuItem(browse, QStringLiteral("openSubscribedAction"), QStringLiteral("Browse Bookmarks Subscribed "));

    // Separators split the menu into the submenus, the options and the program's own links.
    addSeparator();
    QMenu* tools = addMenu(QStringLiteral("Tools"));
    toolsMenuAction = tools->menuAction();
    toolsMenuAction->setObjectName(QStringLiteral("toolsMenuAction"));
    userManagementAction = menuItem(tools, QStringLiteral("userManagementAction"), QStringLiteral("User  Management"));
    newUserWizardAction = menuItem(tools, QStringLiteral("newUserWizardAction"), QStringLiteral("Wizard For New User"));
    tools->addSeparator();
    // In a caption '&&' shows one '&', while a single '&' marks the next letter as the keyboard
    // shortcut, as in 'R&estore' and 'C&ategory'.
    QMenu* exchange = tools->addMenu(QStringLiteral("Import && Export"));
    importExportMenuAction = exchange->menuAction();
    importExportMenuAction->setObjectName(QStringLiteral("importExportMenuAction"));
    importFavoritesAction =
        menuItem(exchange, QStringLiteral("importFavoritesAction"), QStringLiteral("Import from IE Favorites"));
    importHtmlAction =
        menuItem(exchange, QStringLiteral("importHtmlAction"), QStringLiteral("Import from IE Bookmark HTML File"));
    importTextAction =
        menuItem(exchange, QStringLiteral("importTextAction"), QStringLiteral("Import from ASCII Text File"));
    exchange->addSeparator();
    exportAction =
        menuItem(exchange, QStringLiteral("exportAction"), QStringLiteral("Export to ASCII Text or HTML File"));
    QMenu* backup = tools->addMenu(QStringLiteral("Backup && R&estore"));
    backupRestoreMenuAction = backup->menuAction();
    backupRestoreMenuAction->setObjectName(QStringLiteral("backupRestoreMenuAction"));
    backupAction = menuItem(backup, QStringLiteral("backupAction"), QStringLiteral("Backup All Users' Bookmarks"));
    restoreAction = menuItem(backup, QStringLiteral("restoreAction"), QStringLiteral("Restore All Users' Bookmarks"));
    tools->addSeparator();
    browserMenuEditorAction =
        menuItem(tools, QStringLiteral("browserMenuEditorAction"), QStringLiteral("Edit Browser Shortcut Menu"));
    categoryEditorAction =
        menuItem(tools, QStringLiteral("categoryEditorAction"), QStringLiteral("Edit Bookmark C&ategory"));
    preferencesAction = menuItem(tools, QStringLiteral("preferencesAction"), QStringLiteral("Preferences"));

    // Close Search Result follows the Tools submenu directly, with no separator between them.
    closeResultAction = menuItem(this, QStringLiteral("closeResultAction"), QStringLiteral("Cl&ose Search Result"));
    addSeparator();
    alwaysOnTopAction = menuItem(this, QStringLiteral("alwaysOnTopAction"), QStringLiteral("Always On Top"));
    autoLoginAction = menuItem(this, QStringLiteral("autoLoginAction"), QStringLiteral("Next Auto Login"));
    newWindowAction = menuItem(this, QStringLiteral("newWindowAction"), QStringLiteral("Browse In New Window"));
    addSeparator();
    homepageAction = menuItem(this, QStringLiteral("homepageAction"), QStringLiteral("Varnelo Homepage"));
    helpAction = menuItem(this, QStringLiteral("helpAction"), QStringLiteral("Help..."));
    aboutAction = menuItem(this, QStringLiteral("aboutAction"), QStringLiteral("About..."));

    // The three option entries show a check state. New Window starts checked, set through
    // SetMenuCheck so that the check-mark picture matches.
    for (QAction* a : {alwaysOnTopAction, autoLoginAction, newWindowAction})
        a->setCheckable(true);
    SetMenuCheck(newWindowAction, true);
}

}  // namespace varnelo
