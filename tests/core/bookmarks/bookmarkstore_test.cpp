/*
 * Checks BookmarkStore against the database that StoreFixture provides. The checks cover adding
 * and validating entries, updating and removing by id, setting flags by id or through an open
 * ResultSet list, counting visits, merging subcategories on rename, and saving a list row. The
 * Store fixture builds complete entries for user ann in category News. It reads raw columns of
 * my_address back in id order, so each test checks the stored row and not only the returned
 * status. refuseWrites and openList set up two things that tests combine: writes refused by
 * triggers, and the window's subcategory list.
 */
#include "core/bookmarks/bookmarkstore.h"
#include "core/search/listqueries.h"
#include "core/store/storefixture.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

BookmarkEntry Entry(const QString& title, const QString& sub = QStringLiteral("Daily"))
{
    BookmarkEntry e;
    e.user = QStringLiteral("ann");
    e.category = QStringLiteral("News");
    e.subcategory = sub;
    e.title = title;
    e.address = QStringLiteral("http://") + title;
    return e;
}

class Store : public StoreFixture {
protected:
    // The condition is pasted into the SQL as written, so callers quote literal values themselves,
    // as in child_name='Weekly'. Ordering by id makes the returned list follow insertion order.
    // columnName picks which column is returned; it defaults to name, the title column.
    QStringList where(const QString& condition, const QString& columnName = QStringLiteral("name"))
    {
        return column(QStringLiteral("select * from my_address where ") + condition + QStringLiteral(" order by id"),
                      columnName);
    }
    // A trigger that refuses every write of the bookmark table, as a full disk would.
    void refuseWrites()
    {
        // Creates one trigger for each kind of write, and the event word fills both the trigger
        // name and its timing. For example, "insert" gives trigger refuse_insert running before
        // insert. Tests look for the raised message "the disk is full" in the Status the store
        // returns.
        for (const char* when : {"insert", "update", "delete"})
            ASSERT_TRUE(db.execute(QStringLiteral("create trigger refuse_%1 before %1 on my_address begin "
                                                  "select raise(abort, 'the disk is full'); end")
                                       .arg(QString::fromLatin1(when)))
                            .ok());
    }
    // The user's list of one subcategory, as the window opens it.
    void openList(ResultSet& list, const QString& sub = QStringLiteral("Daily"))
    {
        // The Subcategory view is filtered by the named parameters user, main_name and child_name.
        // They must all be set before open, and a failed open stops the test.
        list.setStatement(ListStatement(ViewMode::Subcategory, QStringLiteral("ann"), {}, {}));
        list.setParameter(QStringLiteral("user"), QStringLiteral("ann"));
        list.setParameter(QStringLiteral("main_name"), QStringLiteral("News"));
        list.setParameter(QStringLiteral("child_name"), sub);
        ASSERT_TRUE(list.open().ok());
    }
    // Adds the entry, which must be stored, and gives its id.
    qint64 put(const BookmarkEntry& e)
    {
        // EXPECT rather than ASSERT records a failed add together with its message but lets the
        // caller go on. In that case the caller receives -1 as the id.
        const Result<qint64> id = store.add(e);
        EXPECT_TRUE(id.ok()) << id.message().toStdString();
        return id.ok() ? *id : -1;
    }
    // The base fixture's db is built before this member, so the store can be given it at
    // construction.
    BookmarkStore store{db};
};

