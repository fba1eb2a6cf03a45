#pragma once
// A deterministic bookmark database for the benchmarks: the same seed gives the same rows on
// every run, so timings of different builds compare like with like.
//
// Shape, chosen to look like one household's collection:
// - five users "user0".."user4"; user0 holds about 60% of the rows, the others about 10% each;
// - every user files into the same 20 categories of 10 subcategories each, picked evenly, so a
//   subcategory of user0 holds about rows * 0.6 / 200 bookmarks;
// - titles, descriptions and the host word of addresses draw words from a fixed vocabulary
//   with Zipf-like frequencies (word rank 0 is the commonest), so a keyword search on a common
//   word hits many rows and one on a rarer word hits a few percent;
// - about 5% of the rows repeat the title, and independently 5% the address, of an earlier
//   row of the same user, so the duplicate views have groups;
// - about 15% of the rows were never visited (visit count and time NULL); the other visit
//   times are spread over 2023.
#include <QString>

class QTemporaryDir;

namespace varnelo::bench {

inline constexpr int kUsers = 5;
inline constexpr int kCategories = 20;
inline constexpr int kSubcategories = 10;

QString UserName(int user);
QString CategoryName(int category);
QString SubcategoryName(int subcategory);
QString VocabularyWord(int rank);

// A temporary folder for the files one benchmark run builds; removed when the program ends.
QTemporaryDir& ScratchFolder();

// Ends the run with the reason: a benchmark without its input would measure nothing.
[[noreturn]] void Abort(const QString& reason);

// The file of a database with `rows` bookmarks, built on first use and kept for the rest of
// the run. Exits the program when it cannot be built: every benchmark would be meaningless.
QString GeneratedDatabase(int rows);

}  // namespace varnelo::bench
