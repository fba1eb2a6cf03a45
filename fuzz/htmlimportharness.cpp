// A bookmark HTML file of any shape: the reader ends, every link it gives has an address and a
// line inside the file, and reading link by link gives what the whole-file parse gives.
#include "core/common/textdecoding.h"
#include "core/exchange/htmlimport.h"
#include "fuzzsupport.h"
#include "harnesses.h"

namespace varnelo::fuzz {

int FuzzHtmlImport(const std::uint8_t* data, std::size_t size)
{
    const QString document =
        DecodeUtf8OrLatin1(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const ParsedBookmarkHtml parsed = ParseBookmarkHtml(document);
    const qsizetype lineCount = document.count(u'\n') + 1;

    BookmarkHtmlReader reader(document);
    qsizetype index = 0;
    while (const std::optional<HtmlLink> link = reader.next()) {
        FUZZ_REQUIRE(index < parsed.links.size(), QStringLiteral("the reader gives more links than the parse"));
        FUZZ_REQUIRE(*link == parsed.links.at(index), link->title);
        FUZZ_REQUIRE(!link->address.isEmpty(), link->title);
        FUZZ_REQUIRE(!link->title.isEmpty(), link->address);
        FUZZ_REQUIRE(link->line >= 1 && link->line <= lineCount, QString::number(link->line));
        ++index;
    }
    FUZZ_REQUIRE(index == parsed.links.size(), QStringLiteral("the reader gives fewer links than the parse"));
    return 0;
}

}  // namespace varnelo::fuzz
