#pragma once
// "mysearch" of the automation protocol: a keyword search or one of three fixed lists of the
// user's bookmarks, answered as titles and addresses. It runs the statements of the result
// views on a query of its own, so the window's list does not move.
#include "core/common/result.h"
#include "core/search/listqueries.h"

#include <QJsonObject>
#include <QList>

namespace varnelo {

class Connection;

struct FoundBookmark {
    QString title;
    QString address;
    qint64 id = 0;  // what a client names when it counts a visit; 0 in the empty end row
};

// A client gets no more rows than this, followed by one empty row.
constexpr int kAutomationSearchRowLimit = 100;

// The statement of a kind (1 keywords, 2 subscribed, 3 marked, 4 recently visited); any other
// kind is an error. Keywords, their fields and the recent count come from `inputs`.
Result<QString> AutomationSearchStatement(int kind, const QString& user, const SortSetting& sort,
                                          const SearchInputs& inputs);

// The first rows of the statement, at most the limit, and the empty end row. The recently
// visited list leaves out bookmarks that were never visited.
Result<QList<FoundBookmark>> RunAutomationSearch(const Connection& db, int kind, const QString& user,
                                                 const SortSetting& sort, const SearchInputs& inputs);

// The answer of "mysearch": the found rows as [title, address, id], the end row as ["", ""], or
// the error.
QJsonObject AutomationSearchAnswer(const Connection& db, int kind, const QString& user, const SortSetting& sort,
                                   const SearchInputs& inputs);
// The answer when no user is chosen: the empty end row alone.
QJsonObject EmptyAutomationSearchAnswer();

}  // namespace varnelo
