#include "core/bookmarks/traytree.h"

#include "core/store/connection.h"
#include "core/store/resultset.h"

#include <algorithm>

namespace varnelo {

QString TrayBookmarkCaption(const QString& rating, const QString& title, int width)
{
    QString caption = rating.trimmed();
    if (caption.size() < 4)
        caption += QString(4 - caption.size(), u' ');
    return QString(caption + title).left(width);
}

QString TrayResultCaption(const QString& rating, const QString& title, int width)
{
    const QString r = rating.trimmed();
    const QString pad = r.size() == 1 ? QStringLiteral("  ") : r.size() == 2 ? QStringLiteral(" ") : QString();
    return QString(r + pad + u' ' + title).left(width);
}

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

Result<TrayTree> TrayTree::build(Connection& db, const QString& user, const SortSetting& sort, Limits limits)
{
    TrayTree tree;
    const Result<RowTable> categories = db.fetch(CategoryListStatement(), {{QStringLiteral("user"), user}});
    if (!categories)
        return categories.error();
    const QString bookmarksOfSubcategory = TraySubcategoryStatement(user, sort);
    for (const QString& categoryName : Texts(*categories, QStringLiteral("main_name"))) {
        Category category{categoryName, {}};
        const Result<RowTable> subcategories = db.fetch(
            SubcategoryListStatement(), {{QStringLiteral("user"), user}, {QStringLiteral("main_name"), categoryName}});
        if (!subcategories)
            return subcategories.error();
        for (const QString& subcategoryName : Texts(*subcategories, QStringLiteral("child_name"))) {
            Subcategory subcategory{subcategoryName, {}};
            // Only the rows the submenu shows leave the engine.
            const Result<RowTable> rows =
                db.fetch(bookmarksOfSubcategory,
                         {{QStringLiteral("main_name"), categoryName}, {QStringLiteral("child_name"), subcategoryName}},
                         std::max(0, limits.entries));
            if (!rows)
                return rows.error();
            const QStringList& columns = rows->columns();
            const int id = static_cast<int>(columns.indexOf(QStringLiteral("id")));
            const int title = static_cast<int>(columns.indexOf(QStringLiteral("name")));
            const int rating = static_cast<int>(columns.indexOf(QStringLiteral("mylevel")));
            const int shown = std::min(limits.entries, rows->rowCount());
            subcategory.bookmarks.reserve(shown);
            for (int r = 0; r < shown; ++r)
                subcategory.bookmarks.append(
                    {rows->value(r, id).toLongLong(),
                     TrayBookmarkCaption(rows->value(r, rating).toString(), rows->value(r, title).toString(),
                                         limits.titleWidth)});
            category.subcategories.append(std::move(subcategory));
        }
        tree.categories_.prepend(std::move(category));
    }
    return tree;
}

void TrayTree::readResults(ResultSet& list, Limits limits)
{
    results_.clear();
    list.disableControls();
    const int shown = std::min(limits.entries, list.recordCount());
    for (int row = 0; row < shown; ++row) {
        list.moveTo(row);
        results_.append({list.integer(QStringLiteral("id")),
                         TrayResultCaption(list.text(QStringLiteral("mylevel")), list.text(QStringLiteral("name")),
                                           limits.titleWidth)});
    }
    list.first();
    list.enableControls();
}

}  // namespace varnelo
