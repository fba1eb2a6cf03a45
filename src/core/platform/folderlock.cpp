#include "core/platform/folderlock.h"

#include <QLockFile>

namespace varnelo {

FolderLock::FolderLock(const QString& programFolder) : lock_(std::make_unique<QLockFile>(programFolder + fileName()))
{
    // The mark lives as long as the process; it never goes stale while the program runs.
    lock_->setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;

bool FolderLock::acquire()
{
    return lock_->isLocked() || lock_->tryLock(0);
}

bool FolderLock::held() const
{
    return lock_->isLocked();
}

bool FolderLock::heldElsewhere(const QString& programFolder)
{
    FolderLock probe(programFolder);
    if (probe.acquire())
        return false;
    return probe.lock_->error() == QLockFile::LockFailedError;
}

}  // namespace varnelo
