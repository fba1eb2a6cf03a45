/*
 * Checks the main window's start-up, panel layout, tool menu, command enabling and shut-down
 * against the test environment's files, the fake registry and the fake browser launcher of
 * WindowFixture. Tests either only create the window, which runs the start checks, or show it,
 * which also runs the login step answered through answerLogin or cancelLogin. Message boxes and
 * dialogs are answered from the fixture's script, queued before the action that raises them, and
 * recorded for inspection. Settings written on exit or close are read back with IniFile.
 */
#include "gui/app/mainwindow.h"

#include "core/platform/inifile.h"
#include "core/store/resultset.h"
#include "gui/app/application.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/widgets/categorytabs.h"
#include "support/windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Each entry of a menu by its caption, separators as "-", submenus indented by "  ".
void describe(const QMenu* menu, QStringList& out, const QString& indent = QString())
{
    // Recurses into each submenu with two more spaces of indent; captions keep their & mnemonics,
    // so expected entries contain && and &e.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + u'-';
            continue;
        }
        out << indent + a->text();
        if (a->menu())
            describe(a->menu(), out, indent + QStringLiteral("  "));
    }
}

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, FirstStartLaysOutTheInstallationAndLogsTheAdministratorIn)
{
    // The very first start offers the new-user wizard; cancelled, the administrator logs in.
    firstStart = true;
    // The new-user wizard is identified by its object name and rejected; the login is then
    // answered with an empty QString.
    script.answerDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("newUserWizard"));
        return static_cast<int>(QDialog::Rejected);
    });
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_TRUE(QFile::exists(env.databaseFile()));
    EXPECT_TRUE(w.commandContext().db().isOpen());
    // The database is made and opened, and the window is marked as started and shown, with only
    // the administrator in the user box.
    EXPECT_TRUE(w.firstStartDone());
    EXPECT_TRUE(w.windowShown());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    EXPECT_EQ(w.session().userBox()->count(), 1);
    EXPECT_EQ(w.session().userBox()->currentText(), QStringLiteral("ADMINISTER"));
    EXPECT_EQ(w.session().currentUser(), QStringLiteral("ADMINISTER"));
    // The first start writes newuser=1; the last test writes the same value in mixed case and
    // reads it back in lower case, so lookups ignore case.
    EXPECT_EQ(registry->readString(QStringLiteral("software\\varnelo\\reg"), QStringLiteral("newuser")),
              std::optional<QString>(QStringLiteral("1")));
    EXPECT_EQ(w.session().browserPath(), launcher.browser);
    // The browser is found by looking up the program for readme_update.htm in the program folder.
    EXPECT_EQ(launcher.lastLookup, env.programFolder() + QStringLiteral("readme_update.htm"));
    EXPECT_TRUE(PartOf<QToolButton>(w, "addButton")->isEnabled());
    EXPECT_TRUE(ToolActionOf(w, "importExportMenuAction")->isEnabled());
    EXPECT_FALSE(PartOf<QToolButton>(w, "editButton")->isEnabled());  // no rows yet
    EXPECT_FALSE(QFile::exists(env.settingsFile()));                  // written at the first save, not before
    EXPECT_TRUE(launcher.launches.empty());
    // The name dialog exists from the beginning; the search and bookmark dialogs are made when
    // first asked for, once.
    EXPECT_NE(PartOf<NameInputDialog>(w, "nameDialog"), nullptr);
    EXPECT_EQ(w.findChild<SearchDialog*>(QStringLiteral("searchDialog")), nullptr);
    EXPECT_EQ(w.findChild<BookmarkDialog*>(QStringLiteral("bookmarkDialog")), nullptr);
    // Asking the command context for each dialog creates it once under its object name; a second
    // request returns the same pointer.
    SearchDialog* search = w.commandContext().searchDialog();
    EXPECT_EQ(w.findChild<SearchDialog*>(QStringLiteral("searchDialog")), search);
    EXPECT_EQ(w.commandContext().searchDialog(), search);
    BookmarkDialog* bookmark = w.commandContext().bookmarkDialog();
    EXPECT_EQ(w.findChild<BookmarkDialog*>(QStringLiteral("bookmarkDialog")), bookmark);
    EXPECT_EQ(w.commandContext().bookmarkDialog(), bookmark);
}

