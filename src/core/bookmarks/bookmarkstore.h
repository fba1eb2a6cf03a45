#pragma once
// Writing bookmarks: the one place that knows what a bookmark needs before it is stored and
// how a flag, a visit, a deletion or a renamed subcategory reaches the database. The window,
// the command line and the socket server share it.
#include "core/common/result.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace varnelo {

class Connection;
class ResultSet;

// What a person types into the bookmark dialog, or a client sends, for one bookmark.
struct BookmarkEntry {
    QString user;
    QString category;
    QString subcategory;
    QString title;
    QString address;  // "Content"
    QString description;
    QString rating = QStringLiteral("A");
    bool subscribed = false;
    bool marked = false;
};

enum class BookmarkFlag { Marked, Subscribed };

class BookmarkStore {
public:
    explicit BookmarkStore(Connection& db);

    // The required-field rule: user, category, subcategory, title and address (the columns
    // of TableInfo::bookmarks().requiredColumns) must not be empty. Gives the missing columns.
    static QStringList RequiredColumns();
    static QStringList MissingFields(const BookmarkEntry& fields);
    // The same rule for the current row of a list being edited or inserted.
    static QStringList MissingFields(const ResultSet& list);
    static QLatin1StringView FlagColumn(BookmarkFlag flag);

    // A new bookmark; gives its id. Refused with the missing fields named when the rule fails.
    Result<qint64> add(const BookmarkEntry& fields);
    // Replaces every field of the bookmark with this id.
    Status update(qint64 id, const BookmarkEntry& fields);
    // Stores the row a list is editing or inserting (the bookmark dialog's write). A row that
    // breaks the rule is refused with the missing fields named; otherwise the reason is the
    // engine's. A refused row stays in its edit or insert state.
    Status save(ResultSet& list);

    // Deletes the bookmarks with these ids in one statement; no ids, nothing.
    Status remove(const QList<qint64>& ids);

    // Sets the flag of the bookmarks with these ids.
    Status setFlag(const QList<qint64>& ids, BookmarkFlag flag, bool value);
    // Sets the flag of the list's current row and stores it; the row is put back when the
    // store refuses it, so that the list never shows a value that was not stored.
    Status setFlag(ResultSet& list, BookmarkFlag flag, bool value);

    // Counts one visit at `when` of the user's bookmark with this id. An id that is not one of
    // the user's bookmarks is refused and nothing is written.
    Status recordVisit(const QString& user, qint64 id, const QDateTime& when);
    // The same for the list's current row, stored through the list (put back when refused).
    Status recordVisit(ResultSet& list, const QDateTime& when);

    // Gives a subcategory of the user's category a new name; onto an existing name, the two
    // merge into one.
    Status renameSubcategory(const QString& user, const QString& category, const QString& oldName,
                             const QString& newName);

    // ---- Categories and subcategories as wholes (the category editor and the command line) ----
    // Each is one statement on the user's rows only, so it changes all of its rows or none.
    // Names are matched exactly as stored; new names and target categories are stored trimmed.

    // The user's categories, alphabetically as the tabs show them.
    Result<QStringList> categories(const QString& user);
    // The subcategories of the user's category, in reverse alphabetical order.
    Result<QStringList> subcategories(const QString& user, const QString& category);
    // Gives the user's category a new name; onto an existing name the two merge, and so do
    // equal subcategories in them. Gives the number of rows renamed. An empty name is refused.
    Result<int> renameCategory(const QString& user, const QString& oldName, const QString& newName);
    // renameSubcategory with the new name trimmed (an empty one refused), giving the number of
    // rows renamed.
    Result<int> renameSubcategoryRows(const QString& user, const QString& category, const QString& oldName,
                                      const QString& newName);
    // Deletes the user's category, or one subcategory of it, with every bookmark in it; gives
    // the number of bookmarks deleted.
    Result<int> deleteCategory(const QString& user, const QString& category);
    Result<int> deleteSubcategory(const QString& user, const QString& category, const QString& subcategory);
    // Moves the whole subcategory, ids and all, into the target category, or puts faithful copies
    // of its bookmarks there (every column, new ids). A subcategory of the same name in the target
    // merges with it. Gives the number of bookmarks moved or copied; the subcategory's own
    // category as the target is refused.
    Result<int> moveSubcategory(const QString& user, const QString& category, const QString& subcategory,
                                const QString& targetCategory);
    Result<int> copySubcategory(const QString& user, const QString& category, const QString& subcategory,
                                const QString& targetCategory);
    // The refusal of a move or copy onto the subcategory's own category.
    static QString SameCategoryMessage();

    // --- moving and copying rows by id (cut, copy and paste) -----------------------------------
    // Only rows of `user` are touched: ids of other users' rows, and of rows deleted meanwhile,
    // are passed over. Each runs in one transaction: a failure leaves every row as it was and
    // gives the reason. Both give the number of rows that reached the target; an empty target
    // category or subcategory is refused, as the required-field rule refuses it anywhere.

    // Puts the rows into the target, keeping their ids, visits, times and flags.
    Result<int> moveBookmarks(const QString& user, const QList<qint64>& ids, const QString& category,
                              const QString& subcategory);
    // Leaves the rows where they are and adds a copy of each to the target: every column the
    // same, a new id.
    Result<int> copyBookmarks(const QString& user, const QList<qint64>& ids, const QString& category,
                              const QString& subcategory);

private:
    Result<int> changeRows(const QString& statement, const QVariantMap& parameters);
    Result<int> changedRows();
    Result<int> moveOrCopy(const QString& statement, const QString& user, const QString& category,
                           const QString& subcategory, const QString& targetCategory);
    Result<int> writeToTarget(const QString& statement, const QString& user, const QString& category,
                              const QString& subcategory);

    Connection& db_;
};

}  // namespace varnelo
