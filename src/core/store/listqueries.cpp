/*
 * Builds, as text, the select statements that the bookmark list, the main_name and child_name
 * menus and the tray submenus run against my_address. Sort field and order always pass through
 * SortSetting::normalised first, so only fixed words are spliced in. The user name and keywords
 * are spliced in through QuoteText, while main_name and child_name travel as parameters that the
 * ResultSet binds. BuildListQuery and PrepareInitialUrlQuery only write a statement and parameters
 * into a ResultSet; the caller opens it.
 */
#include "core/store/listqueries.h"

#include "core/store/resultset.h"
#include "core/store/sqltext.h"

#include <QStringList>

namespace varnelo {

using sql::QuoteText;

SortSetting SortSetting::normalised() const
{
    // Starts from the defaults and copies a field or order only when it matches an allowed word
    // exactly, so "DESC" or "title" leave the default in place.
    SortSetting s;
    if (field == u"mylevel" || field == u"name" || field == u"number")
        s.field = field;
    if (order == u"asc" || order == u"desc")
        s.order = order;
    return s;
}

ViewMode ViewModeFor(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Duplicates: return ViewMode::Duplicates;
    case SearchKind::Keyword: return ViewMode::Keyword;
    case SearchKind::Recent: return ViewMode::Recent;
    case SearchKind::Special: return ViewMode::Special;
    }
    // Reached only for a value outside the four enumerators, for example one cast from an integer;
    // it reads as Duplicates.
    return ViewMode::Duplicates;
}

// Every word must match (terms joined by and), and each word may match in any chosen column
// (alternatives joined by or). With title and content chosen, "foo bar" gives "(((name like
// '%foo%') or (address like '%foo%')) and ((name like '%bar%') or (address like '%bar%')))".
QString KeywordCondition(const QString& keywordText, bool inTitle, bool inContent, bool inDescription)
{
    // Runs of spaces separate words like one space.
    QStringList words;
    QString rest = keywordText.trimmed();
    // Trimming the rest after each split makes "a   b" yield two words rather than empty ones.
    // Empty keyword text yields one empty word, whose '%%' pattern matches every non-null value.
    for (qsizetype space = rest.indexOf(u' '); space >= 0; space = rest.indexOf(u' ')) {
        words << rest.left(space);
        rest = rest.mid(space + 1).trimmed();
    }
    words << rest;

    QStringList terms;
    for (const QString& word : words) {
        const QString w = QuoteText(word).mid(1).chopped(1);  // apostrophes doubled, no quotes
        QString term;
        if (inTitle)
            term += QStringLiteral(" or (name like '%") + w + QStringLiteral("%')");
        if (inContent)
            term += QStringLiteral(" or (address like '%") + w + QStringLiteral("%')");
        if (inDescription)
            term += QStringLiteral(" or (bz like '%") + w + QStringLiteral("%')");
        // mid(4) drops the leading " or " of the first alternative.
        terms << u'(' + term.mid(4).trimmed() + u')';
    }
    return u'(' + terms.join(QStringLiteral(" and ")) + u')';
}

