/*
 * Tests UserAccounts, which keeps users as database rows and keeps per-user sections in a settings
 * INI file, over a freshly installed environment. The fixture adds users, lists bookmark owners
 * from my_address, reloads the settings file from disk and can install a trigger that aborts row
 * changes. The tests cover a whole add, rename and delete cycle for awkward names, the
 * AccountRefusal reasons reported through the out parameter, trimmed values and scrambled
 * auto-login passwords. They also check that a refused bookmark change leaves the rows, the
 * bookmarks and the settings file as they were.
 */
#include "core/accounts/useraccounts.h"

#include "core/platform/inifile.h"
#include "core/settings/scramble.h"
#include "core/store/connection.h"
#include "support/bookmarkrow.h"
#include "support/environment.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Accounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    AccountEntry entry(const QString& name, const QString& password, bool autoLogin = false)
    {
        // The password doubles as its confirmation, so entries built here never trip
        // ConfirmationDiffers.
        return AccountEntry{name, password, password, autoLogin};
    }
    void addUser(const QString& name, const QString& password = QStringLiteral("pw"), bool autoLogin = false)
    {
        const Status st = accounts.add(entry(name, password, autoLogin));
        // An ASSERT inside a void helper ends only the helper, so the calling test goes on after
        // the failure is reported.
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }
    QStringList owners()
    {
        // Owners come back as "user/name" in id order, so comparisons depend on the order in which
        // bookmarks were added.
        const Result<RowTable> rows = db.fetch(QStringLiteral("select user, name from my_address order by id"), {});
        EXPECT_TRUE(rows.ok());
        QStringList out;
        // The ok() check keeps a failed fetch from being read; the EXPECT above has already
        // reported it, and an empty list results.
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString() + u'/' + rows->value(r, 1).toString();
        return out;
    }
    // Reloaded on every call so the test sees what UserAccounts last wrote to disk.
    IniFile settings() const { return IniFile::load(env.settingsFile()).value(); }
    void refuseRowChanges(const char* when)
    {
        // The trigger is always named refuse, so the first one must be dropped before a second is
        // created, as done in ARefusedBookmarkChangeLeavesTheUserAsHeWas.
        ASSERT_TRUE(db.execute(QString::fromLatin1("create trigger refuse before %1 on my_address begin "
                                                   "select raise(abort, 'refused'); end")
                                   .arg(QLatin1StringView(when)))
                        .ok());
    }

    TestEnvironment env;
    Connection db;
    // Members are built in declaration order, so accounts gets db and the settings path before
    // SetUp installs the environment and opens the database.
    UserAccounts accounts{db, env.settingsFile()};
};

struct NameCase {
    const char* label;
    QString name;
};

// gtest prints the label for this parameter instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

class AwkwardNames : public Accounts, public ::testing::WithParamInterface<NameCase> {};

// Each name is added, renamed with exactly its own bookmarks, and deleted with them, beside a
// user whose name differs from it only by an ending.
TEST_P(AwkwardNames, LiveTheWholeLifeOfAUser)
{
    // The expected name is the trimmed one, because add stores trimmed names. The neighbour
    // differs only by an ending: "O'Brien" gives "O'Brien2", and 20 x's give 19 x's plus "2",
    // still 20 long. This makes renames and deletes that match by prefix fail the test.
    const QString name = GetParam().name.trimmed();
    const QString neighbour = name.left(19) + QStringLiteral("2");
    addUser(GetParam().name);
    addUser(neighbour);
    EXPECT_EQ(*accounts.names(), (QStringList{QStringLiteral("ADMINISTER"), name, neighbour}));
    AddBookmark(db,
                {name, QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("mine"), QStringLiteral("http://m")});
    AddBookmark(db, {neighbour, QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("theirs"),
                     QStringLiteral("http://t")});

    // The new name adds quotes and blanks; for the 20 x's it is 12 x's plus 8 characters, again
    // exactly 20.
    const QString renamed = name.left(12) + QStringLiteral(" ' \" new");
    ASSERT_TRUE(accounts.update(name, entry(renamed, QStringLiteral("pw"))).ok());
    // Only the renamed user's bookmark follows the new name; the neighbour's stays with him.
    EXPECT_EQ(owners(), (QStringList{renamed + QStringLiteral("/mine"), neighbour + QStringLiteral("/theirs")}));

    ASSERT_TRUE(accounts.remove(renamed).ok());
    EXPECT_EQ(owners(), (QStringList{neighbour + QStringLiteral("/theirs")}));
    EXPECT_EQ(*accounts.names(), (QStringList{QStringLiteral("ADMINISTER"), neighbour}));
}

INSTANTIATE_TEST_SUITE_P(Names, AwkwardNames,
                         ::testing::Values(NameCase{"Apostrophe", QStringLiteral("O'Brien")},
                                           NameCase{"Quotes", QStringLiteral("say \"hi\"")},
                                           NameCase{"BlanksAround", QStringLiteral("  anna  ")},
                                           NameCase{"Cyrillic", QStringLiteral("Светлана")},
                                           NameCase{"Chinese", QStringLiteral("张伟")},
                                           NameCase{"Longest", QString(20, u'x')}));

