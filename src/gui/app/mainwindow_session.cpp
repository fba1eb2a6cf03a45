// The library's part of a session: what the tabs, the bar and the grid show once a user has
// logged in or nobody is logged in.
#include "core/store/resultset.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"

#include <QSignalBlocker>

namespace varnelo {
namespace {

// The recent list also carries bookmarks never visited (they sort last); a result made of
// only those is no list of recent visits.
bool HasVisitedRow(const ResultSet& list)
{
    const int time = list.columnIndex(QStringLiteral("mytime"));
    for (int row = 0; row < list.recordCount(); ++row)
        if (!list.valueAt(row, time).isNull())
            return true;
    return false;
}

}  // namespace

void MainWindow::clearLibrary()
{
    subcategoryBar->hide();
    bookmarkGrid->hide();
    {
        const QSignalBlocker quiet(categoryTabs);
        categoryTabs->clear();
    }
    bookmarkList->close();
}

void MainWindow::showLibraryAfterLogin()
{
    rememberedCategory.clear();
    rememberedSubcategory.clear();
    rememberedTitle.clear();
    rememberedAddress.clear();
    fillCategoryTabs();
    bool resultShown = false;
    if (searchDialog->displayAfterLogin) {
        searchDialog->searchKind = SearchKind::Recent;
        openResultView();
        if (HasVisitedRow(*bookmarkList)) {
            const int result = addResultTab();
            {
                const QSignalBlocker quiet(categoryTabs);
                categoryTabs->setCurrentIndex(result);
            }
            subcategoryBar->hide();
            bookmarkGrid->show();
            bookmarkGrid->setFocus();
            bookmarkRowChanged();  // the status line names the result now that its tab is selected
            resultShown = true;
        }
    }
    if (!resultShown)
        selectRememberedCategory();
}

// A page handed in while nobody was logged in: add it now, above everything else.
void MainWindow::addPendingBookmark()
{
    const bool wasOnTop = alwaysOnTopAction->isChecked();
    if (!wasOnTop)
        toggleAlwaysOnTop();
    bringForward();
    addBookmark();
    if (!wasOnTop)
        toggleAlwaysOnTop();
}

}  // namespace varnelo
