// varnelo-cli run in-process on a temporary program folder, and a few runs of the real executable.
#include "cli/cli.h"

#include "core/platform/folderlock.h"

#include "core/store/connection.h"
#include "core/store/sqltext.h"
#include "support/environment.h"
#include "support/olddatabase.h"
#include "support/runningprogram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The administrator's user name. Restore, add-user, delete-user and rename-user are refused to
// other users.
const QString kAdmin = QStringLiteral("ADMINISTER");

// One line of the bookmark text format.
QString Line(const QString& title, const QString& address, const QString& rating = QStringLiteral("A"),
             const QString& description = {}, const QString& visits = {})
{
    return QStringList{QStringLiteral("Cat"),
                       QStringLiteral("Sub"),
                       rating,
                       title,
                       address,
                       visits,
                       QString(),
                       description,
                       QString(),
                       QString(),
                       QString(),
                       QString()}
        .join(QStringLiteral(" <|> "));
}

// What one in-process run of the command line produced.
struct Outcome {
    // Stays -1 until RunCli has returned.
    int code = -1;
    QString out, err;
    // Incremented by the prompt callback in run(), so a test can check that the password was never
    // asked for, or asked for only once.
    int asked = 0;  // how often the password was asked for
};

// Keeps VARNELO_PASSWORD away from the tests that do not set it, whatever the shell has.
class PasswordVariable {
public:
    // Saves the variable and whether it was set, then unsets it, so a password in the developer's
    // shell cannot decide any login.
    PasswordVariable() : saved_(qgetenv("VARNELO_PASSWORD")), wasSet_(qEnvironmentVariableIsSet("VARNELO_PASSWORD"))
    {
        qunsetenv("VARNELO_PASSWORD");
    }
    ~PasswordVariable()
    {
        // Restores the exact previous state: a value that was set comes back, even an empty one,
        // and a variable that was not set stays unset.
        if (wasSet_)
            qputenv("VARNELO_PASSWORD", saved_);
        else
            qunsetenv("VARNELO_PASSWORD");
    }

private:
    QByteArray saved_;
    bool wasSet_;
};

// Fixture for in-process runs. variable is declared before env, so the password variable is
// cleared before the environment is built and restored only after the environment is gone.
class CliTest : public ::testing::Test {
protected:
    // Runs a command with --folder in front; `typed` answers the password question (nothing: none could be read).
    Outcome run(const QStringList& commandLine, const std::optional<QString>& typed = QString(), bool terminal = false)
    {
        // --folder and the program folder go first. The command line follows and may put its
        // options before or after its arguments.
        const QStringList arguments = QStringList{QStringLiteral("--folder"), env.programFolder()} + commandLine;
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        // The prompt callback counts each call and returns typed. std::nullopt stands for "no
        // answer could be read", while an empty QString is an answer. terminal is passed on and
        // decides whether progress is shown (see the progress test).
        cli::CliIo io{out, err,
                      [&o, typed] {
                          ++o.asked;
                          return typed;
                      },
                      terminal};
        // RunCli runs in this process and writes only to the two streams and the files in the
        // folders.
        o.code = cli::RunCli(arguments, io, env.root());
        // QTextStream buffers, so both streams must be flushed before o.out and o.err hold
        // everything.
        out.flush();
        err.flush();
        return o;
    }

    Outcome as(const QString& user, const QString& password, const QStringList& arguments)
    {
        // --user is put in front of the command, and password is the answer the prompt gives.
        return run(QStringList{QStringLiteral("--user"), user} + arguments, password);
    }

    // Writes the lines with CRLF after each one, including the last. The file lies directly under
    // env.root(), so a later call with the same name replaces it.
    QString writeLines(const QStringList& lines, const QString& name = QStringLiteral("in.txt"))
    {
        const QString path = env.root() + name;
        TestEnvironment::writeFile(path, QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    // Stores the lines for the user through the command line itself.
    void import(const QString& user, const QString& password, const QStringList& lines)
    {
        // Fails the calling test when the import is refused or stores a different number of rows.
        const Outcome o = as(user, password, {QStringLiteral("import-text"), writeLines(lines)});
        ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
        // The import prints the number of stored rows and a newline; three lines give "3\n".
        ASSERT_EQ(o.out, QString(QString::number(lines.size()) + u'\n'));
    }

    // Lays out the folder and inserts the user directly through SQL, without the command line.
    // qmruser and qmrpassword are the statement's parameter names.
    void addUser(const QString& name, const QString& password)
    {
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        const Status st = db.execute(sql::InsertUserStatement(),
                                     {{QStringLiteral("qmruser"), name}, {QStringLiteral("qmrpassword"), password}});
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }

    // Counts the rows of every user, not just one, so a test can see rows that another user's
    // command should not have touched.
    qint64 rowCount()
    {
        Connection db;
        EXPECT_TRUE(db.open(env.databaseFile()).ok());
        const Result<RowTable> rows = db.fetch(QStringLiteral("select count(*) from my_address"), {});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        // -1 when the query failed; the EXPECT above has already recorded why.
        return rows.ok() ? rows->value(0, 0).toLongLong() : -1;
    }

    PasswordVariable variable;
    TestEnvironment env;
};

// SkipEmptyParts drops the empty piece after the final newline, and turns an empty output into an
// empty list.
QStringList Lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------------------------------------

TEST_F(CliTest, ImportTextIntoAFreshFolderThenSearchFindsItInTheUsersOrder)
{
    // The folder does not exist yet, so the import below must create it and lay it out.
    ASSERT_FALSE(QFileInfo::exists(env.programFolder()));
    import(kAdmin, QString(),
           {Line(QStringLiteral("Daily news"), QStringLiteral("http://a.example/"), QStringLiteral("A")),
            Line(QStringLiteral("Sports"), QStringLiteral("http://news.example/sport"), QStringLiteral("AAA")),
            Line(QStringLiteral("Weather"), QStringLiteral("http://w.example/"), QStringLiteral("AA"),
                 QStringLiteral("news and forecasts")),
            Line(QStringLiteral("Cooking"), QStringLiteral("http://c.example/"))});
    // Laid out as the program's first start does it.
    for (const QString& name : {QStringLiteral("database.mdb"), QStringLiteral("search.ini")})
        EXPECT_TRUE(QFileInfo::exists(env.programFolder() + name)) << name.toStdString();

    // The default order is the rating, highest first.
    Outcome o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("NEWS")});
    // "NEWS" is matched without regard to case: Sports by its address news.example, Weather by its
    // description and Daily news by its title. Cooking has "news" nowhere and is left out.
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    // Ratings AAA, AA and A give this order. Each line is the title, a tab and the address.
    EXPECT_EQ(Lines(o.out), (QStringList{QStringLiteral("Sports\thttp://news.example/sport"),
                                         QStringLiteral("Weather\thttp://w.example/"),
                                         QStringLiteral("Daily news\thttp://a.example/")}));
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();

    // Every word must occur, each in any of the fields.
    o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("news"), QStringLiteral("example/sport")});
    // Both words must occur: only Sports has "news" in one field and "example/sport" in another.
    EXPECT_EQ(Lines(o.out), QStringList{QStringLiteral("Sports\thttp://news.example/sport")});

    // The user's own order from the settings file.
    TestEnvironment::writeFile(env.settingsFile(), "[ADMINISTER]\r\nfield=name\r\norder=asc\r\n");
    // The [ADMINISTER] section asks for the name in ascending order, which replaces the rating
    // order: Daily news, Sports, Weather.
    o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("news")});
    EXPECT_EQ(Lines(o.out), (QStringList{QStringLiteral("Daily news\thttp://a.example/"),
                                         QStringLiteral("Sports\thttp://news.example/sport"),
                                         QStringLiteral("Weather\thttp://w.example/")}));

    // No match is not an error: exit Done and no output at all.
    o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("nothing-like-it")});
    EXPECT_EQ(o.code, cli::Done);
    EXPECT_TRUE(o.out.isEmpty());
}

// "beta" is placed in a different field of each bookmark (title, address, description), so every
// --fields value picks out its own set.
TEST_F(CliTest, FieldsLimitWhereTheWordsAreLookedFor)
{
    import(kAdmin, QString(),
           {Line(QStringLiteral("beta"), QStringLiteral("http://one.example/")),
            Line(QStringLiteral("two"), QStringLiteral("http://beta.example/")),
            Line(QStringLiteral("three"), QStringLiteral("http://three.example/"), QStringLiteral("A"),
                 QStringLiteral("about beta"))});
    // Keeps the text before the first tab, the title, and sorts it, so the search order plays no
    // part here.
    auto titles = [this](const QString& fields) {
        QStringList found;
        const Outcome o = as(kAdmin, QString(),
                             {QStringLiteral("search"), QStringLiteral("--fields"), fields, QStringLiteral("beta")});
        EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
        for (const QString& line : Lines(o.out))
            found << line.section(u'\t', 0, 0);
        found.sort();
        return found;
    };
    EXPECT_EQ(titles(QStringLiteral("title")), QStringList{QStringLiteral("beta")});
    EXPECT_EQ(titles(QStringLiteral("content")), QStringList{QStringLiteral("two")});
    EXPECT_EQ(titles(QStringLiteral("description")), QStringList{QStringLiteral("three")});
    // Several fields, comma-separated, find a bookmark when the word is in any of them.
    EXPECT_EQ(titles(QStringLiteral("description,title")),
              (QStringList{QStringLiteral("beta"), QStringLiteral("three")}));
    EXPECT_EQ(titles(QStringLiteral("title,content,description")),
              (QStringList{QStringLiteral("beta"), QStringLiteral("three"), QStringLiteral("two")}));
}

