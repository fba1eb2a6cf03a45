#pragma once
// Prepared statements kept between runs of the same text, so a statement run again and again
// (one per tray submenu, a search typed letter by letter) is parsed once. A statement is taken
// out while it runs and given back reset, so a run inside another of the same text prepares its own.
#include <QByteArray>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace varnelo {

class PreparedStatements {
public:
    explicit PreparedStatements(int capacity = 32) : capacity_(capacity) {}
    ~PreparedStatements() { clear(); }
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // A statement for `text`, kept or newly prepared; null with the engine's code in `result`.
    sqlite3_stmt* take(sqlite3* handle, const QByteArray& text, int& result);
    // Resets the statement and keeps it for the next run; the least recently used one beyond
    // the capacity is finalized.
    void giveBack(const QByteArray& text, sqlite3_stmt* statement);
    // Finalizes every kept statement: the database cannot close while one is left.
    void clear();

private:
    struct Kept {
        QByteArray text;
        sqlite3_stmt* statement;
    };
    int capacity_;
    sqlite3* handle_ = nullptr;  // the database the kept statements belong to
    std::vector<Kept> kept_;     // the most recently used last
};

}  // namespace varnelo
