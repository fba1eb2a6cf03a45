/*
 * Tests the account checks: isAdministrator's name matching across letter cases, and CheckLogin
 * run against one user row inserted into a freshly installed database. Each CheckLoginTest case
 * gets its own environment and connection from SetUp. A separate test shows that a connection that
 * cannot be read gives an error rather than a refusal, and another checks the trimming done by
 * TypedPassword.
 */
#include "core/accounts/accounts.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"
#include "support/environment.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

struct AdministratorCase {
    const char* user;
    bool administrator;
};

class IsAdministrator : public ::testing::TestWithParam<AdministratorCase> {};

TEST_P(IsAdministrator, IgnoresTheCaseOfTheName)
{
    EXPECT_EQ(isAdministrator(QString::fromUtf8(GetParam().user)), GetParam().administrator);
}

// Any letter case of ADMINISTER matches, but a trailing blank or a shorter prefix does not, so
// isAdministrator compares the whole name and does not trim it.
INSTANTIATE_TEST_SUITE_P(Names, IsAdministrator,
                         ::testing::Values(AdministratorCase{"ADMINISTER", true}, AdministratorCase{"administer", true},
                                           AdministratorCase{"Administer", true}, AdministratorCase{"ADMINISTER ", false},
                                           AdministratorCase{"ADMIN", false}, AdministratorCase{"", false},
                                           AdministratorCase{"ann", false}));

struct LoginCase {
    const char* name;
    const char* user;
    const char* typed;
    bool matches;
};

class CheckLoginTest : public ::testing::TestWithParam<LoginCase> {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // The password has an inner blank, so the cases below can tell trimming at the ends apart
        // from dropping every blank.
        ASSERT_TRUE(db.execute(sql::InsertUserStatement(),
                               {{QStringLiteral("qmruser"), QStringLiteral("ann")},
                                {QStringLiteral("qmrpassword"), QStringLiteral("se cret")}})
                        .ok());
    }
    TestEnvironment env;
    Connection db;
};

// The password typed is trimmed, then compared whole and with its case.
TEST_P(CheckLoginTest, TrimsTheTypedPasswordOnly)
{
    const LoginCase c = GetParam();
    const Result<bool> login = CheckLogin(db, QString::fromUtf8(c.user), QString::fromUtf8(c.typed));
    ASSERT_TRUE(login.ok()) << login.message().toStdString();
    EXPECT_EQ(*login, c.matches);
}

// An unknown user comes back as ok with false, not as an error. The ADMINISTER account, for which
// no row is inserted here, is expected to log in with only blanks, which trim to an empty
// password.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckLoginTest,
    ::testing::Values(LoginCase{"Exact", "ann", "se cret", true}, LoginCase{"Blanks", "ann", "  se cret \t", true},
                      LoginCase{"InnerBlankKept", "ann", "secret", false}, LoginCase{"Case", "ann", "SE CRET", false},
                      LoginCase{"Empty", "ann", "", false}, LoginCase{"UnknownUser", "bob", "se cret", false},
                      LoginCase{"AdministratorEmpty", "ADMINISTER", "   ", true}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST(CheckLogin, AnUnreadableUserTableIsAnErrorNotARefusal)
{
    // This connection is never opened, so CheckLogin must report a failure with a message instead
    // of an ok result of false.
    Connection closed;
    const Result<bool> login = CheckLogin(closed, QStringLiteral("ann"), QStringLiteral("x"));
    EXPECT_FALSE(login.ok());
    EXPECT_FALSE(login.message().isEmpty());
}

TEST(TypedPassword, TrimsTheBlanksAround)
{
    EXPECT_EQ(TypedPassword(QStringLiteral(" a b \n")), QStringLiteral("a b"));
}

}  // namespace