QString ListStatement(ViewMode mode, const QString& user, const SortSetting& sortSetting, const SearchInputs& in)
{
    // Only normalised words reach the order by clause. U is the user already quoted as a literal,
    // so only the Subcategory statement needs a :user parameter.
    const SortSetting sort = sortSetting.normalised();
    const QString& F = sort.field;
    const QString& O = sort.order;
    const QString U = QuoteText(user);
    const QString head = QStringLiteral("select * from my_address where (user=") + U + QStringLiteral(") and ");

    switch (mode) {
    case ViewMode::Subcategory: {
        const QString base = QStringLiteral("select * from my_address where (user=:user ) and (main_name=:main_name)  "
                                            "and (child_name=:child_name)  order by ");
        // Equal mylevel values are ordered by name as a second key.
        if (F == u"mylevel")
            return base + QStringLiteral("mylevel ") + O + QStringLiteral(", name");
        return base + F + u' ' + O;
    }
    case ViewMode::Keyword:
        return head + KeywordCondition(in.keywords, in.inTitle, in.inContent, in.inDescription)
               + QStringLiteral(" order by ") + F + u' ' + O;
    // Lists every row of the user whose name (or address) occurs more than once for that user. It
    // is sorted by that column so copies sit together, and the user's sort setting is ignored.
    case ViewMode::Duplicates:
        if (in.duplicateBy == DuplicateBy::Title)
            return head + QStringLiteral("(name in (select name from my_address where user=") + U
                   + QStringLiteral(" group by name having (count(name)>1) )) order by name");
        return head + QStringLiteral("(address in (select address from my_address  where user=") + U
               + QStringLiteral(" group by address having (count(address)>1) )) order by address");
    case ViewMode::Recent:
        // The newest recentCount rows by mytime, regardless of the sort setting.
        return QStringLiteral("select top ") + QString::number(in.recentCount)
               + QStringLiteral(" * from my_address where (user=") + U + QStringLiteral(") order by mytime desc");
    case ViewMode::Special:
        switch (in.special) {
        case SpecialChoice::Subscribed: return head + QStringLiteral("(yndz=True)  order by ") + F + u' ' + O;
        case SpecialChoice::Marked: return head + QStringLiteral("(yncheck=True)  order by ") + F + u' ' + O;
        case SpecialChoice::VisitTimes: {
            static const QStringList operators = {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="),
                                                  QStringLiteral("<"), QStringLiteral("<=")};
            // Only the five listed operators reach the statement; anything else, such as "<>",
            // becomes ">".
            const QString op = operators.contains(in.visitOperator) ? in.visitOperator : QStringLiteral(">");
            // With op ">" and visitCount 3 the condition reads "(number>3)", always sorted by
            // number descending.
            return head + QStringLiteral("(number") + op + QString::number(in.visitCount)
                   + QStringLiteral(") order by number desc");
        }
        }
    }
    // Reached only for an enum value outside the listed cases; the empty statement is returned.
    return {};
}

QString CategoryListStatement()
{
    return QStringLiteral("select distinct user ,main_name from my_address\nwhere user=:user order by main_name");
}

QString SubcategoryListStatement()
{
    return QStringLiteral("select distinct child_name ,user ,main_name from my_address\n"
                          "where (user=:user) and (main_name=:main_name) order by child_name desc");
}

QString InitialUrlStatement()
{
    return QStringLiteral("select * from my_address\n"
                          "where (user=:user) and (main_name=:main_name) \n"
                          "       and (child_name=:child_name)\n"
                          "       order by mylevel");
}

// The tray's form of the Subcategory statement: the user is a quoted literal, while :main_name and
// :child_name remain parameters for the caller to bind.
QString TraySubcategoryStatement(const QString& user, const SortSetting& sortSetting)
{
    const SortSetting sort = sortSetting.normalised();
    const QString head = QStringLiteral("select * from my_address where (user=") + QuoteText(user) + u')';
    if (sort.field == u"mylevel")
        return head + QStringLiteral(" and (main_name=:main_name) ") + QStringLiteral(" and (child_name=:child_name) ")
               + QStringLiteral(" order by mylevel ") + sort.order + QStringLiteral(", name");
    return head + QStringLiteral(" and (main_name=:main_name)") + QStringLiteral(" and (child_name=:child_name)")
           + QStringLiteral(" order by ") + sort.field + u' ' + sort.order;
}

void BuildListQuery(ResultSet& bookmarkList, ViewMode mode, const QString& user, const SortSetting& sort,
                    const SearchInputs& inputs)
{
    // Closing first matters because ResultSet::open does nothing on an open set, so the next open
    // re-reads with the new statement.
    bookmarkList.close();
    bookmarkList.setStatement(QString());
    bookmarkList.setStatement(ListStatement(mode, user, sort, inputs));
}

// Binds the three parameters that InitialUrlStatement names to fixed values; the set is left
// unopened.
void PrepareInitialUrlQuery(ResultSet& bookmarkList)
{
    bookmarkList.setStatement(InitialUrlStatement());
    bookmarkList.setParameter(QStringLiteral("user"), QStringLiteral("newtemp"));
    bookmarkList.setParameter(QStringLiteral("main_name"), QStringLiteral("temp"));
    bookmarkList.setParameter(QStringLiteral("child_name"), QStringLiteral("mytemp"));
}

}  // namespace varnelo
