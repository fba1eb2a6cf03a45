#pragma once
// The rules that say which commands of the tool menu, the grid menu and the top panel are
// enabled or shown: a pure function of a small state, testable without a window.
namespace varnelo {

// What the rules look at.
struct UiState {
    bool loggedIn = false;
    bool rowsShown = false;  // the bookmark list is open and has rows
    bool resultTabPresent = false;
    bool resultTabSelected = false;
    int categoryCount = 0;    // tabs in the tab row, the result tab included
    bool userChosen = false;  // an entry of the user box is selected
    bool fillFormMode = false;
    bool pasteBufferEmpty = true;
};

struct ActionStates {
    // Follow the login: the tool menu's user management, import and export, preferences and
    // "Browse Bookmarks Subscribed", the add button and the grid menu's add entry.
    bool userManagement = false, importExport = false, preferences = false, openSubscribed = false, add = false;
    // Follow the rows of the list: delete, edit and search buttons, the grid menu's delete,
    // edit and subscribe entries, the category editor.
    bool deleteRows = false, edit = false, search = false, subscribe = false, categoryEditor = false;
    // The tool menu, each time it opens.
    bool toolCloseResultVisible = false, autoLoginVisible = false, browserMenuEditorVisible = false,
         browseMenuEnabled = false, backupRestoreEnabled = false;
    // The grid menu, each time it opens.
    bool importTextHereEnabled = false, gridBrowseVisible = false, cutVisible = false, copyVisible = false,
         pasteVisible = false, pasteEnabled = false, gridAlwaysOnTopVisible = false, gridCloseResultVisible = false;

    bool operator==(const ActionStates&) const = default;
};

ActionStates enabledActions(const UiState& state);

}  // namespace varnelo
