// The ready report a benchmark waits for: one line with the milliseconds once the status line
// shows the position in a list and the program waits again; nothing before, nothing unasked.
#include "gui/app/readyreport.h"

#include "gui/app/mainwindow.h"
#include "gui/widgets/titlestrip.h"
#include "support/windowfixture.h"

#include <QFile>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class ReadyReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address) "
                                              "values ('ann', 'News', 'Daily', 'Paper', 'https://paper.example')"))
                        .ok());
    }

    void TearDown() override
    {
        qunsetenv(ReadyReport::kVariable);
        WindowFixture::TearDown();
    }

    // Logs ann in with the report watching the status line from the window's start.
    void logInWatched()
    {
        MainWindow& w = createWindow();
        QElapsedTimer started;
        started.start();
        ReadyReport::watchIfAsked(PartOf<TitleStrip>(w, "titleStrip"), started);
        cancelLogin();
        showWindow();
        settle();
        EXPECT_FALSE(QFile::exists(file)) << "reported before any list was shown";
        pickUser(QStringLiteral("ann"));
        settle();
    }

    const QString file = env.root() + QStringLiteral("ready");
};

TEST_F(ReadyReportTest, WritesOneLineOnceTheFirstListsPositionIsShown)
{
    qputenv(ReadyReport::kVariable, file.toLocal8Bit());
    logInWatched();
    ASSERT_TRUE(PartOf<TitleStrip>(window(), "titleStrip")->caption().contains(QStringLiteral("Current/Total: 1/1")));
    QFile ready(file);
    ASSERT_TRUE(ready.open(QIODevice::ReadOnly)) << "no report once the list was shown";
    const QByteArray line = ready.readAll();
    ASSERT_TRUE(line.endsWith('\n')) << line.constData();
    bool number = false;
    EXPECT_GE(line.trimmed().toLongLong(&number), 0);
    EXPECT_TRUE(number) << line.constData();
    EXPECT_EQ(line.count('\n'), 1);
}

TEST_F(ReadyReportTest, WatchesNothingWhenNotAsked)
{
    logInWatched();
    EXPECT_TRUE(PartOf<TitleStrip>(window(), "titleStrip")->findChildren<ReadyReport*>().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
