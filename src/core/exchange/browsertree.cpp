/*
 * Turns browser bookmark roots into flat links and stores the ones the user lacks. Flattener walks
 * roots, category folders and subcategory folders, appending to a shared BrowserLinks.
 * StoreBrowserLinks builds keys of the user's stored links, skips matches, and writes the rest
 * through one BookmarkWriter, asking for progress after each row. It stops at the first refused
 * row and reports that row by its number and title.
 */
#include "core/exchange/browsertree.h"

#include "core/store/connection.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

namespace varnelo {

namespace {

const QString kOrdinary = QStringLiteral("Ordinary");
const QString kOften = QStringLiteral("Often");

// Only a blank name falls back, and a kept name is not trimmed. Example: "  " becomes "Ordinary",
// while " Work " stays " Work ".
QString NameOr(const QString& name, const QString& fallback)
{
    return name.trimmed().isEmpty() ? fallback : name;
}

class Flattener {
public:
    explicit Flattener(BrowserLinks& out) : out_(out) {}

    void addLink(const BrowserNode& node, const QString& category, const QString& subcategory)
    {
        // Saved searches are counted as queries before TakeAsBookmark sees them, so they never
        // count as address-less.
        if (node.address.startsWith(QLatin1StringView("place:"), Qt::CaseInsensitive)) {
            ++out_.skipped.queries;
            return;
        }
        QString title = node.title;
        // The title is a copy because TakeAsBookmark may replace an empty title with the address.
        if (!TakeAsBookmark(title, node.address, out_.skipped))
            return;
        out_.links.append({category, subcategory, title, node.address});
    }

    // Everything below a subcategory's folder goes to that subcategory.
    void addAll(const QList<BrowserNode>& nodes, const QString& category, const QString& subcategory)
    {
        for (const BrowserNode& n : nodes) {
            // Kind::Other nodes, such as separators, are dropped without being counted.
            if (n.kind == BrowserNode::Kind::Link)
                addLink(n, category, subcategory);
            else if (n.kind == BrowserNode::Kind::Folder)
                addAll(n.children, category, subcategory);
        }
    }

    void addCategory(const BrowserNode& folder)
    {
        const QString category = NameOr(folder.title, kOrdinary);
        for (const BrowserNode& n : folder.children) {
            if (n.kind == BrowserNode::Kind::Link)
                addLink(n, category, kOften);
            else if (n.kind == BrowserNode::Kind::Folder)
                addAll(n.children, category, NameOr(n.title, kOften));
        }
    }

    void addRoot(const BrowserRoot& root)
    {
        for (const BrowserNode& n : root.children) {
            // A loose link in a root takes the root's name as its category, whereas a folder in a
            // root takes its own title.
            if (n.kind == BrowserNode::Kind::Link)
                addLink(n, NameOr(root.name, kOrdinary), kOften);
            else if (n.kind == BrowserNode::Kind::Folder)
                addCategory(n);
        }
    }

private:
    BrowserLinks& out_;
};

QString LinkKey(const QString& category, const QString& subcategory, const QString& address)
{
    // The 0x1F separator keeps the parts apart: ("a", "bc") and ("ab", "c") give different keys.
    // Comparison is exact, so a difference in case counts as a new link.
    return QString(category + QChar(0x1F) + subcategory + QChar(0x1F) + address);
}

}  // namespace

BrowserLinks FlattenBrowserRoots(const QList<BrowserRoot>& roots)
{
    BrowserLinks out;
    Flattener flattener(out);
    for (const BrowserRoot& root : roots)
        flattener.addRoot(root);
    return out;
}

ImportOutcome StoreBrowserLinks(Connection& db, const QString& user, const BrowserLinks& links,
                                const ImportProgress& progress)
{
    namespace B = schema::bookmark;
    ImportOutcome out;
    // The same trimmed owner is used for the lookup and for the stored rows, so both refer to the
    // same user.
    const QString owner = user.trimmed();
    // Columns 0, 1 and 2 of the result are read as category, subcategory and address.
    const Result<RowTable> existing = db.fetch(sql::UserLinksStatement(), {{B::kUser, owner}});
    if (!existing) {
        out.status = existing.error();
        return out;
    }
    QSet<QString> known;
    known.reserve(existing->rowCount());
    for (int r = 0; r < existing->rowCount(); ++r)
        known.insert(LinkKey(existing->value(r, 0).toString(), existing->value(r, 1).toString(),
                             existing->value(r, 2).toString()));

    BookmarkWriter writer(db, WrittenColumns::Link);
    if (Status st = writer.begin(); !st.ok()) {
        out.status = st;
        return out;
    }
    // This is a copy, so the flattening counts and this pass's already-stored count add up in one
    // record.
    SkippedLinks skipped = links.skipped;
    BookmarkFields fields;
    // One fields record is reused for every row; only the four columns set in the loop change, and
    // rating and time stay the same.
    fields.rating = QStringLiteral("A");
    // Rows keep whole seconds: one reading of the clock per import is the time of each row.
    const QDateTime now = QDateTime::currentDateTime();
    fields.visited = now;
    Status failure;
    int failedAt = 0;
    for (qsizetype i = 0; i < links.links.size(); ++i) {
        const BrowserLink& link = links.links[i];
        if (known.contains(LinkKey(link.category, link.subcategory, link.address))) {
            ++skipped.alreadyStored;
            continue;
        }
        fields.category = link.category;
        fields.subcategory = link.subcategory;
        fields.title = link.title;
        fields.address = link.address;
        if (Status st = writer.add(owner, fields); !st.ok()) {
            failure = st;
            // The number is 1-based over all links, skipped ones included. Example: the third link
            // refused gives "bookmark 3".
            failedAt = int(i) + 1;
            break;
        }
        // A false answer is a cancel; finish keeps the rows stored so far.
        if (!writer.goOn(progress))
            break;
    }
    out = writer.finish(failure, 0);
    // failedAt is at least 1 whenever failure is set, so failedAt - 1 indexes the refused link.
    if (!failure.ok())
        out.status = makeError(QString(QStringLiteral("bookmark ") + QString::number(failedAt) + QStringLiteral(" (")
                                       + links.links[failedAt - 1].title + QStringLiteral(") was refused: ")
                                       + failure.message()));
    // The skip counts from this pass replace whatever finish put in the outcome.
    out.skipped = skipped;
    return out;
}

ImportOutcome StoreBrowserRoots(Connection& db, const QString& user, const Result<QList<BrowserRoot>>& roots,
                                const ImportProgress& progress)
{
    // An unreadable file is reported before the database is touched.
    if (!roots) {
        ImportOutcome out;
        out.unreadable = true;
        out.status = roots.error();
        return out;
    }
    return StoreBrowserLinks(db, user, FlattenBrowserRoots(*roots), progress);
}

}  // namespace varnelo
