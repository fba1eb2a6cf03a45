#pragma once
// How an import went, and the words that tell a person so.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

// Entries of a source that are not bookmarks and so are left out, each counted.
struct SkippedLinks {
    int withoutAddress = 0;
    int queries = 0;        // a browser's saved searches ("place:" addresses), not pages
    int alreadyStored = 0;  // the user has a bookmark of that category, subcategory and address

    int total() const { return withoutAddress + queries + alreadyStored; }
};

struct ImportOutcome {
    int stored = 0;
    SkippedLinks skipped;
    bool cancelled = false;
    bool unreadable = false;  // the source could not be read; nothing was stored
    int stoppedAtLine = 0;    // the source line whose row the database refused, when one did
    Status status;            // why the import stopped early, in words, when it did
};

// "12 bookmarks were stored." and, when some were left out, why: "2 links were skipped: 1 without
// an address, 1 saved search (place:)."
QString ImportCounts(const ImportOutcome& outcome);

// Why a stopped import stopped and what it kept: "The import stopped at line 7: the disk is full.
// 6 bookmarks were stored before it."
QString ImportStoppedMessage(const ImportOutcome& outcome);

}  // namespace varnelo
