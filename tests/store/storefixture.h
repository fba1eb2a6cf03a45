/*
 * Each test gets a TestEnvironment, whose constructor points the config, runtime, data, state and
 * home variables at a temporary folder, and SetUp then lays out an installation there and opens
 * its database file in db. Both helpers need db open, so they work only after SetUp has passed.
 * add stores one Row through a result set on the bookmark table and gives back the new id, and
 * column runs any statement and collects one column of every row as text.
 */
#pragma once
// A fresh bookmark database in a temporary program folder, with a way to add rows.
#include "store/connection.h"
#include "store/resultset.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace varnelo::test {

struct Row {
    QString user, category, subcategory, title, address;
    QString rating = QStringLiteral("A");
    QVariant visits;  // null: never visited
    QVariant time;    // "yyyy-MM-dd hh:mm:ss" or null
    bool subscribed = false;
    bool marked = false;
    QString description;
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.install();
        const Status st = db.open(env.databaseFile());
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }

    // The statement's filter matches no stored row, since autoincrement ids start at 1, so append
    // starts from an empty set. Each Row field goes to its own column: category to main_name,
    // subcategory to child_name, description to bz, rating to mylevel, visits to number.
    qint64 add(const Row& r)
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
        // The id is read after post has stored the row.
        return set.integer(QStringLiteral("id"));
    }

    // Opens the statement and gives the named column of every row.
    QStringList column(const QString& statement, const QString& name, const QVariantMap& parameters = {})
    {
        ResultSet set(db);
        set.setStatement(statement);
        // Parameters are bound by name before open, and an empty map binds nothing.
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            set.setParameter(it.key(), it.value());
        const Status st = set.open();
        EXPECT_TRUE(st.ok()) << st.message().toStdString() << "\n" << statement.toStdString();
        QStringList out;
        // With no rows the loop never runs and the list comes back empty.
        for (set.first(); !set.eof(); set.next())
            out << set.text(name);
        return out;
    }

    // env is declared before db, so db is destroyed first and closes its file before env restores
    // the variables and removes its temporary folder.
    TestEnvironment env;
    Connection db;
};

}  // namespace varnelo::test
