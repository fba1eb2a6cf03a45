/*
 * Checks the help window and the about box through the main window. F1 in each window opens that
 * window's topic page, and the login dialog and wizards open topics by number. The contents list
 * supports back and forward, links inside pages and a search across all words. Pages are read from
 * the installed help folder, with the program's own pages used once that folder is gone. The about
 * box's links go through the recorded launcher. The fixture seeds one user with one bookmark, and
 * shownPage returns readable placeholders instead of failing when no window or page is shown.
 */
#include "gui/dialogs/helpwindow.h"

#include "core/install/helptopics.h"
#include "gui/dialogs/aboutdialog.h"
#include "gui/widgets/linklabel.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Help : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values ('ann', '')")).ok());
        AddBookmark(db, {.user = QStringLiteral("ann"),
                         .category = QStringLiteral("News"),
                         .subcategory = QStringLiteral("Daily"),
                         .title = QStringLiteral("paper"),
                         .address = QStringLiteral("http://paper")});
    }

    // The search is by object name, and gives null until the help window has been created.
    static HelpWindow* helpOf(const QWidget& w) { return w.findChild<HelpWindow*>(QStringLiteral("helpWindow")); }

    // The page the help window shows, by file name, and whether it was found.
    static QString shownPage(const QWidget& w)
    {
        HelpWindow* help = helpOf(w);
        if (!help || !help->isVisible())
            return QStringLiteral("<no help window>");
        if (help->topicView->toPlainText().isEmpty())
            return QStringLiteral("<empty page>");
        return help->topicView->source().fileName();
    }
};

// The name field serves only as the readable suffix of each test's name.
struct WindowTopic {
    const char* name;
    const char* opener;  // a button of the top panel or an entry of the tool menu; empty for the main window
    const char* page;
};

class HelpKey : public Help, public ::testing::WithParamInterface<WindowTopic> {};

// F1 anywhere in a window opens that window's page.
TEST_P(HelpKey, OpensTheTopicOfTheWindow)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    const QString opener = QString::fromLatin1(GetParam().opener);
    // The main window has no opener; F1 goes straight to its bookmark grid.
    if (opener.isEmpty()) {
        QTest::keyClick(BookmarkGridOf(w), Qt::Key_F1);
    } else {
        script.answerDialog([](QDialog* d) {
            // Into a control of the dialog, as a person presses it while typing.
            QWidget* focus = d->findChild<QLineEdit*>();
            QTest::keyClick(focus ? focus : d, Qt::Key_F1);
            // Left as a person leaves it: through its close button where it has one.
            auto* search = qobject_cast<SearchDialog*>(d);
            if (QPushButton* close =
                    search ? search->closeButton : d->findChild<QPushButton*>(QStringLiteral("closeButton"))) {
                close->click();
                return d->result();
            }
            return int(QDialog::Rejected);
        });
        // The opener is tried first as a top-panel button, then as a tool menu entry of that name.
        if (auto* button = w.findChild<QToolButton*>(opener))
            button->click();
        else
            ToolActionOf(w, GetParam().opener)->trigger();
    }
    EXPECT_EQ(shownPage(w), QString::fromLatin1(GetParam().page));
}

// Each case's name becomes its test name, so names must be valid identifiers and unique.
INSTANTIATE_TEST_SUITE_P(Windows, HelpKey,
                         ::testing::Values(WindowTopic{"MainWindow", "", "main.html"},
                                           WindowTopic{"BookmarkDialog", "addButton", "bookmark.html"},
                                           WindowTopic{"SearchDialog", "searchButton", "search.html"},
                                           WindowTopic{"ExportDialog", "exportAction", "export.html"},
                                           WindowTopic{"CategoryEditor", "categoryEditorAction", "categories.html"},
                                           WindowTopic{"Preferences", "preferencesAction", "preferences.html"},
                                           WindowTopic{"About", "aboutAction", "about.html"}),
                         [](const ::testing::TestParamInfo<WindowTopic>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Help, TheLoginDialogAndTheWizardsRequestOpenTheirTopics)
{
    // Registered before the window is shown, so it answers the login dialog that comes up with it.
    script.answerDialog([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F1);
        return int(QDialog::Rejected);
    });
    MainWindow& w = showWindow();
    EXPECT_EQ(shownPage(w), QStringLiteral("login.html"));
    // The wizard's Help and example buttons, and the user dialog, ask the host for their numbers.
    w.dialogs().showHelpTopic(help::kNewUser);
    EXPECT_EQ(shownPage(w), QStringLiteral("newuser.html"));
    w.dialogs().showHelpTopic(help::kUsers);
    EXPECT_EQ(shownPage(w), QStringLiteral("users.html"));
}

