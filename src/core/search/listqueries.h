#pragma once
// The statements that list bookmarks, categories and subcategories, character for character.
#include "core/search/searchcriteria.h"
#include "core/store/schema.h"

#include <QString>

namespace varnelo {

class ResultSet;

enum class ViewMode { Subcategory, Keyword, Duplicates, Recent, Special };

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