// Each field has its own column: title goes to name, description to bz, rating to mylevel, and
// marked to yncheck as 1. The subscribed flag, never set here, reads back as 0 in yndz. The
// returned id must select exactly that row.
TEST_F(Store, AddsEveryFieldAndGivesTheId)
{
    BookmarkEntry e = Entry(QStringLiteral("one"));
    e.description = QStringLiteral("note");
    e.rating = QStringLiteral("AAA");
    e.marked = true;
    const Result<qint64> id = store.add(e);
    ASSERT_TRUE(id.ok()) << id.message().toStdString();
    const QString row = QStringLiteral("id=") + QString::number(*id);
    EXPECT_EQ(where(row), QStringList{QStringLiteral("one")});
    EXPECT_EQ(where(row, QStringLiteral("bz")), QStringList{QStringLiteral("note")});
    EXPECT_EQ(where(row, QStringLiteral("mylevel")), QStringList{QStringLiteral("AAA")});
    EXPECT_EQ(where(row, QStringLiteral("yncheck")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(where(row, QStringLiteral("yndz")), QStringList{QStringLiteral("0")});
}

// Holds the display name for the test instance, a pointer to the QString member to blank, and the
// column name that the error must quote.
struct MissingCase {
    const char* name;
    QString BookmarkEntry::*field;
    const char* column;
};

class RequiredField : public Store, public ::testing::WithParamInterface<MissingCase> {};

// The one rule for the window and every client: these five must not be empty.
TEST_P(RequiredField, AnEmptyOneIsRefusedByName)
{
    BookmarkEntry e = Entry(QStringLiteral("one"));
    // Blanks the chosen field through the member pointer. For the Title case this sets e.title to
    // an empty string.
    e.*GetParam().field = QString();
    // MissingFields reports column names, not field names, so the Title case expects "name" and
    // the Content case expects "address".
    EXPECT_EQ(BookmarkStore::MissingFields(e), QStringList{QString::fromLatin1(GetParam().column)});
    const Result<qint64> id = store.add(e);
    ASSERT_FALSE(id.ok());
    EXPECT_EQ(id.message(), QStringLiteral("Field '%1' requires a value.").arg(QString::fromLatin1(GetParam().column)));
    // The fixture inserts a valid "kept" row. Updating it with the invalid entry must fail, and
    // the only row must still be titled "kept", so a refused update writes nothing.
    const Status updated = store.update(add({QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"),
                                             QStringLiteral("kept"), QStringLiteral("http://kept")}),
                                        e);
    EXPECT_FALSE(updated.ok());
    EXPECT_EQ(where(QStringLiteral("1=1")), QStringList{QStringLiteral("kept")});
}

INSTANTIATE_TEST_SUITE_P(Fields, RequiredField,
                         ::testing::Values(MissingCase{"User", &BookmarkEntry::user, "user"},
                                           MissingCase{"Category", &BookmarkEntry::category, "main_name"},
                                           MissingCase{"Subcategory", &BookmarkEntry::subcategory, "child_name"},
                                           MissingCase{"Title", &BookmarkEntry::title, "name"},
                                           MissingCase{"Content", &BookmarkEntry::address, "address"}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             // The case name becomes the test's suffix, for example
                             // Fields/RequiredField.AnEmptyOneIsRefusedByName/Title.
                             return std::string(info.param.name);
                         });

// The rating is cleared and the description is never set. Neither is reported by MissingFields,
// and add succeeds.
TEST_F(Store, TheDescriptionAndRatingAreNotRequired)
{
    BookmarkEntry e = Entry(QStringLiteral("one"));
    e.rating.clear();
    EXPECT_TRUE(BookmarkStore::MissingFields(e).isEmpty());
    EXPECT_TRUE(store.add(e).ok());
}

// Two rows share user, category and subcategory. Updating by id must change only row two's title
// and subcategory, while row one stays in Daily.
TEST_F(Store, UpdatesOnlyTheBookmarkWithTheId)
{
    const qint64 one = *store.add(Entry(QStringLiteral("one")));
    const qint64 two = *store.add(Entry(QStringLiteral("two")));
    ASSERT_TRUE(store.update(two, Entry(QStringLiteral("second"), QStringLiteral("Weekly"))).ok());
    EXPECT_EQ(where(QStringLiteral("1=1")), (QStringList{QStringLiteral("one"), QStringLiteral("second")}));
    EXPECT_EQ(where(QStringLiteral("id=") + QString::number(two), QStringLiteral("child_name")),
              QStringList{QStringLiteral("Weekly")});
    EXPECT_EQ(where(QStringLiteral("id=") + QString::number(one), QStringLiteral("child_name")),
              QStringList{QStringLiteral("Daily")});
}

// Removing the first and third ids leaves b and d. An empty id list succeeds and deletes nothing.
TEST_F(Store, RemovesTheBookmarksWithTheIdsOnly)
{
    QList<qint64> ids;
    for (const char* t : {"a", "b", "c", "d"})
        ids << *store.add(Entry(QString::fromLatin1(t)));
    ASSERT_TRUE(store.remove({ids[0], ids[2]}).ok());
    EXPECT_EQ(where(QStringLiteral("1=1")), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    ASSERT_TRUE(store.remove({}).ok());
    EXPECT_EQ(where(QStringLiteral("1=1")).size(), 2);
}

class FlagByIds : public Store, public ::testing::WithParamInterface<BookmarkFlag> {};

TEST_P(FlagByIds, SetsAndClearsTheFlagOfTheChosenBookmarks)
{
    const QString column = BookmarkStore::FlagColumn(GetParam());
    // The expected column of the other flag follows the mapping Marked to yncheck and Subscribed
    // to yndz. The test checks that setting one flag never writes the other column.
    const QString other = GetParam() == BookmarkFlag::Marked ? QStringLiteral("yndz") : QStringLiteral("yncheck");
    QList<qint64> ids;
    for (const char* t : {"a", "b", "c"})
        ids << *store.add(Entry(QString::fromLatin1(t)));
    // Sets the flag on a and b, then clears it on a only, so b alone keeps it.
    ASSERT_TRUE(store.setFlag({ids[0], ids[1]}, GetParam(), true).ok());
    EXPECT_EQ(where(column + QStringLiteral("=1")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(where(other + QStringLiteral("=1")).isEmpty());
    ASSERT_TRUE(store.setFlag({ids[0]}, GetParam(), false).ok());
    EXPECT_EQ(where(column + QStringLiteral("=1")), QStringList{QStringLiteral("b")});
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagByIds, ::testing::Values(BookmarkFlag::Marked, BookmarkFlag::Subscribed));

// Moves to the list's second row and flags that row through the list. Afterwards the list must be
// back in Browse state, still on row 1 and showing yncheck true. Exactly one stored row must carry
// the flag.
TEST_F(Store, AFlagSetThroughTheListStaysInItsRowAndTheDatabase)
{
    put(Entry(QStringLiteral("a")));
    put(Entry(QStringLiteral("b")));
    ResultSet list(db, TableInfo::bookmarks());
    openList(list);
    list.moveTo(1);
    ASSERT_TRUE(store.setFlag(list, BookmarkFlag::Marked, true).ok());
    EXPECT_EQ(list.state(), ResultSet::State::Browse);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.boolean(QStringLiteral("yncheck")));
    EXPECT_EQ(where(QStringLiteral("yncheck=1")).size(), 1);
}

// Writes are refused before setFlag. The failure must carry the trigger's text, and the list must
// be back in Browse state showing yndz false, so the changed value is not left in the row.
TEST_F(Store, ARefusedFlagIsPutBackInTheListAndGivesTheReason)
{
    put(Entry(QStringLiteral("a")));
    ResultSet list(db, TableInfo::bookmarks());
    openList(list);
    refuseWrites();
    const Status st = store.setFlag(list, BookmarkFlag::Subscribed, true);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(QStringLiteral("the disk is full"))) << st.message().toStdString();
    EXPECT_EQ(list.state(), ResultSet::State::Browse);
    EXPECT_FALSE(list.boolean(QStringLiteral("yndz")));
}

// Two direct visits count 2 and stamp the later time, 07:09:09. A visit through the list with the
// earlier time gives 3 and stamps 07:08:09, so the stamp is the given time, not the latest one.
TEST_F(Store, AVisitCountsOneAndStampsTheTime)
{
    const qint64 id = *store.add(Entry(QStringLiteral("a")));
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    ASSERT_TRUE(store.recordVisit(QStringLiteral("ann"), id, when).ok());
    ASSERT_TRUE(store.recordVisit(QStringLiteral("ann"), id, when.addSecs(60)).ok());
    EXPECT_EQ(where(QStringLiteral("1=1"), QStringLiteral("number")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(where(QStringLiteral("1=1"), QStringLiteral("mytime")),
              QStringList{QStringLiteral("2024-05-06 07:09:09")});

    ResultSet list(db, TableInfo::bookmarks());
    openList(list);
    ASSERT_TRUE(store.recordVisit(list, when).ok());
    EXPECT_EQ(list.integer(QStringLiteral("number")), 3);
    EXPECT_EQ(where(QStringLiteral("1=1"), QStringLiteral("mytime")),
              QStringList{QStringLiteral("2024-05-06 07:08:09")});

    // A client counts a visit while the window's list still holds 3: the window's next visit
    // adds to the stored count and the list shows it.
    ASSERT_TRUE(store.recordVisit(QStringLiteral("ann"), id, when).ok());
    // The stored count is 4 after the direct visit while the list still holds 3. The list visit
    // must give 5 in both the table and the list, so it adds to the stored count.
    ASSERT_TRUE(store.recordVisit(list, when).ok());
    EXPECT_EQ(where(QStringLiteral("1=1"), QStringLiteral("number")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(list.integer(QStringLiteral("number")), 5);
}

TEST_F(Store, AVisitOfAnIdTheUserDoesNotOwnIsRefusedAndWritesNothing)
{
    const qint64 id = put(Entry(QStringLiteral("a")));
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    // Two refusals: bob does not own the row, and id + 1 has no row of ann's. Each message must
    // contain the id that was asked for.
    for (const auto& [user, visited] :
         {std::pair{QStringLiteral("bob"), id}, std::pair{QStringLiteral("ann"), id + 1}}) {
        const Status st = store.recordVisit(user, visited, when);
        ASSERT_FALSE(st.ok()) << user.toStdString() << ' ' << visited;
        EXPECT_TRUE(st.message().contains(QString::number(visited))) << st.message().toStdString();
    }
    // Row a must still have both number and mytime null after the refused visits.
    EXPECT_EQ(where(QStringLiteral("number is null and mytime is null")), QStringList{QStringLiteral("a")});
}

// ann's News/Daily is renamed to the existing News/Weekly, so a joins b there. bob's Daily row c
// keeps its subcategory because the rename applies to ann's rows only.
TEST_F(Store, RenamingOntoAnExistingSubcategoryMergesThem)
{
    put(Entry(QStringLiteral("a"), QStringLiteral("Daily")));
    put(Entry(QStringLiteral("b"), QStringLiteral("Weekly")));
    BookmarkEntry elsewhere = Entry(QStringLiteral("c"), QStringLiteral("Daily"));
    elsewhere.user = QStringLiteral("bob");
    put(elsewhere);
    ASSERT_TRUE(store
                    .renameSubcategory(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"),
                                       QStringLiteral("Weekly"))
                    .ok());
    EXPECT_EQ(where(QStringLiteral("child_name='Weekly'")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(where(QStringLiteral("child_name='Daily'")), QStringList{QStringLiteral("c")});
}

// Four of the five required fields are typed into a new row, so MissingFields on the list reports
// address alone. The save fails and the row stays in Insert state.
TEST_F(Store, SavingThroughTheListTellsAMissingFieldFromARefusal)
{
    ResultSet list(db, TableInfo::bookmarks());
    openList(list);
    list.append();
    list.setValue(QStringLiteral("user"), QStringLiteral("ann"));
    list.setValue(QStringLiteral("main_name"), QStringLiteral("News"));
    list.setValue(QStringLiteral("child_name"), QStringLiteral("Daily"));
    list.setValue(QStringLiteral("name"), QStringLiteral("t"));
    EXPECT_EQ(BookmarkStore::MissingFields(list), QStringList{QStringLiteral("address")});
    EXPECT_FALSE(store.save(list).ok());
    EXPECT_EQ(list.state(), ResultSet::State::Insert);

    list.setValue(QStringLiteral("address"), QStringLiteral("http://t"));
    EXPECT_TRUE(BookmarkStore::MissingFields(list).isEmpty());
    // With every field present, the save now fails only because of the trigger. The message must
    // carry its text, which separates a refusal from a missing field.
    refuseWrites();
    const Status refused = store.save(list);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("the disk is full"))) << refused.message().toStdString();
    EXPECT_EQ(list.state(), ResultSet::State::Insert);  // everything typed waits
}

}  // namespace
