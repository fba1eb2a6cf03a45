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
    void setSortChecks(QAction* field, QAction* direction);
    // The sort entry with the given tag (31 to 35), or none.
    QAction* sortItem(int tag) const;

    QAction *browseMenuAction, *sortMenuAction, *closeResultAction, *addBookmarkAction, *deleteAction, *editAction,
        *markAction, *subscribeAction, *cutAction, *copyAction, *pasteAction, *selectAllAction, *utilitiesMenuAction,
        *alwaysOnTopAction, *fillFormAction;
    // Browse submenu.
    QAction *openInNewBrowserAction, *openInCurrentBrowserAction, *openSelectedAction, *openSubcategoryAction,
        *openMarkedAction, *openSubscribedAction;
    // Sort submenu.
    QAction *sortByRatingAction, *sortByTitleAction, *sortByVisitsAction, *ascendingAction, *descendingAction;
    // Utility tools submenu.
    QAction *emailAction, *copyAddressMenuAction, *copyAddressAction, *copyTitleAddressAction, *copyHtmlLinkAction,
        *addToBrowserMenuAction, *importTextHereAction, *exportSelectedAction;

    QActionGroup* fieldGroup;
    QActionGroup* directionGroup;
};

}  // namespace varnelo
