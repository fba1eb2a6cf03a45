#include "core/exchange/htmlimport.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/htmlentities.h"
#include "core/exchange/textblockreader.h"
#include "core/exchange/textimport.h"
#include "core/store/connection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>

namespace varnelo {

namespace {

const QString kOrdinary = QStringLiteral("Ordinary");
const QString kOften = QStringLiteral("Often");

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsNameCharacter(QChar c)
{
    return IsAsciiLetter(c) || (c.unicode() >= u'0' && c.unicode() <= u'9');
}

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f';
}

// A line break inside an element is layout, not text: each run of blanks holding one becomes a
// single space, so an element spread over lines reads like one written on a single line.
QString CleanText(QStringView raw)
{
    const QString decoded = DecodeHtmlEntities(raw);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        if (!IsBlank(decoded[i])) {
            out += decoded[i++];
            continue;
        }
        const qsizetype start = i;
        bool breaksLine = false;
        while (i < decoded.size() && IsBlank(decoded[i])) {
            breaksLine = breaksLine || decoded[i] != u' ';
            ++i;
        }
        if (breaksLine)
            out += u' ';
        else
            out += QStringView(decoded).sliced(start, i - start);
    }
    return out.trimmed();
}

enum class Tag { Link, LinkEnd, Folder, FolderEnd, Item, Description, DescriptionEnd, List, ListEnd, Layout, Other };

Tag TagOf(QStringView name, bool closing)
{
    const auto is = [name](QLatin1StringView tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1StringView("A")))
        return closing ? Tag::LinkEnd : Tag::Link;
    if (is(QLatin1StringView("H3")))
        return closing ? Tag::FolderEnd : Tag::Folder;
    if (is(QLatin1StringView("DL")))
        return closing ? Tag::ListEnd : Tag::List;
    if (is(QLatin1StringView("DD")))
        return closing ? Tag::DescriptionEnd : Tag::Description;
    if (is(QLatin1StringView("DT")) || is(QLatin1StringView("HR")))
        return closing ? Tag::Other : Tag::Item;
    if (is(QLatin1StringView("P")) || is(QLatin1StringView("BR")))
        return Tag::Layout;
    return Tag::Other;
}

}  // namespace

struct BookmarkHtmlReader::Scanner {
    enum class Capture { None, FolderTitle, LinkTitle, Description };

    explicit Scanner(QStringView document) : text(document), complete(true) { skipByteOrderMark(); }

    // Reads the file a block at a time: only the part not scanned yet is kept.
    explicit Scanner(TextBlockReader& file) : source(&file)
    {
        fill();
        skipByteOrderMark();
    }

    void skipByteOrderMark()
    {
        if (text.startsWith(QChar(0xFEFF)))
            pos = 1;
    }

    // Drops what was scanned and appends the next block; false at the end of the input.
    bool fill()
    {
        if (complete)
            return false;
        lineAt(pos);
        buffer.remove(0, pos);
        countedTo = 0;
        pos = 0;
        complete = !source->readInto(buffer);
        text = buffer;
        return !complete;
    }

    // Scans until a link is complete, or to the end.
    std::optional<HtmlLink> next()
    {
        while (!ready) {
            if (pos >= text.size() && !fill())
                break;
            // A tag cut by the end of a block is scanned again once the next block is in.
            if (!step() && !fill())
                (void)step();
        }
        if (!ready && !ended) {
            ended = true;
            finishLink();
        }
        std::optional<HtmlLink> out = std::move(ready);
        ready.reset();
        return out;
    }

