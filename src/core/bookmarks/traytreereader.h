#pragma once
// Reads a tray tree one category at a time, so the menu can be drawn a piece at a time while the
// program goes on answering its user. The categories come in the order the menu shows them.
#include "core/bookmarks/traytree.h"

#include <QStringList>

namespace varnelo {

class Connection;

class TrayTreeReader {
public:
    TrayTreeReader(Connection& db, QString user, const SortSetting& sort, TrayTree::Limits limits);

    // Reads the names of the user's categories; nothing else is read yet.
    Status start();
    bool atEnd() const { return next_ < 0; }
    // Reads the next category with its subcategories and their first bookmarks.
    Result<TrayTree::Category> readNext();

private:
    Connection& db_;
    QString user_;
    QString bookmarksOfSubcategory_;
    TrayTree::Limits limits_;
    QStringList categories_;  // in the order of the names; read from the last one
    qsizetype next_ = -1;
};

}  // namespace varnelo
