/*
 * Drives the main window through WindowFixture: first start, the top panel and tool menu, which
 * commands each login state enables, error boxes, always-on-top handling, saving on exit, leftover
 * files, an unusable database or program folder, the stored registry value and where a dialog
 * stands. Answers to message boxes and dialogs are queued on script before the action that raises
 * them, and script records each box with its text, kind, buttons, position and whether its owner
 * was on top. Tests needing a login outcome queue it with answerLogin or cancelLogin first.
 */
#include "app/filemain.h"

#include "app/application.h"
#include "app/categorytabs.h"
#include "editing/diag.h"
#include "platform/inifile.h"
#include "store/resultset.h"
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

// Each entry of a menu as "name|caption", separators as "-", submenus indented by "  ".
void describe(const QMenu* menu, QStringList& out, const QString& indent = QString())
{
    // Each level adds two spaces: an entry under Tools reads "  sj_menu|Import && Export", and the
    // entries of its submenu get four.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + u'-';
            continue;
        }
        out << indent + a->objectName() + u'|' + a->text();
        if (a->menu())
            describe(a->menu(), out, indent + QStringLiteral("  "));
    }
}

using MainWindow = WindowFixture;

// No installation exists yet, so start-up creates the database with the administrator, whose empty
// password is queued as the login answer.
TEST_F(MainWindow, FirstStartLaysOutTheInstallationAndLogsTheAdministratorIn)
{
    answerLogin(QString());
    Tjxqmr_main& w = showWindow();
    EXPECT_TRUE(QFile::exists(env.databaseFile()));
    EXPECT_TRUE(w.A1.isOpen());
    EXPECT_TRUE(w.initialised);
    EXPECT_TRUE(w.mainWindowShown);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    // The new database holds only the administrator, so the user box has one entry.
    EXPECT_EQ(w.ComboBox1->count(), 1);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("ADMINISTER"));
    EXPECT_EQ(w.currentUser, QStringLiteral("ADMINISTER"));
    EXPECT_EQ(registry->readString(QStringLiteral("software\\varnelo\\reg"), QStringLiteral("newuser")),
              std::optional<QString>(QStringLiteral("1")));
    EXPECT_EQ(w.browserPath, launcher.browser);
    // The browser lookup is made with the readme file in the program folder.
    EXPECT_EQ(launcher.lastLookup, env.programFolder() + QStringLiteral("readme_update.htm"));
    EXPECT_TRUE(w.jxadd->isEnabled());
    EXPECT_TRUE(w.sj_menu->isEnabled());
    EXPECT_FALSE(w.jxedit->isEnabled());              // no rows yet
    EXPECT_FALSE(QFile::exists(env.settingsFile()));  // written at the first save, not before
    EXPECT_TRUE(launcher.launches.empty());
    // The three other start windows exist from the beginning.
    EXPECT_NE(w.myquery, nullptr);
    EXPECT_NE(w.myaddedit, nullptr);
    EXPECT_NE(w.mydiag, nullptr);
}

