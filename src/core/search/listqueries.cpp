/*
 * Builds the SQL text of the bookmark list views. ListStatement chooses a statement by view mode
 * from a normalised sort setting and the search inputs. Most modes inline the quoted user name;
 * the category lists, the subcategory view and the initial URL view use named parameters the
 * caller binds. BuildListQuery and PrepareInitialUrlQuery put those statements into a ResultSet.
 */
#include "core/search/listqueries.h"

#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QStringList>

namespace varnelo {

using sql::Alphabetical;
using sql::QuoteText;
namespace B = schema::bookmark;

SortSetting SortSetting::normalised() const
{
    SortSetting s;
    // Any other field or order keeps the default of a fresh SortSetting, so only these column
    // names and asc or desc reach an order by clause.
    if (field == B::kRating || field == B::kTitle || field == B::kVisits)
        s.field = field;
    if (order == u"asc" || order == u"desc")
        s.order = order;
    return s;
}

namespace {

// A sort field as the order by clause names it: titles sort alphabetically, numbers and
// ratings as they are.
QString SortTerm(const QString& field)
{
    return field == B::kTitle ? Alphabetical(field) : field;
}

}  // namespace

ViewMode ViewModeFor(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Duplicates: return ViewMode::Duplicates;
    case SearchKind::Keyword: return ViewMode::Keyword;
    case SearchKind::Recent: return ViewMode::Recent;
    case SearchKind::Special: return ViewMode::Special;
    }
    // Reached only for a value matching no case.
    return ViewMode::Duplicates;
}

QString KeywordCondition(const QString& keywordText, bool inTitle, bool inContent, bool inDescription)
{
    // Runs of spaces separate words like one space.
    QStringList words;
    QString rest = keywordText.trimmed();
    // Example: "  red   car " trims to "red   car", splits off "red", and leaves "car" trimmed,
    // giving the words red and car. Empty text gives one empty word, whose '%%' pattern matches
    // any non-null field.
    for (qsizetype space = rest.indexOf(u' '); space >= 0; space = rest.indexOf(u' ')) {
        words << rest.left(space);
        rest = rest.mid(space + 1).trimmed();
    }
    words << rest;

    QStringList terms;
    for (const QString& word : words) {
        // A "%" or "_" the user typed is a character to find, not a wildcard: such a word has
        // them (and the escape character itself) escaped. Other words keep the plain pattern.
        QString pattern = word;
        QString escape;
        if (word.contains(u'%') || word.contains(u'_')) {
            pattern.clear();
            for (QChar c : word) {
                // Example: "50%_off" becomes "50\%\_off" with escape '\', so like looks for that
                // exact text inside the field.
                if (c == u'%' || c == u'_' || c == u'\\')
                    pattern += u'\\';
                pattern += c;
            }
            escape = QStringLiteral(" escape '\\'");
        }
        const QString w = QuoteText(pattern).mid(1).chopped(1);  // apostrophes doubled, no quotes
        auto like = [&w, &escape](QLatin1StringView column) {
            return QString(QStringLiteral(" or (") + column + QStringLiteral(" like '%") + w + QStringLiteral("%'")
                           + escape + u')');
        };
        QString term;
        if (inTitle)
            term += like(B::kTitle);
        if (inContent)
            term += like(B::kAddress);
        if (inDescription)
            term += like(B::kDescription);
        // Each chosen field adds " or (...)", and mid(4) cuts the first " or ", so a word gives
        // "((title like ...) or (address like ...))"; with no field chosen the term is "()".
        terms << u'(' + term.mid(4).trimmed() + u')';
    }
    // Words are joined with "and", so every word must appear in at least one chosen field.
    return u'(' + terms.join(QStringLiteral(" and ")) + u')';
}

