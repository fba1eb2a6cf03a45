/*
 * Tests the plain-text import and export commands by driving the main window. Every session starts
 * with user ann owning three bookmarks in News/Daily. file() writes the bytes that the scripted
 * file dialog hands back, and column() reads query results back as text. Records are fields joined
 * by " <|> " and ended by "\r\r\n". The tests cover import into the current subcategory, which
 * overrides the category named in the line, the general import stopping at its first bad line
 * while keeping the rows before it, a cancelled dialog, and export of the selected or current rows
 * read back through FieldsFromLine.
 */
#include "core/exchange/textformat.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "support/windowfixture.h"

#include <QItemSelectionModel>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class TextCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // A dl_table row for ann is stored before the bookmarks; the session is entered as ann in
        // every test.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
        for (const char* t : {"one", "two", "three"})
            ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                                  "mylevel, yndz) values ('ann', 'News', 'Daily', '%1', "
                                                  "'http://%1', 'AA', 1)")
                                       .arg(QString::fromLatin1(t)))
                            .ok());
    }

    // Every call overwrites the same in.txt under the environment root and returns its path for
    // answerFile().
    QString file(const QByteArray& content)
    {
        const QString path = env.root() + QStringLiteral("in.txt");
        TestEnvironment::writeFile(path, content);
        return path;
    }

    // Collects the first column of every result row as text. A failed open records a test failure
    // and returns an empty list.
    QStringList column(const QString& statement)
    {
        ResultSet set(db);
        set.setStatement(statement);
        EXPECT_TRUE(set.open().ok());
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(set.columns().first());
        return out;
    }

    Connection db;
};

TEST_F(TextCommands, ImportIntoTheCurrentSubcategoryIgnoresTheNamedOnesAndShowsTheRows)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // The line names category X and subcategory Y, but the row is expected under News/Daily, the
    // subcategory in view. The apostrophe in the title is doubled in the checking query's literal.
    script.answerFile(file("X <|> Y <|> A <|> Tom's page <|> http://t <|> 3 <|> 2026-01-02 03:04:05 <|> d <|> t <|> "
                           "FALSE <|>  <|>  <|> \r\r\n"));
    script.answerMessage();
    GridMenuOf(w)->importTextHereAction->trigger();
    ASSERT_EQ(script.fileRequests.size(), 1u);
    EXPECT_EQ(script.fileRequests[0].title, QStringLiteral("Import bookmarks from text to current subcategory"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Import bookmarks succeeds\n\n1 bookmark was stored."));
    // The success box is placed 10 right and 20 down from the frame's top-left corner.
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(10, 20));
    // The list grows from 3 to 4 rows, so the imported row is shown without reopening the session.
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 4);
    EXPECT_EQ(column(QStringLiteral("select main_name || '/' || child_name || '/' || number || '/' || yndz || '/' || "
                                    "yncheck from my_address where name='Tom''s page'")),
              QStringList{QStringLiteral("News/Daily/3/1/0")});
}

TEST_F(TextCommands, AFailingLineStopsTheImportAndKeepsTheRowsBefore)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // The middle record has "12a" where the number is expected. The text, the kept row and the
    // missing third row show that reading stops there.
    script.answerFile(file("Work <|> Mail <|> A <|> first <|> http://1 <|>\r\r\n"
                           "Work <|> Mail <|> A <|> second <|> http://2 <|> 12a <|>\r\r\n"
                           "Work <|> Mail <|> A <|> third <|> http://3 <|>\r\r\n"));
    script.answerMessage();
    answerLogin(QString());  // the session is entered again afterwards
    ToolActionOf(w, "importTextAction")->trigger();
    ASSERT_GE(script.boxes.size(), 1u);
    // What stopped it, in words, and what was kept; the kept rows are shown at once.
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("The import stopped at line 3: \"12a\" is not a valid visit count. "
                                                   "1 bookmark was stored before it."));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(10, 20));
    // Only "first" is stored under Work; neither the bad line nor the line after it reached the
    // database.
    EXPECT_EQ(column(QStringLiteral("select name from my_address where main_name='Work'")),
              QStringList{QStringLiteral("first")});
    EXPECT_TRUE(w.session().loggedIn());
    EXPECT_EQ(CategoryTabsOf(w)->count(), 2);  // the new category has its tab
}

TEST_F(TextCommands, CancelledImportStoresNothingAndSaysNothing)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // An empty path from the file dialog stands for a cancel: no box is shown and the row count
    // stays at the seeded 3.
    script.answerFile(QString());
    GridMenuOf(w)->importTextHereAction->trigger();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(column(QStringLiteral("select count(*) from my_address")), QStringList{QStringLiteral("3")});
}

TEST_F(TextCommands, ExportWritesTheSelectedRowsOrTheCurrentOneAndTheyReadBack)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    const QString out = env.root() + QStringLiteral("out.txt");
    // Nothing is selected, so the export falls back to the current row, which is row 1.
    BookmarkListOf(w)->moveTo(1);
    script.answerFile(out);
    GridMenuOf(w)->exportSelectedAction->trigger();
    const QByteArray one = TestEnvironment::readFile(out);
    // Exactly one "\r\r\n" terminator means exactly one record. trimmed() strips the terminator
    // before FieldsFromLine parses the line.
    EXPECT_TRUE(one.endsWith("\r\r\n"));
    EXPECT_EQ(one.count("\r\r\n"), 1);
    const auto fields = FieldsFromLine(QString::fromUtf8(one).trimmed());
    ASSERT_TRUE(fields.ok());
    EXPECT_EQ(fields->title, BookmarkListOf(w)->text(QStringLiteral("name")));
    // The seeded row has yndz 1 and comes back with subscribed set to true.
    EXPECT_EQ(fields->subscribed, std::optional<bool>(true));

    const QAbstractItemModel* m = BookmarkGridOf(w)->model();
    // Clearing the selection first and then selecting rows 0 and 2 gives two records. The same
    // path is answered again, and the count of 2 shows the file was overwritten, not appended to.
    BookmarkGridOf(w)->selectionModel()->clearSelection();
    BookmarkGridOf(w)->selectionModel()->select(m->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    BookmarkGridOf(w)->selectionModel()->select(m->index(2, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    script.answerFile(out);
    GridMenuOf(w)->exportSelectedAction->trigger();
    EXPECT_EQ(TestEnvironment::readFile(out).count("\r\r\n"), 2);
}

}  // namespace
