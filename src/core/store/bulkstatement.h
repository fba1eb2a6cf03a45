#pragma once
// One statement run for many rows in batches of transactions, straight through the engine.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

class Connection;

// One statement run for many rows: the fast path for imports. The rows are committed in batches
// (the connection's WriteBatch), so a long import never shuts other writers out for long and
// the batches committed before a failure stay. Parameters are positional, counted from 1.
class BulkStatement {
public:
    explicit BulkStatement(Connection& db);
    // Rolls back nothing: rows stepped before are committed when commit() was not called.
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    // Prepares the statement; the first step takes the write lock.
    Status prepare(const QString& statement);
    void bindText(int index, const QString& value);
    void bindInteger(int index, qint64 value);
    void bindNull(int index);
    // Runs the statement once with the bound values, then clears them; commits the batch when it
    // is full. A failed commit of a batch is the step's error and loses that batch only.
    Status step();
    Status commit();
    // The rows whose batches were committed.
    int committed() const;

private:
    struct Native;
    Native* native_ = nullptr;
    Connection& db_;
};

}  // namespace varnelo
