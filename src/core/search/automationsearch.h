#pragma once
// "mysearch" of the automation protocol: a keyword search or one of three fixed lists of the
// user's bookmarks, answered as titles and addresses. It runs the statements of the result
// views on a query of its own, so the window's list does not move.
#include "core/common/result.h"
#include "core/search/listqueries.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <optional>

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

// What a "mysearch" request asks for: its kind, and for kind 1 its keywords without the blanks
// around them.
struct MySearchRequest {
    int kind = 0;
    QString keywords;
};
// Reads the fields of a "mysearch" request: a whole number as its kind, its keywords (if any) as
// text. Anything else is an error, answered as "bad-request".
Result<MySearchRequest> ReadMySearchRequest(const QJsonObject& request);

// The whole answer to a "mysearch" request, malformed ones included. `user` is the one chosen in
// the program (none: the empty end row alone); `inputsFor` gives the search inputs for a
// well-formed request of a chosen user (the window takes the keywords into its search dialog).
QJsonObject AnswerMySearch(const QJsonObject& request, const Connection& db, const std::optional<QString>& user,
                           const SortSetting& sort,
                           const std::function<SearchInputs(const MySearchRequest& asked)>& inputsFor);

}  // namespace varnelo
