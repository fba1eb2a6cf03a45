#pragma once
// New bookmark rows written in bulk: one prepared statement, one transaction.
#include "core/common/result.h"
#include "core/exchange/textformat.h"

#include <functional>
#include <memory>

namespace varnelo {

class Connection;

// Which columns a new row sets; the others take the database's defaults.
enum class WrittenColumns {
    All,   // every column of a text line
    Link,  // user, category, subcategory, title, address, rating and time
};

// Calls back with the number of rows stored so far; answering false stops the import and
// keeps those rows.
using ImportProgress = std::function<bool(int stored)>;

struct ImportOutcome {
    int stored = 0;
    bool cancelled = false;
    bool unreadable = false;  // the source could not be read; nothing was stored
    Status status;            // why the import stopped early, when it did
};

class BookmarkWriter {
public:
    explicit BookmarkWriter(Connection& db, WrittenColumns columns = WrittenColumns::All);
    // Keeps what was added when commit() was never called: stored rows are never dropped.
    ~BookmarkWriter();
    BookmarkWriter(const BookmarkWriter&) = delete;
    BookmarkWriter& operator=(const BookmarkWriter&) = delete;

    // Starts the transaction and prepares the statement.
    Status begin();
    // A refused row leaves the rows before it in place; the caller commits them.
    Status add(const QString& user, const BookmarkFields& fields);
    Status commit();
    int added() const { return added_; }
    // Tells the count so far; false once the answer was to stop.
    bool goOn(const ImportProgress& progress);
    // Ends an import: keeps whatever was stored before a refused row or a cancel, and tells how
    // it went. A failed commit stores nothing and is the outcome's error.
    ImportOutcome finish(const Status& failure);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    Connection& db_;
    WrittenColumns columns_;
    int added_ = 0;
    bool cancelled_ = false;
};

}  // namespace varnelo