TEST_F(MainWindow, TopPanelHoldsTheUserBoxAndTheButtonsWithTheirHints)
{
    Tjxqmr_main& w = createWindow();
    EXPECT_EQ(w.ComboBox1->toolTip(), QStringLiteral("Current User"));
    const QList<QPair<QToolButton*, const char*>> buttons{{w.jxadd, "Add Bookmark"},   {w.jxdel, "Del Bookmarks"},
                                                          {w.jxedit, "Edit Bookmark"}, {w.jxquery, "Search Bookmarks"},
                                                          {w.jxtool, "Menu"},          {w.jxexit, "Exit"}};
    // Starts from the user box's right edge, so the first button must stand right of it and each
    // next one right of the one before.
    int left = w.ComboBox1->geometry().right();
    w.initialised = true;  // no session needed to look at the panel
    w.show();
    QCoreApplication::processEvents();
    for (const auto& [button, hint] : buttons) {
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint));
        EXPECT_EQ(button->parentWidget(), w.Panel1);
        EXPECT_GT(button->geometry().left(), left) << hint;  // in this order, left to right
        left = button->geometry().left();
    }
    EXPECT_EQ(w.jxtool->menu(), w.setMenu);
    // Tool tips appear after a 400 ms delay.
    EXPECT_EQ(w.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    // The window offers no close, minimise or system-menu button.
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(MainWindow, ToolMenuHasEveryItemInOrderWithItsCaption)
{
    Tjxqmr_main& w = createWindow();
    QStringList items;
    describe(w.setMenu, items);
    // Captions are compared as stored: "&&" is a literal ampersand, "&e" a mnemonic, and the
    // trailing space in the subscribed entry's caption is expected too.
    const QStringList expected{
        QStringLiteral("Browseie|Browse Bookmarks"),
        QStringLiteral("  Browsebookmarkinnewbrowser1|Browse bookmark in new browser"),
        QStringLiteral("  Browsebookmarkincurrentbrowser1|Browse bookmark in current browser"),
        QStringLiteral("  -"),
        QStringLiteral("  Browseallbookmarksselected1|Browse all bookmarks selected"),
        QStringLiteral("  Browseallbookmarksinthesubcategory2|Browse all bookmarks in the subcategory"),
        QStringLiteral("  -"),
        QStringLiteral("  BrowseBookmarksMarked1|Browse Bookmarks Marked"),
        QStringLiteral("  dz_menu|Browse Bookmarks Subscribed "),
        QStringLiteral("-"),
        QStringLiteral("N6|Tools"),
        QStringLiteral("  gl_menu|User  Management"),
        QStringLiteral("  WizardForNewUser1|Wizard For New User"),
        QStringLiteral("  -"),
        QStringLiteral("  sj_menu|Import && Export"),
        QStringLiteral("    ImportBookmarksfromIEFavorites1|Import from IE Favorites"),
        QStringLiteral("    ImportBookmarksfromIEB1|Import from IE Bookmark HTML File"),
        QStringLiteral("    ImportfromASCIITextFile1|Import from ASCII Text File"),
        QStringLiteral("    -"),
        QStringLiteral("    ExporttoIEBookmarks1|Export to ASCII Text or HTML File"),
        QStringLiteral("  BackupRestore|Backup && R&estore"),
        QStringLiteral("    BackupAllUsersBookmarksandSettingtoFile1|Backup All Users' Bookmarks"),
        QStringLiteral("    menu_restore|Restore All Users' Bookmarks"),
        QStringLiteral("  -"),
        QStringLiteral("  EditIEShortcutMenu1|Edit IE Shortcut Menu"),
        QStringLiteral("  fl_menu|Edit Bookmark C&ategory"),
        QStringLiteral("  setup_menu|Preferences"),
        QStringLiteral("CloseSearchResulr1|Cl&ose Search Result"),
        QStringLiteral("-"),
        QStringLiteral("set_top|Always On Top"),
        QStringLiteral("menu_auto|Next Auto Login"),
        QStringLiteral("menu_isnewwindow|Browse In New Window"),
        QStringLiteral("-"),
        QStringLiteral("homepage_menu|Varnelo Homepage"),
        QStringLiteral("help_menu|Help..."),
        QStringLiteral("about_menu|About..."),
    };
    EXPECT_EQ(items, expected);
    // Checks show as the check and as the check-mark picture; no picture when unchecked.
    EXPECT_TRUE(w.menu_isnewwindow->isChecked());
    EXPECT_FALSE(w.menu_isnewwindow->icon().isNull());
    EXPECT_FALSE(w.set_top->isChecked());
    EXPECT_TRUE(w.set_top->icon().isNull());
}

TEST_F(MainWindow, ToolMenuRulesApplyEachTimeItOpens)
{
    cancelLogin();
    Tjxqmr_main& w = showWindow();
    // Logged off; aboutToShow is emitted by hand so the menu's rules run without opening it.
    emit w.setMenu->aboutToShow();
    EXPECT_FALSE(w.CloseSearchResulr1->isVisible());
    EXPECT_FALSE(w.menu_auto->isVisible());
    EXPECT_FALSE(w.EditIEShortcutMenu1->isVisible());
    EXPECT_FALSE(w.Browseie->isEnabled());
    EXPECT_FALSE(w.BackupRestore->isEnabled());  // logged off: nobody selected

    // A category that happens to be called "Search Result" is an ordinary tab.
    w.Tab95->addTab(QStringLiteral("Search Result"));
    // Enabling the commands and selecting the first user make the rules see a logged-in session.
    w.SetCommandsEnabled(true);
    w.ComboBox1->setCurrentIndex(0);
    emit w.setMenu->aboutToShow();
    EXPECT_FALSE(w.CloseSearchResulr1->isVisible());
    EXPECT_TRUE(w.menu_auto->isVisible());
    EXPECT_TRUE(w.EditIEShortcutMenu1->isVisible());
    EXPECT_TRUE(w.Browseie->isEnabled());
    EXPECT_TRUE(w.BackupRestore->isEnabled());

    // The result tab is separate from the same-named category tab and sits at index 1; only its
    // presence shows Close Search Result.
    const int result = w.AddResultTab();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(w.AddResultTab(), result);  // never more than one
    EXPECT_EQ(w.ResultTabIndex(), result);
    emit w.setMenu->aboutToShow();
    EXPECT_TRUE(w.CloseSearchResulr1->isVisible());
}

TEST_F(MainWindow, SessionCommandsFollowTheLoginState)
{
    Tjxqmr_main& w = createWindow();
    w.SetCommandsEnabled(true);
    for (QAction* a : {w.gl_menu, w.sj_menu, w.setup_menu, w.dz_menu})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(w.jxadd->isEnabled());
    // These wait for rows in the list.
    EXPECT_FALSE(w.jxdel->isEnabled());
    EXPECT_FALSE(w.jxedit->isEnabled());
    EXPECT_FALSE(w.jxquery->isEnabled());
    EXPECT_FALSE(w.fl_menu->isEnabled());
    w.SetCommandsEnabled(false);
    EXPECT_FALSE(w.jxadd->isEnabled());
    EXPECT_FALSE(w.sj_menu->isEnabled());
    EXPECT_FALSE(w.LoggedIn());
}

TEST_F(MainWindow, UnhandledErrorShowsAtFiveFiftyFiveAndTheProgramGoesOn)
{
    cancelLogin();
    Tjxqmr_main& w = showWindow();
    w.move(100, 200);
    QCoreApplication::processEvents();
    QPushButton trigger(&w);
    int clicks = 0;
    // Guarded wraps the slot, so the failed Check comes back as an error box and the next click
    // still runs.
    QObject::connect(&trigger, &QPushButton::clicked, &w, Guarded([&clicks] {
        ++clicks;
        Check(Status(makeError(QStringLiteral("near \"frm\": syntax error"))));
    }));
    // One queued answer per click, since each click raises its own box.
    script.answerMessage();
    script.answerMessage();
    QTest::mouseClick(&trigger, Qt::LeftButton);
    QTest::mouseClick(&trigger, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("near \"frm\": syntax error"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box stands 5 right and 55 below the window's frame corner: with the frame moved to (100,
    // 200), that is (105, 255).
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 55));
    EXPECT_FALSE(w.ended());
}

TEST_F(MainWindow, AlwaysOnTopIsLiftedWhileABoxOrDialogIsUp)
{
    cancelLogin();
    Tjxqmr_main& w = showWindow();
    // Triggering set_top puts the window on top and shows the entry checked with its picture.
    w.set_top->trigger();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.set_top->isChecked());
    EXPECT_FALSE(w.set_top->icon().isNull());

    script.answerMessage();
    w.ShowMessageAt(QStringLiteral("hello"), MessageKind::Information, 10, 20);
    script.answerDialog([&w](QDialog*) {
        EXPECT_TRUE(w.dialogShown);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(w.ShowModalDialog(w.mydiag), QDialog::Accepted);
    ASSERT_EQ(script.boxes.size(), 1u);
    // Neither the box nor the dialog had a topmost owner, yet afterwards the window is on top
    // again and still visible.
    EXPECT_FALSE(script.boxes[0].ownerTopmost);
    ASSERT_EQ(script.dialogOwnerTopmost.size(), 2u);  // the login, then this dialog
    EXPECT_FALSE(script.dialogOwnerTopmost[1]);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.dialogShown);
}

TEST_F(MainWindow, NoBrowserEndsTheProgramWithItsMessageAndSavesNothing)
{
    // With no browser found, the window ends itself during construction with exit code 1; the
    // expected text uses bare carriage returns as line breaks.
    launcher.browser.clear();
    script.answerMessage();
    Tjxqmr_main& w = createWindow();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Browser has not been Installed or\r\r\"readme_update.htm\" File has "
                             "been destroyed\r\rApplication Will be Terminated!"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(w.ended());
    EXPECT_EQ(w.exitCode(), 1);
    EXPECT_EQ(w.myquery, nullptr);  // nothing else of the program starts
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
}

TEST_F(MainWindow, StoredBrowserThatStillExistsIsKept)
{
    env.install();
    // The stored browser is a file that exists, so it is kept without any lookup.
    const QString browser = env.root() + QStringLiteral("my browser");
    TestEnvironment::writeFile(browser, "#!/bin/sh\n");
    TestEnvironment::writeFile(env.settingsFile(), QStringLiteral("[common]\nbrowser=%1\nlast directory=%2\n")
                                                       .arg(browser, env.programFolder().toUpper())
                                                       .toUtf8());
    Tjxqmr_main& w = createWindow();
    EXPECT_EQ(w.browserPath, browser);
    EXPECT_EQ(launcher.browserLookups, 0);
}

TEST_F(MainWindow, StoredLastUserWhoIsGoneFallsBackToTheAdministrator)
{
    env.install();
    // Section and key are written in other case; the stored name matches no user, so the
    // administrator is selected.
    TestEnvironment::writeFile(env.settingsFile(), "[COMMON]\nLast User=nobody\n");
    answerLogin(QString());
    Tjxqmr_main& w = showWindow();
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("ADMINISTER"));
    EXPECT_EQ(w.currentUser, QStringLiteral("ADMINISTER"));
}

