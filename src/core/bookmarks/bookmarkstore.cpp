/*
 * Writes a user's bookmarks in two ways: by statements with ids through the Connection, or through
 * a ResultSet row that the caller is editing. Before any write, the required columns named by the
 * bookmarks TableInfo are checked, and only the first missing one is reported. Changes that affect
 * whole categories, subcategories or sets of ids run one statement and then read the count of
 * changed rows on the same connection. That count is returned to the caller. Flags and dates are
 * converted with ResultSet::toStorage before binding.
 */
#include "core/bookmarks/bookmarkstore.h"

#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QVariantMap>

namespace varnelo {
namespace {

namespace B = schema::bookmark;

// Names only the first missing column. Callers pass the list only when it is not empty.
Error MissingError(const QStringList& missing)
{
    return makeError(QStringLiteral("Field '%1' requires a value.").arg(missing.first()));
}

// The columns and values of a bookmark's fields, in storage form.
QVariantMap Values(const BookmarkEntry& f)
{
    // The keys are column names. They serve as parameter names and, through keys(), as the column
    // list of the insert and update statements, so columns and values pair by name. The id is not
    // among them.
    return {
        {B::kUser, f.user},
        {B::kCategory, f.category},
        {B::kSubcategory, f.subcategory},
        {B::kTitle, f.title},
        {B::kAddress, f.address},
        {B::kDescription, f.description},
        {B::kRating, f.rating},
        {B::kSubscribed, ResultSet::toStorage(f.subscribed)},
        {B::kMarked, ResultSet::toStorage(f.marked)},
    };
}

// Stores the list's edited row; puts it back when the store refuses it.
Status PostOrCancel(ResultSet& list)
{
    // Cancelling puts the row back to its stored values, so a refused post does not leave
    // half-done edits in the list.
    const Status stored = list.post();
    if (!stored.ok())
        list.cancel();
    return stored;
}

}  // namespace

BookmarkStore::BookmarkStore(Connection& db) : db_(db) {}

QStringList BookmarkStore::RequiredColumns()
{
    return TableInfo::bookmarks().requiredColumns;
}

// A value counts as missing when its text is empty. A rating of 0 reads "0" and is present. A
// required column that Values does not supply reads as an empty variant and is always reported.
QStringList BookmarkStore::MissingFields(const BookmarkEntry& fields)
{
    const QVariantMap values = Values(fields);
    QStringList missing;
    for (const QString& column : RequiredColumns())
        if (values.value(column).toString().isEmpty())
            missing << column;
    return missing;
}

QStringList BookmarkStore::MissingFields(const ResultSet& list)
{
    return list.missingRequiredColumns();
}

QLatin1StringView BookmarkStore::FlagColumn(BookmarkFlag flag)
{
    // Every flag other than Marked maps to the subscribed column.
    return flag == BookmarkFlag::Marked ? B::kMarked : B::kSubscribed;
}

Result<qint64> BookmarkStore::add(const BookmarkEntry& fields)
{
    if (const QStringList missing = MissingFields(fields); !missing.isEmpty())
        return MissingError(missing);
    const QVariantMap values = Values(fields);
    if (Status st = db_.execute(sql::InsertStatement(B::kTable, values.keys()), values); !st.ok())
        return st.error();
    // last_insert_rowid is read on the same connection right after the insert, so it gives the id
    // of the new row.
    Result<RowTable> id = db_.fetch(QStringLiteral("select last_insert_rowid()"), {});
    if (!id.ok())
        return id.error();
    return id->value(0, 0).toLongLong();
}

Status BookmarkStore::update(qint64 id, const BookmarkEntry& fields)
{
    if (const QStringList missing = MissingFields(fields); !missing.isEmpty())
        return MissingError(missing);
    QVariantMap values = Values(fields);
    const QStringList columns = values.keys();
    // The column list is taken before the id is added, so the id is only the "key_" parameter of
    // the WHERE clause and is never set itself.
    values.insert(QStringLiteral("key_") + B::kId, id);
    return db_.execute(sql::UpdateStatement(B::kTable, columns, {B::kId}), values);
}

// Unlike setFlag, a refused post here is not cancelled, so the edits stay in the list for the
// caller.
Status BookmarkStore::save(ResultSet& list)
{
    if (const QStringList missing = MissingFields(list); !missing.isEmpty())
        return MissingError(missing);
    return list.post();
}

Status BookmarkStore::remove(const QList<qint64>& ids)
{
    // An empty id list runs no statement and succeeds.
    if (ids.isEmpty())
        return {};
    return db_.execute(sql::DeleteBookmarksStatement(ids));
}

Status BookmarkStore::setFlag(const QList<qint64>& ids, BookmarkFlag flag, bool value)
{
    if (ids.isEmpty())
        return {};
    const QLatin1StringView column = FlagColumn(flag);
    // The stored value is bound under the flag column's own name.
    return db_.execute(sql::SetFlagStatement(column, ids), {{column, ResultSet::toStorage(value)}});
}

Status BookmarkStore::setFlag(ResultSet& list, BookmarkFlag flag, bool value)
{
    // edit must succeed before setValue; if it fails, the list is not touched.
    if (Status st = list.edit(); !st.ok())
        return st;
    list.setValue(FlagColumn(flag), value);
    return PostOrCancel(list);
}

Status BookmarkStore::recordVisit(const QString& user, qint64 id, const QDateTime& when)
{
    // The statement matches both the id and the user, so zero changed rows means that this user
    // has no such bookmark. For example, user "ada" with id 42 of another user is reported as an
    // error.
    const Result<int> counted = changeRows(sql::RecordVisitStatement(),
                                           {{B::kVisited, ResultSet::toStorage(when)}, {B::kId, id}, {B::kUser, user}});
    if (!counted)
        return counted.error();
    if (*counted == 0)
        return makeError(QStringLiteral("%1 has no bookmark with the id %2.").arg(user).arg(id));
    return {};
}

// Counted by the store, not from the count the list holds: a visit a client counted meanwhile
// (the browser's popup) is kept, and the list shows the stored count.
Status BookmarkStore::recordVisit(ResultSet& list, const QDateTime& when)
{
    const qint64 id = list.integer(B::kId);
    if (Status st = recordVisit(list.text(B::kUser), id, when); !st.ok())
        return st;
    const Result<RowTable> stored = db_.fetch(sql::VisitCountStatement(), {{B::kId, id}});
    if (!stored)
        return stored.error();
    // Any row count other than one leaves the list showing what it had.
    if (stored->rowCount() == 1)
        list.showStoredValues({{B::kVisits, stored->value(0, 0)}, {B::kVisited, when}});
    return {};
}

Status BookmarkStore::renameSubcategory(const QString& user, const QString& category, const QString& oldName,
                                        const QString& newName)
{
    return db_.execute(sql::RenameSubcategoryStatement(user, category, oldName, newName));
}

// ---- Categories and subcategories as wholes ----

namespace {

// The named column of every row.
QStringList ColumnValues(const RowTable& rows, const QString& column)
{
    // Values are read by the column's position in the result, for every row in order.
    const int c = static_cast<int>(rows.columns().indexOf(column));
    QStringList names;
    names.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.value(r, c).toString();
    return names;
}

Error EmptyNameError()
{
    return makeError(QStringLiteral("The new name is empty."));
}

}  // namespace

Result<QStringList> BookmarkStore::categories(const QString& user)
{
    const Result<RowTable> rows = db_.fetch(CategoryListStatement(), {{B::kUser, user}});
    if (!rows.ok())
        return rows.error();
    return ColumnValues(rows.value(), B::kCategory);
}

Result<QStringList> BookmarkStore::subcategories(const QString& user, const QString& category)
{
    const Result<RowTable> rows = db_.fetch(SubcategoryListStatement(), {{B::kUser, user}, {B::kCategory, category}});
    if (!rows.ok())
        return rows.error();
    return ColumnValues(rows.value(), B::kSubcategory);
}

Result<int> BookmarkStore::renameCategory(const QString& user, const QString& oldName, const QString& newName)
{
    // Only the new name is trimmed; the old name must match as stored.
    const QString name = newName.trimmed();
    if (name.isEmpty())
        return EmptyNameError();
    return changeRows(sql::RenameCategoryStatement(),
                      {{B::kUser, user}, {QStringLiteral("category"), oldName}, {QStringLiteral("name"), name}});
}

Result<int> BookmarkStore::renameSubcategoryRows(const QString& user, const QString& category, const QString& oldName,
                                                 const QString& newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty())
        return EmptyNameError();
    if (Status st = renameSubcategory(user, category, oldName, name); !st.ok())
        return st.error();
    // The count is read right after the rename, with nothing in between, as in changeRows.
    return changedRows();
}

