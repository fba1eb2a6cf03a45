#include "core/common/atomicfile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

namespace varnelo {
namespace {

// The file system reports a full disk as a shortage of space, but Qt does not always pass that
// on as a resource error (a write that fails while the file is committed comes back as a plain
// write error): the system's words for it, or a folder with less room left than the bytes, say
// it too.
bool IsDiskFull(const QSaveFile& file, const QString& path, qint64 size)
{
    if (file.error() == QFileDevice::ResourceError
        || file.errorString() == QString::fromLocal8Bit(std::strerror(ENOSPC)))
        return true;
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < size;
}

}  // namespace

Status WriteFileAtomically(const QString& path, const QByteArray& bytes, NewFileAccess access)
{
    const QString failure = QString(QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath());
    const QString diskFull = QString(failure + QStringLiteral(": the disk is full"));
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(failure);
    // Set on the file being written, so the finished file is never readable by others, not even
    // for a moment.
    if (isNew && access == NewFileAccess::OwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        const bool full = IsDiskFull(file, path, bytes.size());
        file.cancelWriting();
        return makeError(full ? diskFull : failure);
    }
    if (!file.commit())
        return makeError(IsDiskFull(file, path, bytes.size()) ? diskFull : failure);
    return {};
}

}  // namespace varnelo
