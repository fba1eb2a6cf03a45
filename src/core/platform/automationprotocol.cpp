#include "core/platform/automationprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace varnelo::automation {

QJsonObject SuccessAnswer()
{
    return {{kOk, true}};
}

QJsonObject ErrorAnswer(const QString& text, QLatin1StringView code)
{
    return {{kOk, false}, {kError, text}, {kCode, code}};
}

QJsonObject ErrorAnswer(const Error& error, QLatin1StringView code)
{
    return ErrorAnswer(error.message, code);
}

namespace {

// A text field, or a number written as text; anything else cannot stand for a text.
std::optional<QString> TextOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

}  // namespace

Result<PageToAdd> ReadAddUrlRequest(const QJsonObject& request)
{
    const std::optional<QString> address = TextOf(request.value(kAddress));
    const QJsonValue titleValue = request.value(kTitle);
    const std::optional<QString> title = titleValue.isUndefined() ? QString() : TextOf(titleValue);
    if (!address || !title)
        return makeError(QStringLiteral("addurl needs the page's address and title as texts."));
    return PageToAdd{*address, *title};
}

qint64 EncodedSize(const QJsonObject& answer)
{
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).size();
}

QJsonObject FitAnswer(const QJsonObject& answer, qint64 maxBytes)
{
    if (EncodedSize(answer) <= maxBytes)
        return answer;
    const QJsonArray rows = answer.value(kRows).toArray();
    if (rows.isEmpty())
        return ErrorAnswer(QStringLiteral("The answer is larger than a message may be."));
    // The last row is the empty end row; the found rows before it are kept from the front for
    // as long as they fit, each costing its own encoding and a comma.
    const QJsonValue endRow = rows.last();
    QJsonObject fitted = answer;
    fitted.insert(kRows, QJsonArray{endRow});
    fitted.insert(kTruncated, true);
    qint64 size = EncodedSize(fitted);
    QJsonArray kept;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const qint64 rowSize = QJsonDocument(QJsonArray{rows.at(i)}).toJson(QJsonDocument::Compact).size() - 2 + 1;
        if (size + rowSize > maxBytes)
            break;
        size += rowSize;
        kept.append(rows.at(i));
    }
    if (size > maxBytes)
        return ErrorAnswer(QStringLiteral("The answer is larger than a message may be."));
    kept.append(endRow);
    fitted.insert(kRows, kept);
    return fitted;
}

}  // namespace varnelo::automation
