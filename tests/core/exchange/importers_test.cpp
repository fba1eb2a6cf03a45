// What every importer promises alike: a refused row stops the import and keeps the rows stored
// before it, and a cancel keeps what was stored and tells the count.
#include "core/exchange/favorites.h"
#include "core/exchange/htmlimport.h"
#include "core/exchange/textimport.h"

#include "core/store/storefixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// One bookmark of a source. Stored, it becomes "category|subcategory|title|http://title/".
struct Entry {
    QString title;
    QString visits;  // the visit count as a text line carries it; other sources have none
};

const QString kOverlong = QString(101, u'x');  // longer than a title may be

// A text file of bookmark lines, imported with the categories the lines name.
struct TextFileImport {
    static QString write(const TestEnvironment& env, const QString& name, const QList<Entry>& entries)
    {
        QStringList lines;
        for (const Entry& e : entries)
            lines << QString(QStringLiteral("Ordinary <|> Often <|> A <|> ") + e.title + QStringLiteral(" <|> http://")
                             + e.title + QStringLiteral("/ <|> ")
                             + (e.visits.isEmpty() ? QString() : QString(e.visits + QStringLiteral(" <|> "))));
        const QString path = env.root() + name + QStringLiteral(".txt");
        EXPECT_TRUE(WriteBookmarkLines(path, lines).ok());
        return path;
    }

    static ImportOutcome run(Connection& db, const QString& source, const ImportProgress& progress)
    {
        return ImportBookmarkFile(db, source, ImportTarget{QStringLiteral("ann"), std::nullopt, std::nullopt},
                                  progress);
    }

    // A visit count that is no number is refused as well as an overlong title.
    static QList<Entry> refusedEntries() { return {{QStringLiteral("two"), QStringLiteral("12a")}, {kOverlong, {}}}; }

    // The outcome names the line, counted from 1.
    static bool namesRefusedEntry(const ImportOutcome& out, int position, const Entry&)
    {
        return out.stoppedAtLine == position + 1
               && ImportStoppedMessage(out).startsWith(
                   QStringLiteral("The import stopped at line %1: ").arg(position + 1));
    }

    static QString storedRow(const QString& title, int)
    {
        return QStringLiteral("Ordinary|Often|%1|http://%1/").arg(title);
    }
};

// A bookmark HTML file as a browser exports it, its links before any folder line.
struct HtmlFileImport {
    static QString write(const TestEnvironment& env, const QString& name, const QList<Entry>& entries)
    {
        QStringList lines{QStringLiteral("<H1>Bookmarks</H1>")};
        for (const Entry& e : entries)
            lines << QString(QStringLiteral("    <DT><A HREF=\"http://") + e.title
                             + QStringLiteral("/\" ADD_DATE=\"3\" LAST_VISIT=\"4\">") + e.title
                             + QStringLiteral("</A>"));
        const QString path = env.root() + name + QStringLiteral(".htm");
        TestEnvironment::writeFile(path, QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    static ImportOutcome run(Connection& db, const QString& source, const ImportProgress& progress)
    {
        return ImportBookmarkHtml(db, source, QStringLiteral("ann"), progress);
    }

    static QList<Entry> refusedEntries() { return {{kOverlong, {}}}; }

    // The outcome names the file's line: the heading comes first.
    static bool namesRefusedEntry(const ImportOutcome& out, int position, const Entry&)
    {
        return out.stoppedAtLine == position + 2
               && ImportStoppedMessage(out).startsWith(
                   QStringLiteral("The import stopped at line %1: ").arg(position + 2));
    }

    static QString storedRow(const QString& title, int)
    {
        return QStringLiteral("Ordinary|Often|%1|http://%1/").arg(title);
    }
};

// A Favorites folder. A folder's files are walked before its subfolders in no certain order,
// so each entry lies one folder deeper than the one before it.
struct FavoritesFolderImport {
    static QString folderOf(int position)
    {
        QString relative;
        for (int depth = 1; depth <= position; ++depth)
            relative += QStringLiteral("D%1/").arg(depth);
        return relative;
    }

    static QString write(const TestEnvironment& env, const QString& name, const QList<Entry>& entries)
    {
        const QString folder = env.root() + name;
        EXPECT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < entries.size(); ++i)
            TestEnvironment::writeFile(QString(folder + u'/' + folderOf(i) + entries[i].title + QStringLiteral(".url")),
                                       QString(QStringLiteral("[InternetShortcut]\r\nURL=http://") + entries[i].title
                                               + QStringLiteral("/\r\n"))
                                           .toUtf8());
        return folder;
    }

    static ImportOutcome run(Connection& db, const QString& source, const ImportProgress& progress)
    {
        return ImportFavorites(db, source, QStringLiteral("ann"), progress);
    }

    static QList<Entry> refusedEntries() { return {{kOverlong, {}}}; }

    // The error names the shortcut file.
    static bool namesRefusedEntry(const ImportOutcome& out, int, const Entry& refused)
    {
        return out.status.message().contains(QString(refused.title + QStringLiteral(".url")));
    }

    // A file in the folder itself lands in "Ordinary|Often"; deeper ones take their folders' names.
    static QString storedRow(const QString& title, int position)
    {
        const QString category = position == 0 ? QStringLiteral("Ordinary") : QStringLiteral("D1");
        const QString subcategory = position < 2 ? QStringLiteral("Often") : QStringLiteral("D2");
        return QStringLiteral("%1|%2|%3|http://%3/").arg(category, subcategory, title);
    }
};

template <typename Importer>
class ImporterTest : public StoreFixture {
protected:
    // category|subcategory|title|address of every row, in the order stored.
    QStringList rows()
    {
        return column(QStringLiteral("select main_name || '|' || child_name || '|' || name || '|' || address as r "
                                     "from my_address order by id"),
                      QStringLiteral("r"));
    }

