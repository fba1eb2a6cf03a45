// The program's socket as its clients see it: a real window, a real channel and real socket
// clients; the add dialog is answered by the script.
#include "core/platform/instancechannel.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// A client that sends frames and waits for its answer while the window's event loop runs.
class Client {
public:
    // Connects at once and waits up to 2000 ms; a failed connection only records a test failure,
    // and the client stays in place, so a later answer() gives up at once because the socket is
    // not in the connected state.
    explicit Client(const QString& path)
    {
        socket_.connectToServer(path);
        EXPECT_TRUE(socket_.waitForConnected(2000));
    }
    // Writes one encoded frame and flushes, so the bytes are on their way before answer() starts
    // polling.
    void send(const QJsonObject& request)
    {
        socket_.write(EncodeFrame(request));
        socket_.flush();
    }
    // Polls for up to 10000 ms: each turn appends what has arrived to buffer_ and tries to take
    // one whole frame from it. It returns the first frame that decodes, or nullopt when the socket
    // leaves the connected state or time runs out. A frame that fails to decode is not returned;
    // the loop keeps waiting.
    std::optional<QJsonObject> answer()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            buffer_ += socket_.readAll();
            auto frame = TakeFrame(buffer_);
            if (frame.ok() && frame.value().has_value())
                return *frame.value();
            if (socket_.state() != QLocalSocket::ConnectedState)
                return std::nullopt;
            // The window that serves the socket lives in this same thread, so its events have to
            // be run here; without this the request would never be read and every answer would
            // time out.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // A zero timeout only takes in bytes that are already waiting, so the loop never
            // blocks between turns.
            socket_.waitForReadyRead(0);
        }
        return std::nullopt;
    }
    // Also called from inside a dialog callback, while a modal dialog is up, so one client can be
    // answered while another client's call is still open.
    std::optional<QJsonObject> ask(const QJsonObject& request)
    {
        send(request);
        return answer();
    }

private:
    QLocalSocket socket_;
    QByteArray buffer_;
};

// An addurl request carries the page's address and title as strings.
QJsonObject AddUrl(const QString& address, const QString& title)
{
    return {{QStringLiteral("command"), QStringLiteral("addurl")},
            {QStringLiteral("address"), address},
            {QStringLiteral("title"), title}};
}

// The id is a QJsonValue and not a number, so the malformed-request test can send a string, a
// fraction or zero as the id.
QJsonObject Visit(const QJsonValue& id)
{
    return {{QStringLiteral("command"), QStringLiteral("visit")}, {QStringLiteral("id"), id}};
}

// kind picks what the search looks for; keywords default to empty for the kinds that need none.
QJsonObject MySearch(int kind, const QString& keywords = {})
{
    return {{QStringLiteral("command"), QStringLiteral("mysearch")},
            {QStringLiteral("keywords"), keywords},
            {QStringLiteral("kind"), kind}};
}

// The titles of an answer's rows, the empty end row included.
QStringList TitlesOf(const std::optional<QJsonObject>& answer)
{
    QStringList titles;
    // A missing answer becomes a one-item list that cannot equal any expected list, so the failing
    // comparison shows why it failed.
    if (!answer)
        return {QStringLiteral("<no answer>")};
    // The title is the first column of each row; the empty end row gives an empty string.
    for (const QJsonValue& row : answer->value(QStringLiteral("rows")).toArray())
        titles << row.toArray().at(0).toString();
    return titles;
}