// The visits field is "7" and the title holds a tab, to tell the JSON output apart from the line
// output.
TEST_F(CliTest, JsonNamesTheFieldsInWordsWithNumbersAsNumbersAndNullsAsNull)
{
    import(kAdmin, QString(),
           {Line(QStringLiteral("Tabbed\ttitle"), QStringLiteral("http://t.example/"), QStringLiteral("AA"),
                 QStringLiteral("desc"), QStringLiteral("7"))});
    const Outcome o =
        as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("tabbed")});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    QJsonParseError error;
    // The whole standard output must be one JSON document and nothing else.
    const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << o.out.toStdString();
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.array().size(), 1);
    const QJsonObject b = doc.array().at(0).toObject();

    QStringList keys = b.keys();
    keys.sort();
    QStringList words = {QStringLiteral("id"),          QStringLiteral("title"),    QStringLiteral("address"),
                         QStringLiteral("description"), QStringLiteral("category"), QStringLiteral("subcategory"),
                         QStringLiteral("rating"),      QStringLiteral("visits"),   QStringLiteral("visited"),
                         QStringLiteral("subscribed"),  QStringLiteral("marked")};
    words.sort();
    // Exactly these eleven keys, compared sorted, so no key is missing and no other key is added.
    EXPECT_EQ(keys, words);

    EXPECT_TRUE(b.value(QStringLiteral("id")).isDouble());
    // The visits text "7" from the imported line comes back as a JSON number; the next line checks
    // that its type is number, not a string.
    EXPECT_EQ(b.value(QStringLiteral("visits")).toInteger(-1), 7);
    EXPECT_TRUE(b.value(QStringLiteral("visits")).isDouble());
    // No visit date was imported, so the value is JSON null rather than an empty string.
    EXPECT_TRUE(b.value(QStringLiteral("visited")).isNull());
    // These flags were never set, so both come back as the JSON value false.
    EXPECT_EQ(b.value(QStringLiteral("subscribed")), QJsonValue(false));
    EXPECT_EQ(b.value(QStringLiteral("marked")), QJsonValue(false));
    EXPECT_EQ(b.value(QStringLiteral("rating")).toString(), QStringLiteral("AA"));
    EXPECT_EQ(b.value(QStringLiteral("description")).toString(), QStringLiteral("desc"));
    EXPECT_EQ(b.value(QStringLiteral("category")).toString(), QStringLiteral("Cat"));
    // The value as stored; only the line form has to keep the tab out.
    EXPECT_EQ(b.value(QStringLiteral("title")).toString(), QStringLiteral("Tabbed\ttitle"));

    // In the line output the tab in the title becomes a space, because a tab separates the title
    // from the address.
    const Outcome plain = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("tabbed")});
    EXPECT_EQ(plain.out, QStringLiteral("Tabbed title\thttp://t.example/\n"));

    // No match with --json gives an empty array, not empty output.
    const Outcome none =
        as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("zzz")});
    EXPECT_EQ(QJsonDocument::fromJson(none.out.toUtf8()).array().size(), 0);
    // array() of something that is not an array is also empty, so the size check above would pass
    // without this one.
    EXPECT_TRUE(QJsonDocument::fromJson(none.out.toUtf8()).isArray()) << none.out.toStdString();
}

TEST_F(CliTest, EachUserFindsOnlyTheirOwnBookmarksEvenWithAnApostropheInTheName)
{
    // An apostrophe in the user name, both when the user logs in and when the rows are looked up
    // by user.
    const QString neil = QStringLiteral("O'Neil");
    addUser(neil, QStringLiteral("pw"));
    import(neil, QStringLiteral("pw"), {Line(QStringLiteral("Neil's page"), QStringLiteral("http://neil.example/"))});
    import(kAdmin, QString(), {Line(QStringLiteral("Admin page"), QStringLiteral("http://admin.example/"))});

    // Both users' titles hold "page", yet each search returns only the searching user's row.
    EXPECT_EQ(as(neil, QStringLiteral("pw"), {QStringLiteral("search"), QStringLiteral("page")}).out,
              QStringLiteral("Neil's page\thttp://neil.example/\n"));
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("page")}).out,
              QStringLiteral("Admin page\thttp://admin.example/\n"));
}

// 4500 lines are enough for two progress steps: 2000 and 4000 rows.
TEST_F(CliTest, ProgressIsARewrittenLineOnlyOnATerminal)
{
    QStringList lines;
    // Titles t0 to t4499, all with the same address.
    for (int i = 0; i < 4500; ++i)
        lines << Line(QString(QStringLiteral("t") + QString::number(i)), QStringLiteral("http://x.example/"));
    const QString file = writeLines(lines);

    // The command's options may follow its file. The last argument makes the run count as one on a
    // terminal.
    Outcome o = run({QStringLiteral("import-text"), file, QStringLiteral("--user"), kAdmin}, QString(), true);
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    // The count goes to standard output whether or not the run is on a terminal.
    EXPECT_EQ(o.out, QStringLiteral("4500\n"));
    EXPECT_TRUE(o.err.contains(QStringLiteral("\rStored 2000 rows"))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("\rStored 4000 rows"))) << o.err.toStdString();
    // Each progress step begins with a carriage return and no newline is ever written, so the
    // steps overwrite each other on one line.
    EXPECT_FALSE(o.err.contains(u'\n'));
    EXPECT_TRUE(o.err.endsWith(u'\r'));  // the line is cleared at the end

    // Same file again, not on a terminal: no progress at all.
    o = run({QStringLiteral("import-text"), file, QStringLiteral("--user"), kAdmin}, QString(), false);
    EXPECT_EQ(o.out, QStringLiteral("4500\n"));
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    // Both runs stored all 4500 rows; the second did not replace the first.
    EXPECT_EQ(rowCount(), 9000);
}

// ---------------------------------------------------------------------------------------------
// Keywords in any script, with quotes, and words that begin with a dash.

struct KeywordCase {
    // Test name, used as the gtest parameter name.
    const char* name;
    // Arguments given after "search", each as one argument.
    QStringList words;
    // Titles expected to be found, sorted; empty when nothing should match.
    QStringList titles;  // found, sorted
};

class CliKeyword : public CliTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(CliKeyword, FindsTheTitlesHoldingEveryWord)
{
    import(kAdmin, QString(),
           {Line(QStringLiteral("O'Brien's pub"), QStringLiteral("http://pub.example/")),
            Line(QStringLiteral("Москва сегодня"), QStringLiteral("http://msk.example/")),
            Line(QStringLiteral("東京の天気"), QStringLiteral("http://tokyo.example/")),
            Line(QStringLiteral("-dash first"), QStringLiteral("http://dash.example/")),
            Line(QStringLiteral("Back\\slash \"quoted\""), QStringLiteral("http://q.example/"))});
    // The words are passed exactly as given, after the command.
    const Outcome o = as(kAdmin, QString(), QStringList{QStringLiteral("search")} + GetParam().words);
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    QStringList found;
    for (const QString& line : Lines(o.out))
        found << line.section(u'\t', 0, 0);
    found.sort();
    EXPECT_EQ(found, GetParam().titles);
}

