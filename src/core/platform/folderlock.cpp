#include "core/platform/folderlock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnelo {

namespace {

// A holder that is letting go removes the file; whoever locked that removed file looks again.
constexpr int kAttempts = 5;

bool SameFile(int descriptor, const QByteArray& path)
{
    struct stat opened {
    }, named{};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

}  // namespace

FolderLock::FolderLock(const QString& programFolder) : path_(QFile::encodeName(programFolder + fileName())) {}

FolderLock::~FolderLock()
{
    release();
}

// A lock of the system rather than a lock file: no write reaches the disk before the window
// shows, and nothing is left to judge stale after a crash.
bool FolderLock::acquire()
{
    if (held())
        return true;
    refusedByHolder_ = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            refusedByHolder_ = errno == EWOULDBLOCK;
            ::close(fd);
            return false;
        }
        if (SameFile(fd, path_)) {
            descriptor_ = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void FolderLock::release()
{
    if (descriptor_ < 0)
        return;
    // Removed while still held, so nobody can take the lock of a file that is about to go.
    ::unlink(path_.constData());
    ::close(descriptor_);
    descriptor_ = -1;
}

bool FolderLock::heldElsewhere(const QString& programFolder)
{
    FolderLock probe(programFolder);
    if (probe.acquire())
        return false;
    return probe.refusedByHolder_;
}

}  // namespace varnelo
