/*
 * Turns a UiState into ActionStates: the login gates the account commands, listed rows gate the
 * row commands, and fill-form mode hides the grid menu's browse, cut, copy and paste entries while
 * it shows always-on-top.
 */
#include "gui/mainwindow/commandactions.h"

namespace varnelo {

ActionStates enabledActions(const UiState& s)
{
    ActionStates a;
    a.userManagement = a.importExport = a.preferences = a.openSubscribed = a.add = s.loggedIn;
    a.deleteRows = a.edit = a.search = a.subscribe = a.categoryEditor = s.rowsShown;

    a.toolCloseResultVisible = s.resultTabPresent;
    a.autoLoginVisible = s.loggedIn;
    a.browserMenuEditorVisible = s.loggedIn;
    // categoryCount includes the result tab, so a lone result tab already enables the Browse menu.
    a.browseMenuEnabled = s.categoryCount > 0;
    a.backupRestoreEnabled = s.userChosen;

    a.importTextHereEnabled = !s.fillFormMode && !s.resultTabSelected;
    a.gridBrowseVisible = !s.fillFormMode;
    a.cutVisible = a.copyVisible = a.pasteVisible = !s.fillFormMode;
    a.pasteEnabled = !s.pasteBufferEmpty;
    a.gridAlwaysOnTopVisible = s.fillFormMode;
    a.gridCloseResultVisible = s.resultTabPresent;
    return a;
}

}  // namespace varnelo
