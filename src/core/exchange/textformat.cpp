#include "core/exchange/textformat.h"

#include <QRegularExpression>

namespace varnelo {

namespace {

const QString kSeparator = QStringLiteral(" <|> ");
const QString kMarker = QStringLiteral("<|>");

QString FlagText(const std::optional<bool>& flag)
{
    if (!flag)
        return {};
    return *flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString WithoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// A value may not hold the separator itself, or the line would read back split there. The
// spaced form keeps what a person sees and reads back in any reader of the format.
QString WithoutSeparator(QString value)
{
    return value.replace(kMarker, QStringLiteral("< | >"));
}

}  // namespace

QString TrimControl(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString FormatVisitTime(const QDateTime& time)
{
    // Midnight means "visited that day" to readers of the file, so the clock is left out.
    const QTime clock = time.time();
    if (clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0)
        return time.date().toString(QStringLiteral("yyyy-MM-dd"));
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString FormatBookmarkLine(const BookmarkFields& f)
{
    const QString values[kBookmarkLineFields] = {
        f.category,
        f.subcategory,
        f.rating,
        f.title,
        f.address,
        f.visits ? QString::number(*f.visits) : QString(),
        f.visited ? FormatVisitTime(*f.visited) : QString(),
        WithoutLineBreaks(f.description),
        FlagText(f.subscribed),
        FlagText(f.marked),
        FlagText(f.ynright),
        f.other,
    };
    QString line;
    for (const QString& value : values)
        line += WithoutSeparator(value) + kSeparator;
    // A line break inside any value would split the bookmark when read back.
    return WithoutLineBreaks(line) + u'\r';
}

std::array<QString, kBookmarkLineFields> ParseBookmarkLine(const QString& line)
{
    std::array<QString, kBookmarkLineFields> fields;
    QString rest = line;
    for (QString& field : fields) {
        const qsizetype i = rest.indexOf(kMarker);
        if (i < 0)
            break;
        // The character before the marker is the space of the separator; it goes whatever it is.
        field = i > 0 ? rest.left(i - 1) : QString();
        rest.remove(0, i + kMarker.size());
    }
    for (QString& field : fields)
        field = TrimControl(field);
    return fields;
}

Result<std::optional<qint64>> ParseVisitCount(const QString& text)
{
    if (text.isEmpty())
        return std::optional<qint64>();
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qint64 value = number.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok)
        return makeError(QString(QStringLiteral("\"") + text + QStringLiteral("\" is not a valid visit count")));
    return std::optional<qint64>(value);
}

Result<std::optional<QDateTime>> ParseVisitTime(const QString& text)
{
    if (text.isEmpty())
        return std::optional<QDateTime>();
    // Digits are checked by pattern because QDate/QTime parsing accepts single-digit parts.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?: ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    const auto part = [&m](int n) { return m.captured(n).toInt(); };
    if (m.hasMatch()) {
        const QDate date(part(1), part(2), part(3));
        const QTime clock = m.hasCaptured(4) ? QTime(part(4), part(5), part(6)) : QTime(0, 0);
        const QDateTime time(date, clock);
        if (date.isValid() && clock.isValid() && time.isValid())
            return std::optional<QDateTime>(time);
    }
    return makeError(QString(QStringLiteral("\"") + text + QStringLiteral("\" is not a valid visit time")));
}

Result<std::optional<bool>> ParseFlag(const QString& text)
{
    if (text.isEmpty())
        return std::optional<bool>();
    // Any leading part is accepted because older files abbreviate; "False" wins ties.
    if (QStringLiteral("False").startsWith(text, Qt::CaseInsensitive))
        return std::optional<bool>(false);
    if (QStringLiteral("True").startsWith(text, Qt::CaseInsensitive))
        return std::optional<bool>(true);
    return makeError(QString(QStringLiteral("\"") + text + QStringLiteral("\" is neither True nor False")));
}

Result<BookmarkFields> FieldsFromLine(const QString& line)
{
    const auto v = ParseBookmarkLine(line);
    BookmarkFields f;
    f.category = v[0];
    f.subcategory = v[1];
    f.rating = v[2];
    f.title = v[3];
    f.address = v[4];
    f.description = v[7];
    f.other = v[11];

    const auto visits = ParseVisitCount(v[5]);
    if (!visits)
        return visits.error();
    f.visits = *visits;
    const auto visited = ParseVisitTime(v[6]);
    if (!visited)
        return visited.error();
    f.visited = *visited;
    std::optional<bool>* flags[] = {&f.subscribed, &f.marked, &f.ynright};
    for (int k = 0; k < 3; ++k) {
        const auto flag = ParseFlag(v[8 + k]);
        if (!flag)
            return flag.error();
        *flags[k] = *flag;
    }
    return f;
}

}  // namespace varnelo
