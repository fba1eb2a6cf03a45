#include "core/exchange/textblockreader.h"

#include "core/common/textdecoding.h"

#include <QFileInfo>

namespace varnelo {

namespace {

constexpr qint64 kBlockBytes = 256 * 1024;

// How many bytes at the end of `bytes` begin a UTF-8 sequence that is not complete yet.
qsizetype UnfinishedTail(const QByteArray& bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead byte stands further back
        const qsizetype length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

TextBlockReader::TextBlockReader(const QString& path) : path_(path), file_(path) {}

Status TextBlockReader::open()
{
    if (!QFileInfo(path_).isFile() || !file_.open(QIODevice::ReadOnly))
        return makeError(QString(QStringLiteral("Unable to read ") + path_));
    return {};
}

bool TextBlockReader::readInto(QString& text)
{
    if (!status_.ok() || !file_.isOpen())
        return false;
    QByteArray bytes = std::exchange(carried_, QByteArray());
    const qsizetype had = bytes.size();
    bytes.resize(had + kBlockBytes);
    const qint64 read = file_.read(bytes.data() + had, kBlockBytes);
    if (read < 0) {
        status_ = makeError(QString(QStringLiteral("Unable to read ") + path_));
        return false;
    }
    bytes.resize(had + read);
    if (bytes.isEmpty())
        return false;
    if (!started_) {
        started_ = true;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    // At the end of the file an unfinished sequence is what it is: bytes read as Latin-1.
    const qsizetype tail = read > 0 ? UnfinishedTail(bytes) : 0;
    carried_ = bytes.right(tail);
    text += DecodeUtf8OrLatin1(QByteArrayView(bytes).first(bytes.size() - tail));
    return true;
}

}  // namespace varnelo
