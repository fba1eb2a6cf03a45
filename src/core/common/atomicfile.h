#pragma once
// Files replaced whole: the old file stays until every byte of the new one is written.
#include "core/common/result.h"

#include <QByteArray>
#include <QString>

namespace varnelo {

// What a file that did not exist before may be read by. An existing file keeps its own mode.
enum class NewFileAccess {
    OwnerOnly,  // settings, databases and backups: passwords and bookmarks are nobody else's
    Default,    // the umask decides, as for any file a person saves somewhere
};

Status WriteFileAtomically(const QString& path, const QByteArray& bytes,
                           NewFileAccess access = NewFileAccess::OwnerOnly);

}  // namespace varnelo