TEST_F(MainWindowTest, TopPanelHoldsTheUserBoxAndTheButtonsWithTheirHints)
{
    MainWindow& w = createWindow();
    EXPECT_EQ(w.session().userBox()->toolTip(), QStringLiteral("Current User"));
    const QList<QPair<QToolButton*, const char*>> buttons{{PartOf<QToolButton>(w, "addButton"), "Add Bookmark"},
                                                          {PartOf<QToolButton>(w, "deleteButton"), "Del Bookmarks"},
                                                          {PartOf<QToolButton>(w, "editButton"), "Edit Bookmark"},
                                                          {PartOf<QToolButton>(w, "searchButton"), "Search Bookmarks"},
                                                          {PartOf<QToolButton>(w, "menuButton"), "Menu"},
                                                          {PartOf<QToolButton>(w, "exitButton"), "Exit"}};
    // left starts at the user box's right edge, and each button must start to the right of the one
    // before it.
    int left = w.session().userBox()->geometry().right();
    // skipFirstStart lets the window be shown without a session, so only its layout is checked.
    w.skipFirstStart();  // no session needed to look at the panel
    w.show();
    QCoreApplication::processEvents();
    for (const auto& [button, hint] : buttons) {
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint));
        EXPECT_EQ(button->parentWidget(), PartOf<QFrame>(w, "topPanel"));
        EXPECT_GT(button->geometry().left(), left) << hint;  // in this order, left to right
        left = button->geometry().left();
    }
    EXPECT_EQ(PartOf<QToolButton>(w, "menuButton")->menu(), PartOf<QMenu>(w, "toolMenu"));
    // A tooltip delay of 400 ms; the frame has no close, minimise or system-menu buttons.
    EXPECT_EQ(w.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(MainWindowTest, ToolMenuHasEveryItemInOrderWithItsCaption)
{
    MainWindow& w = createWindow();
    QStringList items;
    describe(PartOf<QMenu>(w, "toolMenu"), items);
    const QStringList expected{
        QStringLiteral("Browse Bookmarks"),
        QStringLiteral("  Browse bookmark in new browser"),
        QStringLiteral("  Browse bookmark in current browser"),
        QStringLiteral("  -"),
        QStringLiteral("  Browse all bookmarks selected"),
        QStringLiteral("  Browse all bookmarks in the subcategory"),
        QStringLiteral("  -"),
        QStringLiteral("  Browse Bookmarks Marked"),
        QStringLiteral("  Browse Bookmarks Subscribed "),
        QStringLiteral("-"),
        QStringLiteral("Tools"),
        QStringLiteral("  User  Management"),
        QStringLiteral("  Wizard For New User"),
        QStringLiteral("  -"),
        QStringLiteral("  Import && Export"),
        QStringLiteral("    Import from Favorites Folder"),
        QStringLiteral("    Import from Bookmark HTML File"),
        QStringLiteral("    Import from Firefox Bookmarks"),
        QStringLiteral("    Import from Chromium or Chrome Bookmarks"),
        QStringLiteral("    Import from ASCII Text File"),
        QStringLiteral("    -"),
        QStringLiteral("    Export to ASCII Text or HTML File"),
        QStringLiteral("  Backup && R&estore"),
        QStringLiteral("    Backup All Users' Bookmarks"),
        QStringLiteral("    Restore All Users' Bookmarks"),
        QStringLiteral("  -"),
        QStringLiteral("  Edit Browser Shortcut Menu"),
        QStringLiteral("  Edit Bookmark C&ategory"),
        QStringLiteral("  Preferences"),
        QStringLiteral("Cl&ose Search Result"),
        QStringLiteral("-"),
        QStringLiteral("Always On Top"),
        QStringLiteral("Next Auto Login"),
        QStringLiteral("Browse In New Window"),
        QStringLiteral("-"),
        QStringLiteral("Varnelo Homepage"),
        QStringLiteral("Help..."),
        QStringLiteral("About..."),
    };
    EXPECT_EQ(items, expected);
    // Checks show as the check and as the check-mark picture; no picture when unchecked.
    EXPECT_TRUE(ToolActionOf(w, "newWindowAction")->isChecked());
    EXPECT_FALSE(ToolActionOf(w, "newWindowAction")->icon().isNull());
    EXPECT_FALSE(ToolActionOf(w, "alwaysOnTopAction")->isChecked());
    EXPECT_TRUE(ToolActionOf(w, "alwaysOnTopAction")->icon().isNull());
}

TEST_F(MainWindowTest, ToolMenuRulesApplyEachTimeItOpens)
{
    cancelLogin();
    MainWindow& w = showWindow();
    // aboutToShow is emitted directly, so the rules that run when the menu opens are applied
    // without showing it.
    emit PartOf<QMenu>(w, "toolMenu")->aboutToShow();
    EXPECT_FALSE(ToolActionOf(w, "closeResultAction")->isVisible());
    EXPECT_FALSE(ToolActionOf(w, "autoLoginAction")->isVisible());
    EXPECT_FALSE(ToolActionOf(w, "browserMenuEditorAction")->isVisible());
    EXPECT_FALSE(ToolActionOf(w, "browseMenuAction")->isEnabled());
    EXPECT_FALSE(ToolActionOf(w, "backupRestoreMenuAction")->isEnabled());  // logged off: nobody selected

    // A category that happens to be called "Search Result" is an ordinary tab.
    w.session().enterSessionOf(QStringLiteral("ADMINISTER"));
    // The tab is added after the session begins and the user box is reset to its first entry
    // before the menu opens again.
    CategoryTabsOf(w)->addTab(QStringLiteral("Search Result"));
    w.session().userBox()->setCurrentIndex(0);
    emit PartOf<QMenu>(w, "toolMenu")->aboutToShow();
    EXPECT_FALSE(ToolActionOf(w, "closeResultAction")->isVisible());
    EXPECT_TRUE(ToolActionOf(w, "autoLoginAction")->isVisible());
    EXPECT_TRUE(ToolActionOf(w, "browserMenuEditorAction")->isVisible());
    EXPECT_TRUE(ToolActionOf(w, "browseMenuAction")->isEnabled());
    EXPECT_TRUE(ToolActionOf(w, "backupRestoreMenuAction")->isEnabled());

    // addResultTab returns the result tab's index, 1 after the one existing tab; a second call
    // returns that index instead of adding a tab.
    const int result = w.library().addResultTab();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(w.library().addResultTab(), result);  // never more than one
    EXPECT_EQ(w.library().resultTabIndex(), result);
    emit PartOf<QMenu>(w, "toolMenu")->aboutToShow();
    EXPECT_TRUE(ToolActionOf(w, "closeResultAction")->isVisible());
}

TEST_F(MainWindowTest, SessionCommandsFollowTheLoginState)
{
    MainWindow& w = createWindow();
    // Enabling without a login turns on the session commands and Add, while commands that need
    // rows stay off.
    w.setCommandsEnabled(true);
    for (QAction* a : {ToolActionOf(w, "userManagementAction"), ToolActionOf(w, "importExportMenuAction"),
                       ToolActionOf(w, "preferencesAction"), ToolActionOf(w, "openSubscribedAction")})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(PartOf<QToolButton>(w, "addButton")->isEnabled());
    // These wait for rows in the list.
    EXPECT_FALSE(PartOf<QToolButton>(w, "deleteButton")->isEnabled());
    EXPECT_FALSE(PartOf<QToolButton>(w, "editButton")->isEnabled());
    EXPECT_FALSE(PartOf<QToolButton>(w, "searchButton")->isEnabled());
    EXPECT_FALSE(ToolActionOf(w, "categoryEditorAction")->isEnabled());
    // Disabling turns Add and import/export off again; no session was entered, so nobody is logged
    // in.
    w.setCommandsEnabled(false);
    EXPECT_FALSE(PartOf<QToolButton>(w, "addButton")->isEnabled());
    EXPECT_FALSE(ToolActionOf(w, "importExportMenuAction")->isEnabled());
    EXPECT_FALSE(w.session().loggedIn());
}

TEST_F(MainWindowTest, NoBrowserEndsTheProgramWithItsMessageAndSavesNothing)
{
    // Without a browser the start check fails: one error box, the program ends with exit code 1,
    // no search dialog is made and no settings file is written.
    launcher.browser.clear();
    script.answerMessage();
    MainWindow& w = createWindow();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Browser has not been Installed or\r\r\"readme_update.htm\" File has "
                             "been destroyed\r\rApplication Will be Terminated!"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(w.ended());
    EXPECT_EQ(w.exitCode(), 1);
    EXPECT_EQ(w.findChild<SearchDialog*>(QStringLiteral("searchDialog")),
              nullptr);  // nothing else of the program starts
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
}

TEST_F(MainWindowTest, StoredBrowserThatStillExistsIsKept)
{
    env.install();
    const QString browser = env.root() + QStringLiteral("my browser");
    TestEnvironment::writeFile(browser, "#!/bin/sh\n");
    // The stored browser path exists, so it is used as it is and the launcher is never asked to
    // find one; last directory is given in upper case.
    TestEnvironment::writeFile(env.settingsFile(), QStringLiteral("[common]\nbrowser=%1\nlast directory=%2\n")
                                                       .arg(browser, env.programFolder().toUpper())
                                                       .toUtf8());
    MainWindow& w = createWindow();
    EXPECT_EQ(w.session().browserPath(), browser);
    EXPECT_EQ(launcher.browserLookups, 0);
}

TEST_F(MainWindowTest, ExitWhileLoggedInSavesCommonSettingsAndRemovesTheMailFile)
{
    env.install();
    // A comment line and a per-user section that the save must keep.
    TestEnvironment::writeFile(env.settingsFile(), "; kept\n[ADMINISTER]\nfield=name\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    const QString mailFile = env.programFolder() + QStringLiteral("exchange_bookmark.txt");
    // The mail file in the program folder is made so its removal on exit can be checked.
    TestEnvironment::writeFile(mailFile, "x");
    QSignalSpy ended(&w, &MainWindow::programEnded);
    QTest::mouseClick(PartOf<QToolButton>(w, "exitButton"), Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(QFile::exists(mailFile));
    const auto ini = IniFile::load(env.settingsFile());
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("last user")), QStringLiteral("ADMINISTER"));
    // Common settings hold the last user, the program folder as last directory and the browser;
    // AlwaysOnTop is the last key of the section.
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("last directory")), env.programFolder());
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("browser")), launcher.browser);
    ASSERT_FALSE(ini->keys(QStringLiteral("common")).isEmpty());
    EXPECT_EQ(ini->keys(QStringLiteral("common")).last(), QStringLiteral("AlwaysOnTop"));
    EXPECT_EQ(ini->readString(QStringLiteral("ADMINISTER"), QStringLiteral("field")), QStringLiteral("name"));
    EXPECT_TRUE(ini->toText().startsWith(QStringLiteral("; kept")));
    // The band has been shown once, so it is not shown again at the next start.
    EXPECT_FALSE(ini->readBool(QStringLiteral("common"), QStringLiteral("add icon"), true));
}

