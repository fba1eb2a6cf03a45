// The main window's views: category tabs, subcategory bar, the grid's record change, its
// context menu and sorting.
#include "core/bookmarks/bookmarkstore.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/commandactions.h"
#include "gui/mainwindow/fillformmode.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"
#include "gui/widgets/toolmenu.h"
#include "gui/widgets/toppanel.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {

// Builds the grid's context menu and connects its entries to the library view and the window,
// applies view settings to the library and the top panel, and answers which row commands and menu
// entries are on. Both the row enabling and prepareGridMenu feed uiState into enabledActions and
// apply the answer to the controls. prepareGridMenu runs on every aboutToShow, so texts,
// visibility and sort checks follow the current row and sort at the moment the menu opens.
void MainWindow::createGridMenu()
{
    gridMenu = new GridMenu(this);
    connect(gridMenu, &QMenu::aboutToShow, this, Guarded(this, &MainWindow::prepareGridMenu));
    // The close-result entries of both menus run the same library slot, with the library view as
    // context object.
    connect(gridMenu->closeResultAction, &QAction::triggered, library_,
            Guarded(library_, &LibraryView::closeSearchResult));
    connect(toolMenu->closeResultAction, &QAction::triggered, library_,
            Guarded(library_, &LibraryView::closeSearchResult));
    connect(gridMenu->alwaysOnTopAction, &QAction::triggered, this, Guarded(this, &MainWindow::toggleAlwaysOnTop));
    // fillForm_ must already exist here, as it is both the receiver and the connection's context.
    connect(gridMenu->fillFormAction, &QAction::triggered, fillForm_, Guarded(fillForm_, &FillFormMode::toggle));
    // Each sort entry sorts by its own field, or in its own order.
    const auto sortBy = [this](QAction* item, const QString& field) {
        // A field entry keeps the current order and an order entry keeps the current field: sorted
        // by title ascending, Descending gives setSort(title, desc).
        connect(item, &QAction::triggered, library_,
                Guarded([this, field] { library_->setSort(field, library_->sort().order); }));
    };
    const auto sortIn = [this](QAction* item, const QString& order) {
        connect(item, &QAction::triggered, library_,
                Guarded([this, order] { library_->setSort(library_->sort().field, order); }));
    };
    sortBy(gridMenu->sortByRatingAction, schema::bookmark::kRating);
    sortBy(gridMenu->sortByTitleAction, schema::bookmark::kTitle);
    sortBy(gridMenu->sortByVisitsAction, schema::bookmark::kVisits);
    sortIn(gridMenu->ascendingAction, QStringLiteral("asc"));
    sortIn(gridMenu->descendingAction, QStringLiteral("desc"));
    connect(library_->bookmarkGrid(), &BookmarkGrid::contextMenuRequested, gridMenu,
            [this](const QPoint& at) { gridMenu->popup(at); });
}

void MainWindow::applyViewSettings()
{
    library_->applyViewSettings();
    QPalette p = topPanel->palette();
    p.setColor(QPalette::Window, ColorFromValue(library_->view().panelColour));
    topPanel->setPalette(p);
}

// --- tabs and bar ---------------------------------------------------------------------------

// --- the grid -----------------------------------------------------------------------------------

void MainWindow::enableRowCommands(bool hasRows)
{
    // A copy of the current state with rowsShown taken from the argument, so the rules judge the
    // rows about to be shown rather than what uiState reports.
    UiState state = uiState();
    state.rowsShown = hasRows;
    const ActionStates actions = enabledActions(state);
    applyRowStates(actions);
    gridMenu->addBookmarkAction->setEnabled(actions.add);
}

void MainWindow::prepareGridMenu()
{
    GridMenu& m = *gridMenu;
    const ResultSet* bookmarkList = library_->bookmarkList();
    // The subscribed and marked flags are read only when an open list has rows; otherwise both
    // entries offer subscribe and mark.
    const bool hasRow = bookmarkList->isOpen() && bookmarkList->recordCount() > 0;
    m.subscribeAction->setText(hasRow && bookmarkList->boolean(schema::bookmark::kSubscribed)
                                   ? QStringLiteral("U&nsubscribe to Sites")
                                   : QStringLiteral("Sub&scribe to Sites"));
    m.markAction->setText(hasRow && bookmarkList->boolean(schema::bookmark::kMarked)
                              ? QStringLiteral("Und&o Mark Bookmarks")
                              : QStringLiteral("&Mark Bookmarks"));
    m.fillFormAction->setText(fillForm_->isOn() ? QStringLiteral("Restore Noraml Window")
                                                : QStringLiteral("Fill Form Window"));
    const ActionStates a = enabledActions(uiState());
    m.importTextHereAction->setEnabled(a.importTextHereEnabled);
    m.browseMenuAction->setVisible(a.gridBrowseVisible);
    m.cutAction->setVisible(a.cutVisible);
    m.alwaysOnTopAction->setVisible(a.gridAlwaysOnTopVisible);
    m.closeResultAction->setVisible(a.gridCloseResultVisible);
    m.copyAction->setVisible(a.copyVisible);
    m.pasteAction->setVisible(a.pasteVisible);
    m.pasteAction->setEnabled(a.pasteEnabled);

    const SortSetting& sort = library_->sort();
    // Title and visits match by name; any other field falls to rating. Only an order of exactly
    // asc checks Ascending; anything else checks Descending.
    QAction* field = sort.field == schema::bookmark::kTitle    ? m.sortByTitleAction
                     : sort.field == schema::bookmark::kVisits ? m.sortByVisitsAction
                                                               : m.sortByRatingAction;
    m.setSortChecks(field, sort.order == u"asc" ? m.ascendingAction : m.descendingAction);
}

}  // namespace varnelo