    QString write(const QString& name, const QList<Entry>& entries) { return Importer::write(env, name, entries); }
};

using Importers = ::testing::Types<TextFileImport, HtmlFileImport, FavoritesFolderImport>;

class ImporterNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        if constexpr (std::is_same_v<T, TextFileImport>)
            return "TextFile";
        else if constexpr (std::is_same_v<T, HtmlFileImport>)
            return "HtmlFile";
        else
            return "FavoritesFolder";
    }
};

TYPED_TEST_SUITE(ImporterTest, Importers, ImporterNames);

TYPED_TEST(ImporterTest, ARefusedRowStopsTheImportKeepingEarlierRows)
{
    const QString one = TypeParam::storedRow(QStringLiteral("one"), 0);
    int run = 0;
    for (const Entry& refused : TypeParam::refusedEntries()) {
        ASSERT_TRUE(this->db.execute(QStringLiteral("delete from my_address")).ok());
        const QString source = this->write(QStringLiteral("refused%1").arg(++run),
                                           {{QStringLiteral("one"), {}}, refused, {QStringLiteral("three"), {}}});
        const ImportOutcome out = TypeParam::run(this->db, source, {});
        ASSERT_FALSE(out.status.ok()) << refused.title.toStdString();
        EXPECT_TRUE(TypeParam::namesRefusedEntry(out, 1, refused)) << ImportStoppedMessage(out).toStdString();
        EXPECT_EQ(out.stored, 1);
        EXPECT_FALSE(out.cancelled);
        EXPECT_EQ(this->rows(), QStringList{one});
    }

    // Nothing was left open: the next import stores normally and keeps the earlier row.
    const ImportOutcome next =
        TypeParam::run(this->db, this->write(QStringLiteral("next"), {{QStringLiteral("four"), {}}}), {});
    ASSERT_TRUE(next.status.ok()) << next.status.message().toStdString();
    EXPECT_EQ(next.stored, 1);
    EXPECT_EQ(this->rows(), (QStringList{one, TypeParam::storedRow(QStringLiteral("four"), 0)}));
}

TYPED_TEST(ImporterTest, ProgressCountsRowsAndCancelKeepsThem)
{
    const QString source =
        this->write(QStringLiteral("three"),
                    {{QStringLiteral("one"), {}}, {QStringLiteral("two"), {}}, {QStringLiteral("three"), {}}});
    QList<int> seen;
    const ImportOutcome out = TypeParam::run(this->db, source, [&seen](int stored) {
        seen << stored;
        return stored < 2;
    });
    EXPECT_TRUE(out.status.ok());
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.stored, 2);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(this->rows(), (QStringList{TypeParam::storedRow(QStringLiteral("one"), 0),
                                         TypeParam::storedRow(QStringLiteral("two"), 1)}));
}

}  // namespace