// The five titles imported above are the only rows, so each case lists the full result.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliKeyword,
    ::testing::Values(KeywordCase{"Apostrophe", {QStringLiteral("o'brien")}, {QStringLiteral("O'Brien's pub")}},
                      KeywordCase{"LoneApostrophe", {QStringLiteral("'")}, {QStringLiteral("O'Brien's pub")}},
                      KeywordCase{"QuotesAndBackslash",
                                  {QStringLiteral("slash \"quoted\"")},
                                  {QStringLiteral("Back\\slash \"quoted\"")}},
                      KeywordCase{"CyrillicAnyCase",
                                  {QStringLiteral("МОСКВА"), QStringLiteral("сегодня")},
                                  {QStringLiteral("Москва сегодня")}},
                      KeywordCase{"Japanese", {QStringLiteral("天気")}, {QStringLiteral("東京の天気")}},
                      KeywordCase{"WordsAfterDoubleDash",
                                  {QStringLiteral("--"), QStringLiteral("-dash")},
                                  {QStringLiteral("-dash first")}},
                      KeywordCase{"OneWordOfTwoMissing", {QStringLiteral("pub"), QStringLiteral("Москва")}, {}},
                      KeywordCase{"InjectionStaysAWord", {QStringLiteral("') or 1=1 --")}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Logging in: the password is checked as the login dialog does.

struct LoginCase {
    // Test name, used as the gtest parameter name.
    const char* name;
    // The user name given to --user.
    QString user;
    std::optional<QByteArray> variable;  // VARNELO_PASSWORD when set
    std::optional<QString> typed;        // the answer to the question
    // The expected exit code.
    int code;
    // How often the password question should have been asked.
    int asked;
    const char* message;  // part of the message on stderr, when it fails
};

class CliLogin : public CliTest, public ::testing::WithParamInterface<LoginCase> {};

// Each case starts with user ann, whose password is secret, next to the administrator.
TEST_P(CliLogin, DecidesWhoMayImport)
{
    const LoginCase& c = GetParam();
    addUser(QStringLiteral("ann"), QStringLiteral("secret"));
    // Set after the fixture has cleared the variable; PasswordVariable restores the old value when
    // the test ends.
    if (c.variable)
        qputenv("VARNELO_PASSWORD", *c.variable);

    const QString file = writeLines({Line(QStringLiteral("t"), QStringLiteral("http://t.example/"))});
    // One-line import; its success shows that the login got through, its failure that it did not.
    const Outcome o = run({QStringLiteral("import-text"), file, QStringLiteral("--user"), c.user}, c.typed);
    EXPECT_EQ(o.code, c.code) << o.err.toStdString();
    EXPECT_EQ(o.asked, c.asked);
    // After success exactly one row is stored. After a refusal nothing is printed on standard
    // output and no row is stored.
    if (c.code == cli::Done) {
        EXPECT_EQ(o.out, QStringLiteral("1\n"));
        EXPECT_EQ(rowCount(), 1);
    } else {
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
        EXPECT_TRUE(o.err.contains(QLatin1StringView(c.message))) << o.err.toStdString();
        EXPECT_EQ(rowCount(), 0);
    }
}

// An unknown or wrongly cased user is refused before the question (asked 0). A set variable, even
// an empty one, replaces the question (asked 0) and is never followed by a retry. Typed answers
// are trimmed before the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliLogin,
    ::testing::Values(LoginCase{"TypedPassword", QStringLiteral("ann"), std::nullopt, QStringLiteral("secret"),
                                cli::Done, 1, ""},
                      LoginCase{"TypedWithSpacesIsTrimmed", QStringLiteral("ann"), std::nullopt,
                                QStringLiteral("  secret \t"), cli::Done, 1, ""},
                      LoginCase{"WrongPassword", QStringLiteral("ann"), std::nullopt, QStringLiteral("Secret"),
                                cli::LoginRefused, 1, "Invalid password"},
                      LoginCase{"UnknownUser", QStringLiteral("bob"), std::nullopt, QStringLiteral("secret"),
                                cli::LoginRefused, 0, "no user \"bob\""},
                      LoginCase{"UserNameIsExact", QStringLiteral("Ann"), std::nullopt, QStringLiteral("secret"),
                                cli::LoginRefused, 0, "no user"},
                      LoginCase{"NoPasswordCouldBeRead", QStringLiteral("ann"), std::nullopt, std::nullopt,
                                cli::LoginRefused, 1, "No password"},
                      LoginCase{"VariableWinsOverTheQuestion", QStringLiteral("ann"), QByteArray("secret"),
                                QStringLiteral("wrong"), cli::Done, 0, ""},
                      LoginCase{"WrongVariableIsNotRetried", QStringLiteral("ann"), QByteArray("wrong"),
                                QStringLiteral("secret"), cli::LoginRefused, 0, "Invalid password"},
                      LoginCase{"EmptyVariableIsAPassword", QStringLiteral("ADMINISTER"), QByteArray(""),
                                QStringLiteral("x"), cli::Done, 0, ""},
                      LoginCase{"EmptyVariableIsWrongForAnn", QStringLiteral("ann"), QByteArray(""),
                                QStringLiteral("secret"), cli::LoginRefused, 0, "Invalid password"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Usage errors: exit 2 with the reason and the usage on stderr, before anything is touched.

struct UsageCase {
    // Test name, used as the gtest parameter name.
    const char* name;
    QStringList arguments;  // --folder is added
    // Part of the one-line message each case must print.
    const char* reason;
};

class CliUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// The answer "never asked" must stay unused, and the program folder must still not exist, so
// argument errors are found before any file or folder is touched.
TEST_P(CliUsage, ExitsWithTwoAndTouchesNothing)
{
    const Outcome o = run(GetParam().arguments, QStringLiteral("never asked"));
    EXPECT_EQ(o.code, cli::Usage);
    EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    EXPECT_TRUE(o.err.contains(QLatin1StringView(GetParam().reason))) << o.err.toStdString();
    // One line, pointing at the help, not the help itself.
    EXPECT_TRUE(o.err.endsWith(QStringLiteral(" (try varnelo-cli --help)\n"))) << o.err.toStdString();
    // Exactly one newline: the reason and the pointer to --help on a single line.
    EXPECT_EQ(o.err.count(u'\n'), 1) << o.err.toStdString();
    EXPECT_EQ(o.asked, 0);
    EXPECT_FALSE(QFileInfo::exists(env.programFolder()));
}

// Shared argument texts for the cases below.
const QString kUserOption = QStringLiteral("--user");
const QString kSearch = QStringLiteral("search");
const QString kImportText = QStringLiteral("import-text");

// Cases, one per usage error. An option before the command, one from another command, or a short
// option counts as unknown. A switch with "=value" or a --fields with an empty or unknown value is
// refused. A --select value without a bar is refused, and so is a new name of spaces only.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(
        UsageCase{"NoCommand", {kUserOption, kAdmin}, "no command"},
        UsageCase{"UnknownCommand", {QStringLiteral("frobnicate"), kUserOption, kAdmin}, "unknown command frobnicate"},
        UsageCase{"MissingFile", {kImportText, kUserOption, kAdmin}, "FILE is missing"},
        UsageCase{"MissingFolder", {QStringLiteral("import-favorites"), kUserOption, kAdmin}, "DIR is missing"},
        UsageCase{"TwoFiles", {kImportText, QStringLiteral("x"), QStringLiteral("y"), kUserOption, kAdmin}, "too many"},
        UsageCase{"NoWords", {kSearch, kUserOption, kAdmin}, "WORD... is missing"},
        UsageCase{"OnlySpaces", {kSearch, QStringLiteral("  "), kUserOption, kAdmin}, "at least one word"},
        UsageCase{"NoUser", {kSearch, QStringLiteral("x")}, "--user NAME is required"},
        UsageCase{
            "BlankUser", {kSearch, QStringLiteral("x"), kUserOption, QStringLiteral(" ")}, "--user NAME is required"},
        UsageCase{"UserWithoutValue", {kSearch, QStringLiteral("x"), kUserOption}, "the value is missing"},
        UsageCase{
            "UserTwice", {kSearch, QStringLiteral("x"), kUserOption, kAdmin, kUserOption, kAdmin}, "more than once"},
        UsageCase{"UnknownField",
                  {kSearch, QStringLiteral("--fields"), QStringLiteral("title,url"), QStringLiteral("x"), kUserOption,
                   kAdmin},
                  "--fields takes"},
        UsageCase{"EmptyFields",
                  {kSearch, QStringLiteral("--fields="), QStringLiteral("x"), kUserOption, kAdmin},
                  "the value is empty"},
        UsageCase{"SwitchWithValue",
                  {kSearch, QStringLiteral("--json=yes"), QStringLiteral("x"), kUserOption, kAdmin},
                  "takes no value"},
        UsageCase{"OptionOfAnotherCommand",
                  {kImportText, QStringLiteral("--json"), QStringLiteral("f"), kUserOption, kAdmin},
                  "unknown option --json"},
        UsageCase{"CommandOptionBeforeTheCommand",
                  {QStringLiteral("--json"), kSearch, QStringLiteral("x"), kUserOption, kAdmin},
                  "unknown option --json"},
        UsageCase{"UnknownOption",
                  {kSearch, QStringLiteral("--bogus"), QStringLiteral("x"), kUserOption, kAdmin},
                  "unknown option --bogus"},
        UsageCase{"ShortOption", {kSearch, QStringLiteral("-x"), kUserOption, kAdmin}, "unknown option -x"},
        UsageCase{"SelectWithoutBar",
                  {QStringLiteral("export-html"), QStringLiteral("--select"), QStringLiteral("News"),
                   QStringLiteral("f"), kUserOption, kAdmin},
                  "--select takes"},
        UsageCase{"ExportWithoutFile", {QStringLiteral("export-text"), kUserOption, kAdmin}, "FILE is missing"},
        UsageCase{"MoveWithoutTarget",
                  {QStringLiteral("move-subcategory"), QStringLiteral("A"), QStringLiteral("B"), kUserOption, kAdmin},
                  "--to CATEGORY is required"},
        UsageCase{"RenameToBlanks",
                  {QStringLiteral("rename-category"), QStringLiteral("A"), QStringLiteral("  "), kUserOption, kAdmin},
                  "the new name is empty"},
        UsageCase{"RenameSubcategoryWithoutNewName",
                  {QStringLiteral("rename-subcategory"), QStringLiteral("A"), QStringLiteral("B"), kUserOption, kAdmin},
                  "CATEGORY OLD NEW is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// --version needs no user and no folder; it is answered before the folder would be created.
TEST_F(CliTest, VersionGoesToTheOutputBeforeAnythingIsOpened)
{
    const Outcome o = run({QStringLiteral("--version")});
    EXPECT_EQ(o.code, cli::Done);
    EXPECT_EQ(o.out, QStringLiteral("varnelo-cli 2.06\n"));
    EXPECT_TRUE(o.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.programFolder()));
}

TEST_F(CliTest, HelpGoesToTheOutputAndNamesEveryCommand)
{
    // The second list shows that --help wins even after a command and an unknown option, which
    // would otherwise be a usage error.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--help")},
          QStringList{QStringLiteral("search"), QStringLiteral("--bogus"), QStringLiteral("--help")}}) {
        const Outcome o = run(arguments);
        EXPECT_EQ(o.code, cli::Done);
        EXPECT_TRUE(o.err.isEmpty());
        // Every command with its argument form, the options and the password variable must appear
        // in the help text.
        for (const char* name :
             {"import-html FILE", "import-text FILE", "import-favorites DIR", "WORD...", "export-text", "export-html",
              "--select", "backup FILE", "restore FILE", "--fields", "--json", "--folder DIR", "--user NAME",
              "VARNELO_PASSWORD", "categories", "rename-category OLD NEW", "rename-subcategory CATEGORY OLD NEW",
              "delete-category NAME",
              "move-subcategory [--to CATEGORY] [--copy] CATEGORY "
              "SUBCATEGORY"})
            EXPECT_TRUE(o.out.contains(QLatin1StringView(name))) << name;
    }
    // Help, like --version, must not create the program folder.
    EXPECT_FALSE(QFileInfo::exists(env.programFolder()));
}

// ---------------------------------------------------------------------------------------------
// Failures: exit 1 with the reason; what was stored stays stored, nothing else is touched.

TEST_F(CliTest, AnUnreadableFileFailsWithItsNameAndStoresNothing)
{
    // The file name contains spaces; the message must show it in full.
    const QString missing = env.root() + QStringLiteral("no such file.txt");
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("import-text"), missing});
    EXPECT_EQ(o.code, cli::Failed);
    // Nothing was read, so no count is printed, not even "0".
    EXPECT_EQ(o.out, QString());  // nothing was read, so there is no count
    EXPECT_TRUE(o.err.contains(missing)) << o.err.toStdString();
    EXPECT_EQ(rowCount(), 0);
}

