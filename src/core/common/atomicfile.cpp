#include "core/common/atomicfile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace varnelo {

Status WriteFileAtomically(const QString& path, const QByteArray& bytes, NewFileAccess access)
{
    const QString failure = QString(QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath());
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(failure);
    // Set on the file being written, so the finished file is never readable by others, not even
    // for a moment.
    if (isNew && access == NewFileAccess::OwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = file.write(bytes) == bytes.size();
    // The file system reports a full disk as a shortage of resources, and nothing else as one.
    const bool diskFull = file.error() == QFileDevice::ResourceError;
    if (!written) {
        file.cancelWriting();
        return makeError(diskFull ? QString(failure + QStringLiteral(": the disk is full")) : failure);
    }
    if (!file.commit())
        return makeError(file.error() == QFileDevice::ResourceError
                             ? QString(failure + QStringLiteral(": the disk is full"))
                             : failure);
    return {};
}

}  // namespace varnelo
