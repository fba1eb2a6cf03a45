// Rebuilding the tray menu for 20 categories of 10 subcategories of 25 bookmarks ("TrayMenu/ours")
// against running the same statements through the store without building any menu ("/floor").
#include "core/platform/launcher.h"
#include "core/platform/registry.h"
#include "core/search/listqueries.h"
#include "core/settings/usersettings.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/desktopinteraction.h"
#include "gui/mainwindow/traycontroller.h"

#include <benchmark/benchmark.h>

#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace varnelo::bench {
namespace {

constexpr int kCategories = 20, kSubcategories = 10, kBookmarks = 25;
const QString kUser = QStringLiteral("ADMINISTER");

// Nothing is ever opened from a benchmark.
class QuietLauncher : public Launcher {
public:
    bool openDefault(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString findBrowser(const QString&) override { return QStringLiteral("/bin/true"); }
    int sendMail(const MailRequest&) override { return 0; }
};

struct TrayFixture {
    QTemporaryDir dir;
    DesktopInteraction interaction;
    QuietLauncher launcher;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<MainWindow> window;
    TrayController* tray = nullptr;

    TrayFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/program/");
        registry = std::make_unique<Registry>(dir.path() + QStringLiteral("/registry.reg"));
        MainServices services{folder, &interaction, &launcher, registry.get()};
        window = std::make_unique<MainWindow>(services);
        QSqlDatabase db = window->commandContext().db().database();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, mylevel) "
                                      "values (:u, :c, :s, :n, :a, :r)"));
        for (int c = 0; c < kCategories; ++c)
            for (int s = 0; s < kSubcategories; ++s)
                for (int b = 0; b < kBookmarks; ++b) {
                    insert.bindValue(QStringLiteral(":u"), kUser);
                    insert.bindValue(QStringLiteral(":c"), QStringLiteral("Category %1").arg(c));
                    insert.bindValue(QStringLiteral(":s"), QStringLiteral("Subcategory %1").arg(s));
                    insert.bindValue(QStringLiteral(":n"), QStringLiteral("A bookmark with a title %1").arg(b));
                    insert.bindValue(QStringLiteral(":a"), QStringLiteral("https://site%1.example/%2").arg(b).arg(s));
                    insert.bindValue(QStringLiteral(":r"), QStringLiteral("AA"));
                    insert.exec();
                }
        db.commit();
        tray = window->findChild<TrayController*>();
    }
};

TrayFixture& Fixture()
{
    static TrayFixture fixture;
    return fixture;
}

void Ours(benchmark::State& state)
{
    TrayFixture& f = Fixture();
    Connection& db = f.window->commandContext().db();
    const ViewSettings view;
    for (auto _ : state)
        f.tray->rebuild(db, kUser, SortSetting{}, {view.trayEntries, view.trayTitleWidth});
    int entries = 0;
    for (QAction* category : f.tray->menu()->actions())
        if (category->menu() && category->menu() != f.tray->searchResultMenu())
            for (QAction* sub : category->menu()->actions())
                entries += static_cast<int>(sub->menu()->actions().size());
    state.counters["rows"] = entries;
}

// The same statements, one per category and subcategory, with every row read.
void Floor(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        Connection& db = Fixture().window->commandContext().db();
        ResultSet categories(db), subcategories(db), work(db);
        categories.setStatement(CategoryListStatement());
        categories.setParameter(QStringLiteral("user"), kUser);
        subcategories.setStatement(SubcategoryListStatement());
        subcategories.setParameter(QStringLiteral("user"), kUser);
        work.setStatement(TraySubcategoryStatement(kUser, SortSetting{}));
        categories.open();
        for (categories.first(); !categories.eof(); categories.next()) {
            const QString category = categories.text(QStringLiteral("main_name"));
            subcategories.close();
            subcategories.setParameter(QStringLiteral("main_name"), category);
            subcategories.open();
            for (subcategories.first(); !subcategories.eof(); subcategories.next()) {
                work.close();
                work.setParameter(QStringLiteral("main_name"), category);
                work.setParameter(QStringLiteral("child_name"), subcategories.text(QStringLiteral("child_name")));
                work.open();
                for (int r = 0; r < std::min(20, work.recordCount()); ++r) {
                    work.moveTo(r);
                    benchmark::DoNotOptimize(work.text(QStringLiteral("name")));
                    ++rows;
                }
            }
        }
    }
    state.counters["rows"] = rows;
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("TrayMenu/ours", Ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TrayMenu/floor", Floor)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
