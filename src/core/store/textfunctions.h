#pragma once
// Case-folding `like` for SQLite, shared by the connection and the benchmarks' engine floor.
struct sqlite3;

namespace varnelo {

// Registers like(pattern, text) and like(pattern, text, escape) on the handle; returns an SQLite code.
int RegisterFoldingLike(sqlite3* handle);

// The matcher itself: `%` any run, `_` one character, case folded for all scripts.
bool FoldingLikeMatch(const char* pattern, int patternLength, const char* text, int textLength, char32_t escape);

}  // namespace varnelo
