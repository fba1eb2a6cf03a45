#include "core/store/sqltext.h"

#include <QRegularExpression>

namespace varnelo::sql {

QString QuoteText(const QString& value)
{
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

QString ApplyDialect(const QString& statement)
{
    static const QRegularExpression top(QStringLiteral(R"(^(\s*select\s+)top\s+(\d+)\s+\*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(statement);
    if (!m.hasMatch())
        return statement;
    QString rest = statement.mid(m.capturedEnd());
    return m.captured(1) + u'*' + rest + QStringLiteral(" limit ") + m.captured(2);
}

QStringList ParameterNames(const QString& statement)
{
    QStringList names;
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
        while (j < statement.size() && (statement.at(j).isLetterOrNumber() || statement.at(j) == u'_'))
            ++j;
        if (j > i + 1) {
            const QString name = statement.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names << name;
        }
        i = j - 1;
    }
    return names;
}

QString InsertStatement(const QString& table, const QStringList& columns)
{
    QStringList placeholders;
    for (const QString& c : columns)
        placeholders << u':' + c;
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
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" where ") + keys.join(QStringLiteral(" and "));
}

QString RenameSubcategoryStatement(const QString& user, const QString& category, const QString& oldName,
                                   const QString& newName)
{
    return QStringLiteral("update my_address  set child_name=") + QuoteText(newName) + QStringLiteral(" WHERE user=")
           + QuoteText(user) + QStringLiteral(" and main_name=") + QuoteText(category)
           + QStringLiteral(" and  child_name=") + QuoteText(oldName);
}

QString DeleteBookmarksStatement(const QList<qint64>& ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    return QStringLiteral("DELETE FROM my_address WHERE id in (") + numbers.join(u',') + u')';
}

QString FlaggedAddressesStatement(const QString& user, const QString& column)
{
    return QStringLiteral("select  user,address,yndz from my_address where (user=") + QuoteText(user)
           + QStringLiteral(") and (") + column + QStringLiteral("=True)");
}

QString BookmarkInsertStatement(bool everyColumn)
{
    if (everyColumn)
        return QStringLiteral(
            "insert into my_address (user, main_name, child_name, mylevel, name, address, number, mytime, bz, "
            "yndz, yncheck, ynright, other) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral("insert into my_address (user, main_name, child_name, name, address, mylevel, mytime) "
                          "values (?, ?, ?, ?, ?, ?, ?)");
}

QStringList SchemaStatements()
{
    // Lengths are checked by the engine as the declared sizes promise; booleans are 0/1,
    // times are text "yyyy-MM-dd hh:mm:ss" so that ordering by them is chronological.
    return {
        QStringLiteral("create table if not exists my_address ("
                       "id integer primary key autoincrement, "
                       "user varchar(20) not null check (length(user) <= 20), "
                       "main_name varchar(60) not null check (length(main_name) <= 60), "
                       "child_name varchar(50) not null check (length(child_name) <= 50), "
                       "name varchar(100) not null check (length(name) <= 100), "
                       "address varchar(200) not null check (length(address) <= 200), "
                       "bz varchar(80) check (length(bz) <= 80), "
                       "mylevel varchar(20) check (length(mylevel) <= 20), "
                       "number integer, "
                       "mytime datetime, "
                       "yndz integer default 0, "
                       "yncheck integer default 0, "
                       "ynright integer default 0, "
                       "other varchar(20) check (length(other) <= 20))"),
        QStringLiteral("create table if not exists dl_table ("
                       "qmruser varchar(20) check (length(qmruser) <= 20), "
                       "qmrpassword varchar(20) check (length(qmrpassword) <= 20))"),
        QStringLiteral("create index if not exists my_address_list on my_address (user, main_name, child_name)"),
        QStringLiteral("create index if not exists my_address_name on my_address (user, name)"),
        QStringLiteral("create index if not exists my_address_address on my_address (user, address)"),
        QStringLiteral("create index if not exists my_address_time on my_address (user, mytime)"),
    };
}

QString InsertUserStatement()
{
    return InsertStatement(QStringLiteral("dl_table"), {QStringLiteral("qmruser"), QStringLiteral("qmrpassword")});
}

QString ExportChoicesStatement()
{
    return QStringLiteral(
        "select distinct main_name, child_name from my_address where user=:user order by main_name, child_name");
}

namespace {

// The pairs first..last joined by "or" as a balanced tree: a flat chain nests one level per
// term, and the engine refuses expressions nested about a thousand levels deep.
QString AnyChoice(int first, int last)
{
    if (first == last)
        return QString(QStringLiteral("(main_name=:p") + QString::number(2 * first)
                       + QStringLiteral(" and child_name=:p") + QString::number(2 * first + 1) + u')');
    const int middle = first + (last - first) / 2;
    return QString(u'(' + AnyChoice(first, middle) + QStringLiteral(" or ") + AnyChoice(middle + 1, last) + u')');
}

}  // namespace

QString ExportRowsStatement(int choiceCount)
{
    QString text = QStringLiteral("select * from my_address where user=:user");
    if (choiceCount > 0)
        text += QString(QStringLiteral(" and ") + AnyChoice(0, choiceCount - 1));
    // The id keeps the rows of one subcategory in the order they were stored.
    text += QStringLiteral(" order by main_name, child_name, id");
    return text;
}

}  // namespace varnelo::sql
