// Cut, copy and paste through the grid menu: what is remembered, where the paste lands, and
// what the window shows afterwards.
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"
#include "support/bookmarkrow.h"
#include "support/refusal.h"
#include "support/windowfixture.h"

#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Builds a QStringList from UTF-8 literals, so expectations such as "ann's" stay short.
QStringList Titles(std::initializer_list<const char*> titles)
{
    QStringList out;
    for (const char* t : titles)
        out << QString::fromUtf8(t);
    return out;
}

// Every row it adds is in category C with 7 visits and subscribed, so all of them show up in a
// Subscribed search.
class CutPaste : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    qint64 add(const QString& sub, const QString& title, const QString& user = QStringLiteral("ann"))
    {
        // Returns the id AddBookmark gives back, which the tests use to find moved rows in
        // stored().
        return AddBookmark(db, {.user = user,
                                .category = QStringLiteral("C"),
                                .subcategory = sub,
                                .title = title,
                                .address = AddressOf(title),
                                .visits = 7,
                                .subscribed = true});
    }

    MainWindow& enter(const QString& user = QStringLiteral("ann"))
    {
        return enterSession(user, [](MainWindow& w) {
            w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
        });
    }

    // A plain click on the first row, Ctrl+clicks on the others.
    static void choose(MainWindow& w, const QList<int>& rows)
    {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QRect r =
                BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(rows[i], BookmarkTableModel::Title));
            // The plain first click replaces any earlier choice; the Ctrl+clicks add to it.
            QTest::mouseClick(BookmarkGridOf(w)->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, r.center());
        }
    }

    static void pressSubcategory(MainWindow& w, int index)
    {
        // The tests assume button 0 shows subcategory S and button 1 shows T, as their listed
        // titles confirm.
        QTest::mouseClick(SubcategoryBarOf(w)->button(index), Qt::LeftButton);
    }

    // id, subcategory and values of every row, in id order.
    QStringList stored()
    {
        // Each row comes out as id/user/child_name/name/number/yndz. A move changes only the
        // child_name part, and a copy can be compared field by field.
        return column(QStringLiteral("select id || '/' || user || '/' || child_name || '/' || name || '/' || number || "
                                     "'/' || yndz as v from my_address order by id"));
    }
    QStringList column(const QString& statement)
    {
        // No values are bound. On failure the message is reported and the loop guard returns an
        // empty list.
        const Result<RowTable> rows = db.fetch(statement, {});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString();
        return out;
    }
    // The tray's entries for the subcategory, by title.
    static QStringList trayEntries(const MainWindow& w, const QString& category, const QString& sub)
    {
        // Walks the tray's category submenus and then their subcategory submenus, comparing texts
        // with '&' removed. Returns the entry texts of the first match, or an empty list when
        // there is no tray or no match.
        QMenu* tray = PartOf<QMenu>(w, "trayMenu");
        for (QAction* c : tray ? tray->actions() : QList<QAction*>{})
            if (c->menu() && c->text().remove(u'&') == category)
                for (QAction* s : c->menu()->actions())
                    if (s->menu() && s->text().remove(u'&') == sub) {
                        QStringList out;
                        for (QAction* b : s->menu()->actions())
                            out << b->text();
                        return out;
                    }
        return {};
    }

    Connection db;
};

TEST_F(CutPaste, PasteStaysOffUntilSomethingIsCutAndCutRowsMoveWithTheirIds)
{
    const qint64 a = add(QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("S"), QStringLiteral("b"));
    const qint64 c = add(QStringLiteral("S"), QStringLiteral("c"));
    const qint64 d = add(QStringLiteral("S"), QStringLiteral("d"));
    add(QStringLiteral("T"), QStringLiteral("t"));
    MainWindow& w = enter();
    ASSERT_EQ(ListedTitles(w), Titles({"a", "b", "c", "d"}));
    // Emitting aboutToShow lets the menu refresh the paste action's state, as it would when the
    // menu opens.
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_FALSE(GridMenuOf(w)->pasteAction->isEnabled());

    // Rows 0, 2 and 3 are a, c and d.
    choose(w, {0, 2, 3});
    GridMenuOf(w)->cutAction->trigger();
    // A cut only remembers: nothing moves, nothing disappears.
    EXPECT_EQ(ListedTitles(w), Titles({"a", "b", "c", "d"}));
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_TRUE(GridMenuOf(w)->pasteAction->isEnabled());

    const QStringList before = stored();
    pressSubcategory(w, 1);
    ASSERT_EQ(ListedTitles(w), Titles({"t"}));
    GridMenuOf(w)->pasteAction->trigger();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(ListedTitles(w), Titles({"a", "c", "d", "t"}));
    // Only rows whose text starts with the id of a, c or d followed by '/' are rewritten. The
    // slash stops id 1 from matching id 10, and "/S/" becomes "/T/" in child_name.
    QStringList expected = before;
    for (QString& row : expected)
        if (row.startsWith(QString::number(a) + u'/') || row.startsWith(QString::number(c) + u'/')
            || row.startsWith(QString::number(d) + u'/'))
            row.replace(QStringLiteral("/S/"), QStringLiteral("/T/"));
    EXPECT_EQ(stored(), expected);
    // Three pasted rows plus "t".
    EXPECT_EQ(trayEntries(w, QStringLiteral("C"), QStringLiteral("T")).size(), 4);

    // The buffer stays: pasting again elsewhere moves the same rows again.
    pressSubcategory(w, 0);
    ASSERT_EQ(ListedTitles(w), Titles({"b"}));
    // The same three ids go back from T to S, which now lists all four again.
    GridMenuOf(w)->pasteAction->trigger();
    EXPECT_EQ(ListedTitles(w), Titles({"a", "b", "c", "d"}));
}

