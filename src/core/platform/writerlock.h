#pragma once
// The program folder's lock among the command-line programs that write to it: every writing
// command shares it, a restore holds it alone, so that a restore never swaps the database under
// a running import.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

class WriterLock {
public:
    enum class Sharing {
        Shared,  // one of the writers
        Alone,   // the database is about to be replaced
    };

    explicit WriterLock(QString programFolder);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock, waiting up to `waitMilliseconds` for the holders that exclude it; says in
    // words why it could not.
    Status acquire(Sharing sharing, int waitMilliseconds);
    void release();
    bool held() const { return descriptor_ >= 0; }

    static QString fileName() { return QStringLiteral(".varnelo.writers"); }

private:
    QString folder_;
    int descriptor_ = -1;
};

}  // namespace varnelo
