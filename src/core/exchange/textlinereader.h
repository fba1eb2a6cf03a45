#pragma once
// The lines of a text file, read a block at a time: memory stays bounded by the longest line,
// whatever the size of the file or the number of its lines.
#include "core/common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace varnelo {

class TextLineReader {
public:
    explicit TextLineReader(const QString& path);

    // "Unable to read PATH" for anything but a readable plain file (a pipe or a device would
    // block the reader or never end).
    Status open();
    // The next line without its end (CR, LF or CR LF), decoded as DecodeUtf8OrLatin1 does, the
    // byte order mark of the file left out; none at the end or once reading failed.
    std::optional<QString> next();
    // Why reading stopped early, when it did.
    const Status& status() const { return status_; }

private:
    bool fill();

    QString path_;
    QFile file_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool atEnd_ = false;
    bool started_ = false;
    Status status_;
};

}  // namespace varnelo
