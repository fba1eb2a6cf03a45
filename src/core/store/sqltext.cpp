/*
 * Composes the statement texts for the bookmark and user tables from the names in schema.h, and
 * the schema that holds them. Most statements use named parameters whose names are the column
 * names or fixed words listed with each function, while a few embed values as literals through
 * QuoteText or ids through IdList. SchemaStatements lays out a new database at the newest version,
 * and Migrations lists the steps that bring an older database there, in ascending version order;
 * CurrentSchemaVersion reads the last step. ParameterNames finds the names a caller must bind, and
 * ApplyDialect rewrites "select top N *" for the engine.
 */
#include "core/store/sqltext.h"

#include "core/store/schema.h"
#include "core/store/textfunctions.h"

#include <QRegularExpression>

namespace varnelo::sql {

namespace B = schema::bookmark;
namespace U = schema::user;

QString QuoteText(const QString& value)
{
    // Example: it's becomes 'it''s'; an empty value becomes ''.
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (QChar c : value) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

QString Alphabetical(const QString& column)
{
    // The collation name comes from kAlphabeticalCollation; the column text is not checked.
    return column + QStringLiteral(" collate ") + QLatin1String(kAlphabeticalCollation);
}

QString ApplyDialect(const QString& statement)
{
    // Anchored at the start and requiring "*" after the count, so "select top 5 name from t" does
    // not match and passes unchanged.
    static const QRegularExpression top(QStringLiteral(R"(^(\s*select\s+)top\s+(\d+)\s+\*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(statement);
    if (!m.hasMatch())
        return statement;
    QString rest = statement.mid(m.capturedEnd());
    // Example: "select top 5 * from t order by x" gives captured(1) "select ", captured(2) "5" and
    // rest " from t order by x", so the result is "select * from t order by x limit 5"; the limit
    // always goes at the very end.
    return m.captured(1) + u'*' + rest + QStringLiteral(" limit ") + m.captured(2);
}

QStringList ParameterNames(const QString& statement)
{
    QStringList names;
    // Example: "a=:x and b='it''s :y' and c=:x" gives only "x": ":y" is inside quotes, and the
    // repeated ":x" is listed once.
    bool quoted = false;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (c == u'\'') {
            quoted = !quoted;  // a doubled apostrophe toggles twice
            continue;
        }
        if (quoted || c != u':')
            continue;
        qsizetype j = i + 1;
        // A name is letters, digits and underscores; a lone ":" yields nothing and the scan goes
        // on.
        while (j < statement.size() && (statement.at(j).isLetterOrNumber() || statement.at(j) == u'_'))
            ++j;
        if (j > i + 1) {
            const QString name = statement.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names << name;
        }
        // The loop's ++i then resumes at j, just past the name.
        i = j - 1;
    }
    return names;
}

QString InsertStatement(const QString& table, const QStringList& columns)
{
    QStringList placeholders;
    for (const QString& c : columns)
        placeholders << u':' + c;
    // Example: table t with columns a, b gives "insert into t (a, b) values (:a, :b)".
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") values (") + placeholders.join(QStringLiteral(", ")) + u')';
}

QString UpdateStatement(const QString& table, const QStringList& columns, const QStringList& keyColumns)
{
    QStringList sets, keys;
    for (const QString& c : columns)
        sets << c + QStringLiteral("=:") + c;
    for (const QString& k : keyColumns)
        keys << k + QStringLiteral("=:key_") + k;
    // Example: dl_table with qmruser and qmrpassword keyed on qmruser gives "update dl_table set
    // qmruser=:qmruser, qmrpassword=:qmrpassword where qmruser=:key_qmruser"; the key_ prefix
    // keeps the old name and the new name apart as two parameters.
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" where ") + keys.join(QStringLiteral(" and "));
}

QString RenameSubcategoryStatement(const QString& user, const QString& category, const QString& oldName,
                                   const QString& newName)
{
    // All four values are embedded as quoted literals, so this statement has no parameters to
    // bind.
    return QStringLiteral("update ") + B::kTable + QStringLiteral("  set ") + B::kSubcategory + u'='
           + QuoteText(newName) + QStringLiteral(" WHERE ") + B::kUser + u'=' + QuoteText(user)
           + QStringLiteral(" and ") + B::kCategory + u'=' + QuoteText(category) + QStringLiteral(" and  ")
           + B::kSubcategory + u'=' + QuoteText(oldName);
}

namespace {

QString Parameter(QLatin1StringView column, QLatin1StringView name)
{
    // Example: Parameter("main_name", "category") gives "main_name=:category".
    return column + QStringLiteral("=:") + name;
}

// "where user=:user and main_name=:category", and the subcategory when asked for.
QString CategoryRows(bool withSubcategory)
{
    // The user is bound under its column name (:user); the category and subcategory under the
    // plain words category and subcategory.
    QString text = QStringLiteral(" where ") + Parameter(B::kUser, B::kUser) + QStringLiteral(" and ")
                   + Parameter(B::kCategory, QLatin1StringView("category"));
    if (withSubcategory)
        text += QStringLiteral(" and ") + Parameter(B::kSubcategory, QLatin1StringView("subcategory"));
    return text;
}

}  // namespace

QString RenameCategoryStatement()
{
    // Gives "update my_address set main_name=:name where user=:user and main_name=:category".
    return QStringLiteral("update ") + B::kTable + QStringLiteral(" set ")
           + Parameter(B::kCategory, QLatin1StringView("name")) + CategoryRows(false);
}

QString DeleteCategoryStatement()
{
    return QStringLiteral("delete from ") + B::kTable + CategoryRows(false);
}

QString DeleteSubcategoryStatement()
{
    return QStringLiteral("delete from ") + B::kTable + CategoryRows(true);
}

QString MoveSubcategoryStatement()
{
    return QStringLiteral("update ") + B::kTable + QStringLiteral(" set ")
           + Parameter(B::kCategory, QLatin1StringView("target")) + CategoryRows(true);
}

QString CopySubcategoryStatement()
{
    // The user, category, id and other columns are left out of this list because each is handled
    // apart: the user is kept, the category becomes :target, the id is generated and other passes
    // through nullif.
    const QStringList kept = {B::kSubcategory, B::kRating,      B::kTitle,      B::kAddress, B::kVisits,
                              B::kVisited,     B::kDescription, B::kSubscribed, B::kMarked,  B::kRight};
    // An empty "other" is left to the column's default, as for any new row.
    return QStringLiteral("insert into ") + B::kTable + QStringLiteral(" (") + B::kUser + QStringLiteral(", ")
           + B::kCategory + QStringLiteral(", ") + kept.join(QStringLiteral(", ")) + QStringLiteral(", ") + B::kOther
           + QStringLiteral(") select ") + B::kUser + QStringLiteral(", :target, ") + kept.join(QStringLiteral(", "))
           + QStringLiteral(", nullif(") + B::kOther + QStringLiteral(", '') from ") + B::kTable + CategoryRows(true)
           + QStringLiteral(" order by ") + B::kId;
}

QString ChangedRowsStatement()
{
    // The count refers to the connection's last statement, so this must run right after the change
    // it measures.
    return QStringLiteral("select changes()");
}

QString IdList(const QList<qint64>& ids)
{
    // An empty list gives an empty string.
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    return numbers.join(u',');
}

QString DeleteBookmarksStatement(const QList<qint64>& ids)
{
    return QStringLiteral("DELETE FROM ") + B::kTable + QStringLiteral(" WHERE ") + B::kId + QStringLiteral(" in (")
           + IdList(ids) + u')';
}

QString SetFlagStatement(QLatin1StringView column, const QList<qint64>& ids)
{
    // The parameter is named after the column: for yncheck the statement binds :yncheck.
    return QStringLiteral("update ") + B::kTable + QStringLiteral(" set ") + column + QStringLiteral("=:") + column
           + QStringLiteral(" where ") + B::kId + QStringLiteral(" in (") + IdList(ids) + u')';
}

QString RecordVisitStatement()
{
    // coalesce makes a null counter count as 0, so the first visit stores 1.
    return QStringLiteral("update ") + B::kTable + QStringLiteral(" set ") + B::kVisits + QStringLiteral("=coalesce(")
           + B::kVisits + QStringLiteral(", 0)+1, ") + B::kVisited + QStringLiteral("=:") + B::kVisited
           + QStringLiteral(" where ") + B::kId + QStringLiteral("=:") + B::kId + QStringLiteral(" and ") + B::kUser
           + QStringLiteral("=:") + B::kUser;
}

QString VisitCountStatement()
{
    return QStringLiteral("select ") + B::kVisits + QStringLiteral(" from ") + B::kTable + QStringLiteral(" where ")
           + B::kId + QStringLiteral("=:") + B::kId;
}

// --- moving and copying rows by id -----------------------------------------------------------

namespace {

QString OwnRowsWithIds(const QList<qint64>& ids)
{
    // Limits every id-based move or copy to the rows of :user, even when an id belongs to another
    // user.
    return QStringLiteral(" where ") + B::kUser + QStringLiteral("=:") + B::kUser + QStringLiteral(" and ") + B::kId
           + QStringLiteral(" in (") + IdList(ids) + u')';
}

}  // namespace

QString MoveBookmarksStatement(const QList<qint64>& ids)
{
    // Parameters are named after the columns: :main_name and :child_name.
    return QStringLiteral("update ") + B::kTable + QStringLiteral(" set ") + B::kCategory + QStringLiteral("=:")
           + B::kCategory + u',' + B::kSubcategory + QStringLiteral("=:") + B::kSubcategory + OwnRowsWithIds(ids);
}

QString CopyBookmarksStatement(const QList<qint64>& ids)
{
    // Unlike the subcategory copy, the user and other columns are copied as they are.
    const QStringList kept{B::kUser,    B::kTitle,      B::kAddress, B::kDescription, B::kRating, B::kVisits,
                           B::kVisited, B::kSubscribed, B::kMarked,  B::kRight,       B::kOther};
    // The target category and subcategory come from :main_name and :child_name; the ids are newly
    // generated in the order of the source ids.
    return QStringLiteral("insert into ") + B::kTable + u'(' + kept.join(u',') + u',' + B::kCategory + u','
           + B::kSubcategory + QStringLiteral(") select ") + kept.join(u',') + QStringLiteral(", :") + B::kCategory
           + QStringLiteral(", :") + B::kSubcategory + QStringLiteral(" from ") + B::kTable + OwnRowsWithIds(ids)
           + QStringLiteral(" order by ") + B::kId;
}

QString FlaggedAddressesStatement(const QString& user, const QString& column)
{
    // The user is a quoted literal, but column is joined in as given.
    return QStringLiteral("select  ") + B::kUser + u',' + B::kAddress + u',' + B::kSubscribed + QStringLiteral(" from ")
           + B::kTable + QStringLiteral(" where (") + B::kUser + u'=' + QuoteText(user) + QStringLiteral(") and (")
           + column + QStringLiteral("=True)");
}

QString BookmarkInsertStatement(bool everyColumn)
{
    const QStringList columns =
        everyColumn
            ? QStringList{B::kUser,    B::kCategory,    B::kSubcategory, B::kRating, B::kTitle, B::kAddress, B::kVisits,
                          B::kVisited, B::kDescription, B::kSubscribed,  B::kMarked, B::kRight, B::kOther}
            : QStringList{B::kUser,    B::kCategory, B::kSubcategory, B::kTitle,
                          B::kAddress, B::kRating,   B::kVisited,     B::kDescription};
    // One "?" per column: 13 with every column, 8 for a link, bound by position in the order of
    // the list above.
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("insert into ") + B::kTable + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + u')';
}

namespace {

// "name varchar(size) [not null] check (length(name) <= size)"
QString TextColumn(QLatin1StringView name, int size, bool required)
{
    const QString n = QString::number(size);
    // Example: TextColumn("qmruser", 20, false) gives "qmruser varchar(20) check (length(qmruser)
    // <= 20)".
    return name + QStringLiteral(" varchar(") + n + u')' + (required ? QStringLiteral(" not null") : QString())
           + QStringLiteral(" check (length(") + name + QStringLiteral(") <= ") + n + u')';
}

// "name text [not null]": the engine keeps text of any length.
QString AnyLengthColumn(QLatin1StringView name, bool required)
{
    return name + QStringLiteral(" text") + (required ? QStringLiteral(" not null") : QString());
}

QString IndexStatement(const QString& suffix, const QStringList& columns)
{
    // The index name is the table name, "_" and the suffix, e.g. "my_address_list".
    return QStringLiteral("create index if not exists ") + B::kTable + u'_' + suffix + QStringLiteral(" on ")
           + B::kTable + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
}

// Every column of the bookmark table, in the order of the table.
QStringList BookmarkColumnNames()
{
    return {B::kId,     B::kUser,   B::kCategory, B::kSubcategory, B::kTitle,  B::kAddress, B::kDescription,
            B::kRating, B::kVisits, B::kVisited,  B::kSubscribed,  B::kMarked, B::kRight,   B::kOther};
}

// The bookmark table as this version lays it out, under the given name. Booleans are 0/1; times
// are text "yyyy-MM-dd hh:mm:ss" so that ordering by them is chronological.
QString BookmarkTableStatement(const QString& table)
{
    // Only the five identifying texts are not null; visits and the visit time may be null.
    const QStringList columns = {
        B::kId + QStringLiteral(" integer primary key autoincrement"),
        AnyLengthColumn(B::kUser, true),
        AnyLengthColumn(B::kCategory, true),
        AnyLengthColumn(B::kSubcategory, true),
        AnyLengthColumn(B::kTitle, true),
        AnyLengthColumn(B::kAddress, true),
        AnyLengthColumn(B::kDescription, false),
        AnyLengthColumn(B::kRating, false),
        B::kVisits + QStringLiteral(" integer"),
        B::kVisited + QStringLiteral(" datetime"),
        B::kSubscribed + QStringLiteral(" integer default 0"),
        B::kMarked + QStringLiteral(" integer default 0"),
        B::kRight + QStringLiteral(" integer default 0"),
        AnyLengthColumn(B::kOther, false),
    };
    // "if not exists" makes running the schema again on an existing database harmless.
    return QStringLiteral("create table if not exists ") + table + QStringLiteral(" (")
           + columns.join(QStringLiteral(", ")) + u')';
}

// The list index ends in the rating, the first term of the usual order of a subcategory, so the
// engine reads a subcategory's best-rated rows first and a list that wants only the first few
// (the tray's submenus) stops there instead of reading and sorting every row.
QStringList ListIndexColumns()
{
    return {B::kUser, B::kCategory, B::kSubcategory, B::kRating};
}

QStringList BookmarkIndexStatements()
{
    return {
        IndexStatement(QStringLiteral("list"), ListIndexColumns()),
        IndexStatement(QStringLiteral("name"), {B::kUser, B::kTitle}),
        IndexStatement(QStringLiteral("address"), {B::kUser, B::kAddress}),
        IndexStatement(QStringLiteral("time"), {B::kUser, B::kVisited}),
    };
}

// Version 1: the bookmark texts lose the lengths an earlier engine needed. The engine cannot
// drop a check from a table, so the table is built anew beside the old one and takes its place;
// the ids go along, and so does the autoincrement counter, so that no id is handed out twice.
QStringList AnyLengthBookmarksMigration()
{
    // Steps in order: build the new table, copy the old counter row of sqlite_sequence to the new
    // name, copy every row with its id by column name, drop the old table, then rename the new
    // one.
    const QString rebuilt = B::kTable + QStringLiteral("_rebuilt");
    const QString columns = BookmarkColumnNames().join(QStringLiteral(", "));
    const QStringList statements = {
        BookmarkTableStatement(rebuilt),
        QStringLiteral("insert into sqlite_sequence (name, seq) select ") + QuoteText(rebuilt)
            + QStringLiteral(", seq from sqlite_sequence where name = ") + QuoteText(B::kTable),
        QStringLiteral("insert into ") + rebuilt + QStringLiteral(" (") + columns + QStringLiteral(") select ")
            + columns + QStringLiteral(" from ") + B::kTable,
        QStringLiteral("drop table ") + B::kTable,
        QStringLiteral("alter table ") + rebuilt + QStringLiteral(" rename to ") + B::kTable,
    };
    // Dropping the old table drops its indexes with it, so they are created again on the renamed
    // table.
    return statements + BookmarkIndexStatements();
}

// Version 2: the list index takes the rating as its last column.
QStringList RatedListIndexMigration()
{
    // "create index if not exists" would keep an older index of the same name, so the old one is
    // dropped first.
    return {QStringLiteral("drop index if exists ") + B::kTable + QStringLiteral("_list"),
            IndexStatement(QStringLiteral("list"), ListIndexColumns())};
}

}  // namespace

QStringList SchemaStatements()
{
    // User names and passwords keep their length check of 20, unlike the bookmark texts.
    const QStringList userColumns = {TextColumn(U::kName, 20, false), TextColumn(U::kPassword, 20, false)};
    return QStringList{
               BookmarkTableStatement(B::kTable),
               QStringLiteral("create table if not exists ") + U::kTable + QStringLiteral(" (")
                   + userColumns.join(QStringLiteral(", ")) + u')',
           }
           + BookmarkIndexStatements();
}

const QList<Migration>& Migrations()
{
    // Built once on first call; versions must rise by one per entry, and the last entry sets
    // CurrentSchemaVersion.
    static const QList<Migration> migrations = {
        {1, AnyLengthBookmarksMigration()},
        {2, RatedListIndexMigration()},
    };
    return migrations;
}

int CurrentSchemaVersion()
{
    // With these two entries it gives 2.
    return Migrations().constLast().version;
}

QString SchemaVersionStatement()
{
    return QStringLiteral("pragma user_version");
}

QString SetSchemaVersionStatement(int version)
{
    return QStringLiteral("pragma user_version = ") + QString::number(version);
}

QString TableExistsStatement(QLatin1StringView table)
{
    // The name is a quoted literal, so the statement binds nothing.
    return QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ") + QuoteText(table);
}

QString InsertUserStatement()
{
    return InsertStatement(U::kTable, {U::kName, U::kPassword});
}

QString UsersStatement()
{
    return QStringLiteral("select ") + U::kName + QStringLiteral(", ") + U::kPassword + QStringLiteral(" from ")
           + U::kTable;
}

QString UpdateUserStatement()
{
    // Binds :key_qmruser, :qmruser and :qmrpassword.
    return UpdateStatement(U::kTable, {U::kName, U::kPassword}, {U::kName});
}

QString DeleteUserStatement()
{
    return QStringLiteral("delete from ") + U::kTable + QStringLiteral(" where ") + U::kName + QStringLiteral("=:")
           + U::kName;
}

QString SetUserPasswordStatement()
{
    return QStringLiteral("update ") + U::kTable + QStringLiteral(" set ") + U::kPassword + QStringLiteral("=:")
           + U::kPassword + QStringLiteral(" where ") + U::kName + QStringLiteral("=:") + U::kName;
}

QString MoveUserBookmarksStatement(const QString& oldName, const QString& newName)
{
    // Both names are quoted literals, with no parameters.
    return QStringLiteral("update ") + B::kTable + QStringLiteral("  set ") + B::kUser + u'=' + QuoteText(newName)
           + QStringLiteral(" WHERE ") + B::kUser + u'=' + QuoteText(oldName);
}

QString DeleteUserBookmarksStatement(const QString& user)
{
    return QStringLiteral("delete from ") + B::kTable + QStringLiteral("  WHERE ") + B::kUser + u'=' + QuoteText(user);
}

QString UserLinksStatement()
{
    return QStringLiteral("select ") + B::kCategory + QStringLiteral(", ") + B::kSubcategory + QStringLiteral(", ")
           + B::kAddress + QStringLiteral(" from ") + B::kTable + QStringLiteral(" where ") + B::kUser
           + QStringLiteral("=:") + B::kUser;
}

QString ExportChoicesStatement()
{
    // One row per distinct category and subcategory pair, both sorted with the alphabetical
    // collation.
    return QStringLiteral("select distinct ") + B::kCategory + QStringLiteral(", ") + B::kSubcategory
           + QStringLiteral(" from ") + B::kTable + QStringLiteral(" where ") + B::kUser + QStringLiteral("=:")
           + B::kUser + QStringLiteral(" order by ") + Alphabetical(B::kCategory) + QStringLiteral(", ")
           + Alphabetical(B::kSubcategory);
}

namespace {

// The pairs first..last joined by "or" as a balanced tree: a flat chain nests one level per
// term, and the engine refuses expressions nested about a thousand levels deep.
QString AnyChoice(int first, int last)
{
    // The i-th pair binds parameters p(2i) and p(2i+1): pair 0 uses :p0 and :p1, pair 2 uses :p4
    // and :p5.
    if (first == last)
        return QString(u'(' + B::kCategory + QStringLiteral("=:p") + QString::number(2 * first)
                       + QStringLiteral(" and ") + B::kSubcategory + QStringLiteral("=:p")
                       + QString::number(2 * first + 1) + u')');
    // Example: three pairs give ((pair 0 or pair 1) or pair 2), nested about log2(count) levels
    // deep rather than count.
    const int middle = first + (last - first) / 2;
    return QString(u'(' + AnyChoice(first, middle) + QStringLiteral(" or ") + AnyChoice(middle + 1, last) + u')');
}

}  // namespace

QString ExportRowsStatement(int choiceCount)
{
    QString text = QStringLiteral("select * from ") + B::kTable + QStringLiteral(" where ") + B::kUser
                   + QStringLiteral("=:") + B::kUser;
    // With zero or fewer choices no pair filter is added, so every row of the user is selected.
    if (choiceCount > 0)
        text += QString(QStringLiteral(" and ") + AnyChoice(0, choiceCount - 1));
    // The id keeps the rows of one subcategory in the order they were stored.
    text += QString(QStringLiteral(" order by ") + Alphabetical(B::kCategory) + QStringLiteral(", ")
                    + Alphabetical(B::kSubcategory) + QStringLiteral(", ") + B::kId);
    return text;
}

}  // namespace varnelo::sql