    // False, with nothing done from the tag on, when the tag at `pos` goes on past the text read
    // so far and more is to come.
    bool step()
    {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0) {
            addText(text.sliced(pos));
            pos = text.size();
            return true;
        }
        addText(text.sliced(pos, open - pos));
        pos = open;
        if (text.sliced(pos).startsWith(u"<!--") || (!complete && QStringView(u"<!--").startsWith(text.sliced(pos)))) {
            const qsizetype end = text.indexOf(u"-->", pos + 4);
            if (end < 0 && !complete)
                return false;
            pos = end < 0 ? text.size() : end + 3;
            return true;
        }
        qsizetype i = pos + 1;
        if (i + 1 >= text.size() && !complete)
            return false;
        const bool closing = i < text.size() && text[i] == u'/';
        if (closing)
            ++i;
        if (i < text.size() && !closing && (text[i] == u'!' || text[i] == u'?')) {
            const qsizetype end = text.indexOf(u'>', i);  // a document type or declaration
            if (end < 0 && !complete)
                return false;
            pos = end < 0 ? text.size() : end + 1;
            return true;
        }
        if (i >= text.size() || !IsAsciiLetter(text[i])) {
            addText(text.sliced(pos, 1));  // a "<" that starts no tag is text
            ++pos;
            return true;
        }
        const qsizetype nameStart = i;
        while (i < text.size() && IsNameCharacter(text[i]))
            ++i;
        const Tag tag = TagOf(text.sliced(nameStart, i - nameStart), closing);
        QStringView address;
        bool cut = false;
        const qsizetype tagEnd = attributesEnd(i, tag == Tag::Link ? &address : nullptr, &cut);
        if (cut && !complete)
            return false;
        const qsizetype tagStart = pos;
        pos = std::min(tagEnd + 1, text.size());
        handle(tag, address, tagStart);
        return true;
    }

    // The position of the ">" that ends a tag whose attributes start at `i`; quoted values may
    // hold ">". Fills `href` with the raw value of the HREF attribute when asked. Sets `cut` when
    // the end was not found in the text read so far.
    qsizetype attributesEnd(qsizetype i, QStringView* href, bool* cut) const
    {
        const qsizetype size = text.size();
        *cut = true;
        while (i < size) {
            while (i < size && (IsBlank(text[i]) || text[i] == u'/'))
                ++i;
            if (i >= size)
                return i;
            if (text[i] == u'>') {
                *cut = false;
                return i;
            }
            const qsizetype nameStart = i;
            while (i < size && !IsBlank(text[i]) && text[i] != u'=' && text[i] != u'>')
                ++i;
            const QStringView name = text.sliced(nameStart, i - nameStart);
            while (i < size && IsBlank(text[i]))
                ++i;
            if (i >= size || text[i] != u'=')
                continue;
            ++i;
            while (i < size && IsBlank(text[i]))
                ++i;
            qsizetype valueStart = i, valueEnd = i;
            if (i < size && (text[i] == u'"' || text[i] == u'\'')) {
                const qsizetype close = text.indexOf(text[i], i + 1);
                if (close < 0) {
                    // A quote that never closes: the tag ends where its first ">" does.
                    const qsizetype end = text.indexOf(u'>', nameStart);
                    return end < 0 ? size : end;  // still cut: the quote may close further on
                }
                valueStart = i + 1;
                valueEnd = close;
                i = close + 1;
            } else {
                while (i < size && !IsBlank(text[i]) && text[i] != u'>')
                    ++i;
                valueEnd = i;
            }
            if (href && name.compare(QLatin1StringView("HREF"), Qt::CaseInsensitive) == 0)
                *href = text.sliced(valueStart, valueEnd - valueStart);
        }
        return size;
    }

    void handle(Tag tag, QStringView address, qsizetype tagStart)
    {
        switch (tag) {
        case Tag::Link:
            finishLink();
            closeFolderTitle();
            startLink(address, tagStart);
            break;
        case Tag::LinkEnd:
            if (capture == Capture::LinkTitle) {
                link->title = CleanText(captured);
                capture = Capture::None;
            }
            break;
        case Tag::Folder:
            finishLink();
            closeFolderTitle();
            capture = Capture::FolderTitle;
            captured.clear();
            break;
        case Tag::FolderEnd: closeFolderTitle(); break;
        case Tag::Description:
            if (!link)
                break;  // a folder's description: not kept
            if (capture == Capture::LinkTitle)
                link->title = CleanText(captured);
            capture = Capture::Description;
            captured.clear();
            break;
        case Tag::DescriptionEnd:
        case Tag::Item:
            finishLink();
            closeFolderTitle();
            break;
        case Tag::List:
            finishLink();
            closeFolderTitle();
            openLists.push_back(pendingFolder.has_value());
            if (pendingFolder)
                folders.push_back(*std::exchange(pendingFolder, std::nullopt));
            break;
        case Tag::ListEnd:
            finishLink();
            closeFolderTitle();
            pendingFolder.reset();  // a heading whose list never came is no folder
            if (!openLists.isEmpty() && openLists.takeLast())
                folders.removeLast();
            break;
        case Tag::Layout: break;
        case Tag::Other:
            // Inside a title or description an unknown tag is text that was not escaped.
            addText(text.sliced(tagStart, pos - tagStart));
            break;
        }
    }

    void addText(QStringView part)
    {
        if (capture != Capture::None)
            captured += part;
    }

    void closeFolderTitle()
    {
        if (capture != Capture::FolderTitle)
            return;
        pendingFolder = CleanText(captured);
        capture = Capture::None;
    }

    void startLink(QStringView address, qsizetype tagStart)
    {
        HtmlLink l;
        l.category = folders.size() >= 1 && !folders[0].isEmpty() ? folders[0] : kOrdinary;
        l.subcategory = folders.size() >= 2 && !folders[1].isEmpty() ? folders[1] : kOften;
        l.address = CleanText(address);
        l.line = lineAt(tagStart);
        link = std::move(l);
        capture = Capture::LinkTitle;
        captured.clear();
    }

    void finishLink()
    {
        if (!link)
            return;
        if (capture == Capture::LinkTitle)
            link->title = CleanText(captured);
        else if (capture == Capture::Description)
            link->description = CleanText(captured);
        capture = Capture::None;
        HtmlLink l = std::move(*link);
        link.reset();
        if (!TakeAsBookmark(l.title, l.address, skipped))
            return;
        if (l.address.startsWith(QLatin1StringView("place:"), Qt::CaseInsensitive)) {
            ++skipped.queries;
            return;
        }
        ready = std::move(l);
    }

    // Lines are counted only as far as a link asks, and links come in file order.
    int lineAt(qsizetype at)
    {
        const QStringView between = text.sliced(countedTo, at - countedTo);
        lineOfCounted += static_cast<int>(std::count(between.begin(), between.end(), u'\n'));
        countedTo = at;
        return lineOfCounted;
    }

    TextBlockReader* source = nullptr;
    QString buffer;  // the text read from the file and not scanned yet
    QStringView text;
    bool complete = false;  // all of the input is in `text`
    qsizetype pos = 0;
    bool ended = false;
    qsizetype countedTo = 0;
    int lineOfCounted = 1;

    Capture capture = Capture::None;
    QString captured;                      // the raw text of the open title or description
    std::optional<QString> pendingFolder;  // a heading waiting for its list
    QList<bool> openLists;                 // for each open list: whether it is a folder's
    QStringList folders;                   // the names of the folders around, outermost first
    std::optional<HtmlLink> link;          // the link being read
    std::optional<HtmlLink> ready;
    SkippedLinks skipped;
};

