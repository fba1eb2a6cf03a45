#pragma once
// The words of the automation protocol that the program, varnelo-cli, varnelo-host and the
// browser extension share (docs/automation-protocol.md), each written here once.
#include "core/common/result.h"

#include <QJsonObject>
#include <QLatin1StringView>

namespace varnelo::automation {

// Commands.
constexpr QLatin1StringView kRaise{"raise"};
constexpr QLatin1StringView kAddUrl{"addurl"};
constexpr QLatin1StringView kMySearch{"mysearch"};
constexpr QLatin1StringView kVisit{"visit"};
constexpr QLatin1StringView kMenuEntries{"menu-entries"};      // answered by varnelo-host itself
constexpr QLatin1StringView kFill{"fill"};                     // answered by varnelo-host itself
constexpr QLatin1StringView kPopupSettings{"popup-settings"};  // answered by varnelo-host itself

// Fields of requests and answers.
constexpr QLatin1StringView kCommand{"command"};
constexpr QLatin1StringView kOk{"ok"};
constexpr QLatin1StringView kError{"error"};
constexpr QLatin1StringView kCode{"code"};
constexpr QLatin1StringView kAddress{"address"};
constexpr QLatin1StringView kTitle{"title"};
constexpr QLatin1StringView kKeywords{"keywords"};
constexpr QLatin1StringView kKind{"kind"};
constexpr QLatin1StringView kRows{"rows"};
constexpr QLatin1StringView kId{"id"};
constexpr QLatin1StringView kTruncated{"truncated"};
constexpr QLatin1StringView kEntries{"entries"};
constexpr QLatin1StringView kName{"name"};
constexpr QLatin1StringView kContent{"content"};
constexpr QLatin1StringView kRecentShown{"recentShown"};
constexpr QLatin1StringView kRecentCount{"recentCount"};

// Error codes a client can act on; every error answer also says what went wrong in words.
constexpr QLatin1StringView kAppNotRunning{"app-not-running"};
constexpr QLatin1StringView kBadRequest{"bad-request"};
constexpr QLatin1StringView kUnknownCommand{"unknown-command"};
constexpr QLatin1StringView kFailed{"failed"};

// The kinds of "mysearch".
enum class SearchListKind { Keyword = 1, Subscribed = 2, Marked = 3, Recent = 4 };

QJsonObject SuccessAnswer();
QJsonObject ErrorAnswer(const QString& text, QLatin1StringView code = kFailed);
QJsonObject ErrorAnswer(const Error& error, QLatin1StringView code = kFailed);

// The page of an "addurl" request.
struct PageToAdd {
    QString address;
    QString title;
};
// Reads the fields of an "addurl" request: the address, and the title (left out: empty), each a
// text or a number written as text. Anything else is an error, answered as "bad-request".
Result<PageToAdd> ReadAddUrlRequest(const QJsonObject& request);

// The encoded size of an answer as a frame body (compact JSON).
qint64 EncodedSize(const QJsonObject& answer);

// An answer no larger than `maxBytes` when encoded: rows are dropped from the end (the empty
// last row stays) and "truncated" says so; an answer that cannot be made to fit becomes an
// error answer.
QJsonObject FitAnswer(const QJsonObject& answer, qint64 maxBytes);

}  // namespace varnelo::automation
