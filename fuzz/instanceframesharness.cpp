// Bytes arriving on the instance socket, cut into reads of any size: taking frames never reads
// past the buffer, always consumes what it answers, and a frame it gives encodes back to itself.
#include "core/platform/instancechannel.h"
#include "fuzzsupport.h"
#include "harnesses.h"

#include <QJsonDocument>

namespace varnelo::fuzz {

int FuzzInstanceFrames(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of each read, as a socket delivers bytes in pieces.
    const qsizetype chunk = data[0] + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    QByteArray buffer;
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        buffer += stream.mid(at, chunk);
        for (;;) {
            const qsizetype before = buffer.size();
            Result<std::optional<QJsonObject>> frame = TakeFrame(buffer);
            if (!frame.ok())
                return 0;  // the connection is dropped
            if (!frame->has_value()) {
                FUZZ_REQUIRE(buffer.size() == before, QStringLiteral("an incomplete frame consumed bytes"));
                break;
            }
            FUZZ_REQUIRE(buffer.size() < before, QStringLiteral("a frame consumed nothing"));
            QByteArray encoded = EncodeFrame(**frame);
            const Result<std::optional<QJsonObject>> again = TakeFrame(encoded);
            FUZZ_REQUIRE(again.ok() && again->has_value() && **again == **frame,
                         QString::fromUtf8(QJsonDocument(**frame).toJson()));
            FUZZ_REQUIRE(encoded.isEmpty(), QStringLiteral("bytes left after a re-encoded frame"));
        }
    }
    return 0;
}

}  // namespace varnelo::fuzz
