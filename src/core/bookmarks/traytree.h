#pragma once
// What the tray menu shows of one user's bookmarks, read from the database without any widget:
// the categories with their subcategories and first bookmarks, and the first rows of a result list.
#include "core/common/result.h"
#include "core/search/listqueries.h"

#include <QList>
#include <QString>

namespace varnelo {

class Connection;
class ResultSet;

// Captions of bookmark entries in the tray menu, cut to `width` characters: the rating padded
// to four places, then the title.
QString TrayBookmarkCaption(const QString& rating, const QString& title, int width);
// The same for the rows of the "Search Result" submenu, which pad the rating one place less.
QString TrayResultCaption(const QString& rating, const QString& title, int width);

class TrayTree {
public:
    struct Bookmark {
        qint64 id = 0;
        QString caption;
    };
    struct Subcategory {
        QString name;
        QList<Bookmark> bookmarks;  // the first ones in the user's order
    };
    struct Category {
        QString name;
        QList<Subcategory> subcategories;
    };
    // How much of each list the menu shows.
    struct Limits {
        int entries = 20;     // bookmarks per subcategory and rows of the result
        int titleWidth = 40;  // characters of a caption
    };

    // Reads the user's categories in the order the menu shows them (the last name first, since
    // each one goes above the one before), each subcategory with its first bookmarks in `sort`.
    static Result<TrayTree> build(Connection& db, const QString& user, const SortSetting& sort, Limits limits);

    // Takes the first rows of a result list as entries of the "Search Result" submenu. The list
    // ends on its first row, as a person left looking at the grid expects.
    void readResults(ResultSet& list, Limits limits);

    const QList<Category>& categories() const { return categories_; }
    const QList<Bookmark>& results() const { return results_; }
    bool isEmpty() const { return categories_.isEmpty(); }

private:
    QList<Category> categories_;
    QList<Bookmark> results_;
};

}  // namespace varnelo
