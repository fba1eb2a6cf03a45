/*
 * Tests check that FolderLock lets only one object at a time hold the mark file in a program
 * folder, that heldElsewhere reports while it is held, and that the file goes away when the holder
 * lets go. A forked child takes the lock and exits without releasing it, so the later checks hinge
 * on the lock ending with its process, not on whether the file is still there.
 */
#include "core/platform/folderlock.h"

#include "support/environment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    // If the folder cannot be made, the test stops here rather than failing later for an unrelated
    // reason.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(env.programFolder())); }
    QString markFile() const { return env.programFolder() + FolderLock::fileName(); }

    TestEnvironment env;
};

TEST_F(FolderLockTest, OneHolderAtATimeAndTheMarkGoesWithIt)
{
    EXPECT_FALSE(FolderLock::heldElsewhere(env.programFolder()));
    {
        FolderLock running(env.programFolder());
        ASSERT_TRUE(running.acquire());
        EXPECT_TRUE(running.acquire());  // taking it twice is holding it
        EXPECT_TRUE(FolderLock::heldElsewhere(env.programFolder()));
        // A second object in the same process is refused while the first one holds, so the lock
        // belongs to an object, not to the process.
        FolderLock restore(env.programFolder());
        EXPECT_FALSE(restore.acquire());
        EXPECT_FALSE(restore.held());
    }
    // Leaving the block destroys running, and the mark file goes with it.
    EXPECT_FALSE(QFileInfo::exists(markFile()));
    FolderLock restore(env.programFolder());
    EXPECT_TRUE(restore.acquire());
}

// A program killed while it held the mark leaves the file; the mark itself went with the process.
TEST_F(FolderLockTest, AMarkLeftByAKilledProgramStandsInNobodysWay)
{
    // The lock object has to exist before fork so that the child has a copy; the child only calls
    // acquire on it.
    FolderLock killed(env.programFolder());  // made before the fork: the child only locks
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(killed.acquire() ? 0 : 1);  // ends without letting go
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // This makes sure the child really took the lock, so the checks below test a lock that was
    // left behind.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(markFile()));

    EXPECT_FALSE(FolderLock::heldElsewhere(env.programFolder()));
    FolderLock next(env.programFolder());
    EXPECT_TRUE(next.acquire());
}

TEST_F(FolderLockTest, AFolderThatDoesNotExistIsNotHeldByAnyone)
{
    const QString missing = env.root() + QStringLiteral("missing/");
    FolderLock lock(missing);
    // On a folder that does not exist, acquire fails and heldElsewhere reports no holder, rather
    // than either one raising an error.
    EXPECT_FALSE(lock.acquire());
    EXPECT_FALSE(FolderLock::heldElsewhere(missing));
}

}  // namespace