// The third line has "many" in its visits field. The import stops there and keeps lines one and
// two, and line four is never stored.
TEST_F(CliTest, AFailingLineKeepsTheRowsBeforeItAndSaysWhy)
{
    const QString file = writeLines({Line(QStringLiteral("one"), QStringLiteral("http://1.example/")),
                                     Line(QStringLiteral("two"), QStringLiteral("http://2.example/")),
                                     Line(QStringLiteral("three"), QStringLiteral("http://3.example/"),
                                          QStringLiteral("A"), QString(), QStringLiteral("many")),
                                     Line(QStringLiteral("four"), QStringLiteral("http://4.example/"))});
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("import-text"), file});
    EXPECT_EQ(o.code, cli::Failed);
    // The count of rows stored before the failure is still printed on standard output: "2\n".
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    EXPECT_TRUE(o.err.contains(QStringLiteral("The import stopped at line 3: "))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("2 bookmarks were stored before it."))) << o.err.toStdString();
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(CliTest, ACorruptDatabaseFailsAndIsLeftAsItIs)
{
    // 4096 bytes of 'x' are no SQLite file, so opening the database fails.
    const QByteArray garbage(4096, 'x');
    TestEnvironment::writeFile(env.databaseFile(), garbage);
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("x")});
    EXPECT_EQ(o.code, cli::Failed);
    // The database is opened before anybody is asked for a password.
    EXPECT_EQ(o.asked, 0);
    EXPECT_TRUE(o.out.isEmpty());
    EXPECT_TRUE(o.err.contains(QStringLiteral("cannot be opened"))) << o.err.toStdString();
    // Byte for byte the same: nothing tried to repair or replace the file.
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), garbage);
}

TEST_F(CliTest, ADatabaseOfANewerVersionFailsWithTheReasonAndIsLeftAsItIs)
{
    env.install();
    // Schema version 99, set straight through SQLite, above what this build knows.
    ExecuteRaw(env.databaseFile(), {QStringLiteral("pragma user_version = 99")});
    const QByteArray bytes = TestEnvironment::readFile(env.databaseFile());
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("x")});
    EXPECT_EQ(o.code, cli::Failed);
    EXPECT_EQ(o.asked, 0);
    // The message names both numbers: the file's 99 and this build's current schema version.
    EXPECT_TRUE(o.err.contains(QStringLiteral("was made by a newer version of Varnelo (schema 99; this version knows "
                                              "up to %1).")
                                   .arg(sql::CurrentSchemaVersion())))
        << o.err.toStdString();
    // The newer file is not changed at all, not even by an attempted upgrade.
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), bytes);
}

// A folder of an earlier version: its database is brought up to date, then takes titles of any length.
TEST_F(CliTest, AnOldDatabaseIsBroughtUpToDateAndThenTakesLongTitles)
{
    env.install();
    ASSERT_TRUE(QFile::remove(env.databaseFile()));
    // A database in the old layout, holding one administrator row, replaces the installed one.
    WriteOldDatabase(env.databaseFile(),
                     {QStringLiteral("insert into my_address (user, main_name, child_name, name, address) values "
                                     "('ADMINISTER', 'Cat', 'Sub', 'old news', 'http://old.example/')")});
    // "news " plus 295 letters gives a 300-character title, which the upgraded database must
    // store.
    const QString longTitle = QStringLiteral("news ") + QString(295, u'n');
    import(kAdmin, QString(), {Line(longTitle, QStringLiteral("http://long.example/"))});
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("news")});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    QStringList found = Lines(o.out);
    found.sort();
    // The old row survived the upgrade next to the new one.
    EXPECT_EQ(found, (QStringList{QString(longTitle + QStringLiteral("\thttp://long.example/")),
                                  QStringLiteral("old news\thttp://old.example/")}));
    // The upgrade wrote the current schema version into the file.
    EXPECT_EQ(QueryRaw(env.databaseFile(), sql::SchemaVersionStatement()).toInt(), sql::CurrentSchemaVersion());
}

TEST_F(CliTest, AProgramFolderThatCannotBeMadeFails)
{
    TestEnvironment::writeFile(env.root() + QStringLiteral("plain"), "a file, not a folder");
    // The program folder would have to be created inside a plain file, which cannot work. --folder
    // comes last here, which is why run(), with its own leading --folder, is not used.
    QStringList arguments = {QStringLiteral("search"),   QStringLiteral("x"),
                             QStringLiteral("--user"),   kAdmin,
                             QStringLiteral("--folder"), env.root() + QStringLiteral("plain/program")};
    Outcome o;
    QTextStream out(&o.out), err(&o.err);
    // The prompt answers with an empty string; the run must fail before it matters.
    cli::CliIo io{out, err, [] { return std::optional<QString>(QString()); }, false};
    o.code = cli::RunCli(arguments, io, env.root());
    // Only err is read below, so only err is flushed.
    err.flush();
    EXPECT_EQ(o.code, cli::Failed);
    EXPECT_TRUE(o.err.contains(QStringLiteral("plain/program"))) << o.err.toStdString();
}

// ---------------------------------------------------------------------------------------------
// The other imports, each once through the command line.

