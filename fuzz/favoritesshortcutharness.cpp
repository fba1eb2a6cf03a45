// A shortcut file of any bytes: its address is read without fault, never empty, and on one line;
// the bookmark it becomes writes as one exchange line.
#include "core/exchange/favorites.h"
#include "core/exchange/textformat.h"
#include "fuzzsupport.h"
#include "harnesses.h"

#include <QDir>

namespace varnelo::fuzz {

int FuzzFavoritesShortcut(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString favorites = ScratchFolder() + QStringLiteral("/Favorites");
    QDir().mkpath(favorites + QStringLiteral("/Work/Tools"));
    const QString file = favorites + QStringLiteral("/Work/Tools/Site.url");
    {
        QFile out(file);
        FUZZ_REQUIRE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size(), file);
    }

    const QString address = ShortcutAddress(file);
    FUZZ_REQUIRE(!address.isEmpty(), QStringLiteral("empty address"));
    FUZZ_REQUIRE(!address.contains(u'\n') && !address.contains(u'\r'), address);

    const BookmarkFields fields = ShortcutBookmark(favorites, file);
    FUZZ_REQUIRE(fields.address == address, fields.address);
    FUZZ_REQUIRE(fields.category == QStringLiteral("Work") && fields.subcategory == QStringLiteral("Tools"),
                 fields.category + u'/' + fields.subcategory);
    const QString line = FormatBookmarkLine(fields);
    FUZZ_REQUIRE(line.count(u'\r') == 1 && !line.contains(u'\n'), line);
    FUZZ_REQUIRE(FieldsFromLine(line.chopped(1)).ok(), line);
    return 0;
}

}  // namespace varnelo::fuzz