TEST_F(MainWindow, StoredLastUserIsSelectedWithoutRegardToCase)
{
    env.install();
    {
        // The extra user is added in its own block, so this Connection is closed before the window
        // opens the file.
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // The doubled quote is SQL's escape for a quote inside a string.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('Zoë O''Neil', 'x')")).ok());
    }
    // The stored name differs only in case, including an accented letter's, and still selects the
    // stored spelling out of two users.
    TestEnvironment::writeFile(env.settingsFile(), "[common]\nlast user=zoË o'neil\n");
    answerLogin(QStringLiteral("x"));
    Tjxqmr_main& w = showWindow();
    EXPECT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("Zoë O'Neil"));
}

TEST_F(MainWindow, ExitWhileLoggedInSavesCommonSettingsAndRemovesTheMailFile)
{
    env.install();
    // A comment line and a user section already in the file must survive the save.
    TestEnvironment::writeFile(env.settingsFile(), "; kept\n[ADMINISTER]\nfield=name\n");
    answerLogin(QString());
    Tjxqmr_main& w = showWindow();
    const QString mailFile = env.programFolder() + QStringLiteral("exchange_bookmark.txt");
    TestEnvironment::writeFile(mailFile, "x");
    QSignalSpy ended(&w, &Tjxqmr_main::programEnded);
    QTest::mouseClick(w.jxexit, Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(QFile::exists(mailFile));
    // The file is read back to check both the new common keys and what it held before.
    const auto ini = IniFile::load(env.settingsFile());
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("last user")), QStringLiteral("ADMINISTER"));
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("last directory")), env.programFolder());
    EXPECT_EQ(ini->readString(QStringLiteral("common"), QStringLiteral("browser")), launcher.browser);
    EXPECT_EQ(ini->keys(QStringLiteral("common")).last(), QStringLiteral("AlwaysOnTop"));
    EXPECT_EQ(ini->readString(QStringLiteral("ADMINISTER"), QStringLiteral("field")), QStringLiteral("name"));
    EXPECT_TRUE(ini->toText().startsWith(QStringLiteral("; kept")));
    // The band has been shown once, so it is not shown again at the next start.
    EXPECT_FALSE(ini->readBool(QStringLiteral("common"), QStringLiteral("add icon"), true));
}

