#pragma once
// The statements that list bookmarks, categories and subcategories, character for character.
#include "core/store/schema.h"

#include <QString>

namespace varnelo {

class ResultSet;

enum class ViewMode { Subcategory, Keyword, Duplicates, Recent, Special };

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

// The user's list order. Only the fixed words reach a statement: anything else reads as the default.
struct SortSetting {
    QString field = schema::bookmark::kRating;
    QString order = QStringLiteral("desc");

    SortSetting normalised() const;
};

ViewMode ViewModeFor(SearchKind kind);

// Pieces of the list statements.
QString KeywordCondition(const QString& keywordText, bool inTitle, bool inContent, bool inDescription);
QString ListStatement(ViewMode mode, const QString& user, const SortSetting& sort, const SearchInputs& inputs);
QString CategoryListStatement();
QString SubcategoryListStatement();
QString InitialUrlStatement();
QString TraySubcategoryStatement(const QString& user, const SortSetting& sort);

// Closes the list, clears its statement and writes the statement of the mode; it does not open it.
void BuildListQuery(ResultSet& bookmarkList, ViewMode mode, const QString& user, const SortSetting& sort,
                    const SearchInputs& inputs);

// Gives a fresh bookmark list its first statement and parameter values.
void PrepareInitialUrlQuery(ResultSet& bookmarkList);

}  // namespace varnelo
