#pragma once
// A result set with a current row, edit and insert states, post and cancel, locate,
// remembered rows and suspendable bound controls: the data objects of the main window.
#include "core/common/result.h"
#include "core/store/rowtable.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace varnelo {

class Connection;

// Which table a result set writes to, and what identifies and is required of its rows.
struct TableInfo {
    QString name;
    QStringList keyColumns;       // identify a row for an edit
    QStringList requiredColumns;  // refused when empty on post
    QString generatedKey;         // assigned by the engine on insert

    static TableInfo bookmarks();  // my_address
    static TableInfo users();      // dl_table
};

class ResultSet : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };
    using Bookmark = qsizetype;  // a remembered row

    // A result set without a table is read-only.
    explicit ResultSet(Connection& connection, TableInfo table = {}, QObject* parent = nullptr);

    void setStatement(const QString& statement);
    QString statement() const { return statement_; }
    void setParameter(const QString& name, const QVariant& value);
    QVariant parameter(const QString& name) const { return parameters_.value(name); }

    // Opening an open set changes nothing; close and open again to re-read.
    Status open();
    void close();
    bool isOpen() const { return state_ != State::Closed; }
    State state() const { return state_; }

    int recordCount() const { return rows_.rowCount(); }
    int recNo() const { return rows_.isEmpty() ? 0 : static_cast<int>(current_) + 1; }  // 1-based
    int currentRow() const { return rows_.isEmpty() ? -1 : static_cast<int>(current_); }
    bool isEmpty() const { return rows_.isEmpty(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);  // 0-based

    QStringList columns() const { return rows_.columns(); }
    int columnIndex(const QString& column) const;

    // Values of the current row; a missing value reads as empty text, 0 or false.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    qint64 integer(const QString& column) const;
    bool boolean(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    // Any row, for views that draw the set without moving its current row.
    QVariant valueAt(int row, int column) const;

    void append();
    Status edit();
    void setValue(const QString& column, const QVariant& value);
    // The table's required columns that the row being edited or inserted leaves empty; post
    // refuses such a row.
    QStringList missingRequiredColumns() const;
    Status post();
    // Values the store already holds for the current row, shown without writing them again.
    void showStoredValues(const QVariantMap& values);
    void cancel();

    // Makes current the first row whose named columns equal the values (whole values).
    bool locate(const QStringList& columns, const QVariantList& values);

    Bookmark bookmark() const { return static_cast<Bookmark>(current_); }
    bool gotoBookmark(Bookmark bookmark);

    // While suspended, moving through the set tells nobody; resuming tells once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return suspended_ > 0; }

    qsizetype memoryUsed() const { return rows_.memoryUsed(); }

    // Values as the engine stores them: flags 0/1, times as sortable text.
    static QVariant toStorage(const QVariant& value);

signals:
    void opened();
    void closed();
    void rowAppended(int row);
    void rowChanged(int row);
    void recordChanged();  // the current row moved or its values were stored

private:
    void setCurrent(qsizetype row);
    void notifyRecordChange();
    QVariant cell(int column) const;

    Connection& connection_;
    TableInfo table_;
    QString statement_;
    QVariantMap parameters_;
    QHash<QString, int> index_;  // lower-case name to column
    RowTable rows_;
    qsizetype current_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    State state_ = State::Closed;
    QVariantList buffer_;    // the row being edited or inserted
    QVariantList original_;  // its values before the edit, to find it again
    std::vector<bool> changed_;
    qsizetype beforeInsert_ = 0;
    int suspended_ = 0;
};

// Clears the list, opens the set when closed and appends the column's text of every row.
// The set stays open; the caller closes it.
Status FillListFromColumn(QStringList& list, ResultSet& set, const QString& column);

}  // namespace varnelo
