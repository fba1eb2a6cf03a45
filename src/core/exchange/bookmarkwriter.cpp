/*
 * Stores imported bookmarks through one prepared bulk insert statement. The caller calls begin,
 * then add for each bookmark while goOn allows it, then finish, which commits and merges the
 * commit status with any failure that stopped the import. The Engine holding the statement exists
 * only between begin and commit; add refuses to run without it, and the destructor commits
 * whatever is still pending. The column set chosen at construction decides which insert statement
 * is prepared and which parameter positions add binds.
 */
#include "core/exchange/bookmarkwriter.h"

#include "core/store/bulkstatement.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"

namespace varnelo {

struct BookmarkWriter::Engine {
    explicit Engine(Connection& db) : statement(db) {}
    BulkStatement statement;
};

// A blank or whitespace-only address rejects the entry and counts it; a blank title takes the
// address, so title "  " with address "a.org" becomes "a.org".
bool TakeAsBookmark(QString& title, const QString& address, SkippedLinks& skipped)
{
    if (address.trimmed().isEmpty()) {
        ++skipped.withoutAddress;
        return false;
    }
    if (title.trimmed().isEmpty())
        title = address;
    return true;
}

BookmarkWriter::BookmarkWriter(Connection& db, WrittenColumns columns) : db_(db), columns_(columns) {}

BookmarkWriter::~BookmarkWriter()
{
    // Rows added without an explicit commit are still committed here; the status is dropped.
    if (engine_)
        (void)engine_->statement.commit();
}

Status BookmarkWriter::begin()
{
    if (!db_.isOpen())
        return makeError(QStringLiteral("The database is not open"));
    engine_ = std::make_unique<Engine>(db_);
    return engine_->statement.prepare(sql::BookmarkInsertStatement(columns_ == WrittenColumns::All));
}

namespace {

// A missing text is stored as empty text, not as a missing value.
void BindText(BulkStatement& s, int index, const QString& text)
{
    s.bindText(index, text.isNull() ? QStringLiteral("") : text);
}

void BindFlag(BulkStatement& s, int index, const std::optional<bool>& flag)
{
    // Flags are stored as 1 or 0, and an unknown flag as NULL.
    if (flag)
        s.bindInteger(index, *flag ? 1 : 0);
    else
        s.bindNull(index);
}

void BindTime(BulkStatement& s, int index, const std::optional<QDateTime>& time)
{
    if (time)
        s.bindText(index, time->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    else
        s.bindNull(index);
}

}  // namespace

Status BookmarkWriter::add(const QString& user, const BookmarkFields& f)
{
    if (!engine_)
        return makeError(QStringLiteral("The import has not begun"));
    BulkStatement& s = engine_->statement;
    BindText(s, 1, user);
    BindText(s, 2, f.category);
    BindText(s, 3, f.subcategory);
    // The full set binds 13 parameters; the short set binds 8 with title and address before
    // rating, matching the statement that begin prepared.
    if (columns_ == WrittenColumns::All) {
        BindText(s, 4, f.rating);
        BindText(s, 5, f.title);
        BindText(s, 6, f.address);
        if (f.visits)
            s.bindInteger(7, *f.visits);
        else
            s.bindNull(7);
        BindTime(s, 8, f.visited);
        BindText(s, 9, f.description);
        BindFlag(s, 10, f.subscribed);
        BindFlag(s, 11, f.marked);
        BindFlag(s, 12, f.ynright);
        // Unlike BindText, an empty "other" is stored as NULL rather than as empty text.
        if (f.other.isEmpty())
            s.bindNull(13);
        else
            s.bindText(13, f.other);
    } else {
        BindText(s, 4, f.title);
        BindText(s, 5, f.address);
        BindText(s, 6, f.rating);
        BindTime(s, 7, f.visited);
        // A link without a description leaves the column unset, as a bookmark saved without one.
        if (f.description.isEmpty())
            s.bindNull(8);
        else
            s.bindText(8, f.description);
    }
    Status st = s.step();
    // Only rows that stepped successfully are counted; this count is what goOn passes to the
    // progress callback.
    if (st.ok())
        ++added_;
    return st;
}

Status BookmarkWriter::commit()
{
    // Without an engine there is nothing to commit, so finish after a failed begin or a second
    // commit returns success.
    if (!engine_)
        return {};
    Status st = engine_->statement.commit();
    // The count is read before the statement is dropped, because finish reports it as stored.
    committed_ = engine_->statement.committed();
    engine_.reset();
    return st;
}

bool BookmarkWriter::goOn(const ImportProgress& progress)
{
    // Once the callback returns false, the import stays cancelled and the callback is not called
    // again.
    if (progress && !cancelled_ && !progress(added_))
        cancelled_ = true;
    return !cancelled_;
}

ImportOutcome BookmarkWriter::finish(const Status& failure, int failedLine)
{
    ImportOutcome out;
    const Status committed = commit();
    out.stored = committed_;
    out.cancelled = cancelled_;
    out.status = committed.ok() ? failure : committed;
    if (!failure.ok() && committed.ok())
        out.stoppedAtLine = failedLine;
    return out;
}

}  // namespace varnelo
