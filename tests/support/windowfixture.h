#pragma once
// A main window in its own program folder, with scripted answers and a recording launcher.
#include "core/platform/registry.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/backupcommands.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/bookmarkeditcommands.h"
#include "gui/commands/importcommands.h"
#include "gui/commands/textexchangecommands.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/bookmarkdialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"

#include "support/environment.h"
#include "support/recordinglauncher.h"
#include "support/scripted.h"
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace varnelo::test {

// A part of the window, found by its object name as a person would point at it.
template <class T>
T* PartOf(const QObject& window, const char* name)
{
    T* part = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << "the window has no " << name;
    return part;
}
inline ResultSet* BookmarkListOf(const QObject& w)
{
    return PartOf<ResultSet>(w, "bookmarkList");
}
inline ResultSet* ScratchListOf(const QObject& w)
{
    return PartOf<ResultSet>(w, "scratchList");
}
inline BookmarkGrid* BookmarkGridOf(const QObject& w)
{
    return PartOf<BookmarkGrid>(w, "bookmarkGrid");
}
// The titles of the grid's rows, top to bottom.
QStringList ListedTitles(const QObject& w);
inline CategoryTabs* CategoryTabsOf(const QObject& w)
{
    return PartOf<CategoryTabs>(w, "categoryTabs");
}
inline SubcategoryBar* SubcategoryBarOf(const QObject& w)
{
    return PartOf<SubcategoryBar>(w, "subcategoryBar");
}
inline GridMenu* GridMenuOf(const QObject& w)
{
    return PartOf<GridMenu>(w, "gridMenu");
}
// An entry of the tool menu (the grid menu has entries of the same names).
inline QAction* ToolActionOf(const QObject& w, const char* name)
{
    QMenu* menu = PartOf<QMenu>(w, "toolMenu");
    QAction* action = menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(action, nullptr) << "the tool menu has no " << name;
    return action;
}
// The tray menu's "Search Result" submenu, found by its caption.
inline QMenu* TraySearchResultOf(const QObject& w)
{
    if (QMenu* tray = PartOf<QMenu>(w, "trayMenu"))
        for (QAction* a : tray->actions())
            if (a->menu() && a->text() == QStringLiteral("Search Result"))
                return a->menu();
    return nullptr;
}

class WindowFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates the main window (and with it the installation when missing).
    MainWindow& createWindow();
    // Shows the window and lets the first-show steps run.
    MainWindow& showWindow();
    MainWindow& window() { return *window_; }
    void destroyWindow();

    static void settle(int rounds = 5);

    // Enters a session through the session controller, as a login would, without the login:
    // the window is shown at its design size, `prepare` may set state first, then the tabs are
    // filled and the remembered (or first) category is shown.
    MainWindow& enterSession(const QString& user, const std::function<void(MainWindow&)>& prepare = {},
                             const QString& password = {});

    // Logs the user in as a person does: the first login is cancelled, then the user is picked in
    // the user box and the password typed into the login dialog.
    MainWindow& logIn(const QString& user, const QString& password = {});
    // Picks the user in the user box, and answers the login dialog that follows.
    void pickUser(const QString& user, const QString& password = {});

    // Answers the next login dialog: typed password and the auto-login box.
    void answerLogin(const QString& password, bool autoLogin = false);
    void cancelLogin();

    TestEnvironment env;
    ScriptedInteraction script;
    RecordingLauncher launcher;
    // What the window is handed to open addresses; a test may set its own before the window is made.
    Launcher* windowLauncher = &launcher;
    std::unique_ptr<Registry> registry = std::make_unique<Registry>(env.registryFile());
    // The program's very first start runs the new-user wizard; tests of other things start
    // as on any later day unless they set this.
    bool firstStart = false;

private:
    std::unique_ptr<MainWindow> window_;
};

}  // namespace varnelo::test
