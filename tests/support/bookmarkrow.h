#pragma once
// A bookmark row as tests lay it into a database, stored the way the program stores one: through
// a result set's insert and post.
#include "core/store/connection.h"
#include "core/store/resultset.h"

#include <gtest/gtest.h>

namespace varnelo::test {

struct Row {
    QString user, category, subcategory, title, address;
    QString rating = QStringLiteral("A");  // a null text stores no rating
    QVariant visits;                       // null: never visited
    QVariant time;                         // "yyyy-MM-dd hh:mm:ss" or null
    bool subscribed = false;
    bool marked = false;
    QString description;
};

// Stores the row and gives its id.
inline qint64 AddBookmark(Connection& db, const Row& r)
{
    ResultSet set(db, TableInfo::bookmarks());
    set.setStatement(QStringLiteral("select * from my_address where id=-1"));
    EXPECT_TRUE(set.open().ok());
    set.append();
    set.setValue(QStringLiteral("user"), r.user);
    set.setValue(QStringLiteral("main_name"), r.category);
    set.setValue(QStringLiteral("child_name"), r.subcategory);
    set.setValue(QStringLiteral("name"), r.title);
    set.setValue(QStringLiteral("address"), r.address);
    set.setValue(QStringLiteral("bz"), r.description);
    set.setValue(QStringLiteral("mylevel"), r.rating);
    set.setValue(QStringLiteral("number"), r.visits);
    set.setValue(QStringLiteral("mytime"), r.time);
    set.setValue(QStringLiteral("yndz"), r.subscribed);
    set.setValue(QStringLiteral("yncheck"), r.marked);
    const Status st = set.post();
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    return set.integer(QStringLiteral("id"));
}

// The address a test row gets when it names none.
inline QString AddressOf(const QString& title, const QString& address = QString())
{
    return address.isEmpty() ? QString(QStringLiteral("http://") + title) : address;
}

}  // namespace varnelo::test
