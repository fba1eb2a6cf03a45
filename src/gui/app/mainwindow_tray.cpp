// The window's side of the tray: what the tray menu's entries ask for, and sending the window to
// the tray and back.
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/visitcommands.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/toolmenu.h"

#include <QAction>

namespace varnelo {

// Creates the tray controller and routes each of its signals to a window method, fills its menu
// from the database or the current result, opens a bookmark chosen in it, and hides or restores
// the window. mainWindowShown is the state they share: the controller reads it through the lambda
// given at construction, trayIconClicked sets it and hideToTrayWhenMinimized clears it.
void MainWindow::createTray()
{
    trayController = new TrayController(this, [this] { return mainWindowShown; });
    context_.parts.tray = trayController;
    connect(trayController, &TrayController::bookmarkChosen, this,
            [this](qint64 id) { Guarded([this, id] { openTrayBookmark(id); })(); });
    connect(trayController, &TrayController::searchRequested, this, Guarded(this, &MainWindow::openSearch));
    connect(trayController, &TrayController::openMarkedRequested, this,
            Guarded([this] { visitCommands->openMarked(); }));
    connect(trayController, &TrayController::openSubscribedRequested, this,
            Guarded([this] { visitCommands->openSubscribed(); }));
    connect(trayController, &TrayController::toggleWindowRequested, this, Guarded(this, &MainWindow::toggleMainWindow));
    connect(trayController, &TrayController::exitRequested, this, Guarded(this, &MainWindow::exitProgram));
    connect(trayController, &TrayController::iconClicked, this, Guarded(this, &MainWindow::trayIconClicked));
    connect(trayController, &TrayController::buildFailed, this,
            [this](const QString& message) { Check(makeError(message)); });
}

void MainWindow::buildTrayMenu()
{
    repaint();
    const TrayTree::Limits limits{library_->view().trayEntries, library_->view().trayTitleWidth};
    // While trayInIdleTime_ is set the rebuild is left to idle time; otherwise it runs now and its
    // result goes through Check.
    if (trayInIdleTime_)
        trayController->rebuildInIdleTime(db, session_->currentUser(), library_->sort(), limits);
    else
        Check(trayController->rebuild(db, session_->currentUser(), library_->sort(), limits));
}

void MainWindow::clearTrayMenu()
{
    trayController->clear();
}

void MainWindow::fillTraySearchResult()
{
    library_->bookmarkGrid()->setUpdatesEnabled(false);
    trayController->fillSearchResult(*library_->bookmarkList(),
                                     {library_->view().trayEntries, library_->view().trayTitleWidth});
    library_->bookmarkGrid()->setUpdatesEnabled(true);
}

void MainWindow::openTrayBookmark(qint64 id)
{
    // The scratch list is closed before its statement changes and again after the visit, so it is
    // left closed for its next user. If the id no longer matches a bookmark, the result is empty
    // and nothing is visited.
    ResultSet& work = *library_->scratchList();
    work.close();
    work.setStatement(QStringLiteral("select * from ") + schema::bookmark::kTable + QStringLiteral(" where id=")
                      + QString::number(id));
    Check(work.open());
    if (!work.isEmpty())
        visitCommands->visitRow(work, toolMenu->newWindowAction->isChecked());
    work.close();
}

void MainWindow::toggleMainWindow()
{
    // Shown goes to the tray (or the task bar); hidden comes back the way a click on the icon
    // brings it.
    if (mainWindowShown) {
        hideToTrayWhenMinimized();
    } else {
        trayIconClicked();
    }
}

void MainWindow::trayIconClicked()
{
    showNormal();
    raise();
    activateWindow();
    mainWindowShown = true;
}

// Sent to the tray: the window leaves the task bar and is reached through the icon only.
void MainWindow::hideToTrayWhenMinimized()
{
    if (trayController->hasIcon())
        hide();
    else
        showMinimized();  // without a tray the task bar is the only way back
    // Cleared in both branches, so a minimized window without a tray also counts as not shown and
    // the next toggle restores it.
    mainWindowShown = false;
}

void MainWindow::sendToTray()
{
    hideToTrayWhenMinimized();
}

}  // namespace varnelo