TEST_F(CliTest, ImportHtmlStoresTheLinksUnderTheirFolders)
{
    const QString file = env.root() + QStringLiteral("bookmarks.htm");
    // A two-level file: one folder, News, holding two links.
    TestEnvironment::writeFile(file, "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                     "<DL><p>\n"
                                     "    <DT><H3 ADD_DATE=\"1\">News</H3>\n"
                                     "    <DL><p>\n"
                                     "        <DT><A HREF=\"http://daily.example/\" ADD_DATE=\"1\">Daily paper</A>\n"
                                     "        <DT><A HREF=\"http://weekly.example/\" ADD_DATE=\"1\">Weekly paper</A>\n"
                                     "    </DL><p>\n"
                                     "</DL><p>\n");
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("import-html"), file});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    const Outcome found =
        as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("daily")});
    // JSON is used so the category can be checked as well as the address.
    const QJsonArray rows = QJsonDocument::fromJson(found.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 1) << found.out.toStdString();
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("category")).toString(), QStringLiteral("News"));
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("address")).toString(),
              QStringLiteral("http://daily.example/"));

    const Outcome missing =
        as(kAdmin, QString(), {QStringLiteral("import-html"), env.root() + QStringLiteral("none.htm")});
    // A missing HTML file fails with an empty standard output and a reason on stderr.
    EXPECT_EQ(missing.code, cli::Failed);
    EXPECT_EQ(missing.out, QString());
    EXPECT_FALSE(missing.err.isEmpty());
}

TEST_F(CliTest, ExportsWriteTheChosenOrEveryBookmarkAndReadBack)
{
    import(kAdmin, QString(),
           {Line(QStringLiteral("one"), QStringLiteral("http://1/")),
            QStringLiteral("Work <|> Tom's <|> A <|> two <|> http://2/ <|>")});
    const QString html = env.root() + QStringLiteral("out.htm");
    Outcome o = as(kAdmin, QString(),
                   {QStringLiteral("export-html"), QStringLiteral("--select"), QStringLiteral("Work | Tom's"), html});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("1\n"));
    const QByteArray written = TestEnvironment::readFile(html);
    // The export starts with the Netscape doctype line and CRLF line endings.
    EXPECT_TRUE(written.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));
    // The exact indentation and the fixed ADD_DATE the export writes for each link.
    EXPECT_TRUE(written.contains("       <DT><A HREF=\"http://2/\" ADD_DATE=\"958094422\""));
    EXPECT_FALSE(written.contains("http://1/"));

    const QString text = env.root() + QStringLiteral("out.txt");
    // Without --select, every one of the user's bookmarks is exported.
    o = as(kAdmin, QString(), {QStringLiteral("export-text"), text});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    // Read back into the same folder: every bookmark twice.
    o = as(kAdmin, QString(), {QStringLiteral("import-text"), text});
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    o = as(kAdmin, QString(), {QStringLiteral("import-html"), html});
    EXPECT_EQ(o.out, QStringLiteral("1\n"));
    const Outcome found = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("two")});
    // "two" is now stored three times: the original, its copy from the text file and its copy from
    // the HTML file.
    EXPECT_EQ(found.out.count(QStringLiteral("two\thttp://2/")), 3) << found.out.toStdString();

    // The folder "none" does not exist, so the file cannot be written and the export fails without
    // a count.
    const Outcome unwritable =
        as(kAdmin, QString(), {QStringLiteral("export-text"), env.root() + QStringLiteral("none/x.txt")});
    EXPECT_EQ(unwritable.code, cli::Failed);
    EXPECT_TRUE(unwritable.out.isEmpty());
}

TEST_F(CliTest, BackupAndRestoreBringBackTheDataForTheAdministratorOnly)
{
    // Only ann's row goes into the archive; the administrator stores nothing.
    addUser(QStringLiteral("ann"), QStringLiteral("secret"));
    import(QStringLiteral("ann"), QStringLiteral("secret"),
           {Line(QStringLiteral("kept"), QStringLiteral("http://k/"))});
    const QString archive = env.root() + QStringLiteral("all.zip");
    // Any logged-in user may back up. The output lists the archived files, one per line, and
    // database.mdb is one of them.
    Outcome o = as(QStringLiteral("ann"), QStringLiteral("secret"), {QStringLiteral("backup"), archive});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("database.mdb\n")));

    import(QStringLiteral("ann"), QStringLiteral("secret"),
           {Line(QStringLiteral("later"), QStringLiteral("http://l/"))});
    // ann is refused the restore, so both rows stay.
    o = as(QStringLiteral("ann"), QStringLiteral("secret"), {QStringLiteral("restore"), archive});
    EXPECT_EQ(o.code, cli::LoginRefused);
    EXPECT_EQ(rowCount(), 2);

    {
        // A running program marks the folder; nothing is replaced under it.
        FolderLock running(env.programFolder());
        // The lock taken here stands for a running program, so the administrator's restore must
        // refuse while it is held.
        ASSERT_TRUE(running.acquire());
        o = as(kAdmin, QString(), {QStringLiteral("restore"), archive});
        EXPECT_EQ(o.code, cli::Failed);
        EXPECT_TRUE(o.err.contains(QStringLiteral("close it before restoring"))) << o.err.toStdString();
        EXPECT_EQ(rowCount(), 2);
    }

    // A file that is not an archive fails the restore and leaves both rows in place.
    const QString other = env.root() + QStringLiteral("other.zip");
    TestEnvironment::writeFile(other, "not an archive at all");
    o = as(kAdmin, QString(), {QStringLiteral("restore"), other});
    EXPECT_EQ(o.code, cli::Failed);
    EXPECT_EQ(rowCount(), 2);

    // The administrator's restore, with no lock held, brings back the backup's single row; the row
    // added later is gone.
    o = as(kAdmin, QString(), {QStringLiteral("restore"), archive});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("database.mdb\n")));
    EXPECT_EQ(rowCount(), 1);
    // The restore does not leave a lock file behind in the folder.
    EXPECT_FALSE(QFileInfo::exists(env.programFolder() + FolderLock::fileName()));
}

TEST_F(CliTest, ImportFavoritesStoresOneRowPerShortcut)
{
    const QString favorites = env.root() + QStringLiteral("Favorites/");
    TestEnvironment::writeFile(favorites + QStringLiteral("Links/Search engine.url"),
                               "[InternetShortcut]\r\nURL=http://search.example/\r\n");
    TestEnvironment::writeFile(favorites + QStringLiteral("Top.url"),
                               "[InternetShortcut]\r\nURL=http://top.example/\r\n");
    // One shortcut sits in the subfolder Links and one at the top. Both are stored, each under the
    // name of its file without ".url".
    const Outcome o = as(kAdmin, QString(), {QStringLiteral("import-favorites"), favorites});
    ASSERT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("engine")}).out,
              QStringLiteral("Search engine\thttp://search.example/\n"));

    // A missing folder fails with an empty standard output and a reason on stderr.
    const Outcome missing =
        as(kAdmin, QString(), {QStringLiteral("import-favorites"), env.root() + QStringLiteral("none")});
    EXPECT_EQ(missing.code, cli::Failed);
    EXPECT_EQ(missing.out, QString());
    EXPECT_FALSE(missing.err.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The real executable: exit codes, standard streams, the environment and the password on stdin.

class CliExecutable : public CliTest {
protected:
    // What one run of the real executable gave. code is -1 when the process did not start or
    // finish in time, and -2 when it crashed.
    struct Run {
        int code = -1;
        QByteArray out, err;
    };

    // `password` set: VARNELO_PASSWORD; `stdinText` is written to standard input, which is then closed.
    Run exec(const QStringList& arguments, std::optional<QByteArray> password, const QByteArray& stdinText = {},
             const QString& home = {})
    {
        // The inherited variables are removed first, so only what this call asks for reaches the
        // child.
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("VARNELO_PASSWORD"));
        e.remove(QStringLiteral("VARNELO_HOME"));
        if (password)
            e.insert(QStringLiteral("VARNELO_PASSWORD"), QString::fromUtf8(*password));
        if (!home.isEmpty())
            e.insert(QStringLiteral("VARNELO_HOME"), home);
        p.setProcessEnvironment(e);
        // The path of the built command-line program, given to the test at build time.
        p.start(QStringLiteral(VARNELO_CLI_EXECUTABLE), arguments);
        Run r;
        if (!p.waitForStarted(10000))
            return r;
        // Closing the write channel after the text gives the child end of input. An empty
        // stdinText therefore means "nothing to read" and not a wait that never ends.
        p.write(stdinText);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return r;
        // A crash is marked -2, apart from any exit code the program could return.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    // The --folder arguments for exec(), which, unlike run(), adds none of its own.
    QStringList folder() const { return {QStringLiteral("--folder"), env.programFolder()}; }
};

TEST_F(CliExecutable, HelpAndUsageErrors)
{
    // Through the real process, --help exits 0 and writes only to standard output.
    Run r = exec({QStringLiteral("--help")}, std::nullopt);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: varnelo-cli")) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty());

    r = exec({}, std::nullopt);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    // No arguments at all: the exact one-line message on stderr and exit 2.
    EXPECT_EQ(r.err, QByteArray("varnelo-cli: no command given (try varnelo-cli --help)\n"));

    // A usage error exits 2 even with the password variable set, here to an empty value.
    r = exec(QStringList{QStringLiteral("import-text"), QStringLiteral("--user"), kAdmin} + folder(), QByteArray());
    EXPECT_EQ(r.code, 2);

    r = exec({QStringLiteral("--version")}, std::nullopt);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("varnelo-cli ")) << r.out.toStdString();
}