QString ListStatement(ViewMode mode, const QString& user, const SortSetting& sortSetting, const SearchInputs& in)
{
    const SortSetting sort = sortSetting.normalised();
    const QString& F = sort.field;
    const QString& O = sort.order;
    // Every mode but Subcategory inlines this quoted user; Subcategory binds user, category and
    // subcategory as parameters instead.
    const QString U = QuoteText(user);
    const QString from = QStringLiteral("select * from ") + B::kTable;
    const QString head = from + QStringLiteral(" where (") + B::kUser + u'=' + U + QStringLiteral(") and ");

    switch (mode) {
    case ViewMode::Subcategory: {
        const QString base = from + QStringLiteral(" where (") + B::kUser + QStringLiteral("=:") + B::kUser
                             + QStringLiteral(" ) and (") + B::kCategory + QStringLiteral("=:") + B::kCategory
                             + QStringLiteral(")  and (") + B::kSubcategory + QStringLiteral("=:") + B::kSubcategory
                             + QStringLiteral(")  order by ");
        // A rating sort breaks ties by title, alphabetically.
        if (F == B::kRating)
            return base + B::kRating + u' ' + O + QStringLiteral(", ") + Alphabetical(B::kTitle);
        return base + SortTerm(F) + u' ' + O;
    }
    case ViewMode::Keyword:
        return head + KeywordCondition(in.keywords, in.inTitle, in.inContent, in.inDescription)
               + QStringLiteral(" order by ") + SortTerm(F) + u' ' + O;
    case ViewMode::Duplicates:
        // Duplicates ignore the sort setting: rows whose title, or address, occurs more than once
        // for this user, ordered so the copies sit together.
        if (in.duplicateBy == DuplicateBy::Title)
            return head + QStringLiteral("(") + B::kTitle + QStringLiteral(" in (select ") + B::kTitle
                   + QStringLiteral(" from ") + B::kTable + QStringLiteral(" where ") + B::kUser + u'=' + U
                   + QStringLiteral(" group by ") + B::kTitle + QStringLiteral(" having (count(") + B::kTitle
                   + QStringLiteral(")>1) )) order by ") + Alphabetical(B::kTitle);
        return head + QStringLiteral("(") + B::kAddress + QStringLiteral(" in (select ") + B::kAddress
               + QStringLiteral(" from ") + B::kTable + QStringLiteral("  where ") + B::kUser + u'=' + U
               + QStringLiteral(" group by ") + B::kAddress + QStringLiteral(" having (count(") + B::kAddress
               + QStringLiteral(")>1) )) order by ") + B::kAddress;
    case ViewMode::Recent:
        // The recent count is inlined as a number; rows come by last visit, newest first,
        // regardless of the sort setting.
        return QStringLiteral("select top ") + QString::number(in.recentCount) + QStringLiteral(" * from ") + B::kTable
               + QStringLiteral(" where (") + B::kUser + u'=' + U + QStringLiteral(") order by ") + B::kVisited
               + QStringLiteral(" desc");
    case ViewMode::Special:
        switch (in.special) {
        case SpecialChoice::Subscribed:
            return head + u'(' + B::kSubscribed + QStringLiteral("=True)  order by ") + SortTerm(F) + u' ' + O;
        case SpecialChoice::Marked:
            return head + u'(' + B::kMarked + QStringLiteral("=True)  order by ") + SortTerm(F) + u' ' + O;
        case SpecialChoice::VisitTimes: {
            static const QStringList operators = {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="),
                                                  QStringLiteral("<"), QStringLiteral("<=")};
            // Only a listed operator reaches the text; anything else becomes ">", keeping
            // arbitrary text out of the statement.
            const QString op = operators.contains(in.visitOperator) ? in.visitOperator : QStringLiteral(">");
            return head + u'(' + B::kVisits + op + QString::number(in.visitCount) + QStringLiteral(") order by ")
                   + B::kVisits + QStringLiteral(" desc");
        }
        }
    }
    // Reached only for a mode or special choice that matches no case, giving an empty statement.
    return {};
}

QString CategoryListStatement()
{
    // Needs :user bound; each category comes once, alphabetically.
    return QStringLiteral("select distinct ") + B::kUser + QStringLiteral(" ,") + B::kCategory
           + QStringLiteral(" from ") + B::kTable + QStringLiteral("\nwhere ") + B::kUser + QStringLiteral("=:")
           + B::kUser + QStringLiteral(" order by ") + Alphabetical(B::kCategory);
}

QString SubcategoryListStatement()
{
    // Needs :user and :category bound; subcategories come in reverse alphabetical order.
    return QStringLiteral("select distinct ") + B::kSubcategory + QStringLiteral(" ,") + B::kUser + QStringLiteral(" ,")
           + B::kCategory + QStringLiteral(" from ") + B::kTable + QStringLiteral("\nwhere (") + B::kUser
           + QStringLiteral("=:") + B::kUser + QStringLiteral(") and (") + B::kCategory + QStringLiteral("=:")
           + B::kCategory + QStringLiteral(") order by ") + Alphabetical(B::kSubcategory) + QStringLiteral(" desc");
}

QString InitialUrlStatement()
{
    return QStringLiteral("select * from ") + B::kTable + QStringLiteral("\nwhere (") + B::kUser + QStringLiteral("=:")
           + B::kUser + QStringLiteral(") and (") + B::kCategory + QStringLiteral("=:") + B::kCategory
           + QStringLiteral(") \n       and (") + B::kSubcategory + QStringLiteral("=:") + B::kSubcategory
           + QStringLiteral(")\n       order by ") + B::kRating;
}

QString TraySubcategoryStatement(const QString& user, const SortSetting& sortSetting)
{
    const SortSetting sort = sortSetting.normalised();
    const QString head = QStringLiteral("select * from ") + B::kTable + QStringLiteral(" where (") + B::kUser + u'='
                         + QuoteText(user) + u')';
    const QString category = QStringLiteral(" and (") + B::kCategory + QStringLiteral("=:") + B::kCategory + u')';
    const QString subcategory =
        QStringLiteral(" and (") + B::kSubcategory + QStringLiteral("=:") + B::kSubcategory + u')';
    // The same conditions and order as the Subcategory view, except that the user is quoted in
    // rather than bound.
    if (sort.field == B::kRating)
        return head + category + u' ' + subcategory + u' ' + QStringLiteral(" order by ") + B::kRating + u' '
               + sort.order + QStringLiteral(", ") + Alphabetical(B::kTitle);
    return head + category + subcategory + QStringLiteral(" order by ") + SortTerm(sort.field) + u' ' + sort.order;
}

void BuildListQuery(ResultSet& bookmarkList, ViewMode mode, const QString& user, const SortSetting& sort,
                    const SearchInputs& inputs)
{
    bookmarkList.close();
    bookmarkList.setStatement(QString());
    bookmarkList.setStatement(ListStatement(mode, user, sort, inputs));
}

void PrepareInitialUrlQuery(ResultSet& bookmarkList)
{
    bookmarkList.setStatement(InitialUrlStatement());
    // Binds the three parameters of InitialUrlStatement to fixed literal values.
    bookmarkList.setParameter(B::kUser, QStringLiteral("newtemp"));
    bookmarkList.setParameter(B::kCategory, QStringLiteral("temp"));
    bookmarkList.setParameter(B::kSubcategory, QStringLiteral("mytemp"));
}

}  // namespace varnelo
