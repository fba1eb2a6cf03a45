/*
 * Runs the import commands for the Favorites folder of .url shortcuts, a bookmark HTML file, a
 * Firefox profile and a Chromium profile, and tests the desktop progress dialog's timing on its
 * own. The fixture seeds one user row and one bookmark, so rows().size() == 1 later means nothing
 * was imported. Helpers write the source files under env.root(). Answers to the question, the file
 * dialog, the result box and the new login are queued on script in the order the command asks for
 * them. After a successful import the session is entered again, which is when the category tabs
 * are rebuilt.
 */
#include "gui/commands/importcommands.h"

#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/desktopinteraction.h"
#include "gui/widgets/categorytabs.h"
#include "support/refusal.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class ImportCommandsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // One dl_table row for ann plus one bookmark in News/Daily; every count below starts from
        // this single bookmark.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                              "mylevel) values ('ann', 'News', 'Daily', 'one', 'http://1', 'A')"))
                        .ok());
    }

    QString favourites(int files)
    {
        const QString root = env.root() + QStringLiteral("Favorites/");
        QDir().mkpath(root + QStringLiteral("Links"));
        for (int i = 0; i < files; ++i)
            TestEnvironment::writeFile(root + QStringLiteral("Links/page%1.url").arg(i),
                                       QStringLiteral("[InternetShortcut]\r\nURL=http://p%1/\r\n").arg(i).toUtf8());
        return root;
    }

    QString htmlFile(const QByteArray& body)
    {
        const QString path = env.root() + QStringLiteral("bookmarks.htm");
        TestEnvironment::writeFile(path, QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n") + body
                                             + QByteArray("</DL><p>\n"));
        return path;
    }

    QStringList rows(const QString& condition = QStringLiteral("1=1"))
    {
        ResultSet set(db);
        set.setStatement(QString(QStringLiteral("select main_name || '/' || child_name || '/' || name || '/' || "
                                                "address from my_address where ")
                                 + condition + QStringLiteral(" order by id")));
        EXPECT_TRUE(set.open().ok());
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(set.columns().first());
        return out;
    }

    static QStringList tabs(MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i).trimmed();
        return out;
    }

    Connection db;
};

TEST_F(ImportCommandsTest, FavoritesAskFirstAndNoEndsTheCommand)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage(QMessageBox::No);
    ToolActionOf(w, "importFavoritesAction")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want import bookmarks from Favorites folder?"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(-2, 70));
    // No ends the command before any folder is asked for.
    EXPECT_TRUE(script.fileRequests.empty());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ImportCommandsTest, WithoutAStoredFolderTheChosenOneIsImportedAndRemembered)
{
    const QString folder = favourites(2);
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage(QMessageBox::Yes);
    // Queued in order: Yes to the question, the folder in the dialog, Ok to the result box, then
    // the login.
    script.answerFile(folder);
    script.answerMessage();  // succeeds
    answerLogin(QString());  // the session is entered again
    ToolActionOf(w, "importFavoritesAction")->trigger();
    ASSERT_EQ(script.fileRequests.size(), 1u);
    // Box 1, because box 0 is the opening question.
    EXPECT_EQ(script.boxes.at(1).text, QStringLiteral("Import Bookmarks succeeds\n\n2 bookmarks were stored."));
    EXPECT_EQ(script.boxes.at(1).position, w.frameGeometry().topLeft() + QPoint(10, 30));
    // The folder chosen in the dialog is written to the registry value the next run reads.
    EXPECT_EQ(registry->readString(ImportCommands::kShellFoldersKey, ImportCommands::kFavoritesValue), folder);
    EXPECT_EQ(rows(QStringLiteral("main_name='Links'")).size(), 2);
    EXPECT_TRUE(tabs(w).contains(QStringLiteral("Links")));  // tabs rebuilt by the new login

    // The remembered folder is used without asking; a second run doubles the rows.
    script.answerMessage(QMessageBox::Yes);
    script.answerMessage();
    answerLogin(QString());
    ToolActionOf(w, "importFavoritesAction")->trigger();
    // Still one file request: the second run takes the folder from the registry, and each of its
    // two shortcuts is stored again.
    EXPECT_EQ(script.fileRequests.size(), 1u);
    EXPECT_EQ(rows(QStringLiteral("main_name='Links'")).size(), 4);
}

TEST_F(ImportCommandsTest, CancellingTheFolderDialogImportsNothingSaysNothingAndKeepsTheSession)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage(QMessageBox::Yes);
    script.answerFile(QString());  // no login follows: nothing changed
    ToolActionOf(w, "importFavoritesAction")->trigger();
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ImportCommandsTest, CancellingTheProgressKeepsTheRowsStoredSoFarAndSaysHowMany)
{
    // The folder is stored in the registry in advance, so no folder dialog is shown.
    ASSERT_TRUE(
        registry->writeString(ImportCommands::kShellFoldersKey, ImportCommands::kFavoritesValue, favourites(10)).ok());
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.cancelProgressAt = 4;
    script.answerMessage();
    // Called directly, which skips the opening question. It returns true although the import was
    // cancelled after 4 rows.
    EXPECT_TRUE(ImportCommands(w.commandContext()).ImportFavorites(QStringLiteral("ann"), true));
    ASSERT_EQ(script.progressTitles.size(), 1u);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Import cancelled: 4 bookmarks were stored"));
    // The 4 rows stored before the cancel are kept.
    EXPECT_EQ(rows(QStringLiteral("main_name='Links'")).size(), 4);
}

