#pragma once
// Every statement text the program sends is composed here or in listqueries, and passes
// through ApplyDialect on its way to the engine.
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

namespace varnelo::sql {

// A text value as a literal: in single quotes, each apostrophe doubled, so the value
// can never end the literal early.
QString QuoteText(const QString& value);

// A column of an order by clause sorted alphabetically, ignoring case and accents (the
// registered collation): "main_name collate alphabetical".
QString Alphabetical(const QString& column);

// Rewrites the parts of the statement language that the engine lacks. "select top N *"
// becomes "select * ... limit N"; everything else passes unchanged.
QString ApplyDialect(const QString& statement);

// The named parameters (":name", without the colon) in the order they appear,
// ignoring anything inside quoted literals.
QStringList ParameterNames(const QString& statement);

// Row writes of the result sets: placeholders are ":" plus the column name; keys are
// bound as ":key_" plus the column name.
QString InsertStatement(const QString& table, const QStringList& columns);
QString UpdateStatement(const QString& table, const QStringList& columns, const QStringList& keyColumns);

// Gives one subcategory of a user's category a new name; renaming onto an existing name merges them.
QString RenameSubcategoryStatement(const QString& user, const QString& category, const QString& oldName,
                                   const QString& newName);

// Categories and subcategories as wholes, for one user (:user): every value is a parameter.
// :category names the category, :subcategory the subcategory, :name a new name, :target the
// category a subcategory goes to.
QString RenameCategoryStatement();
QString DeleteCategoryStatement();
QString DeleteSubcategoryStatement();
QString MoveSubcategoryStatement();
// New rows in :target with every column of the subcategory's rows but the id and the category.
QString CopySubcategoryStatement();
// The number of rows the last statement on the connection changed.
QString ChangedRowsStatement();

// Removes the bookmarks with these ids in one statement.
// The ids as a comma-separated list of numbers, for an "in (...)" clause.
QString IdList(const QList<qint64>& ids);
// Sets a flag column of the bookmarks with these ids to the parameter of the column's name.
QString SetFlagStatement(QLatin1StringView column, const QList<qint64>& ids);
// Counts one visit of the bookmark :id of :user: one more in its counter (an empty counter
// counts as 0) and :mytime as the time of the last visit.
QString RecordVisitStatement();
QString VisitCountStatement();  // of the row :id
QString DeleteBookmarksStatement(const QList<qint64>& ids);

// --- moving and copying rows by id -----------------------------------------------------------
// The ids are numbers the program holds, never typed text. Parameters :user, :main_name and
// :child_name; only rows of :user are touched.
// Puts the rows into the target category and subcategory, keeping their ids.
QString MoveBookmarksStatement(const QList<qint64>& ids);
// Inserts a copy of each row (every column but the id) into the target, in id order.
QString CopyBookmarksStatement(const QList<qint64>& ids);

// The user's addresses whose flag column ("yncheck" or "yndz", a fixed word, never input) is set.
QString FlaggedAddressesStatement(const QString& user, const QString& column);

// A new bookmark with positional parameters. With every column: user, main_name, child_name,
// mylevel, name, address, number, mytime, bz, yndz, yncheck, ynright, other. As a link: user,
// main_name, child_name, name, address, mylevel, mytime; the rest takes the defaults.
QString BookmarkInsertStatement(bool everyColumn);

// The tables of the bookmark database, as this version creates them.
QStringList SchemaStatements();

// One step of the database's schema: the statements that bring a database of the version before
// to `version`. They run in one transaction.
struct Migration {
    int version;
    QStringList statements;
};

// Every step, oldest first; a new schema version adds one entry at the end.
const QList<Migration>& Migrations();
// The version SchemaStatements lays out and the newest this program knows.
int CurrentSchemaVersion();
QString SchemaVersionStatement();  // gives the database's version
QString SetSchemaVersionStatement(int version);
// Gives 1 when the database holds the table, 0 when not.
QString TableExistsStatement(QLatin1StringView table);
QString InsertUserStatement();  // parameters :qmruser, :qmrpassword
QString UsersStatement();       // every user with its password

// --- users as wholes ----------------------------------------------------------------------------
// The user row named :key_qmruser gets the name :qmruser and the password :qmrpassword.
QString UpdateUserStatement();
// Removes the user row named :qmruser.
QString DeleteUserStatement();
// The password :qmrpassword for the user row named :qmruser.
QString SetUserPasswordStatement();
// Hands every bookmark of `oldName` to `newName`; the names are quoted literals.
QString MoveUserBookmarksStatement(const QString& oldName, const QString& newName);
// Removes every bookmark of the user; the name is a quoted literal.
QString DeleteUserBookmarksStatement(const QString& user);
// The category, subcategory and address of every bookmark of :user, to know what an import
// already brought.
QString UserLinksStatement();

// The distinct categories and subcategories of the user (:user), in order.
QString ExportChoicesStatement();

// The user's (:user) bookmarks ordered by category and subcategory. With `choiceCount` pairs,
// only those whose main_name equals :p<2i> and child_name :p<2i+1> for one of them; with none, all.
QString ExportRowsStatement(int choiceCount);

}  // namespace varnelo::sql
