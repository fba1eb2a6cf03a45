/*
 * Builds the grid's context menu once: top-level entries and Browse, Sort and Utility Tools
 * submenus, with a clipboard submenu inside the tools. Each QAction lands in a public member and
 * carries that member's name as its object name. The sort field and direction entries are
 * checkable and split between two action groups; each holds an integer tag in its data, which
 * sortItem searches by and setSortChecks pairs with the check-mark picture. No entry is connected
 * to a command here.
 */
#include "gui/widgets/gridmenu.h"

#include "gui/widgets/pictures.h"

#include <QActionGroup>

namespace varnelo {
namespace {

// Adds a plain entry to menu, names it, and returns it for the caller's member.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Creates a submenu under parent and writes it to *menu for filling; the name goes on the
// submenu's own entry, which is returned.
QAction* submenu(QMenu* parent, const char* name, const QString& caption, QMenu** menu)
{
    *menu = parent->addMenu(caption);
    (*menu)->menuAction()->setObjectName(QString::fromLatin1(name));
    return (*menu)->menuAction();
}

}  // namespace

GridMenu::GridMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("gridMenu"));
    // Only a local handle: the submenu created by addMenu belongs to the menu it is added to.
    QMenu* browse;
    browseMenuAction = submenu(this, "browseMenuAction", QStringLiteral("Browse Bookmark"), &browse);
    openInNewBrowserAction = item(browse, "openInNewBrowserAction", QStringLiteral("Browse bookmark in new browser"));
    openInCurrentBrowserAction =
        item(browse, "openInCurrentBrowserAction", QStringLiteral("Browse bookmark in current browser"));
    browse->addSeparator();
    openSelectedAction = item(browse, "openSelectedAction", QStringLiteral("Browse all bookmarks selected"));
    openSubcategoryAction =
        item(browse, "openSubcategoryAction", QStringLiteral("Browse all bookmarks in the subcategory"));
    browse->addSeparator();
    openMarkedAction = item(browse, "openMarkedAction", QStringLiteral("Browse Bookmarks Marked"));
    openSubscribedAction = item(browse, "openSubscribedAction", QStringLiteral("Browse Bookmarks Subscribed "));

    QMenu* sort;
    sortMenuAction = submenu(this, "sortMenuAction", QStringLiteral("Sort Bookmarks by"), &sort);
    sortByRatingAction = item(sort, "sortByRatingAction", QStringLiteral("Website Rating"));
    sortByTitleAction = item(sort, "sortByTitleAction", QStringLiteral("Title (Alphabetical)"));
    sortByVisitsAction = item(sort, "sortByVisitsAction", QStringLiteral("Times Website Visited"));
    sort->addSeparator();
    ascendingAction = item(sort, "ascendingAction", QStringLiteral("Ascending"));
    descendingAction = item(sort, "descendingAction", QStringLiteral("Descending"));
    fieldGroup = new QActionGroup(this);
    directionGroup = new QActionGroup(this);
    // Tags go out in list order: rating 31, title 32, visits 33, ascending 34, descending 35. The
    // two directions join directionGroup, the other three fieldGroup; an action group is exclusive
    // by default, so checking one entry unchecks the rest of its group.
    int tag = 31;
    for (QAction* a : {sortByRatingAction, sortByTitleAction, sortByVisitsAction, ascendingAction, descendingAction}) {
        a->setCheckable(true);
        a->setData(tag++);
        (a == ascendingAction || a == descendingAction ? directionGroup : fieldGroup)->addAction(a);
    }

    closeResultAction = item(this, "closeResultAction", QStringLiteral("&Close Search Result"));
    addSeparator();
    // A "&" before a letter makes that letter the entry's access key.
    addBookmarkAction = item(this, "addBookmarkAction", QStringLiteral("&Add  Bookmark"));
    deleteAction = item(this, "deleteAction", QStringLiteral("&Del  Bookmarks"));
    editAction = item(this, "editAction", QStringLiteral("&Edit Bookmark"));
    addSeparator();
    markAction = item(this, "markAction", QStringLiteral("Mark  Bookmarks"));
    subscribeAction = item(this, "subscribeAction", QStringLiteral("Sites Subscribe"));
    addSeparator();
    cutAction = item(this, "cutAction", QStringLiteral("C&ut  Bookmarks"));
    copyAction = item(this, "copyAction", QStringLiteral("C&opy Bookmarks"));
    pasteAction = item(this, "pasteAction", QStringLiteral("&Paste Bookmarks"));
    selectAllAction = item(this, "selectAllAction", QStringLiteral("S&elect All Bookmark"));
    addSeparator();

    QMenu* tools;
    utilitiesMenuAction = submenu(this, "utilitiesMenuAction", QStringLiteral("Utility  Tools"), &tools);
    emailAction = item(tools, "emailAction", QStringLiteral("E-m&ail Bookmarks"));
    QMenu* clipboard;
    copyAddressMenuAction =
        submenu(tools, "copyAddressMenuAction", QStringLiteral("Copy URL to &Clipboard"), &clipboard);
    copyAddressAction = item(clipboard, "copyAddressAction", QStringLiteral("Text(URL Only)"));
    // "&&" shows as a single "&" in the caption rather than marking an access key.
    copyTitleAddressAction = item(clipboard, "copyTitleAddressAction", QStringLiteral("Text(Title && URL)"));
    copyHtmlLinkAction = item(clipboard, "copyHtmlLinkAction", QStringLiteral("HTML Link"));
    addToBrowserMenuAction =
        item(tools, "addToBrowserMenuAction", QStringLiteral("Add Bookmark to Browser Shortcut Menu"));
    tools->addSeparator();
    importTextHereAction =
        item(tools, "importTextHereAction", QStringLiteral("Import from text to current subcategory"));
    exportSelectedAction =
        item(tools, "exportSelectedAction", QStringLiteral("Export bookmarks selected to text file"));

    // Checkable but hidden from the start, so it shows in the menu only after setVisible(true) is
    // called on it.
    alwaysOnTopAction = item(this, "alwaysOnTopAction", QStringLiteral("Always On Top"));
    alwaysOnTopAction->setCheckable(true);
    alwaysOnTopAction->setVisible(false);
    // Last top-level entry; no separator precedes it, so it follows Always On Top directly.
    fillFormAction = item(this, "fillFormAction", QStringLiteral("Show Filling Form Window"));
}

void GridMenu::setSortChecks(QAction* field, QAction* direction)
{
    // All five sort entries lose their picture first, so only the two passed keep the check mark;
    // the groups do the unchecking.
    for (QAction* a : {sortByRatingAction, sortByTitleAction, sortByVisitsAction, ascendingAction, descendingAction})
        a->setIcon(QIcon());
    for (QAction* a : {field, direction}) {
        a->setChecked(true);
        a->setIcon(PictureIcon(Picture::CheckMark));
    }
}

QAction* GridMenu::sortItem(int tag) const
{
    // An entry matches when its data equals tag; a tag outside 31 to 35 gives null.
    for (QAction* a : {sortByRatingAction, sortByTitleAction, sortByVisitsAction, ascendingAction, descendingAction})
        if (a->data().toInt() == tag)
            return a;
    return nullptr;
}

}  // namespace varnelo