TEST_F(ImportCommandsTest, AFavoritesRowTheDatabaseRefusesFailsEvenWithoutTheSuccessBox)
{
    PlantRefusal(env.databaseFile());
    const QString folder = favourites(1);
    // Next to page0.url, a shortcut named after kRefusedTitle, whose row the planted refusal
    // rejects.
    TestEnvironment::writeFile(folder + QStringLiteral("Links/") + kRefusedTitle + QStringLiteral(".url"),
                               "[InternetShortcut]\nURL=http://refused/\n");
    ASSERT_TRUE(registry->writeString(ImportCommands::kShellFoldersKey, ImportCommands::kFavoritesValue, folder).ok());
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage();
    // Returns false on a refused row, and still shows one error box giving the count stored before
    // it.
    EXPECT_FALSE(ImportCommands(w.commandContext()).ImportFavorites(QStringLiteral("newbie"), false));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.startsWith(QStringLiteral("The import stopped: the shortcut ")))
        << script.boxes[0].text.toStdString();
    EXPECT_TRUE(script.boxes[0].text.endsWith(QStringLiteral(". 1 bookmark was stored before it.")))
        << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
}

TEST_F(ImportCommandsTest, HtmlFileIsChosenImportedAndTheSessionEnteredAgain)
{
    const QString file = htmlFile("    <DT><H3 ADD_DATE=\"1\">Links</H3>\n    <DL><p>\n"
                                  "        <DT><A HREF=\"http://a/\" ADD_DATE=\"1\">Tom &amp; Jerry's</A>\n"
                                  "    </DL><p>\n");
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // The path is answered with spaces around it and is still read, so surrounding blanks must not
    // break the import.
    script.answerFile(QString(QStringLiteral("  ") + file + QStringLiteral(" ")));
    script.answerMessage();
    answerLogin(QString());
    ToolActionOf(w, "importHtmlAction")->trigger();
    ASSERT_EQ(script.fileRequests.size(), 1u);
    EXPECT_EQ(script.fileRequests[0].title, QStringLiteral("Import bookmark from Bookmark HTML file"));
    EXPECT_EQ(script.fileRequests[0].defaultSuffix, QStringLiteral("htm"));
    ASSERT_GE(script.boxes.size(), 1u);
    // The HTML success text has a space before its line breaks, unlike the Favorites text.
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Import Bookmarks succeeds \n\n1 bookmark was stored."));
    // "&amp;" is decoded, the H3 folder becomes the category, and a link placed directly in that
    // folder lands in subcategory "Often".
    EXPECT_EQ(rows(QStringLiteral("main_name='Links'")),
              QStringList{QStringLiteral("Links/Often/Tom & Jerry's/http://a/")});
    EXPECT_TRUE(tabs(w).contains(QStringLiteral("Links")));
}

TEST_F(ImportCommandsTest, UnreadableHtmlFileSaysSoAndStoresNothing)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage();
    // Called directly with a missing file. It returns true and reports the failure only in the
    // box.
    EXPECT_TRUE(ImportCommands(w.commandContext())
                    .ImportBookmarkHtml(env.root() + QStringLiteral("missing.htm"), QStringLiteral("ann"), true));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Import bookmarks fails"));
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(10, 20));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ImportCommandsTest, ARefusedHtmlRowSaysWhyInWordsAndShowsTheRowsKeptBeforeIt)
{
    PlantRefusal(env.databaseFile());
    const QString file = htmlFile(
        QString(QStringLiteral("    <DT><A HREF=\"http://a/\" ADD_DATE=\"1\">first</A>\n"
                               "    <DT><A HREF=\"http://b/\" ADD_DATE=\"1\">")
                + kRefusedTitle + QStringLiteral("</A>\n    <DT><A HREF=\"http://c/\" ADD_DATE=\"1\">third</A>\n"))
            .toUtf8());
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerFile(file);
    script.answerMessage();
    answerLogin(QString());  // the session is entered again, as after a whole import
    ToolActionOf(w, "importHtmlAction")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.boxes[0].text.startsWith(QStringLiteral("The import stopped at line 4: the database refused")))
        << script.boxes[0].text.toStdString();
    EXPECT_TRUE(script.boxes[0].text.endsWith(QStringLiteral(" 1 bookmark was stored before it.")));
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 55));
    // Links outside any folder go to Ordinary/Often. Only "first" is kept, and "third" after the
    // refused row is never stored.
    EXPECT_TRUE(tabs(w).contains(QStringLiteral("Ordinary")));
    EXPECT_EQ(rows(QStringLiteral("main_name='Ordinary'")),
              QStringList{QStringLiteral("Ordinary/Often/first/http://a/")});
}

}  // namespace

