#pragma once
// New bookmark rows written in bulk: one prepared statement, committed in batches.
#include "core/common/result.h"
#include "core/exchange/importoutcome.h"
#include "core/exchange/textformat.h"

#include <functional>
#include <memory>

namespace varnelo {

class Connection;

// Which columns a new row sets; the others take the database's defaults.
enum class WrittenColumns {
    All,   // every column of a text line
    Link,  // user, category, subcategory, title, address, rating, time and description
};

// Calls back with the number of rows stored so far; answering false stops the import and
// keeps those rows.
using ImportProgress = std::function<bool(int stored)>;

// The rule of every import: an entry without an address is no bookmark and is counted as
// skipped; one without a title is titled with its address. False when the entry is skipped.
bool TakeAsBookmark(QString& title, const QString& address, SkippedLinks& skipped);

class BookmarkWriter {
public:
    explicit BookmarkWriter(Connection& db, WrittenColumns columns = WrittenColumns::All);
    // Keeps what was added when commit() was never called: stored rows are never dropped.
    ~BookmarkWriter();
    BookmarkWriter(const BookmarkWriter&) = delete;
    BookmarkWriter& operator=(const BookmarkWriter&) = delete;

    // Prepares the statement; the rows are committed in batches as they come.
    Status begin();
    // A refused row leaves the rows before it in place; the caller commits them.
    Status add(const QString& user, const BookmarkFields& fields);
    Status commit();
    int added() const { return added_; }
    // Tells the count so far; false once the answer was to stop.
    bool goOn(const ImportProgress& progress);
    // Ends an import: keeps whatever was stored before a refused row or a cancel, and tells how
    // it went. A failed commit of the last batch loses that batch only and is the outcome's error.
    ImportOutcome finish(const Status& failure, int failedLine = 0);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    Connection& db_;
    WrittenColumns columns_;
    int added_ = 0;
    int committed_ = 0;
    bool cancelled_ = false;
};

}  // namespace varnelo