// A real database connection and a real channel. path repeats the channel's name so that each
// Client connects to the socket this channel listens on.
class Automation : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
    }

    // Every row belongs to ann under News/Daily, with an address made from its title. A non-null
    // visited time also sets the visit count to 1, so a visited row has both a time and a count.
    void add(const QString& title, bool subscribed = false, bool marked = false, const QVariant& visited = {})
    {
        Row r{QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), title, AddressOf(title)};
        r.subscribed = subscribed;
        r.marked = marked;
        r.time = visited;
        if (!visited.isNull())
            r.visits = 1;
        AddBookmark(db, r);
    }

    // The window answers on its socket from now on.
    void serve(MainWindow& w)
    {
        // The channel must be listening before the window is told to serve it.
        ASSERT_TRUE(channel.listen().ok());
        w.serveAutomation(channel);
    }

    // where is pasted into the statement as it stands, so callers quote strings in SQL style; for
    // example, the value c='2' is written as c=''2''.
    int count(const QString& where)
    {
        ResultSet n(db);
        n.setStatement(QStringLiteral("select * from my_address where ") + where);
        EXPECT_TRUE(n.open().ok());
        return n.recordCount();
    }

    // Answers the add dialog: `look` sees it as it opened, then Add is pressed.
    void answerAdd(std::function<void(BookmarkDialog*)> look)
    {
        // The callback's return value is the dialog's result; a dialog of another kind is counted
        // as a failure and given 0.
        script.answerDialog([look](QDialog* d) {
            auto* dialog = qobject_cast<BookmarkDialog*>(d);
            EXPECT_NE(dialog, nullptr) << "expected the add dialog";
            if (!dialog)
                return 0;
            look(dialog);
            // Pressing Add closes the dialog, and the result read next is the one that press set.
            QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
            return dialog->result();
        });
    }

    // Picks the user in the user box as a person does; the login dialog's answer is queued already.
    void chooseUser(const QString& user)
    {
        QComboBox* userBox = PartOf<QComboBox>(window(), "userBox");
        const int entry = userBox->findText(user, Qt::MatchFixedString);
        ASSERT_GE(entry, 0);
        // Setting the index does not emit activated, Qt's signal for a user's choice, so it is
        // emitted by hand on the next line.
        userBox->setCurrentIndex(entry);
        emit userBox->activated(entry);
    }

    Connection db;
    InstanceChannel channel{env.runtimeFolder() + QStringLiteral("varnelo/instance")};
    QString path = env.runtimeFolder() + QStringLiteral("varnelo/instance");
};