namespace {

QProgressDialog* ShownProgressDialog()
{
    // The first visible top-level QProgressDialog, or null when none is showing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The desktop's own progress dialog: nothing for a quick task, then the count and a Cancel that
// stops the task. With VARNELO_SHOTS set to a folder, its picture is written there for a look.
TEST(DesktopProgressTest, AppearsAfterHalfASecondWithTheCountAndCancelStops)
{
    QWidget owner;
    owner.resize(400, 300);
    // The owner is shown, so the dialog has a visible window to appear over.
    owner.show();
    qint64 now = 0;  // the dialog's clock, moved on by hand instead of waiting
    // By what follows, the dialog stays hidden until 500 ms have passed on the given clock, and
    // after that skips counts that arrive within 50 ms of the last one it showed. The clock is the
    // lambda, which reads now.
    DesktopInteraction desktop(ProgressTiming{500, 50, [&now] { return now; }});
    const std::unique_ptr<ProgressReport> report = desktop.startProgress(
        &owner, QStringLiteral("Import from Favorites Folder"), QStringLiteral("%1 bookmarks stored"));
    EXPECT_TRUE(report->update(1));
    EXPECT_EQ(ShownProgressDialog(), nullptr);

    // At 499 ms the dialog is still hidden.
    now += 499;
    EXPECT_TRUE(report->update(2));
    EXPECT_EQ(ShownProgressDialog(), nullptr);
    // At 600 ms it shows, with the count passed in this update.
    now += 101;
    EXPECT_TRUE(report->update(1234));
    QProgressDialog* dialog = ShownProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import from Favorites Folder"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("1234 bookmarks stored"));
    if (const QString shots = qEnvironmentVariable("VARNELO_SHOTS"); !shots.isEmpty())
        dialog->grab().save(shots + QStringLiteral("/progress.png"));
    now += 49;  // counts within 50 ms of the last one shown are passed over
    EXPECT_TRUE(report->update(1250));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("1234 bookmarks stored"));
    // Exactly 50 ms after 1234 was shown, so 1260 is shown: the gap limit includes its boundary.
    now += 1;
    EXPECT_TRUE(report->update(1260));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("1260 bookmarks stored"));

    // After a cancel, the next update returns false, which tells the task to stop.
    dialog->cancel();
    now += 60;
    EXPECT_FALSE(report->update(1300));
}

}  // namespace

// --- the browsers' own stores ---------------------------------------------------------------------

TEST_F(ImportCommandsTest, FirefoxDefaultProfileIsImportedFromTheMenuWithItsCounts)
{
    // A profiles.ini that names the fixture's copy as the default profile.
    const QString firefox = env.homeFolder() + QStringLiteral(".mozilla/firefox");
    // A profile folder under the home folder's Firefox directory, holding a copy of the test
    // data's places.sqlite.
    ASSERT_TRUE(QDir().mkpath(firefox + QStringLiteral("/abc.default-esr")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNELO_TEST_DATA "/browsers/firefox-profile/places.sqlite"),
                            firefox + QStringLiteral("/abc.default-esr/places.sqlite")));
    // IsRelative=1 makes Path relative to the Firefox folder, and Default=1 marks this profile as
    // the one to import.
    TestEnvironment::writeFile(firefox + QStringLiteral("/profiles.ini"),
                               "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\nDefault=1\n");
    MainWindow& w = enterSession(QStringLiteral("ann"));
    script.answerMessage();
    answerLogin(QString());
    ToolActionOf(w, "importFirefoxAction")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    // The counts are those of the test data: 17 stored and 2 place: links skipped.
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Import Bookmarks succeeds\n\n17 bookmarks were stored. 2 links were "
                             "skipped: 2 saved searches (place:)."));
    EXPECT_EQ(script.progressTitles, (std::vector<QString>{QStringLiteral("Import from Firefox Bookmarks")}));
    EXPECT_TRUE(tabs(w).contains(QStringLiteral("Bookmarks Menu")));
    EXPECT_TRUE(tabs(w).contains(QStringLiteral("Bookmarks Toolbar")));
}

TEST_F(ImportCommandsTest, WithoutAProfileTheFolderIsAskedForAndABrokenFileIsToldWithItsReason)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    const QString profile = env.root() + QStringLiteral("chromium");
    QDir().mkpath(profile);
    // A Bookmarks file cut off in the middle of its JSON.
    TestEnvironment::writeFile(profile + QStringLiteral("/Bookmarks"), "{\"roots\": {\"bookmark_bar\": {");
    // No Chromium profile exists in the home folder, so the command asks for one, and the answer
    // is the folder holding the broken file.
    script.answerFile(profile);
    script.answerMessage();
    answerLogin(QString());
    ToolActionOf(w, "importChromiumAction")->trigger();
    ASSERT_EQ(script.fileRequests.size(), 1u);
    EXPECT_EQ(script.fileRequests[0].title, QStringLiteral("Choose the Chromium or Chrome profile to import"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.startsWith(QStringLiteral("Import Bookmarks fails\n\nThe Bookmarks file is no "
                                                               "complete JSON")))
        << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    // The broken file stores nothing.
    EXPECT_EQ(rows().size(), 1);
}
