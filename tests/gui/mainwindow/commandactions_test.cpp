// The enabling rules of the commands, as a table: no window is made.
#include "gui/mainwindow/commandactions.h"

#include <gtest/gtest.h>
#include <string>

namespace varnelo {
namespace {

// One row of the table: a name that becomes the test case's suffix, the UI state given to
// enabledActions, and the complete set of flags that state must yield.
struct Rule {
    const char* name;
    UiState state;
    ActionStates expected;
};

// Baseline with nobody logged in: only import-here and the four grid editing entries (browse, cut,
// copy, paste) are set, and every other flag keeps the default ActionStates gives it.
ActionStates loggedOff()
{
    ActionStates a;
    a.importTextHereEnabled = true;
    a.gridBrowseVisible = a.cutVisible = a.copyVisible = a.pasteVisible = true;
    return a;
}

// Adds the commands a login unlocks on top of the logged-off baseline, so each later rule needs to
// state only what its state changes.
ActionStates loggedInNoRows()
{
    ActionStates a = loggedOff();
    a.userManagement = a.importExport = a.preferences = a.openSubscribed = a.add = true;
    a.autoLoginVisible = a.browserMenuEditorVisible = true;
    return a;
}

// Takes the base by value, so the lambda edits a copy and the baseline builders stay unchanged;
// captureless lambdas convert to the plain function pointer taken here.
ActionStates with(ActionStates a, void (*change)(ActionStates&))
{
    change(a);
    return a;
}

// Each expectation is a baseline plus the flags the state should change; e.g.
// RowsShownWhileLoggedOff shows that rowsShown alone, with loggedIn false, turns on the five row
// commands.
const Rule kRules[] = {
    {"NobodyLoggedIn", {}, loggedOff()},
    {"LoggedInWithoutRows", {.loggedIn = true}, loggedInNoRows()},
    {"RowsShown",
     {.loggedIn = true, .rowsShown = true},
     with(loggedInNoRows(),
          [](ActionStates& a) { a.deleteRows = a.edit = a.search = a.subscribe = a.categoryEditor = true; })},
    {"RowsShownWhileLoggedOff",  // the list's record change alone decides the row commands
     {.rowsShown = true},
     with(loggedOff(),
          [](ActionStates& a) { a.deleteRows = a.edit = a.search = a.subscribe = a.categoryEditor = true; })},
    {"CategoriesMakeBrowsing",
     {.loggedIn = true, .categoryCount = 2},
     with(loggedInNoRows(), [](ActionStates& a) { a.browseMenuEnabled = true; })},
    {"UserChosenAllowsBackup",
     {.userChosen = true},
     with(loggedOff(), [](ActionStates& a) { a.backupRestoreEnabled = true; })},
    {"ResultTabPresent",
     {.loggedIn = true, .resultTabPresent = true, .categoryCount = 1},
     with(loggedInNoRows(),
          [](ActionStates& a) { a.toolCloseResultVisible = a.gridCloseResultVisible = a.browseMenuEnabled = true; })},
    {"ResultTabSelectedRefusesImportHere",
     {.loggedIn = true, .resultTabPresent = true, .resultTabSelected = true, .categoryCount = 1},
     with(loggedInNoRows(),
          [](ActionStates& a) {
              // The same three flags as ResultTabPresent; selecting the tab differs only by
              // turning import-here off.
              a.toolCloseResultVisible = a.gridCloseResultVisible = a.browseMenuEnabled = true;
              a.importTextHereEnabled = false;
          })},
    {"FillFormModeHidesEditing",
     {.loggedIn = true, .fillFormMode = true},
     with(loggedInNoRows(),
          [](ActionStates& a) {
              // Fill-form mode undoes the baseline's import-here and editing entries and shows the
              // grid's always-on-top entry instead.
              a.importTextHereEnabled = false;
              a.gridBrowseVisible = a.cutVisible = a.copyVisible = a.pasteVisible = false;
              a.gridAlwaysOnTopVisible = true;
          })},
    {"PasteBufferAllowsPaste",
     {.loggedIn = true, .pasteBufferEmpty = false},
     with(loggedInNoRows(), [](ActionStates& a) { a.pasteEnabled = true; })},
};

class EnablingRules : public ::testing::TestWithParam<Rule> {};

TEST_P(EnablingRules, FollowTheState)
{
    // The result depends on the state alone; no window or widget is involved.
    const ActionStates got = enabledActions(GetParam().state);
    const ActionStates& want = GetParam().expected;
// The stringized field name is attached to each failing check, so a failure names the flag that
// differs.
#define VARNELO_EXPECT_FIELD(f) EXPECT_EQ(got.f, want.f) << #f
    VARNELO_EXPECT_FIELD(userManagement);
    VARNELO_EXPECT_FIELD(importExport);
    VARNELO_EXPECT_FIELD(preferences);
    VARNELO_EXPECT_FIELD(openSubscribed);
    VARNELO_EXPECT_FIELD(add);
    VARNELO_EXPECT_FIELD(deleteRows);
    VARNELO_EXPECT_FIELD(edit);
    VARNELO_EXPECT_FIELD(search);
    VARNELO_EXPECT_FIELD(subscribe);
    VARNELO_EXPECT_FIELD(categoryEditor);
    VARNELO_EXPECT_FIELD(toolCloseResultVisible);
    VARNELO_EXPECT_FIELD(autoLoginVisible);
    VARNELO_EXPECT_FIELD(browserMenuEditorVisible);
    VARNELO_EXPECT_FIELD(browseMenuEnabled);
    VARNELO_EXPECT_FIELD(backupRestoreEnabled);
    VARNELO_EXPECT_FIELD(importTextHereEnabled);
    VARNELO_EXPECT_FIELD(gridBrowseVisible);
    VARNELO_EXPECT_FIELD(cutVisible);
    VARNELO_EXPECT_FIELD(copyVisible);
    VARNELO_EXPECT_FIELD(pasteVisible);
    VARNELO_EXPECT_FIELD(pasteEnabled);
    VARNELO_EXPECT_FIELD(gridAlwaysOnTopVisible);
    VARNELO_EXPECT_FIELD(gridCloseResultVisible);
#undef VARNELO_EXPECT_FIELD
    // Whole-struct comparison also catches a field the list above leaves out.
    EXPECT_TRUE(got == want);
}

// Cases are named by Rule::name, so each name must be unique and a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Table, EnablingRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelo
