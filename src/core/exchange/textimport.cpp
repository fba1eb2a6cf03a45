#include "core/exchange/textimport.h"

#include "core/common/textdecoding.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/textformat.h"
#include "core/store/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace varnelo {

ImportOutcome ImportBookmarkLines(Connection& db, const QStringList& lines, const ImportTarget& target,
                                  const ImportProgress& progress)
{
    BookmarkWriter writer(db, WrittenColumns::All);
    if (Status st = writer.begin(); !st.ok())
        return ImportOutcome{.status = st};
    Status failure;
    int failedLine = 0;
    SkippedLinks skipped;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = TrimControl(lines.at(n));
        if (line.isEmpty())
            continue;
        Result<BookmarkFields> fields = FieldsFromLine(line);
        if (!fields) {
            failure = fields.error();
            failedLine = n + 1;
            break;
        }
        BookmarkFields& f = fields.value();
        if (target.category)
            f.category = *target.category;
        if (target.subcategory)
            f.subcategory = *target.subcategory;
        if (!TakeAsBookmark(f.title, f.address, skipped))
            continue;
        // As for a bookmark saved by hand: it has to be filed somewhere.
        if (f.category.isEmpty() || f.subcategory.isEmpty()) {
            failure = makeError(QStringLiteral("the line names no category or no subcategory"));
            failedLine = n + 1;
            break;
        }
        if (Status st = writer.add(target.user, f); !st.ok()) {
            failure = st;
            failedLine = n + 1;
            break;
        }
        if (!writer.goOn(progress))
            break;
    }
    ImportOutcome out = writer.finish(failure, failedLine);
    out.skipped = skipped;
    return out;
}

ImportOutcome ImportBookmarkFile(Connection& db, const QString& path, const ImportTarget& target,
                                 const ImportProgress& progress)
{
    const Result<QStringList> lines = ReadTextLines(path);
    if (!lines)
        return ImportOutcome{.unreadable = true, .status = Status(lines.error())};
    return ImportBookmarkLines(db, lines.value(), target, progress);
}

Result<QString> ReadPlainTextFile(const QString& path)
{
    const Error unreadable = makeError(QString(QStringLiteral("Unable to read ") + path));
    // Only a plain file: a pipe or a device would block the reader or never end.
    if (!QFileInfo(path).isFile())
        return unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    return DecodeUtf8OrLatin1(bytes);
}

Result<QStringList> ReadTextLines(const QString& path)
{
    const Result<QString> read = ReadPlainTextFile(path);
    if (!read)
        return read.error();
    const QString& text = read.value();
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
