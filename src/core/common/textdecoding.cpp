/*
 * Decodes bytes as UTF-8 when the whole input is valid UTF-8. Otherwise it walks them one sequence
 * at a time: ValidSequence accepts a well-formed sequence and gives its code point, and each byte
 * it refuses becomes the Latin-1 character of that byte. Code points above U+FFFF are written as
 * surrogate pairs.
 */
#include "core/common/textdecoding.h"

#include <QStringDecoder>

namespace varnelo {

namespace {

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at` and its character, or 0 when the byte there
// starts none (a stray continuation byte, an overlong form, a surrogate, a number past U+10FFFF
// or a sequence cut short).
qsizetype ValidSequence(QByteArrayView bytes, qsizetype at, char32_t& character)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    qsizetype length;
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // smallest is the lowest code point that needs this length, so C0 80 (value 0) is refused
        // as overlong.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!IsContinuation(byte(at + i)))
            return 0;
        // Example: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return length;
}

}  // namespace

QString DecodeUtf8OrLatin1(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString whole = utf8(bytes);
    // A clean decode is used whole, with no byte-by-byte walk.
    if (!utf8.hasError())
        return whole;

    QString text;
    // Each byte yields at most one QChar, so the text never grows past this size.
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t character = 0;
        const qsizetype length = ValidSequence(bytes, at, character);
        if (length == 0) {
            // Example: a lone E9 becomes U+00E9. The walk advances one byte, so the next byte is
            // tried as the start of a new sequence.
            text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        if (QChar::requiresSurrogates(character)) {
            text += QChar(QChar::highSurrogate(character));
            text += QChar(QChar::lowSurrogate(character));
        } else {
            text += QChar(static_cast<char16_t>(character));
        }
        at += length;
    }
    return text;
}

}  // namespace varnelo
