/*
 * Holds a whole fetched result in a RowTable and gives it a current row, bof/eof flags and an edit
 * buffer. open fetches through Connection::fetch and indexes the column names in lower case. edit
 * and append fill a buffer row that cell reads instead of the stored row, and setValue converts
 * values with toStorage and marks their columns changed. post writes only the changed columns with
 * an insert or update built from TableInfo, then puts the buffer into the RowTable. recordChanged
 * is emitted on each move or store unless controls are suspended.
 */
#include "core/store/resultset.h"

#include "core/store/connection.h"
#include "core/store/enginefailure.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace varnelo {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The engine's reason, in words where a person can act on it (another program writing, a full
// disk, a folder that cannot be written).
QString engineMessage(const QSqlQuery& q)
{
    // Prefers the driver's database text and falls back to the full error text; a native code that
    // is not a number leaves the text as is.
    QString text = q.lastError().databaseText().trimmed();
    if (text.isEmpty())
        text = q.lastError().text().trimmed();
    bool isCode = false;
    const int code = q.lastError().nativeErrorCode().toInt(&isCode);
    return isCode ? WriteFailureInWords(code, text) : text;
}

bool isEmptyValue(const QVariant& v)
{
    // Only null and empty text count as empty; 0 and false are values.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

TableInfo TableInfo::bookmarks()
{
    namespace B = schema::bookmark;
    // Bookmarks are identified by B::kId, which the engine also generates on insert.
    return {B::kTable, {B::kId}, {B::kUser, B::kCategory, B::kSubcategory, B::kTitle, B::kAddress}, B::kId};
}

TableInfo TableInfo::users()
{
    namespace U = schema::user;
    // Users are identified by name and password together; with no generated key, nothing is copied
    // back after an insert.
    return {U::kTable, {U::kName, U::kPassword}, {U::kName}, QString()};
}

ResultSet::ResultSet(Connection& connection, TableInfo table, QObject* parent)
    : QObject(parent), connection_(connection), table_(std::move(table))
{
}

void ResultSet::setStatement(const QString& statement)
{
    statement_ = statement;
}

void ResultSet::setParameter(const QString& name, const QVariant& value)
{
    parameters_.insert(name, value);
}

Status ResultSet::open()
{
    if (isOpen())
        return {};
    Result<RowTable> fetched = connection_.fetch(statement_, parameters_);
    // On failure the set stays Closed with its old rows cleared by the last close.
    if (!fetched.ok())
        return fetched.error();
    rows_ = std::move(fetched).value();
    index_.clear();
    // Lower-case keys make columnIndex ignore case: "Name" and "name" find the same column.
    for (int i = 0; i < rows_.columnCount(); ++i)
        index_.insert(rows_.columns().at(i).toLower(), i);
    state_ = State::Browse;
    current_ = 0;
    // After opening, current is 0 even for an empty result; eof is true only when there are no
    // rows.
    bof_ = true;
    eof_ = rows_.isEmpty();
    emit opened();
    notifyRecordChange();
    return {};
}

void ResultSet::close()
{
    // Closing a closed set emits nothing.
    if (!isOpen())
        return;
    state_ = State::Closed;
    rows_.clear();
    buffer_.clear();
    current_ = 0;
    eof_ = bof_ = true;
    emit closed();
    notifyRecordChange();
}

void ResultSet::setCurrent(qsizetype row)
{
    // Moving away from an edit or insert discards the buffer through cancel, so unsaved values are
    // lost.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // recordChanged is emitted only when the row index actually changes.
    const bool moved = row != current_;
    current_ = row;
    if (moved)
        notifyRecordChange();
}

void ResultSet::first()
{
    bof_ = true;
    eof_ = rows_.isEmpty();
    setCurrent(0);
}

void ResultSet::last()
{
    eof_ = rows_.isEmpty();
    bof_ = rows_.isEmpty();
    setCurrent(rows_.isEmpty() ? 0 : recordCount() - 1);
}

void ResultSet::next()
{
    bof_ = false;
    // At the last row next sets eof and stays put. With 3 rows, first() reads row 0, and two
    // next() calls reach row 2. The third sets eof, so a first/!eof/next loop visits each row
    // once.
    if (current_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    setCurrent(current_ + 1);
}

void ResultSet::prior()
{
    eof_ = rows_.isEmpty();
    // At row 0 prior sets bof and stays put.
    if (current_ == 0) {
        bof_ = true;
        return;
    }
    setCurrent(current_ - 1);
}

bool ResultSet::moveTo(int row)
{
    // An out-of-range row leaves the position and flags unchanged.
    if (row < 0 || row >= recordCount())
        return false;
    eof_ = bof_ = false;
    setCurrent(row);
    return true;
}

int ResultSet::columnIndex(const QString& column) const
{
    return index_.value(column.toLower(), -1);
}

QVariant ResultSet::cell(int column) const
{
    // An unknown column (index -1) reads as null, which text, integer and boolean turn into "", 0
    // and false.
    if (column < 0)
        return {};
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.value(column);
    return rows_.value(static_cast<int>(current_), column);
}

QVariant ResultSet::value(const QString& column) const
{
    return cell(columnIndex(column));
}

QString ResultSet::text(const QString& column) const
{
    const QVariant v = cell(columnIndex(column));
    return v.isNull() ? QString() : v.toString();
}

qint64 ResultSet::integer(const QString& column) const
{
    const QVariant v = cell(columnIndex(column));
    return v.isNull() ? 0 : v.toLongLong();
}

bool ResultSet::boolean(const QString& column) const
{
    const QVariant v = cell(columnIndex(column));
    if (v.isNull())
        return false;
    // Any case of "true", or text that converts to a non-zero number, is true; "1" is true and
    // "yes" is false.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || v.toLongLong() != 0;
    return v.toLongLong() != 0;
}

QDateTime ResultSet::dateTime(const QString& column) const
{
    const QVariant v = cell(columnIndex(column));
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString();
    // Stored text is tried in kTimeFormat first, then as ISO; text matching neither gives an
    // invalid QDateTime.
    QDateTime t = QDateTime::fromString(s, kTimeFormat);
    return t.isValid() ? t : QDateTime::fromString(s, Qt::ISODate);
}

QVariant ResultSet::valueAt(int row, int column) const
{
    // Only the current row during an edit or insert shows the buffer; other rows show stored
    // values.
    if (row == current_ && (state_ == State::Edit || state_ == State::Insert))
        return cell(column);
    return rows_.value(row, column);
}

QVariant ResultSet::toStorage(const QVariant& value)
{
    // Booleans become 1/0, date-times become text in kTimeFormat, and a date becomes the text of
    // its start of day; other values pass unchanged.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime: return value.toDateTime().toString(kTimeFormat);
    case QMetaType::QDate: return value.toDate().startOfDay().toString(kTimeFormat);
    default: return value;
    }
}

void ResultSet::append()
{
    if (!isOpen())
        return;
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // Remembered so that cancel returns to the row that was current before the insert.
    beforeInsert_ = current_;
    // The new row starts with every column null and unchanged; current_ is not moved until post.
    buffer_ = QVariantList(rows_.columnCount());
    changed_.assign(static_cast<size_t>(rows_.columnCount()), false);
    state_ = State::Insert;
    notifyRecordChange();
}

Status ResultSet::edit()
{
    // Calling edit during an edit or insert succeeds without touching the buffer.
    if (state_ == State::Edit || state_ == State::Insert)
        return {};
    if (!isOpen() || rows_.isEmpty())
        return makeError(QStringLiteral("There is no current row to edit."));
    if (table_.name.isEmpty())
        return makeError(QStringLiteral("This list cannot be changed."));
    buffer_ = rows_.row(static_cast<int>(current_));
    // The original values supply the key parameters in post, so a row whose key was edited is
    // still found.
    original_ = buffer_;
    changed_.assign(static_cast<size_t>(rows_.columnCount()), false);
    state_ = State::Edit;
    return {};
}

void ResultSet::setValue(const QString& column, const QVariant& value)
{
    const int i = columnIndex(column);
    if (i < 0)
        return;
    // In Browse, setValue starts an edit itself; if edit fails (no row, no table) the value is
    // dropped, and in Closed state it is ignored.
    if (state_ == State::Browse && !edit().ok())
        return;
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    buffer_[i] = toStorage(value);
    changed_[static_cast<size_t>(i)] = true;
}

QStringList ResultSet::missingRequiredColumns() const
{
    QStringList missing;
    if (state_ != State::Edit && state_ != State::Insert)
        return missing;
    for (const QString& required : table_.requiredColumns) {
        const int i = columnIndex(required);
        // A required column absent from the result also counts as missing.
        if (i < 0 || isEmptyValue(buffer_.at(i)))
            missing << required;
    }
    return missing;
}

Status ResultSet::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return {};
    if (table_.name.isEmpty())
        return makeError(QStringLiteral("This list cannot be changed."));
    if (const QStringList missing = missingRequiredColumns(); !missing.isEmpty())
        return makeError(QStringLiteral("Field '%1' requires a value.").arg(missing.first()));

    QStringList written;
    const QStringList& columns = rows_.columns();
    for (int i = 0; i < columns.size(); ++i) {
        // The generated key is never written. On insert, null values are skipped so the engine's
        // defaults apply; on edit, a value changed to null is written as null.
        const bool generated = columns.at(i).compare(table_.generatedKey, Qt::CaseInsensitive) == 0;
        if (changed_[static_cast<size_t>(i)] && !generated && (state_ == State::Edit || !buffer_.at(i).isNull()))
            written << columns.at(i);
    }
    if (written.isEmpty()) {
        // An edit that changed nothing returns to Browse without running a statement.
        if (state_ == State::Edit) {
            state_ = State::Browse;
            return {};
        }
    }

    QSqlQuery q(connection_.database());
    const bool inserting = state_ == State::Insert;
    const QString text = inserting ? sql::InsertStatement(table_.name, written)
                                   : sql::UpdateStatement(table_.name, written, table_.keyColumns);
    if (!q.prepare(sql::ApplyDialect(text)))
        return makeError(engineMessage(q));
    for (const QString& c : written)
        q.bindValue(u':' + c, buffer_.at(columnIndex(c)));
    if (!inserting)
        for (const QString& k : table_.keyColumns)
            q.bindValue(QStringLiteral(":key_") + k, original_.value(columnIndex(k)));
    if (!q.exec())
        return makeError(engineMessage(q));
    // An update that touches no row or several is refused; the state stays Edit with the buffer,
    // so the caller can cancel or retry.
    if (!inserting && q.numRowsAffected() != 1)
        return makeError(QStringLiteral("The row could not be stored: it was changed or deleted meanwhile."));

    if (inserting) {
        const int key = columnIndex(table_.generatedKey);
        // The engine's new key is copied into the generated column of the buffer before the row is
        // stored.
        if (key >= 0)
            buffer_[key] = q.lastInsertId();
        // The inserted row is appended at the end, whatever the statement's order, and becomes
        // current.
        rows_.appendRow(buffer_);
        state_ = State::Browse;
        current_ = recordCount() - 1;
        eof_ = bof_ = false;
        emit rowAppended(static_cast<int>(current_));
    } else {
        rows_.replaceRow(static_cast<int>(current_), buffer_);
        state_ = State::Browse;
        emit rowChanged(static_cast<int>(current_));
    }
    buffer_.clear();
    notifyRecordChange();
    return {};
}

