#pragma once
// One statement run for many rows inside one transaction, straight through the engine.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

class Connection;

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

}  // namespace varnelo
