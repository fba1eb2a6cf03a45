/*
 * Builds the grid's context menu: a Browse submenu, a Sort submenu, editing and clipboard entries
 * and a Utility Tools submenu with a nested clipboard submenu, kept in the class's public action
 * pointers. Every action, and every submenu's own action, gets an object name equal to its
 * member's name. The five sort entries are checkable, split into a field group and a direction
 * group, and carry the tags 31 to 35 that ratingClick and sortItem read. The constructor wires no
 * commands; gridMenuPopup later sets labels, visibility and checks.
 */
#include "app/gridmenu.h"

#include "app/imagelist.h"

#include <QActionGroup>

namespace varnelo {
namespace {

// Appends an entry with caption and object name; an ampersand in the caption marks the access key
// and "&&" shows one ampersand, as in the Title && URL entry.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Adds a submenu, hands the new QMenu back through menu so entries can be added to it, and returns
// the action that stands for it in the parent, which is what the member pointer keeps.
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
    QMenu* browse;
    grid_Browse = submenu(this, "grid_Browse", QStringLiteral("Browse Bookmark"), &browse);
    Browsebookmarkinnewbrowser1 =
        item(browse, "Browsebookmarkinnewbrowser1", QStringLiteral("Browse bookmark in new browser"));
    Browsebookmarkincurrentbrowser1 =
        item(browse, "Browsebookmarkincurrentbrowser1", QStringLiteral("Browse bookmark in current browser"));
    browse->addSeparator();
    Browseallbookmarksselected1 =
        item(browse, "Browseallbookmarksselected1", QStringLiteral("Browse all bookmarks selected"));
    Browseallbookmarksinthesubcategory1 =
        item(browse, "Browseallbookmarksinthesubcategory1", QStringLiteral("Browse all bookmarks in the subcategory"));
    browse->addSeparator();
    BrowseBookmarksMarked1 = item(browse, "BrowseBookmarksMarked1", QStringLiteral("Browse Bookmarks Marked"));
    dz_menu1 = item(browse, "dz_menu1", QStringLiteral("Browse Bookmarks Subscribed "));

    QMenu* sort;
    Sortby = submenu(this, "Sortby", QStringLiteral("Sort Bookmarks by"), &sort);
    rating = item(sort, "rating", QStringLiteral("Website Rating"));
    title = item(sort, "title", QStringLiteral("Title (Alphabetical)"));
    times = item(sort, "times", QStringLiteral("Times Website Visited"));
    sort->addSeparator();
    asc = item(sort, "asc", QStringLiteral("Ascending"));
    desc = item(sort, "desc", QStringLiteral("Descending"));
    // Owned by the menu; one group for the three fields, one for the two directions.
    fieldGroup = new QActionGroup(this);
    directionGroup = new QActionGroup(this);
    // Tags follow the list order: rating 31, title 32, times 33, asc 34, desc 35. Reordering the
    // list changes what ratingClick does for each entry.
    int tag = 31;
    for (QAction* a : {rating, title, times, asc, desc}) {
        a->setCheckable(true);
        a->setData(tag++);
        (a == asc || a == desc ? directionGroup : fieldGroup)->addAction(a);
    }

    CloseSearchResult1 = item(this, "CloseSearchResult1", QStringLiteral("&Close Search Result"));
    addSeparator();
    grid_add = item(this, "grid_add", QStringLiteral("&Add  Bookmark"));
    grid_del = item(this, "grid_del", QStringLiteral("&Del  Bookmarks"));
    grid_edit = item(this, "grid_edit", QStringLiteral("&Edit Bookmark"));
    addSeparator();
    grid_marker = item(this, "grid_marker", QStringLiteral("Mark  Bookmarks"));
    grid_dz = item(this, "grid_dz", QStringLiteral("Sites Subscribe"));
    addSeparator();
    CutBookmark1 = item(this, "CutBookmark1", QStringLiteral("C&ut  Bookmarks"));
    CopyBookmark1 = item(this, "CopyBookmark1", QStringLiteral("C&opy Bookmarks"));
    PasteBookmark1 = item(this, "PasteBookmark1", QStringLiteral("&Paste Bookmarks"));
    SelectAll1 = item(this, "SelectAll1", QStringLiteral("S&elect All Bookmark"));
    addSeparator();

    QMenu* tools;
    UtilitiesTools1 = submenu(this, "UtilitiesTools1", QStringLiteral("Utility  Tools"), &tools);
    EmailBookmark1 = item(tools, "EmailBookmark1", QStringLiteral("E-m&ail Bookmarks"));
    QMenu* clipboard;
    CopyURLtoClipboard1 = submenu(tools, "CopyURLtoClipboard1", QStringLiteral("Copy URL to &Clipboard"), &clipboard);
    TextURLOnly1 = item(clipboard, "TextURLOnly1", QStringLiteral("Text(URL Only)"));
    TextTitleURL1 = item(clipboard, "TextTitleURL1", QStringLiteral("Text(Title && URL)"));
    HTMLLink1 = item(clipboard, "HTMLLink1", QStringLiteral("HTML Link"));
    AddtoIEMenu1 = item(tools, "AddtoIEMenu1", QStringLiteral("Add Bookmark to IE Shortcut Menu"));
    tools->addSeparator();
    menu_import = item(tools, "menu_import", QStringLiteral("Import from text to current subcategory"));
    Exportbookmarksselectedtotextfile1 =
        item(tools, "Exportbookmarksselectedtotextfile1", QStringLiteral("Export bookmarks selected to text file"));

    // Hidden until gridMenuPopup shows it in fill-form mode.
    grid_top = item(this, "grid_top", QStringLiteral("Always On Top"));
    grid_top->setCheckable(true);
    grid_top->setVisible(false);
    fill_menu = item(this, "fill_menu", QStringLiteral("Show Filling Form Window"));
}

void GridMenu::SetSortChecks(QAction* field, QAction* direction)
{
    // Icons are cleared on all five first, so only the two given entries end up with the check
    // mark.
    for (QAction* a : {rating, title, times, asc, desc})
        a->setIcon(QIcon());
    for (QAction* a : {field, direction}) {
        a->setChecked(true);
        a->setIcon(PictureIcon(Picture::CheckMark));
    }
}

QAction* GridMenu::sortItem(int tag) const
{
    // Compares the tag the constructor stored as action data; a tag outside 31 to 35 matches
    // nothing.
    for (QAction* a : {rating, title, times, asc, desc})
        if (a->data().toInt() == tag)
            return a;
    return nullptr;
}

}  // namespace varnelo
