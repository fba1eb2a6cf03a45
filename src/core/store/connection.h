#pragma once
// The one connection to the bookmark database. This file and the dialect are the only
// places that know which engine sits behind it.
#include "core/common/result.h"
#include "core/store/rowtable.h"

#include <QSqlDatabase>
#include <QString>

namespace varnelo {

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database file; opening an open connection changes nothing. A missing file,
    // or one that is not a database, is an error and is left untouched.
    Status open(const QString& databaseFile);
    bool isOpen() const;
    void close();
    QString databaseFile() const { return file_; }

    QSqlDatabase database() const;

    // Runs a statement that returns no rows (the command object of the window).
    Status execute(const QString& statement);
    Status execute(const QString& statement, const QVariantMap& parameters);

    // Runs a statement that returns rows and gives all of them. Parameters are bound by name
    // (without the colon); names the statement does not use are ignored.
    Result<RowTable> fetch(const QString& statement, const QVariantMap& parameters) const;

    // Makes `like` ignore case for every script, not only for ASCII letters.
    static Status registerTextFunctions(QSqlDatabase& db);

private:
    QString name_;
    QString file_;
};

// One statement run for many rows inside one transaction: the fast path for imports.
// Parameters are positional, counted from 1.
class BulkStatement {
public:
    explicit BulkStatement(Connection& db);
    // Rolls back nothing: rows stepped before are committed when commit() was not called.
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    // Begins the transaction and prepares the statement.
    Status prepare(const QString& statement);
    void bindText(int index, const QString& value);
    void bindInteger(int index, qint64 value);
    void bindNull(int index);
    // Runs the statement once with the bound values, then clears them.
    Status step();
    Status commit();

private:
    struct Native;
    Native* native_ = nullptr;
    Connection& db_;
};

// Lays out an empty bookmark database in `file` (tables, indexes, the administrator).
// An existing file is never touched.
Status CreateDatabase(const QString& file);

}  // namespace varnelo
