#pragma once
// What the grid benchmarks' main needs from them.
#include <QString>

namespace varnelo::bench {

// The database in which user0 holds about 100,000 bookmarks, built on first use.
QString GridDatabase();

// Shows the search result of `file` in a fresh grid, scrolls it to the end and prints the
// memory it took and whether scrolling loaded or copied rows. Returns the exit code.
int PrintGridReport(const QString& file);

}  // namespace varnelo::bench