// Cyrillic text goes through the file, the argument and standard output, and must come back as
// UTF-8 bytes.
TEST_F(CliExecutable, AFreshFolderIsLaidOutImportedAndSearchedInUtf8)
{
    const QString file = writeLines({Line(QStringLiteral("Новости дня"), QStringLiteral("http://ru.example/"))});
    Run r = exec(QStringList{QStringLiteral("import-text"), file, QStringLiteral("--user"), kAdmin} + folder(),
                 QByteArray());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\n");
    EXPECT_TRUE(QFileInfo::exists(env.databaseFile()));

    // The password variable here holds two spaces, and the administrator is still let in.
    r = exec(QStringList{QStringLiteral("search"), QStringLiteral("новости"), QStringLiteral("--user"), kAdmin}
                 + folder(),
             QByteArray("  "));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Новости дня\thttp://ru.example/\n").toUtf8());

    // Without --folder the program's own rules apply: here VARNELO_HOME.
    r = exec({QStringLiteral("search"), QStringLiteral("дня"), QStringLiteral("--user"), kAdmin}, QByteArray(), {},
             env.programFolder());
    // The same search without --folder finds the same row: the folder came from VARNELO_HOME.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Новости дня\thttp://ru.example/\n").toUtf8());
}

// Neither command looks at a folder or a user; without the running program both exit 1 with the
// same message.
TEST_F(CliExecutable, AddUrlAndMySearchNeedTheRunningProgram)
{
    for (const QStringList& command :
         {QStringList{QStringLiteral("addurl"), QStringLiteral("https://example.org/")},
          QStringList{QStringLiteral("mysearch"), QStringLiteral("--kind"), QStringLiteral("2")}}) {
        const Run r = exec(command, std::nullopt);
        EXPECT_EQ(r.code, 1) << command.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, "varnelo-cli: Varnelo is not running; start it first.\n");
    }
    // mysearch without words is a usage error, exit 2.
    const Run usage = exec({QStringLiteral("mysearch")}, std::nullopt);
    EXPECT_EQ(usage.code, 2);
}

TEST_F(CliExecutable, AddUrlAndMySearchAskTheRunningProgram)
{
    // The row is written directly as an administrator row with rating A; the block closes the
    // connection before the program starts.
    env.install();
    {
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                              "mylevel, yndz) values ('ADMINISTER', 'News', 'Daily', 'Новости дня', "
                                              "'http://ru.example/', 'A', 1)"))
                        .ok());
    }
    // Starts the real program on the same folder; RunningProgram is given env.
    RunningProgram program(env);
    ASSERT_TRUE(program.start(QStringLiteral(VARNELO_PROGRAM_EXECUTABLE)));
    // The window chooses its user in the user box shortly after it is up.
    Run r;
    // Retried for up to 30 seconds until there is output; the program answers only once its window
    // has chosen a user.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && r.out.isEmpty())
        r = exec({QStringLiteral("mysearch"), QStringLiteral("--kind"), QStringLiteral("2")}, std::nullopt);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Новости дня\thttp://ru.example/\n").toUtf8());
    // Words as well as --kind: both must find the row.
    r = exec({QStringLiteral("mysearch"), QStringLiteral("дня"), QStringLiteral("новости")}, std::nullopt);
    EXPECT_EQ(r.out, QStringLiteral("Новости дня\thttp://ru.example/\n").toUtf8());

    // An unknown kind fails with exit 1 and a message naming it.
    r = exec({QStringLiteral("mysearch"), QStringLiteral("--kind"), QStringLiteral("7")}, std::nullopt);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("varnelo-cli: Unknown kind of search 7")) << r.err.toStdString();

    // The program waits for its login: the page is kept for the add dialog after it.
    r = exec({QStringLiteral("addurl"), QStringLiteral("https://example.org/"), QStringLiteral("--title"),
              QStringLiteral("Example")},
             std::nullopt);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(CliExecutable, WithoutTheVariableThePasswordIsTheFirstLineOfStandardInput)
{
    // Without the variable, these runs read the password from standard input.
    addUser(QStringLiteral("ann"), QStringLiteral("secret"));
    const QStringList search =
        QStringList{QStringLiteral("search"), QStringLiteral("x"), QStringLiteral("--user"), QStringLiteral("ann")}
        + folder();
    // Only the first line is the password; "more" on the second line is ignored.
    Run r = exec(search, std::nullopt, "secret\nmore\n");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // A CRLF ending is stripped as well.
    r = exec(search, std::nullopt, "secret\r\n");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();

    r = exec(search, std::nullopt, "wrong\n");
    // 3 is the exit code of a refused login; nothing goes to standard output.
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("Invalid password")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // Empty input gives "No password" rather than an empty password being checked.
    r = exec(search, std::nullopt, "");
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("No password")) << r.err.toStdString();

    // The variable, when set, is the password; standard input is not read.
    r = exec(search, QByteArray("wrong"), "secret\n");
    EXPECT_EQ(r.code, 3);
}

// ---------------------------------------------------------------------------------------------
// Categories and subcategories as wholes

// Bookmark lines in the given category and subcategory.
QString PlacedLine(const QString& category, const QString& subcategory, const QString& title)
{
    QString line = Line(title, QString(QStringLiteral("http://") + title));
    return QString(category + QStringLiteral(" <|> ") + subcategory
                   + line.mid(line.indexOf(QStringLiteral(" <|> "), line.indexOf(QStringLiteral(" <|> ")) + 1)));
}

TEST_F(CliTest, CategoryCommandsRenameMergeMoveCopyAndDeleteTheUsersOwnBookmarks)
{
    // The user name holds an apostrophe; this user's row must survive all the administrator's
    // changes.
    addUser(QStringLiteral("o'neil"), QStringLiteral("pw"));
    import(kAdmin, QString(),
           {PlacedLine(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("n1")),
            PlacedLine(QStringLiteral("news"), QStringLiteral("Weekly"), QStringLiteral("n2")),
            PlacedLine(QStringLiteral("Tom's 50%"), QStringLiteral("Daily"), QStringLiteral("t1"))});
    import(QStringLiteral("o'neil"), QStringLiteral("pw"),
           {PlacedLine(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("theirs"))});
    auto admin = [this](const QStringList& arguments) { return as(kAdmin, QString(), arguments); };
    // The categories command lists each category on a line of its own, with each subcategory below
    // it indented by a tab.
    auto listing = [&] { return admin({QStringLiteral("categories")}).out; };

    // "News" and "news" sort together, capital first, and stay two categories.
    EXPECT_EQ(listing(), QStringLiteral("News\n\tDaily\nnews\n\tWeekly\nTom's 50%\n\tDaily\n"));

    // A rename onto another name in letter case only merges the two, and says so.
    Outcome o = admin({QStringLiteral("rename-category"), QStringLiteral("news"), QStringLiteral(" News ")});
    // The new name " News " is trimmed and differs from "news" only in case, so the two categories
    // are merged.
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
    // One row, n2, changed category; the note about the merge goes to stderr.
    EXPECT_EQ(o.out, QStringLiteral("1\n"));
    EXPECT_EQ(o.err, QStringLiteral("Merged with \"News\"\n"));
    EXPECT_EQ(listing(), QStringLiteral("News\n\tWeekly\n\tDaily\nTom's 50%\n\tDaily\n"));

    // --copy copies Tom's 50% / Daily into News and keeps the original: 1 row copied.
    o = admin({QStringLiteral("move-subcategory"), QStringLiteral("Tom's 50%"), QStringLiteral("Daily"),
               QStringLiteral("--to"), QStringLiteral("News"), QStringLiteral("--copy")});
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("1\n"));
    // Without --copy the subcategory moves: News / Weekly, 1 row, goes to Tom's 50%.
    o = admin({QStringLiteral("move-subcategory"), QStringLiteral("News"), QStringLiteral("Weekly"),
               QStringLiteral("--to"), QStringLiteral("Tom's 50%")});
    EXPECT_EQ(o.out, QStringLiteral("1\n"));
    // News / Daily now holds n1 and the copy of t1, so the rename changes 2 rows.
    o = admin({QStringLiteral("rename-subcategory"), QStringLiteral("News"), QStringLiteral("Daily"),
               QStringLiteral("Every day")});
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    EXPECT_EQ(listing(), QStringLiteral("News\n\tEvery day\nTom's 50%\n\tWeekly\n\tDaily\n"));

    // Tom's 50% holds t1 and n2, so 2 rows are deleted.
    o = admin({QStringLiteral("delete-category"), QStringLiteral("Tom's 50%")});
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("2\n"));
    EXPECT_EQ(listing(), QStringLiteral("News\n\tEvery day\n"));
    // o'neil's News / Daily was not touched by any of the administrator's commands.
    EXPECT_EQ(as(QStringLiteral("o'neil"), QStringLiteral("pw"), {QStringLiteral("categories")}).out,
              QStringLiteral("News\n\tDaily\n"));
    // The administrator's n1, the copy of t1 and o'neil's row: 3 of the 5 rows made above.
    EXPECT_EQ(rowCount(), 3);
}

