/*
 * Turns lines of bookmark text into rows of the my_address table, and reads and writes such text
 * files. ImportBookmarkLines trims each line with TrimControl, parses it with FieldsFromLine and
 * lets the target's category and subcategory replace the parsed ones. It then inserts each row
 * through one prepared statement inside a single transaction, which is committed even after a
 * failed line or a cancel. ReadTextLines decodes a file as UTF-8, or as Latin-1 when that fails,
 * and splits it on CR, LF or CRLF. WriteBookmarkLines writes UTF-8 lines ending in CRLF through
 * QSaveFile, so the file on disk changes only when the whole write commits.
 */
#include "exchange/textimport.h"

#include "exchange/textformat.h"
#include "store/connection.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace varnelo {

namespace {

// The thirteen named placeholders here are exactly the ones Bind fills, so a column added or
// renamed must change in both places.
QString InsertBookmarkStatement()
{
    return QStringLiteral(
        "insert into my_address (user, main_name, child_name, mylevel, name, address, number, mytime, bz, "
        "yndz, yncheck, ynright, other) values (:user, :main_name, :child_name, :mylevel, :name, :address, "
        ":number, :mytime, :bz, :yndz, :yncheck, :ynright, :other)");
}

// A null QString binds as NULL; an empty field is empty text, not a missing value.
QVariant Text(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// An unset flag binds as NULL, and a set one as the integer 1 for true or 0 for false.
QVariant Flag(const std::optional<bool>& flag)
{
    return flag ? QVariant(*flag ? 1 : 0) : QVariant();
}

void Bind(QSqlQuery& query, const QString& user, const BookmarkFields& f)
{
    query.bindValue(QStringLiteral(":user"), Text(user));
    query.bindValue(QStringLiteral(":main_name"), Text(f.category));
    query.bindValue(QStringLiteral(":child_name"), Text(f.subcategory));
    query.bindValue(QStringLiteral(":mylevel"), Text(f.rating));
    query.bindValue(QStringLiteral(":name"), Text(f.title));
    query.bindValue(QStringLiteral(":address"), Text(f.address));
    // An unknown visit count binds as NULL, not as 0.
    query.bindValue(QStringLiteral(":number"), f.visits ? QVariant(*f.visits) : QVariant());
    // The visit time is stored as text in the fixed "yyyy-MM-dd hh:mm:ss" form, or as NULL when
    // the line gave none.
    query.bindValue(QStringLiteral(":mytime"),
                    f.visited ? QVariant(f.visited->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) : QVariant());
    query.bindValue(QStringLiteral(":bz"), Text(f.description));
    query.bindValue(QStringLiteral(":yndz"), Flag(f.subscribed));
    query.bindValue(QStringLiteral(":yncheck"), Flag(f.marked));
    query.bindValue(QStringLiteral(":ynright"), Flag(f.ynright));
    // Unlike the text columns bound through Text, an empty "other" binds as NULL rather than as
    // empty text.
    query.bindValue(QStringLiteral(":other"), f.other.isEmpty() ? QVariant() : QVariant(f.other));
}

Error LineError(int lineNumber, const QString& message)
{
    return makeError(QString(QStringLiteral("Line ") + QString::number(lineNumber) + QStringLiteral(": ") + message));
}

}  // namespace

// After each stored row, progress receives the running count; returning false stops the import
// with the rows so far kept and no error in the status.
ImportOutcome ImportBookmarkLines(Connection& db, const QStringList& lines, const ImportTarget& target,
                                  const std::function<bool(int stored)>& progress)
{
    ImportOutcome out;
    QSqlDatabase sql = db.database();
    if (!sql.isOpen()) {
        out.status = makeError(QStringLiteral("The database is not open"));
        return out;
    }
    // All rows go into one transaction, so they reach the database together at the commit below.
    if (!sql.transaction()) {
        out.status = makeError(sql.lastError().text());
        return out;
    }
    QSqlQuery query(sql);
    Status failure;
    // A statement that fails to prepare skips the loop, but the code still falls through to the
    // (empty) commit and then reports the prepare error.
    if (!query.prepare(InsertBookmarkStatement())) {
        failure = makeError(query.lastError().text());
    } else {
        for (int n = 0; n < lines.size(); ++n) {
            // Control characters are trimmed before the emptiness test, so a line holding only
            // such characters is skipped like a blank one.
            const QString line = TrimControl(lines.at(n));
            if (line.isEmpty())
                continue;
            Result<BookmarkFields> fields = FieldsFromLine(line);
            if (!fields) {
                failure = LineError(n + 1, fields.message());
                break;
            }
            BookmarkFields& f = fields.value();
            // A target category or subcategory always wins over what the line itself says.
            if (target.category)
                f.category = *target.category;
            if (target.subcategory)
                f.subcategory = *target.subcategory;
            // The same rule as for a bookmark saved by hand: these columns must hold something.
            if (f.category.isEmpty() || f.subcategory.isEmpty() || f.title.isEmpty() || f.address.isEmpty()) {
                failure = LineError(n + 1, QStringLiteral("a category, subcategory, title and address are required"));
                break;
            }
            // The same prepared query is rebound and re-executed for every line.
            Bind(query, target.user, f);
            if (!query.exec()) {
                failure = LineError(n + 1, query.lastError().text());
                break;
            }
            ++out.stored;
            // Cancelling is not a failure, so the status left in failure stays the default,
            // successful one.
            if (progress && !progress(out.stored))
                break;
        }
    }
    // The query's active result is released before the transaction is committed.
    query.finish();
    // Whatever was stored before a failure or a cancel is kept.
    if (!sql.commit()) {
        const QString reason = sql.lastError().text();
        sql.rollback();
        out.stored = 0;
        out.status = makeError(reason);
        return out;
    }
    // On a line failure, stored still counts the rows before that line, and those rows are
    // committed.
    out.status = failure;
    return out;
}

Result<QStringList> ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(QString(QStringLiteral("Unable to read ") + path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return makeError(QString(QStringLiteral("Unable to read ") + path));

    // A single invalid UTF-8 sequence anywhere makes the whole file decode as Latin-1, not just
    // the bad part.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);  // every byte is a Latin-1 character, so nothing is lost

    QStringList lines;
    qsizetype start = 0;
    // Each CR, LF or CRLF ends one line, so "a\r\nb\rc\n" gives "a", "b", "c", and "a\n\nb" gives
    // "a", "", "b" with the blank line kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a terminator is kept, while a trailing terminator adds no empty line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

Status WriteBookmarkLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    // One message serves every failure: opening, a short write and the commit.
    const Error failure = makeError(QString(QStringLiteral("Unable to write to ") + path));
    if (!file.open(QIODevice::WriteOnly))
        return failure;
    for (const QString& line : lines) {
        const QByteArray bytes = QString(line + QStringLiteral("\r\n")).toUtf8();
        if (file.write(bytes) != bytes.size()) {
            // Cancelling leaves any existing file at path untouched.
            file.cancelWriting();
            return failure;
        }
    }
    if (!file.commit())
        return failure;
    return {};
}

}  // namespace varnelo