TEST_F(Accounts, NamesAndPasswordsBeyondTheTablesLengthAreRefusedWhole)
{
    AccountRefusal why = AccountRefusal::None;
    // A 200-character name and a 21-character password are refused before anything is written: no
    // row, and no settings section for anna.
    EXPECT_FALSE(accounts.add(entry(QString(200, u'x'), QStringLiteral("pw")), &why).ok());
    EXPECT_EQ(why, AccountRefusal::NameTooLong);
    EXPECT_FALSE(accounts.add(entry(QStringLiteral("anna"), QString(21, u'p')), &why).ok());
    EXPECT_EQ(why, AccountRefusal::PasswordTooLong);
    EXPECT_EQ(*accounts.names(), QStringList{QStringLiteral("ADMINISTER")});
    EXPECT_FALSE(IniFile::load(env.settingsFile())->hasSection(QStringLiteral("anna")));
}

TEST_F(Accounts, RefusalsLeaveEverythingAsItWas)
{
    addUser(QStringLiteral("Anna"));
    struct Case {
        AccountEntry entry;
        AccountRefusal expected;
    };
    // A blank-only name trims to empty; " anna " trims to a name that differs from Anna only in
    // case, and "administer" differs from ADMINISTER only in case, so both count as taken.
    for (const Case& c :
         {Case{{QStringLiteral("   "), QStringLiteral("pw"), QStringLiteral("pw")}, AccountRefusal::EmptyName},
          Case{{QStringLiteral("bob"), QStringLiteral("  "), QStringLiteral("  ")}, AccountRefusal::EmptyPassword},
          Case{{QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral("pw2")},
               AccountRefusal::ConfirmationDiffers},
          Case{{QStringLiteral(" anna "), QStringLiteral("pw"), QStringLiteral("pw")}, AccountRefusal::NameTaken},
          Case{{QStringLiteral("administer"), QStringLiteral("pw"), QStringLiteral("pw")},
               AccountRefusal::NameTaken}}) {
        AccountRefusal why = AccountRefusal::None;
        EXPECT_FALSE(accounts.add(c.entry, &why).ok());
        EXPECT_EQ(why, c.expected) << c.entry.name.toStdString();
    }
    EXPECT_EQ(*accounts.names(), (QStringList{QStringLiteral("ADMINISTER"), QStringLiteral("Anna")}));

    addUser(QStringLiteral("bob"));
    // The reason is not reset between the calls below, so each check relies on the call setting it
    // again.
    AccountRefusal why = AccountRefusal::None;
    EXPECT_FALSE(
        accounts.update(QStringLiteral("bob"), entry(QStringLiteral("ANNA"), QStringLiteral("pw")), &why).ok());
    EXPECT_EQ(why, AccountRefusal::NameTaken);
    EXPECT_FALSE(
        accounts.update(QStringLiteral("ADMINISTER"), entry(QStringLiteral("boss"), QStringLiteral("pw")), &why).ok());
    EXPECT_EQ(why, AccountRefusal::AdministratorFixed);
    EXPECT_FALSE(accounts.remove(QStringLiteral("ADMINISTER"), &why).ok());
    EXPECT_EQ(why, AccountRefusal::AdministratorFixed);
    EXPECT_FALSE(accounts.remove(QStringLiteral("nobody"), &why).ok());
    EXPECT_EQ(why, AccountRefusal::UnknownUser);
    EXPECT_EQ(*accounts.names(),
              (QStringList{QStringLiteral("ADMINISTER"), QStringLiteral("Anna"), QStringLiteral("bob")}));
    // A user may change the letter case of his own name.
    EXPECT_TRUE(accounts.update(QStringLiteral("bob"), entry(QStringLiteral("Bob"), QStringLiteral("pw"))).ok());
}

TEST_F(Accounts, StoresTrimmedValuesAndTheAutoLoginKeys)
{
    addUser(QStringLiteral(" anna "), QStringLiteral("  se cret "), true);
    // Name and password are both trimmed. With auto login on, the settings section gets the
    // password scrambled with the name, and ScrambleText with false is expected to give back the
    // plain text.
    EXPECT_EQ(*accounts.password(QStringLiteral("anna")), QStringLiteral("se cret"));
    EXPECT_TRUE(*accounts.autoLogin(QStringLiteral("anna")));
    const QString stored = settings().readString(QStringLiteral("anna"), QStringLiteral("password"));
    EXPECT_EQ(*ScrambleText(stored, QStringLiteral("anna"), false), QStringLiteral("se cret"));

    // Auto login cleared: "auto" off, the earlier password left in the file.
    ASSERT_TRUE(accounts.update(QStringLiteral("anna"), entry(QStringLiteral("anna"), QStringLiteral("other"))).ok());
    // The update turns auto login off, but the scrambled password key keeps the old value while
    // the database holds the new password.
    EXPECT_FALSE(*accounts.autoLogin(QStringLiteral("anna")));
    EXPECT_EQ(settings().readString(QStringLiteral("anna"), QStringLiteral("password")), stored);
    EXPECT_EQ(*accounts.password(QStringLiteral("anna")), QStringLiteral("other"));
}