Result<int> BookmarkStore::deleteCategory(const QString& user, const QString& category)
{
    return changeRows(sql::DeleteCategoryStatement(), {{B::kUser, user}, {QStringLiteral("category"), category}});
}

Result<int> BookmarkStore::deleteSubcategory(const QString& user, const QString& category, const QString& subcategory)
{
    return changeRows(
        sql::DeleteSubcategoryStatement(),
        {{B::kUser, user}, {QStringLiteral("category"), category}, {QStringLiteral("subcategory"), subcategory}});
}

Result<int> BookmarkStore::moveSubcategory(const QString& user, const QString& category, const QString& subcategory,
                                           const QString& targetCategory)
{
    return moveOrCopy(sql::MoveSubcategoryStatement(), user, category, subcategory, targetCategory);
}

Result<int> BookmarkStore::copySubcategory(const QString& user, const QString& category, const QString& subcategory,
                                           const QString& targetCategory)
{
    return moveOrCopy(sql::CopySubcategoryStatement(), user, category, subcategory, targetCategory);
}

QString BookmarkStore::SameCategoryMessage()
{
    return QStringLiteral("Can not paste on original category");
}

Result<int> BookmarkStore::moveOrCopy(const QString& statement, const QString& user, const QString& category,
                                      const QString& subcategory, const QString& targetCategory)
{
    // Both sides are trimmed before they are compared, so moving from "News" to "News " is refused
    // with SameCategoryMessage.
    const QString target = targetCategory.trimmed();
    if (target.isEmpty())
        return makeError(QStringLiteral("The target category is empty."));
    if (target == category.trimmed())
        return makeError(SameCategoryMessage());
    return changeRows(statement, {{B::kUser, user},
                                  {QStringLiteral("category"), category},
                                  {QStringLiteral("subcategory"), subcategory},
                                  {QStringLiteral("target"), target}});
}

