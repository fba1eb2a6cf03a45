// A bookmark text file of any bytes: decoding loses nothing valid, and every line that reads
// as a bookmark is written back as a line that reads again, unchanged after the first pass.
#include "core/common/textdecoding.h"
#include "core/exchange/textformat.h"
#include "core/exchange/textimport.h"
#include "fuzzsupport.h"
#include "harnesses.h"

namespace varnelo::fuzz {

int FuzzExchangeText(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString decoded = DecodeUtf8OrLatin1(bytes);
    if (QByteArrayView(bytes).isValidUtf8())
        FUZZ_REQUIRE(decoded == QString::fromUtf8(bytes), QStringLiteral("valid UTF-8 decoded differently"));

    const QString path = WriteScratchFile(QStringLiteral("bookmarks.txt"), bytes);
    const Result<QStringList> lines = ReadTextLines(path);
    FUZZ_REQUIRE(lines.ok(), lines.ok() ? QString() : lines.error().message);

    for (const QString& line : *lines) {
        FUZZ_REQUIRE(!line.contains(u'\n') && !line.contains(u'\r'), line);
        const Result<BookmarkFields> first = FieldsFromLine(line);
        if (!first.ok())
            continue;
        const QString written = FormatBookmarkLine(*first);
        FUZZ_REQUIRE(written.endsWith(u'\r') && written.count(u'\r') == 1 && !written.contains(u'\n'), written);
        const Result<BookmarkFields> second = FieldsFromLine(written.chopped(1));
        FUZZ_REQUIRE(second.ok(), written);
        const Result<BookmarkFields> third = FieldsFromLine(FormatBookmarkLine(*second).chopped(1));
        FUZZ_REQUIRE(third.ok() && *third == *second, written);
    }
    return 0;
}

}  // namespace varnelo::fuzz