TEST_F(MainWindow, ExitWhileLoggedOffSavesNothing)
{
    // Logged off, exit ends the program without creating the settings file.
    cancelLogin();
    Tjxqmr_main& w = showWindow();
    QSignalSpy ended(&w, &Tjxqmr_main::programEnded);
    w.jxexitClick();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
}

TEST_F(MainWindow, FailedSaveOnExitIsReportedAndTheProgramStays)
{
    answerLogin(QString());
    Tjxqmr_main& w = showWindow();
    QDir().mkpath(env.settingsFile());  // a folder where the file should be
    script.answerMessage();
    QSignalSpy ended(&w, &Tjxqmr_main::programEnded);
    QTest::mouseClick(w.jxexit, Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    // The error box names the settings file that could not be written.
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("myini.ini"))) << script.boxes[0].text.toStdString();
    // Because the save failed, programEnded is not emitted and the window stays.
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(MainWindow, DestroyRemovesTheBandFileOnlyWhenItIsNotToBeKept)
{
    // First round: no settings file, and the band file survives destruction; second round: exist
    // icon=0 makes destruction remove it.
    env.install();
    const QString band = env.programFolder() + QStringLiteral("result.ini");
    TestEnvironment::writeFile(band, "[x]\n");
    createWindow();
    destroyWindow();
    EXPECT_TRUE(QFile::exists(band));

    TestEnvironment::writeFile(env.settingsFile(), "[common]\nexist icon=0\n");
    createWindow();
    destroyWindow();
    EXPECT_FALSE(QFile::exists(band));
}