BookmarkHtmlReader::BookmarkHtmlReader(QStringView document) : scanner_(std::make_unique<Scanner>(document)) {}

BookmarkHtmlReader::BookmarkHtmlReader(TextBlockReader& file) : scanner_(std::make_unique<Scanner>(file)) {}

BookmarkHtmlReader::~BookmarkHtmlReader() = default;

std::optional<HtmlLink> BookmarkHtmlReader::next()
{
    return scanner_->next();
}

const SkippedLinks& BookmarkHtmlReader::skipped() const
{
    return scanner_->skipped;
}

ParsedBookmarkHtml ParseBookmarkHtml(QStringView document)
{
    ParsedBookmarkHtml parsed;
    BookmarkHtmlReader reader(document);
    while (std::optional<HtmlLink> link = reader.next())
        parsed.links << std::move(*link);
    parsed.skipped = reader.skipped();
    return parsed;
}

namespace {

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

ImportOutcome ImportBookmarkHtml(Connection& db, const QString& file, const QString& user,
                                 const ImportProgress& progress)
{
    ImportOutcome out;
    // A typed name may carry stray blanks; a chosen one is taken as it is when it exists.
    const QString path = QFileInfo::exists(file) ? file : file.trimmed();
    // Read as it is scanned: the file never sits in memory whole.
    TextBlockReader source(path);
    if (Status st = source.open(); !st.ok()) {
        out.unreadable = true;
        out.status = st;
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
    BookmarkHtmlReader reader(source);
    RowClock clock;
    Status failure;
    int failedLine = 0;
    while (std::optional<HtmlLink> link = reader.next()) {
        fields.category = std::move(link->category);
        fields.subcategory = std::move(link->subcategory);
        fields.title = std::move(link->title);
        fields.address = std::move(link->address);
        fields.description = std::move(link->description);
        fields.visited = clock.now();
        if (Status st = writer.add(owner, fields); !st.ok()) {
            failure = st;
            failedLine = link->line;
            break;
        }
        if (!writer.goOn(progress))
            break;
    }
    if (failure.ok() && !source.status().ok())
        failure = source.status();
    out = writer.finish(failure, failedLine);
    out.skipped = reader.skipped();
    return out;
}

}  // namespace varnelo