struct RefusedCase {
    // Test name, used as the gtest parameter name.
    const char* name;
    QStringList arguments;
    // Part of the message each case must print.
    const char* reason;
};

class CliCategoryRefusal : public CliTest, public ::testing::WithParamInterface<RefusedCase> {};

// Two categories with one subcategory each; every case must leave them exactly as they were.
TEST_P(CliCategoryRefusal, FailsWithTheReasonAndChangesNothing)
{
    import(kAdmin, QString(),
           {PlacedLine(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("n1")),
            PlacedLine(QStringLiteral("Work"), QStringLiteral("Mail"), QStringLiteral("w1"))});
    const Outcome o = as(kAdmin, QString(), GetParam().arguments);
    EXPECT_EQ(o.code, cli::Failed);
    EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    EXPECT_TRUE(o.err.contains(QLatin1StringView(GetParam().reason))) << o.err.toStdString();
    // The listing after the refusal, identical to the one before.
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("categories")}).out,
              QStringLiteral("News\n\tDaily\nWork\n\tMail\n"));
}

// Cases. Category names are matched with their case here ("news" is not "News") and "%" is a plain
// name, not a pattern. A move onto the category it comes from is refused once " News " is trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliCategoryRefusal,
    ::testing::Values(
        RefusedCase{"RenameUnknown",
                    {QStringLiteral("rename-category"), QStringLiteral("news"), QStringLiteral("x")},
                    "There is no category \"news\""},
        RefusedCase{"DeleteUnknown", {QStringLiteral("delete-category"), QStringLiteral("%")}, "no category \"%\""},
        RefusedCase{
            "RenameUnknownSubcategory",
            {QStringLiteral("rename-subcategory"), QStringLiteral("News"), QStringLiteral("Mail"), QStringLiteral("x")},
            "The category \"News\" has no subcategory \"Mail\""},
        RefusedCase{"MoveUnknown",
                    {QStringLiteral("move-subcategory"), QStringLiteral("News"), QStringLiteral("Mail"),
                     QStringLiteral("--to"), QStringLiteral("Work")},
                    "has no subcategory"},
        RefusedCase{"MoveOntoItsOwnCategory",
                    {QStringLiteral("move-subcategory"), QStringLiteral("News"), QStringLiteral("Daily"),
                     QStringLiteral("--to"), QStringLiteral(" News "), QStringLiteral("--copy")},
                    "Can not paste on original category"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names --help shows: the commands and every option.
QStringList UsageNames()
{
    QStringList names;
    // A command line of the usage text starts with two spaces and a lower-case word, which is
    // captured.
    const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]+)"));
    // Every long option anywhere on a line, including options inside brackets.
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (const QString& line : cli::UsageText().split(u'\n')) {
        if (const QRegularExpressionMatch m = command.match(line); m.hasMatch())
            names << m.captured(1);
        for (auto it = option.globalMatch(line); it.hasNext();)
            names << it.next().captured(0);
    }
    // Options named by several commands are kept once.
    names.removeDuplicates();
    return names;
}

// The manual page and the bash completion are written from the command table: whatever --help
// names, they name too.
TEST(CliDocs, TheManualPageAndTheCompletionNameEveryCommandAndOption)
{
    const QStringList names = UsageNames();
    // More than 15 names, so a change in the usage layout that broke both patterns is caught.
    ASSERT_GT(names.size(), 15);
    const QString man = cli::ManPageText();
    const QString completion = cli::BashCompletionText();
    for (const QString& name : names) {
        // The manual page writes each hyphen as "\-", so "--json" is looked for as "\-\-json".
        EXPECT_TRUE(man.contains(QString(name).replace(u'-', QStringLiteral("\\-")))) << name.toStdString();
        if (name != u"--json" && name != u"--copy")  // switches of one command, completed after it
            EXPECT_TRUE(completion.contains(name)) << name.toStdString();
    }
    // The manual page begins with its .TH header, with the hyphen in the name escaped.
    EXPECT_TRUE(man.startsWith(QStringLiteral(".TH VARNELO\\-CLI 1")));
}

// The completion script runs in bash and completes commands, then the chosen command's options.
TEST(CliDocs, TheCompletionCompletesCommandsAndTheirOptions)
{
    // Runs the completion script in bash with COMP_WORDS set to the given words and COMP_CWORD on
    // the last one, calls _varnelo_cli and prints COMPREPLY one entry per line. The entries are
    // sorted, since their order is not checked.
    const auto complete = [](const QString& words) {
        QProcess bash;
        const QString script = cli::BashCompletionText()
                               + QStringLiteral("COMP_WORDS=(%1); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _varnelo_cli; "
                                                "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                     .arg(words);
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        EXPECT_TRUE(bash.waitForFinished());
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        QStringList out = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        out.sort();
        return out;
    };
    // Every command starting with "import-", the two browser imports included.
    EXPECT_EQ(complete(QStringLiteral("varnelo-cli import-")),
              (QStringList{QStringLiteral("import-chromium"), QStringLiteral("import-favorites"),
                           QStringLiteral("import-firefox"), QStringLiteral("import-html"),
                           QStringLiteral("import-text")}));
    // After the search command only its own options are offered: "--j" completes to "--json"
    // alone.
    EXPECT_EQ(complete(QStringLiteral("varnelo-cli search --j")), QStringList{QStringLiteral("--json")});
    EXPECT_EQ(complete(QStringLiteral("varnelo-cli search --us")), QStringList{QStringLiteral("--user")});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Users

class NewPasswordVariable {
public:
    // Sets the new password for the commands that ask for one.
    explicit NewPasswordVariable(const QString& password) { qputenv("VARNELO_NEW_PASSWORD", password.toUtf8()); }
    // Unsets the variable whatever it held before the test.
    ~NewPasswordVariable() { qunsetenv("VARNELO_NEW_PASSWORD"); }
};

TEST_F(CliTest, TheAdministratorAddsRenamesAndDeletesUsersWithTheirBookmarks)
{
    {
        // Both the new password and the user name have spaces around them; the logins below
        // without spaces show that both were trimmed.
        const NewPasswordVariable variable(QStringLiteral(" anna's "));
        const Outcome added = as(kAdmin, QString(), {QStringLiteral("add-user"), QStringLiteral(" O'Hara ")});
        ASSERT_EQ(added.code, cli::Done) << added.err.toStdString();
        // Letter case does not make another user.
        const Outcome twice = as(kAdmin, QString(), {QStringLiteral("add-user"), QStringLiteral("o'hara")});
        // "o'hara" counts as the existing "O'Hara", so the second add fails.
        EXPECT_EQ(twice.code, cli::Failed);
        EXPECT_TRUE(twice.err.contains(QStringLiteral("exists already"))) << twice.err.toStdString();
    }
    import(QStringLiteral("O'Hara"), QStringLiteral("anna's"), {Line(QStringLiteral("hers"), QStringLiteral("h:/"))});
    import(kAdmin, QString(), {Line(QStringLiteral("admin's"), QStringLiteral("a:/"))});

    // The bookmarks and the password move with the user to the new name.
    const Outcome renamed =
        as(kAdmin, QString(), {QStringLiteral("rename-user"), QStringLiteral("O'Hara"), QStringLiteral("Scarlett")});
    ASSERT_EQ(renamed.code, cli::Done) << renamed.err.toStdString();
    // The administrator sees every user, one per line.
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("users")}).out, QStringLiteral("ADMINISTER\nScarlett\n"));
    // His password came along; he sees only himself and his own bookmarks.
    EXPECT_EQ(as(QStringLiteral("Scarlett"), QStringLiteral("anna's"), {QStringLiteral("users")}).out,
              QStringLiteral("Scarlett\n"));
    EXPECT_EQ(
        as(QStringLiteral("Scarlett"), QStringLiteral("anna's"), {QStringLiteral("search"), QStringLiteral("s")}).out,
        QStringLiteral("hers\th:/\n"));

    // Deleting the user also deletes that user's row, so only the administrator's row is left.
    const Outcome deleted = as(kAdmin, QString(), {QStringLiteral("delete-user"), QStringLiteral("Scarlett")});
    ASSERT_EQ(deleted.code, cli::Done) << deleted.err.toStdString();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("users")}).out, QStringLiteral("ADMINISTER\n"));
}

