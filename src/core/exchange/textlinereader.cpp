#include "core/exchange/textlinereader.h"

#include "core/common/textdecoding.h"

#include <QFileInfo>

namespace varnelo {

namespace {

constexpr qint64 kBlockBytes = 64 * 1024;

}  // namespace

TextLineReader::TextLineReader(const QString& path) : path_(path), file_(path) {}

Status TextLineReader::open()
{
    const Error unreadable = makeError(QString(QStringLiteral("Unable to read ") + path_));
    if (!QFileInfo(path_).isFile() || !file_.open(QIODevice::ReadOnly))
        return unreadable;
    return {};
}

// Appends the next block; false at the end of the file or on a read error.
bool TextLineReader::fill()
{
    if (atEnd_)
        return false;
    if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    const qsizetype had = buffer_.size();
    buffer_.resize(had + kBlockBytes);
    const qint64 read = file_.read(buffer_.data() + had, kBlockBytes);
    buffer_.resize(had + std::max<qint64>(read, 0));
    if (read < 0)
        status_ = makeError(QString(QStringLiteral("Unable to read ") + path_));
    if (read <= 0) {
        atEnd_ = true;
        return false;
    }
    if (!started_) {
        started_ = true;
        if (buffer_.startsWith("\xEF\xBB\xBF"))
            position_ = 3;
    }
    return true;
}

std::optional<QString> TextLineReader::next()
{
    qsizetype searched = position_;
    for (;;) {
        for (qsizetype i = searched; i < buffer_.size(); ++i) {
            const char c = buffer_.at(i);
            if (c != '\r' && c != '\n')
                continue;
            // A CR at the end of the block may be the first half of a CR LF.
            if (c == '\r' && i + 1 == buffer_.size() && !atEnd_) {
                // Filling moves the unread bytes to the front even when nothing more comes.
                const qsizetype offset = i - position_;
                if (!fill() && !status_.ok())
                    return std::nullopt;
                i = position_ + offset;
            }
            QString line = DecodeUtf8OrLatin1(QByteArrayView(buffer_).sliced(position_, i - position_));
            position_ = i + 1;
            if (c == '\r' && position_ < buffer_.size() && buffer_.at(position_) == '\n')
                ++position_;
            return line;
        }
        searched = buffer_.size() - position_;
        if (!fill()) {
            if (!status_.ok() || position_ >= buffer_.size())
                return std::nullopt;
            // The last line has no end of its own.
            QString line = DecodeUtf8OrLatin1(QByteArrayView(buffer_).sliced(position_));
            position_ = buffer_.size();
            return line;
        }
        searched += position_;
    }
}

}  // namespace varnelo