TEST_F(CutPaste, CopyPastedOnItsOwnSubcategoryLeavesTwoOfEach)
{
    add(QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("S"), QStringLiteral("b"));
    MainWindow& w = enter();
    // Nothing is selected, so the copy takes the current row "b".
    BookmarkListOf(w)->moveTo(1);
    GridMenuOf(w)->copyAction->trigger();
    GridMenuOf(w)->pasteAction->trigger();
    EXPECT_EQ(ListedTitles(w), Titles({"a", "b", "b"}));
    const QStringList rows = column(QStringLiteral("select user || '/' || child_name || '/' || number || '/' || yndz "
                                                   "from my_address where name='b'"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], rows[1]);
    // Both copies carry ann, subcategory S, 7 visits and the subscribed flag 1.
    EXPECT_EQ(rows[0], QStringLiteral("ann/S/7/1"));
}

TEST_F(CutPaste, PastingOnTheSearchResultIsRefusedWhereverTheRowsCameFrom)
{
    add(QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("T"), QStringLiteral("t"));
    MainWindow& w = enter();
    w.commandContext().lastSearch().kind = SearchKind::Special;
    w.commandContext().lastSearch().inputs.special = SpecialChoice::Subscribed;
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    ASSERT_EQ(ListedTitles(w), Titles({"a", "t"}));
    // Rows chosen in the result can be cut...
    GridMenuOf(w)->selectAllAction->trigger();
    GridMenuOf(w)->cutAction->trigger();
    const QStringList before = stored();

    // No answer is given, so the error box gets the default one.
    script.answerMessage();
    GridMenuOf(w)->pasteAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Can not paste on Search Result"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 80));
    // The refused paste leaves every row untouched.
    EXPECT_EQ(stored(), before);

    // ...and pasted once a subcategory is shown.
    CategoryTabsOf(w)->setCurrentIndex(0);
    pressSubcategory(w, 0);
    GridMenuOf(w)->pasteAction->trigger();
    // Both rows, including "t" from T, now sit in S.
    EXPECT_EQ(column(QStringLiteral("select name from my_address where child_name='S' order by name")),
              Titles({"a", "t"}));
}

// The buffer outlives a change of user, but a paste never touches another user's rows.
TEST_F(CutPaste, AfterAChangeOfUserThePreviousUsersRowsStayPut)
{
    // Nothing is selected, so the cut takes ann's current row. After the switch to bob, paste is
    // enabled, yet ann's row is not moved and no box appears.
    add(QStringLiteral("S"), QStringLiteral("ann's"));
    add(QStringLiteral("B"), QStringLiteral("bob's"), QStringLiteral("bob"));
    MainWindow& w = enter();
    GridMenuOf(w)->cutAction->trigger();
    const QStringList before = stored();

    w.session().enterSessionOf(QStringLiteral("bob"), QString());
    ASSERT_EQ(ListedTitles(w), Titles({"bob's"}));
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_TRUE(GridMenuOf(w)->pasteAction->isEnabled());
    GridMenuOf(w)->pasteAction->trigger();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ListedTitles(w), Titles({"bob's"}));
}

TEST_F(CutPaste, BookmarksDeletedSinceTheCutArePassedOverSilently)
{
    // "a" is copied and then deleted, so the paste finds none of its rows.
    add(QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("T"), QStringLiteral("t"));
    MainWindow& w = enter();
    GridMenuOf(w)->copyAction->trigger();
    script.answerMessage(QMessageBox::Yes);
    GridMenuOf(w)->deleteAction->trigger();
    ASSERT_EQ(ListedTitles(w), Titles({"t"}));

    GridMenuOf(w)->pasteAction->trigger();
    EXPECT_EQ(script.boxes.size(), 1u);  // the delete question only
    EXPECT_EQ(column(QStringLiteral("select name from my_address")), Titles({"t"}));
}

// One refused copy takes the whole paste back, and the reason is shown.
TEST_F(CutPaste, ARefusedCopyPastesNothingAndSaysWhy)
{
    // PlantRefusal is applied before the session starts. From then on, storing the kRefusedTitle
    // row fails with kRefusalMessage.
    add(QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("S"), kRefusedTitle);
    add(QStringLiteral("T"), QStringLiteral("t"));
    PlantRefusal(env.databaseFile());
    MainWindow& w = enter();
    GridMenuOf(w)->selectAllAction->trigger();
    GridMenuOf(w)->copyAction->trigger();
    // Both S rows were copied, and the paste target is T.
    pressSubcategory(w, 1);
    const QStringList before = stored();

    script.answerMessage();
    GridMenuOf(w)->pasteAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(kRefusalMessage)) << script.boxes[0].text.toStdString();
    EXPECT_EQ(stored(), before);
    // T still lists only "t", so the good copy of "a" was taken back as well.
    EXPECT_EQ(ListedTitles(w), Titles({"t"}));
}

}  // namespace
