#include "core/common/atomicfile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace varnelo {

Status WriteFileAtomically(const QString& path, const QByteArray& bytes, NewFileAccess access)
{
    const Error failure =
        makeError(QString(QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath()));
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure;
    // Set on the file being written, so the finished file is never readable by others, not even
    // for a moment.
    if (isNew && access == NewFileAccess::OwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return failure;
    return {};
}

}  // namespace varnelo