// Runs one changing statement and counts its rows on the same connection, before any other
// statement can run in between.
Result<int> BookmarkStore::changeRows(const QString& statement, const QVariantMap& parameters)
{
    if (Status st = db_.execute(statement, parameters); !st.ok())
        return st.error();
    return changedRows();
}

Result<int> BookmarkStore::changedRows()
{
    // Reads the statement's row count; the first cell holds the number.
    const Result<RowTable> changed = db_.fetch(sql::ChangedRowsStatement(), {});
    if (!changed.ok())
        return changed.error();
    return changed->value(0, 0).toInt();
}

// --- moving and copying rows by id --------------------------------------------------------------

Result<int> BookmarkStore::moveBookmarks(const QString& user, const QList<qint64>& ids, const QString& category,
                                         const QString& subcategory)
{
    return writeToTarget(sql::MoveBookmarksStatement(ids), user, category, subcategory);
}

Result<int> BookmarkStore::copyBookmarks(const QString& user, const QList<qint64>& ids, const QString& category,
                                         const QString& subcategory)
{
    return writeToTarget(sql::CopyBookmarksStatement(ids), user, category, subcategory);
}

Result<int> BookmarkStore::writeToTarget(const QString& statement, const QString& user, const QString& category,
                                         const QString& subcategory)
{
    // The target entry carries only user, category and subcategory. Title and address are dropped
    // from the missing list because the rows keep their own. Any other required column among these
    // three that is empty still refuses the whole paste before any row is written.
    BookmarkEntry target;
    target.user = user;
    target.category = category;
    target.subcategory = subcategory;
    QStringList missing = MissingFields(target);
    missing.removeAll(QString(B::kTitle));
    missing.removeAll(QString(B::kAddress));
    if (!missing.isEmpty())
        return MissingError(missing);

    // One statement for all rows: the engine undoes the whole statement when it refuses a row
    // (a full disk, a trigger), so a paste lands whole or not at all.
    return changeRows(statement, {{B::kUser, user}, {B::kCategory, category}, {B::kSubcategory, subcategory}});
}

}  // namespace varnelo
