// The new-user wizard over a real window, database and settings file: both pages, every
// message with its place, Cancel and Back, the quiet import on Finish, the switch to the new
// user after the menu's wizard, and the wizard of the very first start.
#include "gui/dialogs/newuserwizard.h"

#include "core/accounts/useraccounts.h"
#include "core/platform/inifile.h"
#include "gui/dialogs/filenameedit.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Converts a UTF-8 literal, so names such as "Zoë" keep their accented letter in the tests.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Sets the three fields of the first page directly; nothing is checked until Next is clicked.
void FillNamePage(NewUserWizard* w, const QString& name, const QString& password, const QString& confirmation)
{
    w->nameEdit->setText(name);
    w->passwordEdit->setText(password);
    w->confirmEdit->setText(confirmation);
}

class WizardTest : public WindowFixture {
protected:
    // Every test starts with two accounts, ADMINISTER and Anna, so the duplicate checks have an
    // existing name to hit. Anna has password "pw" and no auto login.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(accounts.add({S("Anna"), S("pw"), S("pw"), false}).ok());
    }
    // The next wizard is worked by `work`, which ends it with a button.
    void answerWizard(const std::function<void(NewUserWizard*)>& work)
    {
        // The queued handler returns the dialog's own result, which is whatever the button clicked
        // by work has set. A dialog of another type is reported as a failure and left unworked.
        script.answerDialog([work](QDialog* d) {
            auto* wizard = qobject_cast<NewUserWizard*>(d);
            EXPECT_NE(wizard, nullptr) << "expected the wizard";
            if (wizard)
                work(wizard);
            return static_cast<int>(d->result());
        });
    }
    // Gives the expected place of a message box in screen coordinates: dx right of the window's
    // left edge and 30 below the dialog's top. With the window at (100, 50), the dialog's top at
    // 120 and dx 5, this gives (100, 50) + (5, 120 - 50 + 30) = (105, 150).
    QPoint boxPlace(const QDialog* d, int dx = 5)
    {
        return window().frameGeometry().topLeft()
               + QPoint(dx, d->frameGeometry().top() - window().frameGeometry().top() + 30);
    }
    // Counts the user's rows in my_address; a failed query gives -1, which no real count equals.
    qint64 bookmarksOf(const QString& user)
    {
        const Result<RowTable> rows =
            db.fetch(S("select count(*) from my_address where user=:user"), {{S("user"), user}});
        return rows.ok() ? rows->value(0, 0).toLongLong() : -1;
    }

    Connection db;
    // Declared after db, so db is constructed before it is handed to the accounts.
    UserAccounts accounts{db, env.settingsFile()};
};

TEST_F(WizardTest, CancelOnEitherPageCreatesNothingAndKeepsTheUserBox)
{
    logIn(S("ADMINISTER"));
    // Two answers are queued, one for each trigger below, and they are taken in order. The first
    // wizard is cancelled on its first page, the second after reaching the second page.
    answerWizard([](NewUserWizard* w) {
        EXPECT_EQ(w->windowTitle(), S("Wizard For New User"));
        EXPECT_EQ(w->property("helpTopic").toInt(), 80);
        EXPECT_EQ(w->pages->currentIndex(), 0);
        EXPECT_FALSE(w->backButton->isEnabled());
        // A new user gets auto login unless the box is unchecked.
        EXPECT_TRUE(w->autoLoginBox->isChecked());
        w->cancelButton->click();
    });
    answerWizard([](NewUserWizard* w) {
        FillNamePage(w, S("bob"), S("pw"), S("pw"));
        w->nextButton->click();
        EXPECT_EQ(w->pages->currentIndex(), 1);
        w->cancelButton->click();
    });
    // Each trigger opens the wizard once and consumes the next queued answer.
    for (int i = 0; i < 2; ++i)
        ToolActionOf(window(), "newUserWizardAction")->trigger();
    EXPECT_EQ(*accounts.names(), (QStringList{S("ADMINISTER"), S("Anna")}));
    // Cancel writes no settings section for the name either.
    EXPECT_FALSE(IniFile::load(env.settingsFile())->hasSection(S("bob")));
    EXPECT_EQ(PartOf<QComboBox>(window(), "userBox")->currentText(), S("ADMINISTER"));
    EXPECT_EQ(window().session().currentUser(), S("ADMINISTER"));
}

struct RefusedPage {
    const char* label;
    QString name, password, confirmation;
    QString message;
    int dx;
};

void PrintTo(const RefusedPage& p, std::ostream* out)
{
    *out << p.label;
}

class RefusedNamePage : public WizardTest, public ::testing::WithParamInterface<RefusedPage> {};