TEST_F(MainWindow, DatabaseThatIsNotADatabaseIsReportedAndLeftAlone)
{
    // A 4096-byte file that is not a database: Connection::open fails at its first read, and since
    // CreateDatabase leaves an existing file alone, the bytes stay unchanged.
    const QByteArray garbage = QByteArray(4096, '\x5a');
    TestEnvironment::writeFile(env.databaseFile(), garbage);
    script.answerMessage();
    Tjxqmr_main& w = showWindow();
    ASSERT_GE(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("cannot be opened")))
        << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    // The failure leaves A1 closed, but the program keeps running.
    EXPECT_FALSE(w.A1.isOpen());
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), garbage);
}

TEST_F(MainWindow, ProgramFolderThatCannotBeMadeIsReported)
{
    // A plain file stands where the program folder should be made; the error names it and the
    // file's content is left alone.
    TestEnvironment::writeFile(env.root() + QStringLiteral("program"), "a file, not a folder");
    script.answerMessage();
    Tjxqmr_main& w = createWindow();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("program"))) << script.boxes[0].text.toStdString();
    EXPECT_FALSE(w.A1.isOpen());
    EXPECT_EQ(TestEnvironment::readFile(env.root() + QStringLiteral("program")), QByteArray("a file, not a folder"));
}

TEST_F(MainWindow, NewUserValueAlreadySetIsLeftAsItIs)
{
    // The value is written under a path and name in other case than the one read back, and it
    // stays "1" after start-up.
    ASSERT_TRUE(
        registry->writeString(QStringLiteral("Software\\Varnelo\\Reg"), QStringLiteral("NewUser"), QStringLiteral("1"))
            .ok());
    cancelLogin();
    showWindow();
    EXPECT_EQ(registry->readString(QStringLiteral("software\\varnelo\\reg"), QStringLiteral("newuser")),
              std::optional<QString>(QStringLiteral("1")));
}

TEST_F(MainWindow, OneLineDialogStandsBelowTheMainWindowTop)
{
    cancelLogin();
    Tjxqmr_main& w = showWindow();
    w.move(300, 100);
    QCoreApplication::processEvents();
    w.mydiag->setWindowTitle(QStringLiteral("Rename Subcategory"));
    script.answerDialog([&w](QDialog* d) {
        auto* diag = static_cast<Tmydiag*>(d);
        // The frame top is 110 below the main window's, and the dialog is centred: for a 600-wide
        // main window at left 300 and a 200-wide dialog, left is 300 + (600 - 200) / 2 = 500.
        EXPECT_EQ(diag->frameGeometry().top(), w.frameGeometry().top() + 110);
        EXPECT_EQ(diag->frameGeometry().left(),
                  w.frameGeometry().left() + (w.frameGeometry().width() - diag->frameGeometry().width()) / 2);
        // The typed ampersand must reach the text as it is.
        QTest::keyClicks(diag->Edit1, QStringLiteral("Tom & Jerry"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(w.ShowModalDialog(w.mydiag), QDialog::Accepted);
    EXPECT_EQ(w.mydiag->Edit1->text(), QStringLiteral("Tom & Jerry"));
}

}  // namespace
