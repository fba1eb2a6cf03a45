#include "core/exchange/textimport.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/textformat.h"
#include "core/store/connection.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace varnelo {

namespace {

Error LineError(int lineNumber, const QString& message)
{
    return makeError(QString(QStringLiteral("Line ") + QString::number(lineNumber) + QStringLiteral(": ") + message));
}

}  // namespace

ImportOutcome ImportBookmarkLines(Connection& db, const QStringList& lines, const ImportTarget& target,
                                  const ImportProgress& progress)
{
    ImportOutcome out;
    BookmarkWriter writer(db, WrittenColumns::All);
    if (Status st = writer.begin(); !st.ok()) {
        out.status = st;
        return out;
    }
    Status failure;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = TrimControl(lines.at(n));
        if (line.isEmpty())
            continue;
        Result<BookmarkFields> fields = FieldsFromLine(line);
        if (!fields) {
            failure = LineError(n + 1, fields.message());
            break;
        }
        BookmarkFields& f = fields.value();
        if (target.category)
            f.category = *target.category;
        if (target.subcategory)
            f.subcategory = *target.subcategory;
        // The same rule as for a bookmark saved by hand: these columns must hold something.
        if (f.category.isEmpty() || f.subcategory.isEmpty() || f.title.isEmpty() || f.address.isEmpty()) {
            failure = LineError(n + 1, QStringLiteral("a category, subcategory, title and address are required"));
            break;
        }
        if (Status st = writer.add(target.user, f); !st.ok()) {
            failure = LineError(n + 1, st.message());
            break;
        }
        if (!writer.goOn(progress))
            break;
    }
    return writer.finish(failure);
}

ImportOutcome ImportBookmarkFile(Connection& db, const QString& path, const ImportTarget& target,
                                 const ImportProgress& progress)
{
    const Result<QStringList> lines = ReadTextLines(path);
    if (!lines)
        return ImportOutcome{0, false, true, Status(lines.error())};
    return ImportBookmarkLines(db, lines.value(), target, progress);
}

Result<QStringList> ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(QString(QStringLiteral("Unable to read ") + path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return makeError(QString(QStringLiteral("Unable to read ") + path));

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);  // every byte is a Latin-1 character, so nothing is lost

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const Error failure = makeError(QString(QStringLiteral("Unable to write to ") + path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return failure;
    return {};
}

Status WriteBookmarkLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QString(line + QStringLiteral("\r\n")).toUtf8();
    return WriteWholeFile(path, bytes);
}

}  // namespace varnelo