TEST_P(RefusedNamePage, StaysOnThePageWithItsMessage)
{
    const RefusedPage& p = GetParam();
    enterSession(S("ADMINISTER"));
    // One answer is queued for the error box that the refused Next shows.
    script.answerMessage();
    answerWizard([this, &p](NewUserWizard* w) {
        FillNamePage(w, p.name, p.password, p.confirmation);
        w->nextButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, p.message);
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
        // dx comes from the case: 3 for a mismatched confirmation, 5 for the others.
        EXPECT_EQ(script.boxes[0].position, boxPlace(w, p.dx));
        EXPECT_EQ(w->pages->currentIndex(), 0);
        w->cancelButton->click();
    });
    ToolActionOf(window(), "newUserWizardAction")->trigger();
    EXPECT_EQ(*accounts.names(), (QStringList{S("ADMINISTER"), S("Anna")}));
}

// Names and passwords are compared after trimming, so " " counts as empty. The duplicate check
// also ignores case, so " anna " collides with Anna.
INSTANTIATE_TEST_SUITE_P(
    Pages, RefusedNamePage,
    ::testing::Values(RefusedPage{"EmptyName", S(" "), S("pw"), S("pw"), S("Username can not be Null,Retry"), 5},
                      RefusedPage{"BlankPassword", S("bob"), S("  "), S("  "), S("Password can not be Null,Retry"), 5},
                      RefusedPage{"Differs", S("bob"), S("pw"), S("wp"),
                                  S("The confirmation password is not correct,Retry"), 3},
                      RefusedPage{"CaseDuplicate", S(" anna "), S("pw"), S("pw"),
                                  S("Username already exists,Please input another"), 5}));

TEST_F(WizardTest, BackKeepsTheValuesAndNextChecksThemAgain)
{
    enterSession(S("ADMINISTER"));
    script.answerMessage();
    answerWizard([this](NewUserWizard* w) {
        FillNamePage(w, S("bob"), S("pw"), S("pw"));
        w->nextButton->click();
        EXPECT_EQ(w->nextButton->text(), S("&Finish"));
        EXPECT_TRUE(w->backButton->isEnabled());
        w->backButton->click();
        EXPECT_EQ(w->pages->currentIndex(), 0);
        EXPECT_EQ(w->nextButton->text(), S("&Next"));
        EXPECT_FALSE(w->backButton->isEnabled());
        EXPECT_EQ(w->nameEdit->text(), S("bob"));
        EXPECT_EQ(w->passwordEdit->text(), S("pw"));
        // Meanwhile somebody else took the name.
        ASSERT_TRUE(accounts.add({S("BOB"), S("x"), S("x"), false}).ok());
        // Next on the first page checks the name against the accounts again, so a name taken after
        // the first check is refused.
        w->nextButton->click();
        EXPECT_EQ(script.boxes.at(0).text, S("Username already exists,Please input another"));
        EXPECT_EQ(w->pages->currentIndex(), 0);
        w->cancelButton->click();
    });
    ToolActionOf(window(), "newUserWizardAction")->trigger();
}

TEST_F(WizardTest, AMissingHtmlFileKeepsThePageAndAGoodOneIsImportedQuietlyForTheNewUser)
{
    enterSession(S("ADMINISTER"));
    const QString file = QString::fromLatin1(VARNELO_TEST_DATA) + S("/browsers/firefox-esr.html");
    script.answerMessage();
    answerWizard([this, &file](NewUserWizard* w) {
        // The padded name is stored trimmed: the account checked below is "Zoë".
        FillNamePage(w, S("  Zoë  "), S("pw"), S("pw"));
        w->autoLoginBox->setChecked(false);
        w->nextButton->click();
        // The file field stays disabled until the HTML option is chosen.
        EXPECT_FALSE(w->htmlFileEdit->isEnabled());
        w->htmlButton->click();
        EXPECT_TRUE(w->htmlFileEdit->isEnabled());
        w->htmlFileEdit->setText(env.root() + S("missing.html"));
        // A file that does not exist keeps the wizard on its second page and creates no account.
        w->nextButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, S("Please input correctly bookmark html filename"));
        EXPECT_EQ(script.boxes[0].position, boxPlace(w));
        EXPECT_EQ(w->pages->currentIndex(), 1);
        EXPECT_FALSE(accounts.password(S("Zoë")).ok());  // nothing created yet
        // The same spaces around a real file are accepted, so the path is trimmed too.
        w->htmlFileEdit->setText(S(" ") + file + S(" "));
        // Finish creates the account, imports the file for the new user and closes the wizard.
        w->nextButton->click();
    });
    answerLogin(S("pw"));  // no auto login: the switch asks
    ToolActionOf(window(), "newUserWizardAction")->trigger();
    EXPECT_EQ(*accounts.password(S("Zoë")), S("pw"));
    EXPECT_GT(bookmarksOf(S("Zoë")), 10);
    EXPECT_EQ(script.boxes.size(), 1u);  // no success message
    EXPECT_EQ(window().session().currentUser(), S("Zoë"));
    EXPECT_TRUE(window().session().loggedIn());
}

