#pragma once
// The grid's context menu with every entry in its place; the commands behind the entries
// are wired by the main window.
#include <QMenu>

class QActionGroup;

namespace varnelo {

class GridMenu : public QMenu {
    Q_OBJECT
public:
    explicit GridMenu(QWidget* parent = nullptr);

    // Checks the field and direction entries (each radio group unchecks its others) and gives
    // both the check-mark picture; the other sort entries lose theirs.
    void SetSortChecks(QAction* field, QAction* direction);
    // The sort entry with the given tag (31 to 35), or none.
    QAction* sortItem(int tag) const;

    QAction *grid_Browse, *Sortby, *CloseSearchResult1, *grid_add, *grid_del, *grid_edit, *grid_marker, *grid_dz,
        *CutBookmark1, *CopyBookmark1, *PasteBookmark1, *SelectAll1, *UtilitiesTools1, *grid_top, *fill_menu;
    // Browse submenu.
    QAction *Browsebookmarkinnewbrowser1, *Browsebookmarkincurrentbrowser1, *Browseallbookmarksselected1,
        *Browseallbookmarksinthesubcategory1, *BrowseBookmarksMarked1, *dz_menu1;
    // Sort submenu.
    QAction *rating, *title, *times, *asc, *desc;
    // Utility tools submenu.
    QAction *EmailBookmark1, *CopyURLtoClipboard1, *TextURLOnly1, *TextTitleURL1, *HTMLLink1, *AddtoIEMenu1,
        *menu_import, *Exportbookmarksselectedtotextfile1;

    QActionGroup* fieldGroup;
    QActionGroup* directionGroup;
};

}  // namespace varnelo
