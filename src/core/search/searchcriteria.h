#pragma once
// What a bookmark search looks for: the kind of search and its inputs, as the search dialog,
// the command line and a client give them. The list statements that run them are composed in
// store/listqueries from these types (header-only, so the store needs no search library).
#include <QString>
#include <QStringList>

namespace varnelo {

// The kind of the last local search: 0 duplicates, 1 keywords, 2 recent, 3 other.
enum class SearchKind { Duplicates = 0, Keyword = 1, Recent = 2, Special = 3 };

enum class DuplicateBy { Title, Address };
enum class SpecialChoice { Subscribed, VisitTimes, Marked };

// What the search dialog holds for the result views.
struct SearchInputs {
    QString keywords;
    bool inTitle = true;
    bool inContent = true;
    bool inDescription = true;
    DuplicateBy duplicateBy = DuplicateBy::Title;
    int recentCount = 5;
    SpecialChoice special = SpecialChoice::Subscribed;
    QString visitOperator = QStringLiteral(">");
    qint64 visitCount = 0;
};

// A search with everything it needs: the kind and the inputs.
struct SearchCriteria {
    SearchKind kind = SearchKind::Duplicates;
    SearchInputs inputs;
};

// The last local search and what the user keeps of searching. It outlives the search dialog,
// which is made only when first opened: every rebuilt result view reads it again, and the user's
// settings keep part of it.
struct LastSearch {
    LastSearch() { inputs.visitCount = 1; }  // where the dialog's visit count box starts

    SearchKind kind = SearchKind::Duplicates;
    SearchInputs inputs;
    bool displayAfterLogin = false;  // "Display these bookmarks after login"
    QStringList keywordHistory;      // most recent first
};

// Why a keyword search cannot run, in the words the search dialog shows; empty when it can:
// at least one field must be chosen, and the keywords must hold more than blanks.
QString KeywordSearchProblem(const SearchInputs& inputs);

}  // namespace varnelo
