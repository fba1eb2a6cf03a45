/*
 * Stores bookmark text lines in the database and reads and writes such files. ImportBookmarkLines
 * and ImportBookmarkFile each wrap their source in a function that yields one line per call and
 * hand it to ImportLinesFrom. That function parses each line, applies the target's category
 * overrides, filters through TakeAsBookmark and adds rows through a BookmarkWriter. It runs until
 * the source ends, a line fails or progress says stop, then takes its outcome from the writer's
 * finish call. The other functions read a whole file as text or as lines, and write lines back by
 * replacing the file only after every byte is written.
 */
#include "core/exchange/textimport.h"

#include "core/common/textdecoding.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/textformat.h"
#include "core/exchange/textlinereader.h"
#include "core/store/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace varnelo {

namespace {

// Gives the next line, or none at the end.
using LineSource = std::function<std::optional<QString>()>;

ImportOutcome ImportLinesFrom(Connection& db, const LineSource& nextLine, const ImportTarget& target,
                              const ImportProgress& progress)
{
    BookmarkWriter writer(db, WrittenColumns::All);
    // If the writer cannot begin, nothing has been read, and the outcome carries only that status.
    if (Status st = writer.begin(); !st.ok())
        return ImportOutcome{.status = st};
    Status failure;
    int failedLine = 0;
    SkippedLinks skipped;
    // n counts every line taken from the source, blank ones included, so failedLine = n + 1
    // numbers lines from 1: a failure on the third line read gives failedLine 3.
    int n = -1;
    while (std::optional<QString> read = nextLine()) {
        ++n;
        const QString line = TrimControl(*read);
        if (line.isEmpty())
            continue;
        Result<BookmarkFields> fields = FieldsFromLine(line);
        if (!fields) {
            failure = fields.error();
            failedLine = n + 1;
            break;
        }
        BookmarkFields& f = fields.value();
        // The overrides come before the category check below, so a line with empty category fields
        // still imports when the target supplies both.
        if (target.category)
            f.category = *target.category;
        if (target.subcategory)
            f.subcategory = *target.subcategory;
        // A line that TakeAsBookmark turns down is skipped without ending the import; `skipped` is
        // handed to it and later copied into the outcome.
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

}  // namespace

ImportOutcome ImportBookmarkLines(Connection& db, const QStringList& lines, const ImportTarget& target,
                                  const ImportProgress& progress)
{
    qsizetype next = 0;
    return ImportLinesFrom(
        db,
        [&]() -> std::optional<QString> {
            // next advances only when a line is given, so every call after the last line returns
            // nullopt.
            return next < lines.size() ? std::optional(lines.at(next++)) : std::nullopt;
        },
        target, progress);
}

ImportOutcome ImportBookmarkFile(Connection& db, const QString& path, const ImportTarget& target,
                                 const ImportProgress& progress)
{
    // Read as it is stored: a file of millions of lines never sits in memory whole.
    TextLineReader reader(path);
    // A file that cannot be opened is reported as unreadable before any writer begins.
    if (Status st = reader.open(); !st.ok())
        return ImportOutcome{.unreadable = true, .status = st};
    ImportOutcome out = ImportLinesFrom(
        db, [&reader] { return reader.next(); }, target, progress);
    // A read error ends the source as if the file had ended. It is reported only when the import
    // has no error of its own, so a refused row's message is not overwritten.
    if (out.status.ok() && !reader.status().ok())
        out.status = reader.status();
    return out;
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
    // A failed read can leave fewer bytes than the file holds, so the device's error is checked
    // before the text is used.
    if (file.error() != QFileDevice::NoError)
        return unreadable;
    // The UTF-8 byte order mark is dropped before decoding, so it never appears as the first
    // character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    return DecodeUtf8OrLatin1(bytes);
}

Result<QStringList> ReadTextLines(const QString& path)
{
    TextLineReader reader(path);
    if (Status st = reader.open(); !st.ok())
        return st.error();
    QStringList lines;
    while (std::optional<QString> line = reader.next())
        lines << std::move(*line);
    // Lines read before a failure are dropped: a read error makes the whole result an error.
    if (!reader.status().ok())
        return reader.status().error();
    return lines;
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const Error failure = makeError(QString(QStringLiteral("Unable to write to ") + path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure;
    // On a short write the temporary file is discarded, and QSaveFile leaves the existing file as
    // it was.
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
    // Each line ends in CR LF, which TextLineReader reads back as one line end, not as an empty
    // line.
    for (const QString& line : lines)
        bytes += QString(line + QStringLiteral("\r\n")).toUtf8();
    return WriteWholeFile(path, bytes);
}

}  // namespace varnelo
