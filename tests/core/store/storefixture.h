#pragma once
// A fresh bookmark database in a temporary program folder, with a way to add rows.
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "support/bookmarkrow.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace varnelo::test {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.install();
        const Status st = db.open(env.databaseFile());
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }

    qint64 add(const Row& r) { return AddBookmark(db, r); }

    // Opens the statement and gives the named column of every row.
    QStringList column(const QString& statement, const QString& name, const QVariantMap& parameters = {})
    {
        ResultSet set(db);
        set.setStatement(statement);
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            set.setParameter(it.key(), it.value());
        const Status st = set.open();
        EXPECT_TRUE(st.ok()) << st.message().toStdString() << "\n" << statement.toStdString();
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(name);
        return out;
    }

    TestEnvironment env;
    Connection db;
};

}  // namespace varnelo::test
