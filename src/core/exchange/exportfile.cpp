#include "core/exchange/exportfile.h"

#include "core/exchange/textimport.h"
#include "core/store/connection.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QDateTime>
#include <QHash>

namespace varnelo {
namespace {

const QString kUser = schema::bookmark::kUser;

// Every folder and link of the file carries these dates; no column supplies them.
const QString kCategoryHeading = QStringLiteral("   <DT><H3 FOLDED ADD_DATE=\"954385228\">");
const QString kSubcategoryHeading = QStringLiteral("     <DT><H3 FOLDED ADD_DATE=\"958094392\">");
const QString kLinkDates =
    QStringLiteral("ADD_DATE=\"958094422\" LAST_VISIT=\"958060800\" LAST_MODIFIED=\"958094424\">");

// Cells of a bookmark table by column name, whatever the order of its columns.
class Columns {
public:
    explicit Columns(const RowTable& rows) : rows_(rows)
    {
        for (int i = 0; i < rows.columnCount(); ++i)
            index_.insert(rows.columns().at(i).toLower(), i);
    }

    QVariant value(int row, const QString& name) const
    {
        const int column = index_.value(name, -1);
        return column < 0 ? QVariant() : rows_.value(row, column);
    }
    QString text(int row, const QString& name) const
    {
        const QVariant v = value(row, name);
        return v.isNull() ? QString() : v.toString();
    }

private:
    const RowTable& rows_;
    QHash<QString, int> index_;  // lower-case name to column
};

std::optional<bool> flagAt(const Columns& c, int row, const QString& name)
{
    const QVariant v = c.value(row, name);
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || v.toLongLong() != 0;
    return v.toLongLong() != 0;
}

// One element per line is what readers of the format rely on, so a value never breaks a line.
QString OneLine(const QString& value)
{
    QString out = value.trimmed();
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

// A description may hold line breaks; on its one line each becomes a space between the words.
QString DescriptionLine(const QString& value)
{
    QString out = value.trimmed();
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

// Browsers read the file as HTML: these four would end an attribute or start a tag, and an
// ampersand would start a character reference.
QString EscapedHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

Result<QList<ExportChoice>> ExportChoices(const Connection& db, const QString& user)
{
    Result<RowTable> rows = db.fetch(sql::ExportChoicesStatement(), {{kUser, user}});
    if (!rows)
        return rows.error();
    const RowTable& table = rows.value();
    QList<ExportChoice> choices;
    choices.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        choices.append({table.value(r, 0).toString(), table.value(r, 1).toString()});
    return choices;
}

int ExportCategoryWidth(const QList<ExportChoice>& choices)
{
    qsizetype width = 0;
    for (const ExportChoice& c : choices)
        width = std::max(width, c.category.trimmed().size());
    return static_cast<int>(width);
}

QString ExportEntry(const ExportChoice& choice, int categoryWidth)
{
    return QString(choice.category.trimmed().leftJustified(categoryWidth) + u'|' + choice.subcategory);
}

std::optional<ExportChoice> ParseExportEntry(const QString& entry)
{
    const qsizetype bar = entry.indexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    return ExportChoice{entry.left(bar).trimmed(), entry.mid(bar + 1).trimmed()};
}

Result<RowTable> ExportRows(const Connection& db, const QString& user, const QList<ExportChoice>& choices)
{
    QVariantMap parameters{{kUser, user}};
    for (qsizetype i = 0; i < choices.size(); ++i) {
        parameters.insert(QString(u'p' + QString::number(2 * i)), choices.at(i).category);
        parameters.insert(QString(u'p' + QString::number(2 * i + 1)), choices.at(i).subcategory);
    }
    return db.fetch(sql::ExportRowsStatement(static_cast<int>(choices.size())), parameters);
}

BookmarkFields BookmarkFieldsAt(const RowTable& rows, int row)
{
    const Columns c(rows);
    BookmarkFields f;
    f.category = c.text(row, schema::bookmark::kCategory);
    f.subcategory = c.text(row, schema::bookmark::kSubcategory);
    f.rating = c.text(row, schema::bookmark::kRating);
    f.title = c.text(row, schema::bookmark::kTitle);
    f.address = c.text(row, schema::bookmark::kAddress);
    if (const QVariant v = c.value(row, schema::bookmark::kVisits); !v.isNull())
        f.visits = v.toLongLong();
    if (const QVariant v = c.value(row, schema::bookmark::kVisited); !v.isNull()) {
        QDateTime t = v.typeId() == QMetaType::QDateTime
                          ? v.toDateTime()
                          : QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!t.isValid())
            t = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (t.isValid())
            f.visited = t;
    }
    f.description = c.text(row, schema::bookmark::kDescription);
    f.subscribed = flagAt(c, row, schema::bookmark::kSubscribed);
    f.marked = flagAt(c, row, schema::bookmark::kMarked);
    f.ynright = flagAt(c, row, schema::bookmark::kRight);
    f.other = c.text(row, schema::bookmark::kOther);
    return f;
}

Status ExportText(const RowTable& rows, const QString& path)
{
    QStringList lines;
    lines.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        lines << FormatBookmarkLine(BookmarkFieldsAt(rows, r));
    return WriteBookmarkLines(path, lines);
}

QString BookmarkHtmlDocument(const RowTable& rows)
{
    QString out;
    const auto line = [&out](const QString& text) {
        out += text;
        out += QStringLiteral("\r\n");
    };
    // The charset line is the one browsers write; without it a browser may guess another encoding.
    for (const char* header : {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", "<!-- This is an automatically generated file.",
                               "It will be read and overwritten.", "Do Not Edit! -->",
                               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
                               "<TITLE>Bookmarks</TITLE>", "<H1>Bookmarks</H1>", "<DL><p>"})
        line(QString::fromLatin1(header));
    if (rows.isEmpty()) {
        // Nothing to nest: the top list closes at once, so the file stays balanced.
        line(QStringLiteral("</DL><p>"));
        return out;
    }

    const Columns c(rows);
    const auto categoryHeading = [&](const QString& category) {
        line(QString(kCategoryHeading + EscapedHtml(category) + QStringLiteral("</H3>")));
    };
    const auto subcategoryHeading = [&](const QString& subcategory) {
        line(QString(kSubcategoryHeading + EscapedHtml(subcategory) + QStringLiteral("</H3>")));
    };
    // A description follows its link as a <DD> line, as browsers write it.
    const auto link = [&](const QString& indent, int row) {
        const QString address = OneLine(c.text(row, schema::bookmark::kAddress));
        const QString title = OneLine(c.text(row, schema::bookmark::kTitle));
        line(QString(indent + QStringLiteral("<DT><A HREF=\"") + EscapedHtml(address) + QStringLiteral("\" ")
                     + kLinkDates + EscapedHtml(title) + QStringLiteral("</A>")));
        const QString description = DescriptionLine(c.text(row, schema::bookmark::kDescription));
        if (!description.isEmpty())
            line(QString(indent + QStringLiteral("<DD>") + EscapedHtml(description)));
    };
    const QString seven(7, u' ');
    const QString eight(8, u' ');

    QString previousCategory = OneLine(c.text(0, schema::bookmark::kCategory));
    QString previousSubcategory = OneLine(c.text(0, schema::bookmark::kSubcategory));
    categoryHeading(previousCategory);
    line(QStringLiteral("   <DL><p>"));
    subcategoryHeading(previousSubcategory);
    line(QStringLiteral("     <DL><p>"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString category = OneLine(c.text(r, schema::bookmark::kCategory));
        const QString subcategory = OneLine(c.text(r, schema::bookmark::kSubcategory));
        if (category == previousCategory && subcategory == previousSubcategory) {
            link(seven, r);
        } else if (category == previousCategory) {
            line(QStringLiteral("      </DL><p>"));
            subcategoryHeading(subcategory);
            line(QStringLiteral("     <DL><p>"));
            link(eight, r);
        } else {
            line(QStringLiteral("     </DL><p>"));
            line(QStringLiteral("   </DL><p>"));
            categoryHeading(category);
            line(QStringLiteral("   <DL><p>"));
            subcategoryHeading(subcategory);
            line(QStringLiteral("     <DL><p>"));
            link(seven, r);
        }
        previousCategory = category;
        previousSubcategory = subcategory;
    }
    line(QStringLiteral("       </DL><p>"));
    line(QStringLiteral("   </DL><p>"));
    line(QStringLiteral("</DL><p>"));
    return out;
}

Status ExportHtml(const RowTable& rows, const QString& path)
{
    return WriteWholeFile(path, BookmarkHtmlDocument(rows).toUtf8());
}

}  // namespace varnelo