TEST_F(Help, TheHelpEntryOpensTheContentsWithBackForwardAndSearch)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    ToolActionOf(w, "helpAction")->trigger();
    ASSERT_EQ(shownPage(w), QStringLiteral("index.html"));
    HelpWindow& help = *helpOf(w);
    // The contents hold one entry for each help topic, and back starts disabled because there is
    // no history yet.
    EXPECT_EQ(help.topicList->count(), HelpTopics().size());
    EXPECT_FALSE(help.backButton->isEnabled());

    // A page of the contents, then back and forward.
    QListWidgetItem* preferences = help.topicList->findItems(QStringLiteral("Preferences"), Qt::MatchExactly).value(0);
    ASSERT_NE(preferences, nullptr);
    help.topicList->setCurrentItem(preferences);
    // setCurrentItem does not emit itemClicked, so the click signal is emitted by hand to run the
    // page change.
    emit help.topicList->itemClicked(preferences);
    EXPECT_EQ(shownPage(w), QStringLiteral("preferences.html"));
    ASSERT_TRUE(help.backButton->isEnabled());
    help.backButton->click();
    EXPECT_EQ(shownPage(w), QStringLiteral("index.html"));
    ASSERT_TRUE(help.forwardButton->isEnabled());
    help.forwardButton->click();
    EXPECT_EQ(shownPage(w), QStringLiteral("preferences.html"));

    // A link inside a page.
    help.contentsButton->click();
    EXPECT_EQ(shownPage(w), QStringLiteral("index.html"));
    // A relative source resolves against the help pages, so a link inside a page loads that page.
    help.topicView->setSource(QUrl(QStringLiteral("fillform.html")));
    EXPECT_TRUE(help.topicView->toPlainText().contains(QStringLiteral("Restore Noraml Window")));

    // The search lists every page holding all the words, and shows the first.
    help.searchEdit->setText(QStringLiteral("drag  FORM"));
    help.searchButton->click();
    QStringList found;
    for (int i = 0; i < help.topicList->count(); ++i)
        found << help.topicList->item(i)->text();
    EXPECT_TRUE(found.contains(QStringLiteral("The fill-form window"))) << found.join(u',').toStdString();
    EXPECT_FALSE(found.contains(QStringLiteral("Logging in")));
    EXPECT_EQ(help.topicView->documentTitle(), found.value(0));
    // The first page shown has a selection in its text, the matched words.
    EXPECT_TRUE(help.topicView->textCursor().hasSelection());

    help.searchEdit->setText(QStringLiteral("xyzzy"));
    // Return in the search field runs the search, just as the button does.
    QTest::keyClick(help.searchEdit, Qt::Key_Return);
    ASSERT_EQ(help.topicList->count(), 1);
    EXPECT_EQ(help.topicList->item(0)->text(), QStringLiteral("No page holds these words."));
}

// The person's copy in "help/" is read first; without it the program's own pages are shown.
TEST_F(Help, PagesComeFromTheHelpFolderAndFromTheProgramWhenTheFolderIsGone)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    const QString folder = env.programFolder() + QStringLiteral("help/");
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("main.html")));
    // The installed folder's copy replaces the program's page, so its title shows.
    TestEnvironment::writeFile(folder + QStringLiteral("main.html"), "<html><title>Our own</title>mine</html>");
    w.dialogs().showHelpTopic(help::kMainWindow);
    EXPECT_EQ(helpOf(w)->topicView->documentTitle(), QStringLiteral("Our own"));
    // The window is rebuilt so the next help window reads its pages anew after the folder is
    // removed.
    destroyWindow();

    MainWindow& again = enterSession(QStringLiteral("ann"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    again.dialogs().showHelpTopic(help::kMainWindow);
    EXPECT_EQ(helpOf(again)->topicView->documentTitle(), QStringLiteral("The main window"));
    helpOf(again)->searchEdit->setText(QStringLiteral("tray"));
    helpOf(again)->searchButton->click();
    // The program's own pages are searchable too; more than one entry means real matches, not just
    // the no-match message.
    EXPECT_GT(helpOf(again)->topicList->count(), 1);
}

TEST_F(Help, TheAboutBoxShowsTheVersionAndOpensItsLinksThroughTheLauncher)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerDialog([&w](QDialog* d) {
        auto* about = qobject_cast<AboutDialog*>(d);
        EXPECT_NE(about, nullptr) << "expected the about box";
        if (!about)
            return int(QDialog::Rejected);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About  Varnelo"));
        EXPECT_EQ(about->titleLabel->text(), QStringLiteral("Varnelo  V2.06"));
        EXPECT_TRUE(about->titleLabel->font().underline());
        // The about box opens 70 pixels below the main window's top edge.
        EXPECT_EQ(about->frameGeometry().top(), w.frameGeometry().top() + 70);
        for (LinkLabel* link : {about->webSiteLabel, about->supportLabel}) {
            EXPECT_EQ(link->palette().color(QPalette::WindowText), LinkLabel::restingColour());
            // Enter and leave events are sent directly, so the hover colour, underline and cursor
            // change without a real mouse.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(link, &enter);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), LinkLabel::hoverColour());
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(link, &leave);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), LinkLabel::restingColour());
            EXPECT_FALSE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
            QTest::mouseClick(link, Qt::LeftButton);
        }
        about->closeButton->click();
        return about->result();
    });
    ToolActionOf(w, "aboutAction")->trigger();
    // Before a browser path is set, both links are launched through "open"; the second one is a
    // mail link.
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].program, QStringLiteral("open"));
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{QStringLiteral("http://www.varnelo.example.org")});
    EXPECT_EQ(launcher.launches[1].arguments, QStringList{QStringLiteral("mailto:support@varnelo.example.org")});

    // Once a browser path is set, the homepage entry launches that program with the site address.
    w.session().setBrowserPath(QStringLiteral("/usr/bin/test-browser"));
    ToolActionOf(w, "homepageAction")->trigger();
    ASSERT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(launcher.launches[2].program, QStringLiteral("/usr/bin/test-browser"));
    EXPECT_EQ(launcher.launches[2].arguments, QStringList{QStringLiteral("http://www.varnelo.example.org")});
}

}  // namespace
