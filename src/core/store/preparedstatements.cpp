/*
 * Keeps prepared SQLite statements, keyed by their text, for a single database handle and up to a
 * capacity. take hands out a kept statement, removing it so a nested run of the same text prepares
 * a second one, or prepares a new one. giveBack resets it, clears its bindings and keeps it as
 * most recently used, finalizing the oldest beyond capacity. A new handle passed to take finalizes
 * everything kept for the old one.
 */
#include "core/store/preparedstatements.h"

#include <sqlite3.h>

namespace varnelo {

sqlite3_stmt* PreparedStatements::take(sqlite3* handle, const QByteArray& text, int& result)
{
    if (handle != handle_) {
        clear();
        handle_ = handle;
    }
    result = SQLITE_OK;
    // Searching from the newest end reuses the most recently given-back copy of the text.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->text == text) {
            sqlite3_stmt* statement = it->statement;
            kept_.erase(std::next(it).base());
            return statement;
        }
    }
    sqlite3_stmt* statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused many times.
    result = sqlite3_prepare_v3(handle, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                &statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void PreparedStatements::giveBack(const QByteArray& text, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // A statement that failed keeps its error until reset; either way it starts clean next time.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A statement of another handle, given back after take switched handles, is finalized rather
    // than kept.
    if (sqlite3_db_handle(statement) != handle_) {
        sqlite3_finalize(statement);
        return;
    }
    kept_.push_back({text, statement});
    if (static_cast<int>(kept_.size()) > capacity_) {
        sqlite3_finalize(kept_.front().statement);
        kept_.erase(kept_.begin());
    }
}

void PreparedStatements::clear()
{
    for (const Kept& k : kept_)
        sqlite3_finalize(k.statement);
    kept_.clear();
    handle_ = nullptr;
}

}  // namespace varnelo