TEST_F(CliTest, UserCommandsKeepTheAdministratorsRules)
{
    addUser(QStringLiteral("bob"), QStringLiteral("pw"));
    addUser(QStringLiteral("eve"), QStringLiteral("pw"));
    const NewPasswordVariable variable(QStringLiteral("new"));
    // bob is logged in, but each of these commands needs the administrator, including a new
    // password for someone else; all four are refused with exit LoginRefused.
    for (const QStringList& command :
         {QStringList{QStringLiteral("add-user"), QStringLiteral("mallory")},
          QStringList{QStringLiteral("delete-user"), QStringLiteral("eve")},
          QStringList{QStringLiteral("rename-user"), QStringLiteral("eve"), QStringLiteral("x")},
          QStringList{QStringLiteral("passwd"), QStringLiteral("eve")}})
        EXPECT_EQ(as(QStringLiteral("bob"), QStringLiteral("pw"), command).code, cli::LoginRefused)
            << command.join(u' ').toStdString();
    // Even for the administrator: the administrator cannot be deleted or renamed, a rename onto a
    // name that differs from an existing one only in case fails, and an unknown user cannot be
    // deleted.
    for (const QStringList& command :
         {QStringList{QStringLiteral("delete-user"), QStringLiteral("ADMINISTER")},
          QStringList{QStringLiteral("rename-user"), QStringLiteral("ADMINISTER"), QStringLiteral("boss")},
          QStringList{QStringLiteral("rename-user"), QStringLiteral("bob"), QStringLiteral("EVE")},
          QStringList{QStringLiteral("delete-user"), QStringLiteral("nobody")}}) {
        const Outcome o = as(kAdmin, QString(), command);
        EXPECT_EQ(o.code, cli::Failed) << command.join(u' ').toStdString();
        EXPECT_FALSE(o.err.isEmpty());
    }
    // None of the refused commands changed the list of users.
    EXPECT_EQ(as(kAdmin, QString(), {QStringLiteral("users")}).out, QStringLiteral("ADMINISTER\nbob\neve\n"));

    // A user changes his own password; the old one no longer logs him in.
    ASSERT_EQ(as(QStringLiteral("bob"), QStringLiteral("pw"), {QStringLiteral("passwd")}).code, cli::Done);
    // After bob's own passwd, the old password is refused and the new one from the variable works.
    EXPECT_EQ(as(QStringLiteral("bob"), QStringLiteral("pw"), {QStringLiteral("users")}).code, cli::LoginRefused);
    EXPECT_EQ(as(QStringLiteral("bob"), QStringLiteral("new"), {QStringLiteral("users")}).code, cli::Done);
    // The administrator changes anybody's.
    ASSERT_EQ(as(kAdmin, QString(), {QStringLiteral("passwd"), QStringLiteral("eve")}).code, cli::Done);
    // The administrator set eve's password to the same new value.
    EXPECT_EQ(as(QStringLiteral("eve"), QStringLiteral("new"), {QStringLiteral("users")}).code, cli::Done);
}

TEST_F(CliTest, ANewPasswordIsAskedTwiceAndMustMatch)
{
    addUser(QStringLiteral("bob"), QStringLiteral("pw"));
    // Builds the CliIo by hand with a fifth member that answers the new-password questions. The
    // answers are taken in order, and an empty list answers std::nullopt. The login prompt always
    // answers "pw".
    const auto passwd = [this](QStringList answers) {
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        cli::CliIo io{out, err, [] { return std::optional<QString>(QStringLiteral("pw")); }, false,
                      [&answers](const QString&) {
                          return answers.isEmpty() ? std::nullopt : std::optional<QString>(answers.takeFirst());
                      }};
        o.code = cli::RunCli({QStringLiteral("--folder"), env.programFolder(), QStringLiteral("--user"),
                              QStringLiteral("bob"), QStringLiteral("passwd")},
                             io, env.root());
        err.flush();
        return o;
    };
    // Two different answers: the change fails and bob keeps his password.
    const Outcome differing = passwd({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(differing.code, cli::Failed);
    EXPECT_TRUE(differing.err.contains(QStringLiteral("confirmation differs"))) << differing.err.toStdString();
    // No answer to the question at all also fails.
    EXPECT_EQ(passwd({}).code, cli::Failed);
    // "three " and " three" match once trimmed, and bob can then log in with "three".
    EXPECT_EQ(passwd({QStringLiteral("three "), QStringLiteral(" three")}).code, cli::Done);
    EXPECT_EQ(as(QStringLiteral("bob"), QStringLiteral("three"), {QStringLiteral("users")}).code, cli::Done);
}

// ---------------------------------------------------------------------------------------------
// Browser profiles

TEST_F(CliTest, BrowserProfilesImportOnceAndTheDefaultProfileIsFound)
{
    // Fixture profiles shipped with the tests.
    const QString data = QStringLiteral(VARNELO_TEST_DATA "/browsers/");
    const Outcome firefox =
        as(kAdmin, QString(), {QStringLiteral("import-firefox"), data + QStringLiteral("firefox-profile")});
    ASSERT_EQ(firefox.code, cli::Done) << firefox.err.toStdString();
    // 17 links are stored the first time, and none the second time, with "17 already stored" on
    // stderr.
    EXPECT_EQ(firefox.out, QStringLiteral("17\n"));
    const Outcome again =
        as(kAdmin, QString(), {QStringLiteral("import-firefox"), data + QStringLiteral("firefox-profile")});
    ASSERT_EQ(again.code, cli::Done) << again.err.toStdString();
    EXPECT_EQ(again.out, QStringLiteral("0\n"));
    EXPECT_TRUE(again.err.contains(QStringLiteral("17 already stored"))) << again.err.toStdString();

    // No profile under the home folder, none named: the reason, nothing stored.
    const Outcome none = as(kAdmin, QString(), {QStringLiteral("import-chromium")});
    // import-chromium with no path and no profile to find fails with a reason.
    EXPECT_EQ(none.code, cli::Failed);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No profile was found"))) << none.err.toStdString();

    // The profile is placed under the home folder in the place the default lookup below finds it.
    const QString profile = QDir::homePath() + QStringLiteral("/.config/chromium/Default");
    ASSERT_TRUE(QDir().mkpath(profile));
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("chromium-profile/Default/Bookmarks"),
                            profile + QStringLiteral("/Bookmarks")));
    const Outcome chromium = as(kAdmin, QString(), {QStringLiteral("import-chromium")});
    ASSERT_EQ(chromium.code, cli::Done) << chromium.err.toStdString();
    // The folders both browsers hold alike bring their links only once.
    EXPECT_EQ(chromium.out, QStringLiteral("10\n"));
    EXPECT_TRUE(chromium.err.contains(QStringLiteral("10 already stored"))) << chromium.err.toStdString();
    EXPECT_EQ(rowCount(), 27);

    const Outcome missing =
        as(kAdmin, QString(), {QStringLiteral("import-firefox"), env.root() + QStringLiteral("nowhere")});
    // A named profile folder that is missing fails with "does not exist".
    EXPECT_EQ(missing.code, cli::Failed);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("does not exist"))) << missing.err.toStdString();
}

namespace {

TEST_F(CliTest, AFolderThatCannotBeWrittenIsSearchedExportedAndBackedUpButNotWritten)
{
    // The superuser ignores the permissions set below, so the test would not show anything.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    import(kAdmin, QString(), {Line(QStringLiteral("Daily news"), QStringLiteral("http://a.example/"))});
    // The old permissions are kept so they can be set again after the writes that are expected to
    // fail.
    const QFileDevice::Permissions was = QFile::permissions(env.programFolder());
    // Read and execute for the owner only: files can be listed and read, but none can be created
    // in the folder.
    ASSERT_TRUE(QFile::setPermissions(env.programFolder(), QFile::ReadOwner | QFile::ExeOwner));

    // Search, export and backup only read the folder, so all three succeed.
    Outcome o = as(kAdmin, QString(), {QStringLiteral("search"), QStringLiteral("news")});
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
    EXPECT_EQ(Lines(o.out), QStringList{QStringLiteral("Daily news\thttp://a.example/")});
    o = as(kAdmin, QString(), {QStringLiteral("export-text"), env.root() + QStringLiteral("out.txt")});
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();
    o = as(kAdmin, QString(), {QStringLiteral("backup"), env.root() + QStringLiteral("backup.zip")});
    EXPECT_EQ(o.code, cli::Done) << o.err.toStdString();

    o = as(kAdmin, QString(),
           {QStringLiteral("import-text"), writeLines({Line(QStringLiteral("More"), QStringLiteral("http://m/"))})});
    // The import needs to write and fails with a message that names the program folder.
    EXPECT_EQ(o.code, cli::Failed);
    EXPECT_TRUE(o.err.contains(QStringLiteral("The program folder cannot be written"))) << o.err.toStdString();
    // Restored before the count below opens the database again; every check after the change is an
    // EXPECT, so this line is always reached.
    QFile::setPermissions(env.programFolder(), was);
    EXPECT_EQ(rowCount(), 1);
}

}  // namespace