TEST_F(WizardTest, WithAutoLoginTheNewUserIsLoggedInAtOnceWithNothingImported)
{
    enterSession(S("ADMINISTER"));
    answerWizard([](NewUserWizard* w) {
        FillNamePage(w, S("bob"), S("pw"), S("pw"));
        w->nextButton->click();
        w->noneButton->click();
        w->nextButton->click();
    });
    ToolActionOf(window(), "newUserWizardAction")->trigger();
    // The wizard is the only dialog recorded, so with auto login the switch to bob asks for no
    // password.
    EXPECT_EQ(script.dialogs.size(), 1u);  // no login dialog
    EXPECT_EQ(window().session().currentUser(), S("bob"));
    EXPECT_TRUE(window().session().loggedIn());
    EXPECT_EQ(PartOf<QComboBox>(window(), "userBox")->currentText(), S("bob"));
    // The new user has no bookmarks, so there are no category tabs.
    EXPECT_EQ(CategoryTabsOf(window())->count(), 0);
    EXPECT_EQ(bookmarksOf(S("bob")), 0);
}

TEST_F(WizardTest, ChromiumBookmarksOfTheDefaultProfileComeAlongWhenAProfileIsFound)
{
    // A Chromium default profile under the test home folder makes the Chromium option available;
    // no Firefox profile is made.
    const QString profile = env.homeFolder() + S(".config/chromium/Default");
    ASSERT_TRUE(QDir().mkpath(profile));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(VARNELO_TEST_DATA) + S("/browsers/chromium-profile/Default/Bookmarks"),
                            profile + S("/Bookmarks")));
    enterSession(S("ADMINISTER"));
    answerWizard([](NewUserWizard* w) {
        FillNamePage(w, S("dora"), S("pw"), S("pw"));
        w->nextButton->click();
        EXPECT_FALSE(w->firefoxButton->isEnabled());  // no Firefox profile here
        EXPECT_TRUE(w->chromiumButton->isEnabled());
        w->chromiumButton->click();
        w->nextButton->click();
    });
    ToolActionOf(window(), "newUserWizardAction")->trigger();
    // The copied file yields 20 bookmark rows owned by dora.
    EXPECT_EQ(bookmarksOf(S("dora")), 20);
    EXPECT_EQ(window().session().currentUser(), S("dora"));
    EXPECT_TRUE(CategoryTabsOf(window())->count() > 0);
}

TEST_F(WizardTest, HelpExampleAndArrangeButtonsReachTheHelpAndTheFavoritesFolder)
{
    const QString favorites = env.homeFolder() + S("Favorites");
    ASSERT_TRUE(QDir().mkpath(favorites));
    enterSession(S("ADMINISTER"));
    std::vector<int> topics;
    // The viewer records topic numbers instead of showing help, so the clicks that reach it can be
    // counted.
    window().dialogs().setHelpViewer([&topics](int topic) { topics.push_back(topic); });
    answerWizard([](NewUserWizard* w) {
        // Help on the first page and Example on the second both open topic 80, the wizard's help
        // topic.
        w->helpButton->click();
        FillNamePage(w, S("bob"), S("pw"), S("pw"));
        w->nextButton->click();
        w->exampleButton->click();
        // Arrange makes one launch, with the Favorites folder in the home folder as its only
        // argument.
        w->arrangeButton->click();
        w->cancelButton->click();
    });
    ToolActionOf(window(), "newUserWizardAction")->trigger();
    EXPECT_EQ(topics, (std::vector<int>{80, 80}));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{favorites});
}

TEST_F(WizardTest, TheFirstStartShowsTheWizardAndLogsTheNewUserIn)
{
    // firstStart makes showWindow open the wizard before any login.
    firstStart = true;
    answerWizard([](NewUserWizard* w) {
        FillNamePage(w, S("carol"), S("pw"), S("pw"));
        w->nextButton->click();
        w->noneButton->click();
        w->nextButton->click();
    });
    MainWindow& shown = showWindow();
    ASSERT_EQ(script.dialogs.size(), 1u);
    // The recorded dialog names show that the wizard came first and that no login dialog followed
    // it.
    EXPECT_EQ(script.dialogs[0], S("newUserWizard"));
    EXPECT_EQ(shown.session().currentUser(), S("carol"));
    EXPECT_TRUE(shown.session().loggedIn());
    destroyWindow();

    // Only once: the next start goes straight to the login.
    cancelLogin();
    showWindow();
    // The second recorded dialog is the login, not another wizard.
    EXPECT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs[1], S("loginDialog"));
}

}  // namespace
