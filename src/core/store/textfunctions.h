#pragma once
// The text functions SQLite lacks, shared by the connection and the benchmarks' engine floor: a
// case-folding `like`, and the alphabetical order of names that every list uses.
#include <QStringView>

struct sqlite3;

namespace varnelo {

// The collation that sorts names alphabetically, for "order by ... collate alphabetical". It is
// used in statements only, never in a table's definition: the database stays readable by tools
// that do not know it.
inline constexpr auto kAlphabeticalCollation = "alphabetical";

// Registers the folding like and the alphabetical collation on the handle; returns an SQLite code.
int RegisterTextFunctions(sqlite3* handle);

// Registers like(pattern, text) and like(pattern, text, escape) on the handle; returns an SQLite code.
int RegisterFoldingLike(sqlite3* handle);

// The matcher itself: `%` any run, `_` one character, case folded for all scripts.
bool FoldingLikeMatch(const char* pattern, int patternLength, const char* text, int textLength, char32_t escape);

// The alphabetical order of names, the same in the engine's collation and in the lists that sort
// themselves: letter case and accents are ignored ("apps" < "Écoles" < "News"), and names that are
// then equal follow their exact characters ("Abc" < "abc" < "ábc"), so that only equal names tie.
// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareAlphabetically(QStringView a, QStringView b);

}  // namespace varnelo
