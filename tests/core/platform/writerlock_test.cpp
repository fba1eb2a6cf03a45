/*
 * Checks WriterLock on the program folder. Shared holders coexist, and an Alone acquire fails
 * while any share is held, and the other way round. Each refusal's message says which kind of
 * holder is in the way. A timeout of 0 makes every acquire give up at once instead of waiting.
 */
#include "core/platform/writerlock.h"

#include "support/environment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Writers share the lock; the one who replaces the database holds it alone, and only once the
// writers are gone.
TEST(WriterLockTest, WritersShareItAndARestoreHoldsItAlone)
{
    TestEnvironment env;
    ASSERT_TRUE(QDir().mkpath(env.programFolder()));
    WriterLock import(env.programFolder()), edit(env.programFolder()), restore(env.programFolder());
    ASSERT_TRUE(import.acquire(WriterLock::Sharing::Shared, 0).ok());
    ASSERT_TRUE(edit.acquire(WriterLock::Sharing::Shared, 0).ok());

    const Status refused = restore.acquire(WriterLock::Sharing::Alone, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("Another program is writing to")))
        << refused.message().toStdString();
    // A refused acquire leaves the lock not held, so nothing needs releasing.
    EXPECT_FALSE(restore.held());

    import.release();
    edit.release();
    // Alone succeeds only after both shared holders have released.
    ASSERT_TRUE(restore.acquire(WriterLock::Sharing::Alone, 0).ok());
    const Status waiting = import.acquire(WriterLock::Sharing::Shared, 0);
    ASSERT_FALSE(waiting.ok());
    EXPECT_TRUE(waiting.message().startsWith(QStringLiteral("A restore is replacing the database")))
        << waiting.message().toStdString();
    restore.release();
    EXPECT_TRUE(import.acquire(WriterLock::Sharing::Shared, 0).ok());
}

}  // namespace