// Alt+F4 or the task bar's Close: the program ends as "Exit" ends it, instead of hiding unseen.
TEST_F(MainWindowTest, CloseFromTheDesktopSavesAndEndsTheProgram)
{
    env.install();
    answerLogin(QString());
    MainWindow& w = showWindow();
    // A sort chosen before closing appears as field=name in the user's section, which shows the
    // close saved the settings.
    w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
    QSignalSpy ended(&w, &MainWindow::programEnded);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(w.ended());
    const auto ini = IniFile::load(env.settingsFile());
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->readString(QStringLiteral("ADMINISTER"), QStringLiteral("field")), QStringLiteral("name"));
}

TEST_F(MainWindowTest, CloseFromTheDesktopWhoseSaveFailsKeepsTheProgram)
{
    env.install();
    answerLogin(QString());
    MainWindow& w = showWindow();
    ASSERT_TRUE(QDir().mkpath(env.settingsFile()));  // a folder where the file should be: it cannot be written
    script.answerMessage();
    // close() returns false: the close is refused, the window stays visible and the failed save
    // shows one box.
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.ended());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(script.boxes.size(), 1u);
}

TEST_F(MainWindowTest, ExitWhileLoggedOffSavesNothing)
{
    // With the login cancelled nobody is logged in, so Exit ends the program without writing
    // settings.
    cancelLogin();
    MainWindow& w = showWindow();
    QSignalSpy ended(&w, &MainWindow::programEnded);
    PartOf<QToolButton>(w, "exitButton")->click();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
}