// The window starts hidden in the tray. While the add dialog is open, a second client's search is
// asked and answered, which shows that the socket keeps being served during the modal dialog. It
// also checks that the window is brought up and held on top only for the length of the call.
TEST_F(Automation, AddUrlOpensTheAddDialogOnThePageAboveAllAndAnswersAMySearchMeanwhile)
{
    add(QStringLiteral("red news"), true);
    MainWindow& w = logIn(QStringLiteral("ann"));
    serve(w);
    // The window is sent to the tray first, so the call has to show it.
    QTest::mouseClick(PartOf<QToolButton>(w, "sendToTrayButton"), Qt::LeftButton);
    ASSERT_FALSE(w.windowShown());
    Client adding(path);
    Client searching(path);
    bool onTopDuringTheCall = false;
    bool shownDuringTheCall = false;
    std::optional<QJsonObject> searched;
    answerAdd([&](BookmarkDialog* dialog) {
        EXPECT_EQ(dialog->titleEdit->text(), QStringLiteral("Example \"page\" 北京"));
        EXPECT_EQ(dialog->addressEdit->toPlainText(), QStringLiteral("https://example.org/a?b=1&c='2'"));
        onTopDuringTheCall = ToolActionOf(w, "alwaysOnTopAction")->isChecked();
        shownDuringTheCall = w.isVisible() && !w.isMinimized();
        // This nested call runs while the add dialog is still open; its answer is checked after
        // the add has finished.
        searched = searching.ask(MySearch(2));
    });
    const auto answer =
        adding.ask(AddUrl(QStringLiteral("https://example.org/a?b=1&c='2'"), QStringLiteral("Example \"page\" 北京")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(onTopDuringTheCall);
    EXPECT_TRUE(shownDuringTheCall);
    EXPECT_TRUE(w.windowShown());
    EXPECT_FALSE(ToolActionOf(w, "alwaysOnTopAction")->isChecked());  // as it was before the call
    EXPECT_EQ(TitlesOf(searched), (QStringList{QStringLiteral("red news"), QString()}));
    // The quote doubling in the where clause is SQL escaping; the row holds the address exactly as
    // it was sent.
    EXPECT_EQ(count(QStringLiteral("name='Example \"page\" 北京' and address='https://example.org/a?b=1&c=''2'''")), 1);
    // The page waiting for the dialog is cleared once it has been added.
    EXPECT_TRUE(w.session().pendingTitle.isEmpty());
}

// With nobody logged in, addurl is answered ok at once, but the dialog waits until a user logs in;
// then it opens with the page that was sent.
TEST_F(Automation, AddUrlWhileLoggedOffWaitsForTheLoginAndThenOpensTheAddDialog)
{
    add(QStringLiteral("red news"));
    cancelLogin();
    MainWindow& w = showWindow();
    serve(w);
    ASSERT_FALSE(w.session().loggedIn());
    Client adding(path);
    const auto answer = adding.ask(AddUrl(QStringLiteral("https://example.org/"), QStringLiteral("Example")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool());
    // Only the login dialog that was cancelled has been shown so far.
    EXPECT_EQ(script.dialogs.size(), 1u);  // only the cancelled login: no add dialog while nobody is logged in

    QString title, address;
    // Queued in the order the dialogs will come: first the login that choosing a user opens, then
    // the add dialog that the waiting page opens.
    answerLogin(QString());
    answerAdd([&](BookmarkDialog* dialog) {
        title = dialog->titleEdit->text();
        address = dialog->addressEdit->toPlainText();
    });
    chooseUser(QStringLiteral("ann"));
    EXPECT_TRUE(w.session().loggedIn());
    EXPECT_EQ(title, QStringLiteral("Example"));
    EXPECT_EQ(address, QStringLiteral("https://example.org/"));
    EXPECT_EQ(count(QStringLiteral("address='https://example.org/'")), 1);
}

// An addurl that arrives while the search dialog is open is answered ok but opens nothing; the
// page waits, and the next Add pressed by hand shows its title.
TEST_F(Automation, AddUrlWhileAnotherDialogIsOpenKeepsThePageForTheNextAdd)
{
    add(QStringLiteral("red news"));
    MainWindow& w = logIn(QStringLiteral("ann"));
    serve(w);
    Client adding(path);
    std::optional<QJsonObject> answer;
    script.answerDialog([&](QDialog* d) {
        auto* search = qobject_cast<SearchDialog*>(d);
        EXPECT_NE(search, nullptr);
        answer = adding.ask(AddUrl(QStringLiteral("https://later.org/"), QStringLiteral("Later")));
        if (search)
            QTest::mouseClick(search->closeButton, Qt::LeftButton);
        // Rejected is returned whether or not the dialog was the search dialog.
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::mouseClick(PartOf<QToolButton>(w, "searchButton"), Qt::LeftButton);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(script.dialogs.size(), 1u);  // the search dialog alone

    QString title;
    answerAdd([&](BookmarkDialog* dialog) { title = dialog->titleEdit->text(); });
    QTest::mouseClick(PartOf<QToolButton>(w, "addButton"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Later"));
    EXPECT_EQ(count(QStringLiteral("address='https://later.org/'")), 1);
}

// Each kind is asked once over the socket. The expected titles come in ascending name order, the
// sort set on the library. The grid's statement and current row must be the same afterwards.
TEST_F(Automation, MySearchAnswersEachKindWithoutMovingTheGrid)
{
    add(QStringLiteral("red news"), true, false, QStringLiteral("2024-01-02 10:00:00"));
    add(QStringLiteral("blue news"), false, true, QStringLiteral("2024-03-01 10:00:00"));
    add(QStringLiteral("red car"), true, true);
    MainWindow& w = logIn(QStringLiteral("ann"));
    w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
    serve(w);
    ResultSet* list = BookmarkListOf(w);
    const QString statement = list->statement();
    // Row 1 is chosen so that a search which moved the grid's cursor would show up in the check
    // below.
    ASSERT_TRUE(list->moveTo(1));
    w.commandContext().lastSearch().inputs.recentCount = 2;

    Client client(path);
    EXPECT_EQ(TitlesOf(client.ask(MySearch(1, QStringLiteral("  red  news ")))),
              (QStringList{QStringLiteral("red news"), QString()}));
    EXPECT_EQ(TitlesOf(client.ask(MySearch(2))),
              (QStringList{QStringLiteral("red car"), QStringLiteral("red news"), QString()}));
    EXPECT_EQ(TitlesOf(client.ask(MySearch(3))),
              (QStringList{QStringLiteral("blue news"), QStringLiteral("red car"), QString()}));
    EXPECT_EQ(TitlesOf(client.ask(MySearch(4))),
              (QStringList{QStringLiteral("blue news"), QStringLiteral("red news"), QString()}));
    // Kind 7 is outside the kinds shown above: the answer is an error with a reason and no rows.
    const auto seventh = client.ask(MySearch(7));
    ASSERT_TRUE(seventh.has_value());
    EXPECT_FALSE(seventh->value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(seventh->contains(QStringLiteral("rows")));
    EXPECT_FALSE(seventh->value(QStringLiteral("error")).toString().isEmpty());

    EXPECT_EQ(list->statement(), statement);
    EXPECT_EQ(list->currentRow(), 1);
    // The keywords stay in the search dialog, as if typed there.
    std::optional<QString> shown;
    script.answerDialog([&](QDialog* d) {
        auto* search = qobject_cast<SearchDialog*>(d);
        if (search) {
            shown = search->keywordBox->currentText();
            QTest::mouseClick(search->closeButton, Qt::LeftButton);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::mouseClick(PartOf<QToolButton>(w, "searchButton"), Qt::LeftButton);
    // The keywords come back with the outer spaces trimmed and the double space inside kept: "
    // red  news " becomes "red  news".
    EXPECT_EQ(shown, QStringLiteral("red  news"));
}

// 150 matches: with nobody logged in only the empty end row comes back; once ann is picked, 100
// titles plus the empty row come back, which makes 101.
TEST_F(Automation, MySearchAnswersAHundredOfManyMatchesAndTheEmptyRowOnlyWhenNobodyIsChosen)
{
    for (int i = 0; i < 150; ++i)
        add(QStringLiteral("match %1").arg(i, 3, 10, QChar(u'0')));
    cancelLogin();
    MainWindow& w = showWindow();
    serve(w);
    Client client(path);
    // pickUser below logs ann in after this; until then the list holds the empty row alone.
    EXPECT_EQ(TitlesOf(client.ask(MySearch(1, QStringLiteral("match")))), QStringList{QString()});

    pickUser(QStringLiteral("ann"));
    const QStringList titles = TitlesOf(client.ask(MySearch(1, QStringLiteral("match"))));
    ASSERT_EQ(titles.size(), 101);
    EXPECT_EQ(titles.last(), QString());
    // Index 99 is the hundredth match, so the list is not short of matches before the empty row.
    EXPECT_FALSE(titles.at(99).isEmpty());
}

// The search answer's rows hold the title, another string and, in column 2, the bookmark's id; the
// empty end row holds two empty strings. Visiting the id twice sets its count to 2 and its time to
// no earlier than the moment before the calls.
TEST_F(Automation, VisitCountsAFoundBookmarkOfTheLoggedInUserOnly)
{
    add(QStringLiteral("red news"));
    const qint64 othersId = AddBookmark(db, {QStringLiteral("bob"), QStringLiteral("News"), QStringLiteral("Daily"),
                                             QStringLiteral("red bob"), QStringLiteral("http://bob")});
    MainWindow& w = logIn(QStringLiteral("ann"));
    serve(w);
    Client client(path);
    const auto found = client.ask(MySearch(1, QStringLiteral("red")));
    ASSERT_TRUE(found.has_value());
    const QJsonArray rows = found->value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).toArray(), (QJsonArray{QString(), QString()}));
    const qint64 id = rows.at(0).toArray().at(2).toInteger();
    ASSERT_GT(id, 0);

    // Same text format as the stored time, so the where clause below can compare the two as
    // strings.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int i = 0; i < 2; ++i) {
        // Sent as a double because a JSON number is a double.
        const auto answer = client.ask(Visit(static_cast<double>(id)));
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool())
            << answer->value(QStringLiteral("error")).toString().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("id=%1 and number=2 and mytime>='%2'").arg(id).arg(before)), 1);

    // Another user's bookmark and an id nobody has: refused with the reason, nothing written.
    for (const qint64 refused : {othersId, othersId + 100}) {
        const auto answer = client.ask(Visit(static_cast<double>(refused)));
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->value(QStringLiteral("ok")).toBool());
        EXPECT_EQ(answer->value(QStringLiteral("code")).toString(), QStringLiteral("failed"));
        EXPECT_TRUE(answer->value(QStringLiteral("error")).toString().contains(QString::number(refused)));
    }
    // Exactly one row has a count, and no row but the visited one has a time: the refused visits
    // wrote nothing.
    EXPECT_EQ(count(QStringLiteral("number is not null or (mytime is not null and id<>%1)").arg(id)), 1);
}

// A visit with nobody logged in fails with a reason that mentions logging in, and the row keeps a
// null count and a null time.
TEST_F(Automation, VisitWhileNobodyIsLoggedInWritesNothing)
{
    const qint64 id = AddBookmark(db, {QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"),
                                       QStringLiteral("red news"), QStringLiteral("http://red")});
    cancelLogin();
    MainWindow& w = showWindow();
    serve(w);
    ASSERT_FALSE(w.session().loggedIn());
    Client client(path);
    const auto answer = client.ask(Visit(static_cast<double>(id)));
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(answer->value(QStringLiteral("code")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(answer->value(QStringLiteral("error")).toString().contains(QStringLiteral("logged in")));
    EXPECT_EQ(count(QStringLiteral("number is null and mytime is null")), 1);
}

TEST_F(Automation, MalformedRequestsGetErrorAnswersAndTheWindowGoesOn)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    serve(w);
    Client client(path);
    // In order: addurl without an address, with an array as the address, mysearch with the kind as
    // a string or as 1.5, visit without an id, with a string id, with 1.5, with 0, and a command
    // that does not exist.
    for (const QJsonObject& bad :
         {QJsonObject{{QStringLiteral("command"), QStringLiteral("addurl")}},
          QJsonObject{{QStringLiteral("command"), QStringLiteral("addurl")}, {QStringLiteral("address"), QJsonArray{}}},
          QJsonObject{{QStringLiteral("command"), QStringLiteral("mysearch")},
                      {QStringLiteral("kind"), QStringLiteral("1")}},
          QJsonObject{{QStringLiteral("command"), QStringLiteral("mysearch")}, {QStringLiteral("kind"), 1.5}},
          QJsonObject{{QStringLiteral("command"), QStringLiteral("visit")}}, Visit(QStringLiteral("1")), Visit(1.5),
          Visit(0), QJsonObject{{QStringLiteral("command"), QStringLiteral("shutdown")}}}) {
        const auto answer = client.ask(bad);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->value(QStringLiteral("ok")).toBool());
        EXPECT_FALSE(answer->value(QStringLiteral("error")).toString().isEmpty());
    }
    // None of the failed addurl requests left a page waiting.
    EXPECT_TRUE(w.session().pendingTitle.isEmpty());
    EXPECT_TRUE(w.session().pendingAddress.isEmpty());
    // The same connection still gets answers after all these errors.
    EXPECT_TRUE(client.ask(MySearch(2)).value().value(QStringLiteral("ok")).toBool());
}

}  // namespace
