/*
 * Reads one user's tray tree a category at a time. start fetches only the category names and sets
 * next_ to the last of them. Each readNext takes the name at next_, moves next_ down, and fetches
 * that category's subcategories. For each subcategory it then fetches at most limits.entries
 * bookmarks, using the statement the constructor built once from the sort. next_ is the cursor the
 * calls share: -1 means finished or a failed start, so readNext before a successful start reports
 * that every category has been read.
 */
#include "core/bookmarks/traytreereader.h"

#include "core/store/connection.h"

#include <algorithm>

namespace varnelo {
namespace {

// The named column's texts of every row.
QStringList Texts(const RowTable& rows, const QString& column)
{
    const int index = static_cast<int>(rows.columns().indexOf(column));
    QStringList out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, index).toString();
    return out;
}

}  // namespace

TrayTreeReader::TrayTreeReader(Connection& db, QString user, const SortSetting& sort, TrayTree::Limits limits)
    : db_(db), user_(std::move(user)), bookmarksOfSubcategory_(TraySubcategoryStatement(user_, sort)), limits_(limits)
{
}

Status TrayTreeReader::start()
{
    const Result<RowTable> categories = db_.fetch(CategoryListStatement(), {{QStringLiteral("user"), user_}});
    if (!categories) {
        // A failed start leaves the reader at its end, so a caller that ignores the error reads
        // nothing.
        next_ = -1;
        return categories.error();
    }
    categories_ = Texts(*categories, QStringLiteral("main_name"));
    // Each category goes above the one before, so the menu starts with the last name.
    next_ = categories_.size() - 1;
    return {};
}

Result<TrayTree::Category> TrayTreeReader::readNext()
{
    if (atEnd())
        return makeError(QStringLiteral("Every category of the tray menu has been read."));
    const QString categoryName = categories_.at(next_--);
    TrayTree::Category category{categoryName, {}};
    const Result<RowTable> subcategories = db_.fetch(
        SubcategoryListStatement(), {{QStringLiteral("user"), user_}, {QStringLiteral("main_name"), categoryName}});
    if (!subcategories)
        return subcategories.error();
    for (const QString& subcategoryName : Texts(*subcategories, QStringLiteral("child_name"))) {
        TrayTree::Subcategory subcategory{subcategoryName, {}};
        // Only the rows the submenu shows leave the engine.
        const Result<RowTable> rows = db_.fetchColumns(
            bookmarksOfSubcategory_,
            {{QStringLiteral("main_name"), categoryName}, {QStringLiteral("child_name"), subcategoryName}},
            {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("mylevel")}, std::max(0, limits_.entries));
        if (!rows)
            return rows.error();
        constexpr int id = 0, title = 1, rating = 2;
        // Caps again at the limit, even if the engine returns more rows than asked for.
        const int shown = std::min(limits_.entries, rows->rowCount());
        subcategory.bookmarks.reserve(shown);
        for (int r = 0; r < shown; ++r)
            subcategory.bookmarks.append({rows->value(r, id).toLongLong(),
                                          TrayBookmarkCaption(rows->value(r, rating).toString(),
                                                              rows->value(r, title).toString(), limits_.titleWidth)});
        category.subcategories.append(std::move(subcategory));
    }
    return category;
}

}  // namespace varnelo