TEST_F(Accounts, RenameKeepsTheOldSectionAndGivesTheNewOneOnlyTheAutoLoginKeys)
{
    addUser(QStringLiteral("anna"));
    IniFile ini = settings();
    // An extra key in the old section shows that renaming neither moves nor deletes that section.
    ini.writeString(QStringLiteral("anna"), QStringLiteral("latest"), QStringLiteral("9"));
    ASSERT_TRUE(ini.save().ok());
    ASSERT_TRUE(
        accounts.update(QStringLiteral("anna"), entry(QStringLiteral("hanna"), QStringLiteral("pw"), true)).ok());
    const IniFile after = settings();
    EXPECT_EQ(after.readString(QStringLiteral("anna"), QStringLiteral("latest")), QStringLiteral("9"));
    // The new section gets just the two auto-login keys, not the extra key.
    EXPECT_EQ(after.keys(QStringLiteral("hanna")), (QStringList{QStringLiteral("auto"), QStringLiteral("password")}));
}

TEST_F(Accounts, ARefusedBookmarkChangeLeavesTheUserAsHeWas)
{
    addUser(QStringLiteral("anna"));
    AddBookmark(db, {QStringLiteral("anna"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("mine"),
                     QStringLiteral("http://m")});
    // Renaming must update the owner of anna's bookmark, and the trigger aborts that update. The
    // user row is then expected to stay, and no section is written for the new name.
    refuseRowChanges("update");
    EXPECT_FALSE(
        accounts.update(QStringLiteral("anna"), entry(QStringLiteral("hanna"), QStringLiteral("pw"), true)).ok());
    EXPECT_EQ(*accounts.names(), (QStringList{QStringLiteral("ADMINISTER"), QStringLiteral("anna")}));
    EXPECT_FALSE(settings().hasSection(QStringLiteral("hanna")));

    ASSERT_TRUE(db.execute(QStringLiteral("drop trigger refuse")).ok());
    // Now deleting the bookmark aborts, so removing the user must also keep the row, the settings
    // section and the bookmark.
    refuseRowChanges("delete");
    EXPECT_FALSE(accounts.remove(QStringLiteral("anna")).ok());
    EXPECT_EQ(*accounts.names(), (QStringList{QStringLiteral("ADMINISTER"), QStringLiteral("anna")}));
    EXPECT_TRUE(settings().hasSection(QStringLiteral("anna")));
    EXPECT_EQ(owners(), (QStringList{QStringLiteral("anna/mine")}));
}

TEST_F(Accounts, DeleteRemovesTheRowTheSectionAndTheBookmarks)
{
    addUser(QStringLiteral("anna"), QStringLiteral("pw"), true);
    addUser(QStringLiteral("bob"));
    AddBookmark(db, {QStringLiteral("anna"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("hers"),
                     QStringLiteral("http://h")});
    AddBookmark(db, {QStringLiteral("bob"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("his"),
                     QStringLiteral("http://b")});
    ASSERT_TRUE(accounts.remove(QStringLiteral("anna")).ok());
    EXPECT_EQ(owners(), (QStringList{QStringLiteral("bob/his")}));
    // Only the removed user's section goes; bob's stays.
    EXPECT_FALSE(settings().hasSection(QStringLiteral("anna")));
    EXPECT_TRUE(settings().hasSection(QStringLiteral("bob")));
}

TEST_F(Accounts, NewPasswordFollowsIntoTheStoredAutoLogin)
{
    addUser(QStringLiteral("anna"), QStringLiteral("old"), true);
    // The new password is trimmed and also replaces the scrambled auto-login copy, unlike an
    // update that turns auto login off.
    ASSERT_TRUE(accounts.setPassword(QStringLiteral("anna"), QStringLiteral(" new ")).ok());
    EXPECT_EQ(*accounts.password(QStringLiteral("anna")), QStringLiteral("new"));
    const QString stored = settings().readString(QStringLiteral("anna"), QStringLiteral("password"));
    EXPECT_EQ(*ScrambleText(stored, QStringLiteral("anna"), false), QStringLiteral("new"));
    AccountRefusal why = AccountRefusal::None;
    // A blank-only password trims to empty and is refused with EmptyPassword.
    EXPECT_FALSE(accounts.setPassword(QStringLiteral("anna"), QStringLiteral("  "), &why).ok());
    EXPECT_EQ(why, AccountRefusal::EmptyPassword);
}

}  // namespace