TEST_F(MainWindowTest, FailedSaveOnExitIsReportedAndTheProgramStays)
{
    answerLogin(QString());
    MainWindow& w = showWindow();
    QDir().mkpath(env.settingsFile());  // a folder where the file should be
    script.answerMessage();
    QSignalSpy ended(&w, &MainWindow::programEnded);
    QTest::mouseClick(PartOf<QToolButton>(w, "exitButton"), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    // The error names the settings file myini.ini, and programEnded is not emitted.
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("myini.ini"))) << script.boxes[0].text.toStdString();
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(MainWindowTest, DestroyRemovesTheBandFileOnlyWhenItIsNotToBeKept)
{
    env.install();
    const QString band = env.programFolder() + QStringLiteral("result.ini");
    // Without a settings file the band file result.ini survives the window's destruction; once
    // exist icon=0 is stored, destroying the window deletes it.
    TestEnvironment::writeFile(band, "[x]\n");
    createWindow();
    destroyWindow();
    EXPECT_TRUE(QFile::exists(band));

    TestEnvironment::writeFile(env.settingsFile(), "[common]\nexist icon=0\n");
    createWindow();
    destroyWindow();
    EXPECT_FALSE(QFile::exists(band));
}

TEST_F(MainWindowTest, DatabaseThatIsNotADatabaseIsReportedAndLeftAlone)
{
    // 4096 bytes that are not a database: the error says it cannot be opened, the database stays
    // closed, the program goes on and the file's bytes are unchanged.
    const QByteArray garbage = QByteArray(4096, '\x5a');
    TestEnvironment::writeFile(env.databaseFile(), garbage);
    script.answerMessage();
    MainWindow& w = showWindow();
    ASSERT_GE(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("cannot be opened")))
        << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_FALSE(w.commandContext().db().isOpen());
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), garbage);
}

TEST_F(MainWindowTest, ProgramFolderThatCannotBeMadeIsReported)
{
    // A plain file where the program folder should be: the error names it, no database is opened
    // and the file is left untouched.
    TestEnvironment::writeFile(env.root() + QStringLiteral("program"), "a file, not a folder");
    script.answerMessage();
    MainWindow& w = createWindow();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("program"))) << script.boxes[0].text.toStdString();
    EXPECT_FALSE(w.commandContext().db().isOpen());
    EXPECT_EQ(TestEnvironment::readFile(env.root() + QStringLiteral("program")), QByteArray("a file, not a folder"));
}

TEST_F(MainWindowTest, NewUserValueAlreadySetIsLeftAsItIs)
{
    // The value is written in mixed case before the start; after a cancelled login it still reads
    // back as 1.
    ASSERT_TRUE(
        registry->writeString(QStringLiteral("Software\\Varnelo\\Reg"), QStringLiteral("NewUser"), QStringLiteral("1"))
            .ok());
    cancelLogin();
    showWindow();
    EXPECT_EQ(registry->readString(QStringLiteral("software\\varnelo\\reg"), QStringLiteral("newuser")),
              std::optional<QString>(QStringLiteral("1")));
}

}  // namespace
