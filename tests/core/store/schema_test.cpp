#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "storefixture.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Schema : public StoreFixture {
protected:
    QStringList columnsOf(QLatin1StringView table) { return column(QStringLiteral("pragma table_info(") + table + u')', QStringLiteral("name")); }
};

// The database a fresh installation creates has exactly the columns the constants name.
TEST_F(Schema, TheCreatedTablesHaveTheNamedColumnsInOrder)
{
    namespace B = schema::bookmark;
    namespace U = schema::user;
    EXPECT_EQ(columnsOf(B::kTable),
              (QStringList{B::kId, B::kUser, B::kCategory, B::kSubcategory, B::kTitle, B::kAddress, B::kDescription,
                           B::kRating, B::kVisits, B::kVisited, B::kSubscribed, B::kMarked, B::kRight, B::kOther}));
    EXPECT_EQ(columnsOf(U::kTable), (QStringList{U::kName, U::kPassword}));
}

TEST_F(Schema, TheNamesAreTheDatabaseFileFormat)
{
    // The files of older installations carry these names: they must never change.
    EXPECT_EQ(QString(schema::bookmark::kTable), QStringLiteral("my_address"));
    EXPECT_EQ(QString(schema::bookmark::kCategory), QStringLiteral("main_name"));
    EXPECT_EQ(QString(schema::bookmark::kSubcategory), QStringLiteral("child_name"));
    EXPECT_EQ(QString(schema::user::kTable), QStringLiteral("dl_table"));
    EXPECT_EQ(sql::UsersStatement(), QStringLiteral("select qmruser, qmrpassword from dl_table"));
}

}  // namespace
