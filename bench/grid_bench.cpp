// Opening a search result of about 100,000 bookmarks and painting the grid's first screen
// ("ours") against fetching the same rows straight through SQLite ("floor"), and scrolling
// the grid to the end of them.
#include "grid_bench.h"

#include "floor.h"
#include "generator.h"

#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/widgets/bookmarkgrid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace varnelo::bench {
namespace {

// user0 draws about 60% of the rows: just over 100,000 bookmarks.
constexpr int kRows = 167'000;

// Every address holds ".example/", so the word finds all of user0's bookmarks. It is looked
// for in all three columns, as the search dialog does unless told otherwise.
SearchInputs EveryBookmark()
{
    SearchInputs inputs;
    inputs.keywords = QStringLiteral("example");
    return inputs;
}

// Counts a widget's paints, to show that painting really ran.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The main window's grid at the window's first size, over a list of its own.
class Screen {
public:
    explicit Screen(const QString& file) : status_(connection_.open(file)), grid_(new BookmarkGrid(urlQuery_, &window_))
    {
        // Sized by hand: a layout would only add the offscreen platform's size-hint warnings.
        window_.resize(318, 409);
        grid_->setGeometry(window_.rect());
        grid_->viewport()->installEventFilter(&counter_);
        window_.show();
        paint();
    }

    const Status& status() const { return status_; }
    ResultSet& bookmarkList() { return urlQuery_; }
    BookmarkGrid& grid() { return *grid_; }
    int paints() const { return counter_.paints; }

    // What a search does: the new statement, its rows, and the grid's first screen of them.
    Status search()
    {
        BuildListQuery(urlQuery_, ViewMode::Keyword, UserName(0), SortSetting{}, EveryBookmark());
        if (const Status st = urlQuery_.open(); !st.ok())
            return st;
        paint();
        return {};
    }

    // Runs what the event loop would: the grid's delayed layout and then its paint. Should the
    // paint not be due yet, it is made now, so every call paints the visible rows exactly once.
    void paint()
    {
        const int before = counter_.paints;
        QCoreApplication::processEvents();
        if (counter_.paints == before)
            grid_->viewport()->repaint();
    }

private:
    Connection connection_;
    Status status_;
    ResultSet urlQuery_{connection_, TableInfo::bookmarks()};
    PaintCounter counter_;
    QWidget window_;  // owns the grid; declared after the list, so the grid goes first
    BookmarkGrid* grid_;
};

void Ours(benchmark::State& state)
{
    Screen screen(GridDatabase());
    if (!screen.status().ok()) {
        state.SkipWithError(qPrintable(screen.status().message()));
        return;
    }
    const int paintsBefore = screen.paints();
    for (auto _ : state) {
        if (const Status st = screen.search(); !st.ok()) {
            state.SkipWithError(qPrintable(st.message()));
            break;
        }
    }
    state.counters["rows"] = screen.bookmarkList().recordCount();
    state.counters["paints"] = benchmark::Counter(screen.paints() - paintsBefore, benchmark::Counter::kAvgIterations);
}

void Floor(benchmark::State& state)
{
    RunFloor(state, GridDatabase(), ListStatement(ViewMode::Keyword, UserName(0), SortSetting{}, EveryBookmark()), {});
}

void ScrollToEnd(benchmark::State& state)
{
    Screen screen(GridDatabase());
    if (const Status st = screen.status().ok() ? screen.search() : screen.status(); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        screen.grid().scrollToTop();
        screen.paint();
        state.ResumeTiming();
        screen.grid().scrollToBottom();
        screen.paint();
    }
    state.counters["rows"] = screen.bookmarkList().recordCount();
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("SearchResult100k/ours", Ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchResult100k/floor", Floor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScrollToEnd", ScrollToEnd)->Unit(benchmark::kMillisecond);
    return true;
}();

constexpr double kMiB = 1024.0 * 1024.0;

double ResidentMiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

}  // namespace

QString GridDatabase()
{
    return GeneratedDatabase(kRows);
}

int PrintGridReport(const QString& file)
{
    Screen screen(file);
    const double before = ResidentMiB();
    if (const Status st = screen.status().ok() ? screen.search() : screen.status(); !st.ok()) {
        std::fprintf(stderr, "grid report: %s\n", qPrintable(st.message()));
        return 1;
    }
    const double peak = PeakResidentMiB();
    const double shown = ResidentMiB();
    ResultSet& list = screen.bookmarkList();
    const qsizetype memory = list.memoryUsed();

    int reopened = 0;
    QObject::connect(&list, &ResultSet::opened, [&reopened] { ++reopened; });
    const int paintsBefore = screen.paints();
    screen.grid().scrollToBottom();
    screen.paint();
    const int lastShown = screen.grid().rowAt(screen.grid().viewport()->height() - 1);
    const bool scrolledToEnd = lastShown == list.recordCount() - 1 && screen.paints() > paintsBefore;
    const bool sameMemory = list.memoryUsed() == memory;

    std::printf("\nGrid showing %d rows (file of %d bookmarks, user0's search result):\n", list.recordCount(), kRows);
    std::printf("  process RSS before opening      %8.1f MiB\n", before);
    std::printf("  process RSS with the rows shown %8.1f MiB\n", shown);
    std::printf("  peak RSS with the rows shown    %8.1f MiB  (ru_maxrss)\n", peak);
    std::printf("  rows held by the list           %8.1f MiB  (memoryUsed)\n", static_cast<double>(memory) / kMiB);
    std::printf("Scrolling to the end (last row %d shown and painted: %s):\n", lastShown, scrolledToEnd ? "yes" : "NO");
    std::printf("  list reopened                   %8d times\n", reopened);
    std::printf("  list memory changed             %8s (%lld bytes before, %lld after)\n", sameMemory ? "no" : "YES",
                static_cast<long long>(memory), static_cast<long long>(list.memoryUsed()));
    return scrolledToEnd && reopened == 0 && sameMemory ? 0 : 1;
}

}  // namespace varnelo::bench
