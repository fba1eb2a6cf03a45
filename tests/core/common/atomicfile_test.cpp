#include "core/common/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace varnelo;

namespace {

// A real file system of a few kilobytes, mounted for the test: writes past its size fail the way
// a full disk fails them. Mounting needs the right to mount; where that is missing (a container
// without it, an ordinary user) the tests say so and are skipped.
class SmallFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mountPoint.isValid());
        if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0700")
            != 0)
            GTEST_SKIP() << "a file system cannot be mounted here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
    }

    QString path(const QString& name) const { return mountPoint.path() + u'/' + name; }
    QStringList entries() const
    {
        return QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir mountPoint;
    bool mounted = false;
};

TEST_F(SmallFileSystem, AFullDiskSaysSoAndLeavesTheOldFileAsItWas)
{
    const QByteArray old = "[Common]\nlanguage=1\n";
    ASSERT_TRUE(WriteFileAtomically(path(QStringLiteral("myini.ini")), old).ok());

    const QByteArray tooLarge(256 * 1024, 'x');
    for (const QString& name : {QStringLiteral("myini.ini"), QStringLiteral("new.ini")}) {
        SCOPED_TRACE(name.toStdString());
        const Status written = WriteFileAtomically(path(name), tooLarge);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.message().toStdString(),
                  QString(QStringLiteral("Unable to write to ") + path(name) + QStringLiteral(": the disk is full"))
                      .toStdString());
    }
    QFile kept(path(QStringLiteral("myini.ini")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("myini.ini")});  // no half-written file is left

    // The space the failed writes took is free again.
    EXPECT_TRUE(WriteFileAtomically(path(QStringLiteral("myini.ini")), QByteArray(16 * 1024, 'y')).ok());
}

}  // namespace
