#pragma once
// A text file read a block at a time and decoded as DecodeUtf8OrLatin1 decodes a whole file: a
// UTF-8 sequence is never cut between two blocks, and the byte order mark is left out.
#include "core/common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace varnelo {

class TextBlockReader {
public:
    explicit TextBlockReader(const QString& path);

    // "Unable to read PATH" for anything but a readable plain file.
    Status open();
    // Appends the next block's text; false at the end of the file or once reading failed.
    bool readInto(QString& text);
    const Status& status() const { return status_; }

private:
    QString path_;
    QFile file_;
    QByteArray carried_;  // the start of a UTF-8 sequence that the block cut
    bool started_ = false;
    Status status_;
};

}  // namespace varnelo
