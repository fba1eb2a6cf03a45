/*
 * Guards the program folder with an flock lock on a hidden file inside it: shared for ordinary
 * writers, exclusive for a restore. acquire opens the lock file, creating it if needed, and tries
 * the lock without blocking. It retries every 20 ms until the deadline. The open descriptor is the
 * held lock; release or the destructor unlocks and closes it.
 */
#include "core/platform/writerlock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace varnelo {

namespace {

constexpr unsigned long kRetryMilliseconds = 20;

}  // namespace

WriterLock::WriterLock(QString programFolder) : folder_(std::move(programFolder)) {}

WriterLock::~WriterLock()
{
    release();
}

Status WriterLock::acquire(Sharing sharing, int waitMilliseconds)
{
    // A second acquire while the lock is held succeeds at once and keeps the earlier sharing mode.
    if (held())
        return {};
    const QByteArray path = QFile::encodeName(QDir(folder_).filePath(fileName()));
    // The descriptor stays open while the lock is held; O_CLOEXEC keeps programs started from here
    // from inheriting it.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EACCES || errno == EROFS || errno == EPERM)
            return makeError(QStringLiteral("The program folder cannot be written"));
        if (errno == ENOSPC)
            return makeError(QStringLiteral("The disk is full"));
        return makeError(QStringLiteral("The lock of the program folder could not be opened: %1")
                             .arg(QString::fromLocal8Bit(strerror(errno))));
    }
    const int operation = (sharing == Sharing::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const QDeadlineTimer deadline(waitMilliseconds);
    while (::flock(fd, operation) != 0) {
        // Only a busy lock or an interrupted call is retried; any other error, or the deadline
        // passing, ends with the message for the mode asked. A wait of 0 tries exactly once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            return makeError(
                sharing == Sharing::Shared
                    ? QStringLiteral("A restore is replacing the database of %1; try again when it has "
                                     "finished.")
                          .arg(folder_)
                    : QStringLiteral("Another program is writing to %1; try again when it has finished.").arg(folder_));
        }
        QThread::msleep(kRetryMilliseconds);
    }
    descriptor_ = fd;
    return {};
}

void WriterLock::release()
{
    if (descriptor_ < 0)
        return;
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace varnelo
