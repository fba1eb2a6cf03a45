#pragma once
// The one connection to the bookmark database. This file and the dialect are the only
// places that know which engine sits behind it.
#include "core/common/result.h"
#include "core/store/rowtable.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace varnelo {

class PreparedStatements;

// How a bulk write splits into transactions: between two batches another program's writes get in.
struct WriteBatch {
    int rows = 2000;
    int milliseconds = 200;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database file; opening an open connection changes nothing. A missing file,
    // or one that is not a database, is an error and is left untouched. A database of an older
    // schema is brought up to the current one in one transaction, or left as it was with the
    // reason; one of a newer schema than this program knows is refused unchanged.
    // A database whose file or folder cannot be written, or one asked for as ReadOnly, is opened
    // read-only: reading, searching, exporting and backing up work, and every write is refused
    // with kReadOnlyMessage.
    enum class Access { ReadWrite, ReadOnly };
    Status open(const QString& databaseFile, Access access = Access::ReadWrite);
    bool isOpen() const;
    bool isReadOnly() const { return readOnly_; }
    static QString readOnlyMessage() { return QStringLiteral("The program folder cannot be written"); }
    // Why a database that cannot be written is not opened when a program that did not close it
    // left changes in its write-ahead log: reading it without them would show an old state.
    static QString unfinishedLogMessage(const QString& databaseFile);
    void close();
    QString databaseFile() const { return file_; }

    QSqlDatabase database() const;
    // The engine's own handle, for the bulk path that goes around the driver; none when closed.
    sqlite3* nativeHandle() const;

    // How long a write waits for another program's transaction before it fails, unless set
    // otherwise for this connection.
    static constexpr int kWriteWaitMilliseconds = 10000;
    void setWriteWaitMilliseconds(int milliseconds);
    int writeWaitMilliseconds() const;
    // Called when a write starts to wait for another program's transaction; the wait is over
    // when the call that writes returns. The window shows the busy cursor meanwhile.
    void setWaitObserver(std::function<void()> observer);
    WriteBatch writeBatch() const { return writeBatch_; }
    void setWriteBatch(WriteBatch batch) { writeBatch_ = batch; }

    // Runs a statement that returns no rows (the command object of the window). A write that
    // waited in vain for another program says so in words, as do a full disk and a folder that
    // cannot be written.
    Status execute(const QString& statement);
    Status execute(const QString& statement, const QVariantMap& parameters);

    // Runs a statement that returns rows and gives all of them. Parameters are bound by name
    // (without the colon); names the statement does not use are ignored.
    Result<RowTable> fetch(const QString& statement, const QVariantMap& parameters) const;
    // The same, reading no further than the first `maxRows` rows: a list that shows a few rows
    // of a long result leaves the rest in the engine.
    Result<RowTable> fetch(const QString& statement, const QVariantMap& parameters, int maxRows) const;
    // The same, keeping only the named columns, in that order: a menu that shows a title leaves
    // the address and the description in the engine. A name the statement lacks is an error.
    Result<RowTable> fetchColumns(const QString& statement, const QVariantMap& parameters, const QStringList& columns,
                                  int maxRows = -1) const;

    // Makes `like` ignore case for every script, not only for ASCII letters, and gives the
    // statements the alphabetical collation their lists of names sort by.
    static Status registerTextFunctions(QSqlDatabase& db);

    struct WriteWait;

private:
    QString name_;
    QString file_;
    std::unique_ptr<PreparedStatements> prepared_;  // fetched statements, kept for their next run
    std::unique_ptr<WriteWait> wait_;
    WriteBatch writeBatch_;
    bool readOnly_ = false;
};

// Lays out an empty bookmark database in `file` (tables, indexes, the administrator) at the
// current schema version.
// An existing file is never touched.
Status CreateDatabase(const QString& file);

}  // namespace varnelo
