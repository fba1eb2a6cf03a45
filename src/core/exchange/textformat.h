#pragma once
// One bookmark as one line of text: twelve fields, each followed by " <|> ".
#include "core/common/result.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace varnelo {

// The columns of a my_address row that a text line carries, in line order.
struct BookmarkFields {
    QString category;     // main_name
    QString subcategory;  // child_name
    QString rating;       // mylevel
    QString title;        // name
    QString address;
    std::optional<qint64> visits;      // number
    std::optional<QDateTime> visited;  // mytime
    QString description;               // bz
    std::optional<bool> subscribed;    // yndz
    std::optional<bool> marked;        // yncheck
    std::optional<bool> ynright;
    QString other;

    bool operator==(const BookmarkFields&) const = default;
};

inline constexpr int kBookmarkLineFields = 12;

QString FormatBookmarkLine(const BookmarkFields& fields);

// Splits a line into its twelve fields; missing fields are empty, text after the twelfth
// separator is ignored.
std::array<QString, kBookmarkLineFields> ParseBookmarkLine(const QString& line);

// Removes leading and trailing characters with codes up to 32 (space and control characters).
QString TrimControl(const QString& text);

// Conversions of single fields; an empty field is an empty value.
Result<std::optional<qint64>> ParseVisitCount(const QString& text);
Result<std::optional<QDateTime>> ParseVisitTime(const QString& text);
Result<std::optional<bool>> ParseFlag(const QString& text);
QString FormatVisitTime(const QDateTime& time);

Result<BookmarkFields> FieldsFromLine(const QString& line);

}  // namespace varnelo
