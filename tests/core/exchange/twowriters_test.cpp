// Two programs writing to one database: an import commits in batches, so a second import or a
// mark made in the window meanwhile waits for a batch to end instead of failing.
#include "core/bookmarks/bookmarkstore.h"
#include "core/exchange/textimport.h"

#include "core/store/storefixture.h"

#include <QSemaphore>
#include <gtest/gtest.h>
#include <thread>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Long enough for any batch of the other writer; only reached when a writer is shut out.
constexpr int kGenerousWaitMs = 60000;

class TwoWritersTest : public StoreFixture {
protected:
    QString writeLines(const QString& name, int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("%1 <|> Often <|> A <|> t%2 <|> http://%1.example/%2 <|> ").arg(name).arg(i);
        const QString path = env.root() + name + QStringLiteral(".txt");
        EXPECT_TRUE(WriteBookmarkLines(path, lines).ok());
        return path;
    }

    ImportOutcome import(Connection& connection, const QString& path, const ImportProgress& progress = {})
    {
        return ImportBookmarkFile(connection, path, ImportTarget{QStringLiteral("ann"), std::nullopt, std::nullopt},
                                  progress);
    }

    int count(const QString& category)
    {
        return static_cast<int>(column(QStringLiteral("select id from my_address where main_name = :c"),
                                       QStringLiteral("id"), {{QStringLiteral("c"), category}})
                                    .size());
    }
};

TEST_F(TwoWritersTest, AMarkMadeDuringAnImportIsKept)
{
    const qint64 id = add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("t"),
                           QStringLiteral("http://t/")});
    const QString source = writeLines(QStringLiteral("imported"), 5);
    db.setWriteBatch({1, 0});

    QSemaphore markWanted, markDone;
    Status marked = makeError(QStringLiteral("never marked"));
    std::thread window([&] {
        Connection other;
        ASSERT_TRUE(other.open(env.databaseFile()).ok());
        ASSERT_TRUE(markWanted.tryAcquire(1, kGenerousWaitMs));
        marked = BookmarkStore(other).setFlag({id}, BookmarkFlag::Marked, true);
        markDone.release();
    });
    // The import goes on only once the mark is written: it must not hold the lock between batches.
    const ImportOutcome out = import(db, source, [&](int stored) {
        if (stored == 2) {
            markWanted.release();
            EXPECT_TRUE(markDone.tryAcquire(1, kGenerousWaitMs));
        }
        return true;
    });
    window.join();

    EXPECT_TRUE(marked.ok()) << marked.message().toStdString();
    EXPECT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 5);
    EXPECT_EQ(column(QStringLiteral("select yncheck from my_address where id = :id"), QStringLiteral("yncheck"),
                     {{QStringLiteral("id"), id}}),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(count(QStringLiteral("imported")), 5);
}

TEST_F(TwoWritersTest, TwoImportsAtOnceBothStoreEverything)
{
    constexpr int kFirstRows = 20;
    constexpr int kSecondRows = 5000;
    const QString first = writeLines(QStringLiteral("first"), kFirstRows);
    const QString second = writeLines(QStringLiteral("second"), kSecondRows);
    db.setWriteBatch({1, 0});

    QSemaphore secondMayStart, secondDone;
    ImportOutcome secondOutcome;
    std::thread other([&] {
        Connection own;
        ASSERT_TRUE(own.open(env.databaseFile()).ok());
        ASSERT_TRUE(secondMayStart.tryAcquire(1, kGenerousWaitMs));
        secondOutcome = import(own, second);
        secondDone.release();
    });
    // The second import runs while the first goes on, and the first ends only after it.
    const ImportOutcome firstOutcome = import(db, first, [&](int stored) {
        if (stored == 2)
            secondMayStart.release();
        if (stored == kFirstRows)
            EXPECT_TRUE(secondDone.tryAcquire(1, kGenerousWaitMs));
        return true;
    });
    other.join();

    EXPECT_TRUE(firstOutcome.status.ok()) << firstOutcome.status.message().toStdString();
    EXPECT_TRUE(secondOutcome.status.ok()) << secondOutcome.status.message().toStdString();
    EXPECT_EQ(firstOutcome.stored, kFirstRows);
    EXPECT_EQ(secondOutcome.stored, kSecondRows);
    EXPECT_EQ(count(QStringLiteral("first")), kFirstRows);
    EXPECT_EQ(count(QStringLiteral("second")), kSecondRows);
}

}  // namespace
