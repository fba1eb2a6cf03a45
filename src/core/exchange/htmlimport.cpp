#include "core/exchange/htmlimport.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/textimport.h"
#include "core/store/connection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

namespace varnelo {

namespace {

// Recognised only as browsers write them, in capitals; lower-case tags are not ours to read.
constexpr QStringView kFolderMarker = u"<DT><H3";
constexpr QStringView kLinkMarker = u"<DT><A HREF";
constexpr QStringView kAddressStart = u"<DT><A HREF=\"";
constexpr QStringView kDateAttribute = u"ADD_DATE=";
constexpr QStringView kTagEnd = u"\">";
constexpr qsizetype kFolderClose = 5;  // "</H3>"
constexpr qsizetype kLinkClose = 4;    // "</A>"

// The characters from `from` up to, not including, `to`; empty when a malformed line puts the
// end before the start, so no line can make a negative length.
QString Slice(const QString& line, qsizetype from, qsizetype to)
{
    if (from < 0 || to <= from || from >= line.size())
        return QStringLiteral("");
    return line.mid(from, to - from);
}

// After the line's first tag end, up to the closing tag that makes the line's last characters.
QString ElementTitle(const QString& line, qsizetype closeLength)
{
    const qsizetype tagEnd = line.indexOf(kTagEnd);
    if (tagEnd < 0)
        return QStringLiteral("");
    return Slice(line, tagEnd + kTagEnd.size(), line.size() - closeLength);
}

// The quoted HREF value, which a browser follows with a space and ADD_DATE=; the two characters
// in front of that attribute are the closing quote and the space.
QString LinkAddress(const QString& line)
{
    const qsizetype start = line.indexOf(kAddressStart);
    const qsizetype date = line.indexOf(kDateAttribute);
    if (start < 0 || date < 0)
        return QStringLiteral("");
    return Slice(line, start + kAddressStart.size(), date - 2);
}

// Follows the nesting of a bookmark file line by line. Nesting is known only from the column at
// which a marker starts: the first folder line fixes the column of the top-level folders, the
// first later folder line indented further fixes that of their subfolders.
class LinkReader {
public:
    std::optional<HtmlLink> read(const QString& line)
    {
        const qsizetype f = line.indexOf(kFolderMarker) + 1;  // 1-based, 0 when absent
        const qsizetype k = line.indexOf(kLinkMarker) + 1;
        if (f == 0 && k == 0)
            return std::nullopt;
        if (level1_ == 0 && f > 0)
            level1_ = f;
        if (level2_ == 0 && f > level1_)
            level2_ = f;
        if (f > 0 && f == level1_) {
            category_ = ElementTitle(line, kFolderClose);
            subcategory_ = often();
        }
        if (f > 0 && f == level2_)
            subcategory_ = ElementTitle(line, kFolderClose);
        if (k == 0)
            return std::nullopt;
        // A link beside the top-level folders belongs to none of them, and neither do the links
        // after it until the next top-level folder: the end of a list is not seen.
        if (k == level1_) {
            category_ = ordinary();
            subcategory_ = often();
        }
        return HtmlLink{category_, subcategory_, ElementTitle(line, kLinkClose), LinkAddress(line)};
    }

private:
    static QString ordinary() { return QStringLiteral("Ordinary"); }
    static QString often() { return QStringLiteral("Often"); }

    qsizetype level1_ = 0;  // 0 while not known
    qsizetype level2_ = 0;
    QString category_ = ordinary();
    QString subcategory_ = often();
};

// Asking the system for the local time costs more than storing a row. Rows keep whole seconds,
// so a time read a few milliseconds earlier is still the time the row was created.
class RowClock {
public:
    QDateTime now()
    {
        if (!sinceRead_.isValid() || sinceRead_.elapsed() >= 10) {
            time_ = QDateTime::currentDateTime();
            sinceRead_.start();
        }
        return time_;
    }

private:
    QElapsedTimer sinceRead_;
    QDateTime time_;
};

}  // namespace

QList<HtmlLink> ParseBookmarkHtml(const QStringList& lines)
{
    QList<HtmlLink> links;
    LinkReader reader;
    for (const QString& line : lines) {
        if (std::optional<HtmlLink> link = reader.read(line))
            links << std::move(*link);
    }
    return links;
}

ImportOutcome ImportBookmarkHtml(Connection& db, const QString& file, const QString& user,
                                 const ImportProgress& progress)
{
    ImportOutcome out;
    // A typed name may carry stray blanks; a chosen one is taken as it is when it exists.
    const QString path = QFileInfo::exists(file) ? file : file.trimmed();
    // Only a plain file: a pipe or a device would block the reader or never end.
    if (!QFileInfo(path).isFile()) {
        out.unreadable = true;
        out.status = makeError(QString(QStringLiteral("Unable to read ") + path));
        return out;
    }
    const Result<QStringList> lines = ReadTextLines(path);
    if (!lines) {
        out.unreadable = true;
        out.status = lines.error();
        return out;
    }

    BookmarkWriter writer(db, WrittenColumns::Link);
    if (Status st = writer.begin(); !st.ok()) {
        out.status = st;
        return out;
    }
    const QString owner = user.trimmed();
    BookmarkFields fields;
    fields.rating = QStringLiteral("A");
    LinkReader reader;
    RowClock clock;
    Status failure;
    for (qsizetype n = 0; n < lines->size(); ++n) {
        std::optional<HtmlLink> link = reader.read(lines->at(n));
        if (!link)
            continue;
        fields.category = std::move(link->category);
        fields.subcategory = std::move(link->subcategory);
        fields.title = std::move(link->title);
        fields.address = std::move(link->address);
        fields.visited = clock.now();
        if (Status st = writer.add(owner, fields); !st.ok()) {
            failure = makeError(
                QString(QStringLiteral("Line ") + QString::number(n + 1) + QStringLiteral(": ") + st.message()));
            break;
        }
        if (!writer.goOn(progress))
            break;
    }
    return writer.finish(failure);
}

}  // namespace varnelo
