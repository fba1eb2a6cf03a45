/*
 * Tests how the main window handles login, logoff, user switching and saved per-user settings,
 * driving it only through its widgets, its session object and the settings file. The Session
 * fixture seeds database rows with SQL and writes raw settings text, and each test does this
 * before showWindow() so the login run by showing the window finds them. Each dialog or message
 * answer is queued before the call that opens it. The scripted beeps, boxes and dialogs are then
 * checked. savedSettings() reads the file back, and the tests use it to check what the window
 * saved and in what order it saved it.
 */
#include "core/platform/inifile.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/logindialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Fixture adding a database connection and seeding helpers to WindowFixture; BadUserSettings
// derives from it to reuse the same setup.
class Session : public WindowFixture {
protected:
    void SetUp() override
    {
        // The environment is installed before opening, since the database path comes from env; an
        // ASSERT failure here stops the test before any window is created.
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    // Named placeholders carry the values, so names with quotes or non-ASCII letters such as "Zoë
    // O'Neil" need no escaping; a failed ASSERT only returns from this helper, not from the test.
    void addUser(const QString& name, const QString& password)
    {
        const QVariantMap values{{QStringLiteral("u"), name}, {QStringLiteral("p"), password}};
        ASSERT_TRUE(
            db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values (:u, :p)"), values).ok());
    }

    void addBookmark(const QString& user, const QString& category, const QString& title, const char* time = nullptr)
    {
        const QString statement =
            QStringLiteral("insert into my_address (user, main_name, child_name, name, address, mylevel, mytime) "
                           "values (:u, :c, 'sub', :t, :a, 'A', :time)");
        const QVariantMap values{{QStringLiteral("u"), user},
                                 {QStringLiteral("c"), category},
                                 {QStringLiteral("t"), title},
                                 {QStringLiteral("a"), QString(QStringLiteral("http://") + title)},
                                 {QStringLiteral("time"), time ? QVariant(QString::fromLatin1(time)) : QVariant()}};
        ASSERT_TRUE(db.execute(statement, values).ok());
    }

    // Overwrites the whole settings file with raw bytes; tests call it before showing the window,
    // or mid-test to change the file behind the window's back.
    void settings(const QByteArray& text) { TestEnvironment::writeFile(env.settingsFile(), text); }

    // A load failure is recorded as a non-fatal failure and an empty IniFile is returned, so the
    // callers' readString checks still run and fail visibly.
    IniFile savedSettings() const
    {
        auto ini = IniFile::load(env.settingsFile());
        EXPECT_TRUE(ini.ok());
        return ini.ok() ? ini.value() : IniFile();
    }

    // Everything that must hold after a failed or cancelled login: no user selected (index -1), no
    // category tabs, grid, subcategory bar and list closed, and import/export disabled.
    void expectLoggedOff(const MainWindow& w)
    {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06     Logoff"));
        EXPECT_FALSE(w.session().loggedIn());
        EXPECT_EQ(w.session().userBox()->currentIndex(), -1);
        EXPECT_EQ(CategoryTabsOf(w)->count(), 0);
        EXPECT_FALSE(BookmarkGridOf(w)->isVisible());
        EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
        EXPECT_FALSE(BookmarkListOf(w)->isOpen());
        EXPECT_FALSE(ToolActionOf(w, "importExportMenuAction")->isEnabled());
    }

    // Seeded and altered only through SQL; the window under test reaches the same database file
    // through the environment.
    Connection db;
};

// The lambda runs when the dialog opens; it checks that the dialog sits 65 pixels below the
// window's top and is centred, e.g. a 300-wide frame and a 230-wide dialog give a left offset of
// 35.
TEST_F(Session, LoginDialogStandsBelowTheWindowWithUserAndAutoLoginShown)
{
    addUser(QStringLiteral("Zoë"), QStringLiteral("pw"));
    settings("[common]\nlast user=Zoë\n[Zoë]\nmain.l=200\nmain.t=100\n");
    script.answerDialog([](QDialog* d) {
        auto* login = qobject_cast<LoginDialog*>(d);
        EXPECT_NE(login, nullptr);
        // Returning 0 rejects the dialog, so a wrong dialog type ends the login instead of
        // crashing on a null pointer.
        if (!login)
            return 0;
        const QWidget* main = login->parentWidget();
        EXPECT_EQ(login->windowTitle(), QStringLiteral("Zoë  LOGIN"));
        EXPECT_FALSE(login->autoLoginBox->isChecked());
        EXPECT_EQ(login->autoLoginBox->text(), QStringLiteral("Save  for   next   auto login"));
        EXPECT_EQ(login->passwordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(login->focusWidget(), login->passwordEdit);
        EXPECT_EQ(login->size(), QSize(222, 146));
        EXPECT_EQ(login->frameGeometry().top(), main->frameGeometry().top() + 65);
        EXPECT_EQ(login->frameGeometry().left(),
                  main->frameGeometry().left() + (main->frameGeometry().width() - login->frameGeometry().width()) / 2);
        EXPECT_FALSE(login->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        login->passwordEdit->setText(QStringLiteral("  pw  "));  // surrounding spaces do not count
        return static_cast<int>(QDialog::Accepted);
    });
    MainWindow& w = showWindow();
    EXPECT_TRUE(w.session().loggedIn());
    EXPECT_EQ(w.session().currentUser(), QStringLiteral("Zoë"));
    EXPECT_EQ(w.session().password(), QStringLiteral("pw"));
    EXPECT_TRUE(script.boxes.empty());
}

// The pending title is set between createWindow and showWindow so that the failed login can be
// shown to clear it.
TEST_F(Session, WrongPasswordBeepsSaysSoAndLeavesEverybodyLoggedOff)
{
    addBookmark(QStringLiteral("ADMINISTER"), QStringLiteral("News"), QStringLiteral("n"));
    answerLogin(QStringLiteral("guess"));
    script.answerMessage();
    MainWindow& w = createWindow();
    w.session().pendingTitle = QStringLiteral("handed in");
    showWindow();
    EXPECT_EQ(script.beeps, 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Invalid password,Please login again"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(-5, 80));
    expectLoggedOff(w);
    EXPECT_TRUE(w.session().pendingTitle.isEmpty());

    // Picking the user again tries again; there is no limit.
    answerLogin(QString());
    w.session().userBox()->setCurrentIndex(0);
    emit w.session().userBox()->activated(w.session().userBox()->currentIndex());
    EXPECT_TRUE(w.session().loggedIn());
    EXPECT_EQ(CategoryTabsOf(w)->count(), 1);
}

// Unlike a wrong password, cancelling gives no beep and no box, and the user box stays enabled so
// another login can be started.
TEST_F(Session, CancelLeavesEverybodyLoggedOffWithoutAMessage)
{
    cancelLogin();
    MainWindow& w = showWindow();
    expectLoggedOff(w);
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_TRUE(w.session().userBox()->isEnabled());
}

TEST_F(Session, StoredLastUserWhoIsGoneFallsBackToTheAdministrator)
{
    // Section and key are written in a different case from the other tests, so this also shows
    // that lookups ignore case; "nobody" has no row, so the administrator is chosen.
    settings("[COMMON]\nLast User=nobody\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_EQ(w.session().userBox()->currentText(), QStringLiteral("ADMINISTER"));
    EXPECT_EQ(w.session().currentUser(), QStringLiteral("ADMINISTER"));
}

TEST_F(Session, StoredLastUserIsSelectedWithoutRegardToCase)
{
    addUser(QStringLiteral("Zoë O'Neil"), QStringLiteral("x"));
    settings("[common]\nlast user=zoË o'neil\n");
    answerLogin(QStringLiteral("x"));
    MainWindow& w = showWindow();
    // Two entries: the added user and the built-in administrator; the match ignores case even for
    // the non-ASCII ë.
    EXPECT_EQ(w.session().userBox()->count(), 2);
    EXPECT_EQ(w.session().userBox()->currentText(), QStringLiteral("Zoë O'Neil"));
}

TEST_F(Session, FirstStartShowsTheDefaults)
{
    // No settings file is written, so every value checked comes from the built-in defaults.
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_EQ(w.pos(), QPoint(280, 120));
    EXPECT_EQ(w.size(), QSize(300, 390));
    EXPECT_EQ(w.library().sort().field, QStringLiteral("mylevel"));
    EXPECT_EQ(w.library().sort().order, QStringLiteral("desc"));
    EXPECT_TRUE(w.library().view().ratingVisible);
    EXPECT_FALSE(w.library().view().contentVisible);
    EXPECT_FALSE(w.library().view().descriptionVisible);
    EXPECT_TRUE(ToolActionOf(w, "newWindowAction")->isChecked());
    EXPECT_FALSE(ToolActionOf(w, "autoLoginAction")->isChecked());
}

TEST_F(Session, WindowSavedOnAWiderScreenOpensWhereItCanBeReached)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The saved left edge lies 976 pixels beyond the screen's right edge; the check shows both
    // coordinates are replaced, not only the left.
    settings(QStringLiteral("[ADMINISTER]\nmain.l=%1\nmain.t=50\n").arg(screen.width() + 976).toUtf8());
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_EQ(w.pos(), QPoint(10, 140));
}

TEST_F(Session, AWindowSizeBeyondTheScreenIsHeldToTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // INT_MAX for both sizes checks that clamping works without overflow.
    settings("[ADMINISTER]\nmain.w=2147483647\nmain.h=2147483647\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_LE(w.width(), available.width());
    EXPECT_LE(w.height(), available.height());
}

// A window saved lower or further right than this screen allows (a bigger screen, a higher
// scale) opens wholly on the screen, its size kept.
TEST_F(Session, AWindowThatWouldStickOutOpensWhollyOnTheScreen)
{
    // With a 300×390 window, these corners would put it 200 pixels past the right edge and 290
    // past the bottom; it must be moved, not shrunk.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    settings(QStringLiteral("[ADMINISTER]\nmain.l=%1\nmain.t=%2\nmain.w=300\nmain.h=390\n")
                 .arg(available.right() - 100)
                 .arg(available.bottom() - 100)
                 .toUtf8());
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_EQ(w.size(), QSize(300, 390));
    EXPECT_TRUE(available.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y();
}

TEST_F(Session, SwitchingUsersSavesTheOutgoingUserBeforeReadingTheNext)
{
    addUser(QStringLiteral("A"), QStringLiteral("a"));
    addUser(QStringLiteral("B"), QStringLiteral("b"));
    addBookmark(QStringLiteral("A"), QStringLiteral("A's"), QStringLiteral("x"));
    addBookmark(QStringLiteral("B"), QStringLiteral("B's"), QStringLiteral("y"));
    settings("[common]\nlast user=A\n[B]\nfield=number\norder=asc\n");
    answerLogin(QStringLiteral("a"));
    MainWindow& w = showWindow();
    ASSERT_EQ(w.session().currentUser(), QStringLiteral("A"));
    // A's sort is changed in memory only, so finding "name" in the file after the switch proves A
    // was saved on the way out.
    w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});

    answerLogin(QStringLiteral("b"));
    w.session().userBox()->setCurrentIndex(w.session().userBox()->findText(QStringLiteral("B")));
    emit w.session().userBox()->activated(w.session().userBox()->currentIndex());
    const IniFile saved = savedSettings();
    // "last user" still reads A right after the switch, while B's "number" was not overwritten by
    // A's values.
    EXPECT_EQ(saved.readString(QStringLiteral("common"), QStringLiteral("last user")), QStringLiteral("A"));
    EXPECT_EQ(saved.readString(QStringLiteral("A"), QStringLiteral("field")), QStringLiteral("name"));
    EXPECT_EQ(saved.readString(QStringLiteral("B"), QStringLiteral("field")), QStringLiteral("number"));
    EXPECT_EQ(w.library().sort().field, QStringLiteral("number"));
    EXPECT_EQ(CategoryTabsOf(w)->tabText(0), QStringLiteral("B's"));
}

TEST_F(Session, AutoLoginLastsAcrossARestartUntilThePasswordChanges)
{
    addUser(QStringLiteral("O'Hara"), QStringLiteral("sésame"));
    settings("[common]\nlast user=O'Hara\n");
    // The second argument ticks the dialog's auto-login box.
    answerLogin(QStringLiteral("sésame"), true);
    MainWindow& first = showWindow();
    ASSERT_TRUE(first.session().loggedIn());
    EXPECT_TRUE(ToolActionOf(first, "autoLoginAction")->isChecked());
    PartOf<QToolButton>(first, "exitButton")->click();
    const IniFile saved = savedSettings();
    EXPECT_EQ(saved.readString(QStringLiteral("O'Hara"), QStringLiteral("auto")), QStringLiteral("1"));
    const QString stored = saved.readString(QStringLiteral("O'Hara"), QStringLiteral("password"));
    // The stored password is only checked for its '#' prefix and for not containing the plain
    // text.
    EXPECT_TRUE(stored.startsWith(u'#'));
    EXPECT_FALSE(stored.contains(QStringLiteral("sésame")));
    destroyWindow();

    // Any unanswered login dialog would show up here, so success proves the stored password was
    // used.
    MainWindow& second = showWindow();  // no dialog is answered: none may appear
    EXPECT_TRUE(second.session().loggedIn());
    EXPECT_EQ(second.session().password(), QStringLiteral("sésame"));
    destroyWindow();

    // The doubled quote escapes the apostrophe in the SQL literal; the stored auto-login password
    // no longer matches, so the dialog must reappear.
    ASSERT_TRUE(db.execute(QStringLiteral("update dl_table set qmrpassword='new' where qmruser='O''Hara'")).ok());
    answerLogin(QStringLiteral("new"));
    MainWindow& third = showWindow();
    EXPECT_TRUE(third.session().loggedIn());
}

TEST_F(Session, TurningAutoLoginOffKeepsTheOldPasswordValueButIgnoresIt)
{
    // With auto=0 the stored password is not loaded (it stays empty), yet saving writes it back
    // byte for byte.
    settings("[ADMINISTER]\nauto=0\npassword=#1#2#3\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_TRUE(w.session().password().isEmpty());
    PartOf<QToolButton>(w, "exitButton")->click();
    const IniFile saved = savedSettings();
    EXPECT_EQ(saved.readString(QStringLiteral("ADMINISTER"), QStringLiteral("auto")), QStringLiteral("0"));
    EXPECT_EQ(saved.readString(QStringLiteral("ADMINISTER"), QStringLiteral("password")), QStringLiteral("#1#2#3"));
}

// name becomes the test's suffix, section is appended under [ADMINISTER], and message is the exact
// expected box text.
struct BadValueCase {
    const char* name;
    const char* section;
    const char* message;
};

class BadUserSettings : public Session, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadUserSettings, StopTheSwitchWithTheirMessageAndLeaveNobodyLoggedIn)
{
    settings(QByteArray("[ADMINISTER]\n") + GetParam().section);
    script.answerMessage();
    MainWindow& w = showWindow();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QString::fromUtf8(GetParam().message));
    // This error box sits at (5,55) from the window's corner, not at the wrong-password offset of
    // (-5,80).
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 55));
    EXPECT_FALSE(w.session().loggedIn());
    EXPECT_FALSE(PartOf<QToolButton>(w, "addButton")->isEnabled());
    EXPECT_TRUE(script.dialogs.empty());  // no login dialog after the error
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadUserSettings,
    ::testing::Values(BadValueCase{"Colour", "grid.c=blue-ish\n",
                                   "'blue-ish' is not a valid integer value (the setting \"grid.c\" of [ADMINISTER])"},
                      BadValueCase{
                          "Digits", "auto=1\npassword=#99999999999#1\n",
                          "'99999999999' is not a valid integer value (the setting \"password\" of [ADMINISTER])"}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

TEST_F(Session, RecentVisitsAfterLoginShowAsResultOrFallBackToTheFirstCategory)
{
    addBookmark(QStringLiteral("ADMINISTER"), QStringLiteral("News"), QStringLiteral("never visited"));
    // Only a NULL-time bookmark exists, so the recent list is empty and the first category is
    // shown instead of a result tab.
    settings("[ADMINISTER]\nlast record=1\nlatest=5\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
    destroyWindow();

    // One visited and one never-visited bookmark make the total 2; the visited one is listed
    // first.
    addBookmark(QStringLiteral("ADMINISTER"), QStringLiteral("News"), QStringLiteral("visited"), "2026-12-01 10:00:00");
    answerLogin(QString());
    MainWindow& again = showWindow();
    ASSERT_GE(again.library().resultTabIndex(), 0);
    EXPECT_TRUE(again.library().resultTabSelected());
    EXPECT_FALSE(SubcategoryBarOf(again)->isVisible());
    // Never-visited bookmarks come last in the recent list.
    EXPECT_EQ(again.windowTitle(), QStringLiteral("V2.06  Current/Total: 1/2 in SEARCH RESULT"));
    EXPECT_EQ(BookmarkListOf(again)->text(QStringLiteral("name")), QStringLiteral("visited"));
}

TEST_F(Session, RestartKeepsWindowPlaceSortAndColumns)
{
    addBookmark(QStringLiteral("ADMINISTER"), QStringLiteral("News"), QStringLiteral("n"));
    answerLogin(QString());
    MainWindow& w = showWindow();
    w.move(150, 90);
    w.resize(420, 500);
    // Sort and column settings change in memory; the exit button must save them for the restart to
    // see them.
    w.library().useSort({QStringLiteral("number"), QStringLiteral("asc")});
    w.library().view().contentVisible = true;
    w.library().view().contentWidth = 123;
    w.library().view().ratingVisible = false;
    PartOf<QToolButton>(w, "exitButton")->click();
    destroyWindow();

    answerLogin(QString());
    MainWindow& again = showWindow();
    EXPECT_EQ(again.pos(), QPoint(150, 90));
    EXPECT_EQ(again.size(), QSize(420, 500));
    EXPECT_EQ(again.library().sort().field, QStringLiteral("number"));
    EXPECT_EQ(again.library().sort().order, QStringLiteral("asc"));
    EXPECT_FALSE(BookmarkGridOf(again)->isColumnHidden(BookmarkTableModel::Content));
    // The stored width stays in the settings; on screen the content column, the last one shown,
    // stretches to the grid's edge.
    EXPECT_EQ(again.library().view().contentWidth, 123);
    // Rating is hidden, so only Title and Content are shown and their widths add up to the
    // viewport width, whatever contentWidth says.
    EXPECT_EQ(BookmarkGridOf(again)->columnWidth(BookmarkTableModel::Title)
                  + BookmarkGridOf(again)->columnWidth(BookmarkTableModel::Content),
              BookmarkGridOf(again)->viewport()->width());
    EXPECT_TRUE(BookmarkGridOf(again)->isColumnHidden(BookmarkTableModel::Rating));
}

TEST_F(Session, ReloadWithoutSavingKeepsARestoredSettingsFile)
{
    answerLogin(QString());
    MainWindow& w = showWindow();
    w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
    settings("[common]\nlast user=ADMINISTER\n[ADMINISTER]\nfield=number\n");
    const QByteArray restored = TestEnvironment::readFile(env.settingsFile());
    answerLogin(QString());
    // true skips saving, so the file written by hand stays byte-identical and its "number" sort is
    // read back.
    w.session().reloadSession(true);
    EXPECT_EQ(TestEnvironment::readFile(env.settingsFile()), restored);
    EXPECT_EQ(w.library().sort().field, QStringLiteral("number"));
    EXPECT_TRUE(w.session().loggedIn());

    // Without skipping, the session is saved first.
    answerLogin(QString());
    // The file differs afterwards because the running session is written over the restored text
    // before reloading.
    w.session().reloadSession(false);
    EXPECT_NE(TestEnvironment::readFile(env.settingsFile()), restored);
}

TEST_F(Session, NextAutoLoginFollowsTheMenuAndReachesTheFileAtTheNextSave)
{
    answerLogin(QStringLiteral(""));
    MainWindow& w = showWindow();
    // Each trigger toggles the flag and the icon together; the file changes only on the explicit
    // saveSettings call.
    ToolActionOf(w, "autoLoginAction")->trigger();
    EXPECT_TRUE(w.session().autoLogin());
    EXPECT_FALSE(ToolActionOf(w, "autoLoginAction")->icon().isNull());
    ASSERT_TRUE(w.session().saveSettings().ok());
    EXPECT_EQ(savedSettings().readString(QStringLiteral("ADMINISTER"), QStringLiteral("auto")), QStringLiteral("1"));
    ToolActionOf(w, "autoLoginAction")->trigger();
    EXPECT_FALSE(w.session().autoLogin());
    EXPECT_TRUE(ToolActionOf(w, "autoLoginAction")->icon().isNull());
}

}  // namespace