void ResultSet::showStoredValues(const QVariantMap& values)
{
    // Only in Browse with rows; unknown column names are skipped and nothing is written to the
    // database.
    if (rows_.isEmpty() || state_ != State::Browse)
        return;
    QVariantList row = rows_.row(static_cast<int>(current_));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const int c = columnIndex(it.key()); c >= 0)
            row[c] = it.value();
    rows_.replaceRow(static_cast<int>(current_), row);
    emit rowChanged(static_cast<int>(current_));
    notifyRecordChange();
}

void ResultSet::cancel()
{
    // Insert returns to the row remembered by append; an edit just drops the buffer.
    if (state_ == State::Insert) {
        state_ = State::Browse;
        current_ = beforeInsert_;
        buffer_.clear();
        notifyRecordChange();
    } else if (state_ == State::Edit) {
        state_ = State::Browse;
        buffer_.clear();
        notifyRecordChange();
    }
}

bool ResultSet::locate(const QStringList& columns, const QVariantList& values)
{
    QList<int> at;
    for (const QString& c : columns) {
        const int i = columnIndex(c);
        if (i < 0)
            return false;
        at << i;
    }
    for (int row = 0; row < recordCount(); ++row) {
        bool match = true;
        for (qsizetype k = 0; k < at.size() && match; ++k) {
            const QVariant have = rows_.value(row, at[k]);
            // Both sides are compared as text after toStorage, so true matches a stored 1. A
            // stored null matches a wanted null or empty text, and a missing value in the list
            // counts as null.
            const QVariant want = toStorage(values.value(k));
            match = have.isNull() ? isEmptyValue(want) : have.toString() == want.toString();
        }
        if (match) {
            eof_ = bof_ = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

bool ResultSet::gotoBookmark(Bookmark bookmark)
{
    // A bookmark is only a row index, checked against the current row count.
    return moveTo(static_cast<int>(bookmark));
}

void ResultSet::disableControls()
{
    // Suspension nests: each disableControls needs its own enableControls.
    ++suspended_;
}

void ResultSet::enableControls()
{
    // An extra enable at zero is ignored; the last one emits recordChanged once, even if nothing
    // moved.
    if (suspended_ > 0 && --suspended_ == 0)
        emit recordChanged();
}

void ResultSet::notifyRecordChange()
{
    if (suspended_ == 0)
        emit recordChanged();
}

Status FillListFromColumn(QStringList& list, ResultSet& set, const QString& column)
{
    // The list is cleared even when opening fails.
    list.clear();
    // An already open set is not re-read, so its earlier rows fill the list.
    Status st = set.open();
    if (!st.ok())
        return st;
    set.disableControls();
    // The loop leaves the set at its last row with eof set, and resuming controls emits one
    // recordChanged.
    for (set.first(); !set.eof(); set.next())
        list << set.text(column);
    set.enableControls();
    return {};
}

}  // namespace varnelo
