/*
 * Answers the automation protocol's "mysearch" request. ReadMySearchRequest checks the JSON, and
 * AnswerMySearch gets the inputs for the chosen user. AutomationSearchStatement turns the kind
 * into a statement shared with the window's list views. RunAutomationSearch reads at most the row
 * limit into FoundBookmark values, and RowsAnswer turns them into JSON rows, the last being the
 * empty end row. Malformed requests are answered as bad-request; statement or query errors become
 * the answer's error.
 */
#include "core/search/automationsearch.h"

#include "core/platform/automationprotocol.h"
#include "core/store/connection.h"
#include "core/store/schema.h"

#include <QJsonArray>
#include <algorithm>

namespace varnelo {

namespace B = schema::bookmark;
using automation::SearchListKind;

Result<QString> AutomationSearchStatement(int kind, const QString& user, const SortSetting& sort,
                                          const SearchInputs& inputs)
{
    // A copy, so the special choice can be set without touching the caller's inputs.
    SearchInputs in = inputs;
    switch (static_cast<SearchListKind>(kind)) {
    case SearchListKind::Keyword: {
        // The same refusal as the search dialog's: without a field the condition is empty.
        if (!in.inTitle && !in.inContent && !in.inDescription)
            return makeError(QStringLiteral("Please select range to search"));
        return ListStatement(ViewMode::Keyword, user, sort, in);
    }
    case SearchListKind::Subscribed:
        in.special = SpecialChoice::Subscribed;
        return ListStatement(ViewMode::Special, user, sort, in);
    case SearchListKind::Marked:
        in.special = SpecialChoice::Marked;
        return ListStatement(ViewMode::Special, user, sort, in);
    // A kind that matches no case ends in the error below.
    case SearchListKind::Recent: return ListStatement(ViewMode::Recent, user, sort, in);
    }
    return makeError(QStringLiteral("Unknown kind of search %1: the kinds are 1 keywords, 2 subscribed, 3 marked "
                                    "and 4 recently visited bookmarks.")
                         .arg(kind));
}

Result<QList<FoundBookmark>> RunAutomationSearch(const Connection& db, int kind, const QString& user,
                                                 const SortSetting& sort, const SearchInputs& inputs)
{
    const Result<QString> statement = AutomationSearchStatement(kind, user, sort, inputs);
    if (!statement)
        return statement.error();
    // Only the rows that are answered are read; the rest stay in the engine.
    const Result<RowTable> rows = db.fetch(*statement, {}, kAutomationSearchRowLimit);
    if (!rows)
        return rows.error();
    const auto column = [&](QLatin1StringView name) {
        // Columns are found by name; a missing one gives -1.
        return static_cast<int>(rows->columns().indexOf(QString(name)));
    };
    const int title = column(B::kTitle);
    const int address = column(B::kAddress);
    const int id = column(B::kId);
    const int visits = column(B::kVisits);
    // The recent list is ordered by the time of the last visit and cut at the recent count; an
    // import stamps that time too, so the list would go on with bookmarks never opened. A
    // bookmark that was never visited has no visit count.
    const bool visitedOnly = kind == static_cast<int>(SearchListKind::Recent);
    QList<FoundBookmark> found;
    // The bound also holds if the fetch returns more rows than asked.
    const int count = std::min(rows->rowCount(), kAutomationSearchRowLimit);
    // One more than the rows, leaving room for the end row.
    found.reserve(count + 1);
    for (int row = 0; row < count; ++row) {
        // Skipped rows are not replaced, so a recent list can hold fewer rows than the recent
        // count.
        if (visitedOnly && rows->value(row, visits).toLongLong() <= 0)
            continue;
        found.append(FoundBookmark{rows->value(row, title).toString(), rows->value(row, address).toString(),
                                   rows->value(row, id).toLongLong()});
    }
    // The end row is appended even when nothing was found.
    found.append(FoundBookmark{});
    return found;
}

namespace {

QJsonObject RowsAnswer(const QList<FoundBookmark>& found)
{
    QJsonArray rows;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const FoundBookmark& b = found.at(i);
        // Every row but the last carries its id; the last, the end row, holds only title and
        // address.
        rows.append(i + 1 < found.size() ? QJsonArray{b.title, b.address, b.id} : QJsonArray{b.title, b.address});
    }
    QJsonObject answer = automation::SuccessAnswer();
    answer.insert(automation::kRows, rows);
    return answer;
}

}  // namespace

QJsonObject AutomationSearchAnswer(const Connection& db, int kind, const QString& user, const SortSetting& sort,
                                   const SearchInputs& inputs)
{
    const Result<QList<FoundBookmark>> found = RunAutomationSearch(db, kind, user, sort, inputs);
    if (!found)
        return automation::ErrorAnswer(found.error());
    return RowsAnswer(*found);
}

QJsonObject EmptyAutomationSearchAnswer()
{
    // The same shape as a search with no hits: the end row alone.
    return RowsAnswer({FoundBookmark{}});
}

Result<MySearchRequest> ReadMySearchRequest(const QJsonObject& request)
{
    const QJsonValue kindValue = request.value(automation::kKind);
    const QJsonValue keywordsValue = request.value(automation::kKeywords);
    // The kind must be a JSON number that is a whole int: 3 passes, while 2.5 or 1e10 fail because
    // toInt then gives 0, which differs. Keywords may be absent but not null or a number.
    if (!kindValue.isDouble() || kindValue.toDouble() != static_cast<double>(kindValue.toInt())
        || !(keywordsValue.isString() || keywordsValue.isUndefined()))
        return makeError(QStringLiteral("mysearch needs a whole number as its kind and its keywords as text."));
    return MySearchRequest{kindValue.toInt(), keywordsValue.toString().trimmed()};
}

QJsonObject AnswerMySearch(const QJsonObject& request, const Connection& db, const std::optional<QString>& user,
                           const SortSetting& sort,
                           const std::function<SearchInputs(const MySearchRequest& asked)>& inputsFor)
{
    const Result<MySearchRequest> asked = ReadMySearchRequest(request);
    if (!asked)
        return automation::ErrorAnswer(asked.error(), automation::kBadRequest);
    // A well-formed request with no chosen user gets the empty list, not an error, and inputsFor
    // is not called.
    if (!user)
        return EmptyAutomationSearchAnswer();
    return AutomationSearchAnswer(db, asked->kind, *user, sort, inputsFor(*asked));
}

}  // namespace varnelo
