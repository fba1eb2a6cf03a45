// The library view: tabs, bar, grid, the result tab, the caption and the sort.
#include "gui/mainwindow/libraryview.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/search/searchcriteria.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/emptylibraryhint.h"
#include "gui/widgets/pictures.h"
#include "gui/widgets/subcategorybar.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace varnelo {
namespace {

// The tab data that marks the "Search Result" tab. Category tabs are added without data, and an
// empty QVariant converts to 0, so only the result tab compares equal to 1 in resultTabIndex.
constexpr int kResultTabMark = 1;

// Upper case for the letters a to z only, as the status line has always shown names.
QString asciiUpper(const QString& text)
{
    // Works on a copy and shifts only the 26 ASCII lower-case letters by 32: "work é" becomes
    // "WORK é". Unlike QString::toUpper, accented letters are left as they are.
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// The recent list also carries bookmarks never visited (they sort last); a result made of
// only those is no list of recent visits.
bool HasVisitedRow(const ResultSet& list)
{
    // The column index is looked up once. The scan stops at the first row with a visit time, so an
    // empty list or a list of never-visited rows gives false.
    const int time = list.columnIndex(schema::bookmark::kVisited);
    for (int row = 0; row < list.recordCount(); ++row)
        if (!list.valueAt(row, time).isNull())
            return true;
    return false;
}

}  // namespace

// The QObject parent is the window, so the view is deleted with it. The result sets are made
// before the widgets because the grid is built on *bookmarkList_.
LibraryView::LibraryView(QWidget& window, DialogHost& dialogs, Connection& db, const SessionController& session)
    : QObject(&window), window_(window), dialogs_(dialogs), db_(db), session_(session)
{
    setObjectName(QStringLiteral("libraryView"));
    bookmarkList_ = new ResultSet(db_, TableInfo::bookmarks(), this);
    // The category and subcategory lists have no table info. They only run their fixed statements,
    // with the user (and the category) given as parameters before each open.
    categoryList_ = new ResultSet(db_, {}, this);
    subcategoryList_ = new ResultSet(db_, {}, this);
    scratchList_ = new ResultSet(db_, TableInfo::bookmarks(), this);
    bookmarkList_->setObjectName(QStringLiteral("bookmarkList"));
    scratchList_->setObjectName(QStringLiteral("scratchList"));
    categoryList_->setStatement(CategoryListStatement());
    subcategoryList_->setStatement(SubcategoryListStatement());
    PrepareInitialUrlQuery(*bookmarkList_);

    categoryTabs_ = new CategoryTabs(&window_);
    categoryTabs_->setObjectName(QStringLiteral("categoryTabs"));
    subcategoryBar_ = new SubcategoryBar(&window_);
    subcategoryBar_->setObjectName(QStringLiteral("subcategoryBar"));
    // The bar and the grid stay hidden until showCategory has something to list.
    subcategoryBar_->hide();
    bookmarkGrid_ = new BookmarkGrid(*bookmarkList_, &window_);
    bookmarkGrid_->setObjectName(QStringLiteral("bookmarkGrid"));
    bookmarkGrid_->hide();
    emptyHint_ = new EmptyLibraryHint(&window_);
    emptyHint_->hide();

    connect(categoryTabs_, &CategoryTabs::currentChanged, this, Guarded(this, &LibraryView::showCategory));
    connect(subcategoryBar_, &SubcategoryBar::buttonClicked, this, Guarded(this, &LibraryView::showSubcategory));
    connect(subcategoryBar_, &SubcategoryBar::renameRequested, this,
            [this](QToolButton* b) { Guarded([this, b] { renameSubcategory(b); })(); });
    // Every record move or change of the bookmark list refreshes the caption, the grid's tooltip
    // and the rows-shown sink.
    connect(bookmarkList_, &ResultSet::recordChanged, this, Guarded(this, &LibraryView::bookmarkRowChanged));
}

void LibraryView::setDialogs(LastSearch* lastSearch, NameInputDialog* name)
{
    // Both pointers start null. showCategory, setSort, openResultView and showAfterLogin
    // dereference lastSearch_, and renameSubcategory dereferences nameDialog_, so this must run
    // before any of them.
    lastSearch_ = lastSearch;
    nameDialog_ = name;
}

void LibraryView::applyViewSettings()
{
    bookmarkGrid_->applySettings(view_);
    categoryTabs_->applyFonts(view_.activeTabFont, view_.inactiveTabFont, ColorFromValue(colour::ActiveBorder));
    subcategoryBar_->applyLook(ColorFromValue(view_.barColour), view_.barFont, view_.barItalic);
}

void LibraryView::setCaption(const QString& text)
{
    // With no sink set, the caption is dropped.
    if (captionSink_)
        captionSink_(text);
}

void LibraryView::fillCategoryTabs()
{
    // The list is closed before the user parameter changes, so that open runs the query again for
    // the current user.
    categoryList_->close();
    categoryList_->setParameter(schema::bookmark::kUser, session_.currentUser());
    Check(categoryList_->open());
    subcategoryBar_->hide();
    bookmarkGrid_->hide();
    categoryTabs_->clear();
    // When the user has no categories, the hint is shown, the caption says so and no tabs are
    // added. selectRememberedCategory then stops at its count check.
    emptyHint_->setVisible(categoryList_->isEmpty());
    if (categoryList_->isEmpty()) {
        setCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("    No bookmark"));
        return;
    }
    // A tab bar makes its first added tab current and signals that. Blocking the signal keeps
    // showCategory from running while the tabs are filled; the caller chooses the tab afterwards.
    const QSignalBlocker quiet(categoryTabs_);
    for (categoryList_->first(); !categoryList_->eof(); categoryList_->next())
        categoryTabs_->addTab(categoryList_->text(schema::bookmark::kCategory).trimmed());
}

void LibraryView::selectRememberedCategory()
{
    if (categoryTabs_->count() == 0)
        return;
    // Falls back to the first tab when nothing is remembered or nothing matches.
    int index = 0;
    const QString remembered = remembered_.category.trimmed();
    if (!remembered.isEmpty()) {
        // The exact name first: "News" and "news" are two categories. A name that differs only in
        // letter case is the next best.
        const int result = resultTabIndex();
        // Skips the result tab, so a category whose name equals the result caption still finds its
        // own tab.
        const auto find = [&](Qt::CaseSensitivity cs) {
            for (int i = 0; i < categoryTabs_->count(); ++i)
                if (i != result && categoryTabs_->tabText(i).compare(remembered, cs) == 0)
                    return i;
            return -1;
        };
        const int found = find(Qt::CaseSensitive);
        // With a remembered "news" and tabs "News" and "news", the exact pass gives 1. With
        // "NEWS", the exact pass gives -1 and the case-blind pass gives 0. With no match at all,
        // max(-1, 0) gives 0.
        index = found >= 0 ? found : std::max(find(Qt::CaseInsensitive), 0);
    }
    {
        // Set with signals blocked, and showCategory is then called by hand. It must still run
        // when the index is already current, and setCurrentIndex emits nothing in that case.
        const QSignalBlocker quiet(categoryTabs_);
        categoryTabs_->setCurrentIndex(index);
    }
    showCategory();
}

void LibraryView::showCategory()
{
    // The result tab has no subcategories: the list is rebuilt from the last search, and the bar
    // is hidden.
    if (resultTabSelected()) {
        openResultView();
        subcategoryBar_->hide();
        bookmarkGrid_->show();
        bookmarkGrid_->setFocus();
        return;
    }
    const QString category = categoryTabs_->tabText(categoryTabs_->currentIndex());
    BuildListQuery(*bookmarkList_, ViewMode::Subcategory, session_.currentUser(), sort_, lastSearch_->inputs);
    subcategoryList_->close();
    subcategoryList_->setParameter(schema::bookmark::kUser, session_.currentUser());
    subcategoryList_->setParameter(schema::bookmark::kCategory, category);
    Check(subcategoryList_->open());
    subcategoryBar_->clear();
    // With no subcategories, the bar is left empty and the bookmark list is not reopened for this
    // category.
    if (subcategoryList_->isEmpty())
        return;
    buildSubcategoryButtons();
    subcategoryBar_->show();
    bookmarkGrid_->show();

    // The first button is the default. The remembered subcategory wins only on an exact,
    // case-sensitive match of trimmed captions; captions can end in a space, as renameSubcategory
    // sets them.
    QToolButton* pressed = subcategoryBar_->button(0);
    const QString remembered = remembered_.subcategory.trimmed();
    if (!remembered.isEmpty()) {
        for (int i = 0; i < subcategoryBar_->count(); ++i) {
            if (subcategoryBar_->caption(subcategoryBar_->button(i)).trimmed() == remembered) {
                pressed = subcategoryBar_->button(i);
                break;
            }
        }
    }
    // showSubcategory lists what leftmostPressed returns, so the button must be pressed first.
    subcategoryBar_->press(pressed);
    showSubcategory();
}

// The list comes newest name first; each button goes in front, so the bar reads A to Z.
void LibraryView::buildSubcategoryButtons()
{
    for (subcategoryList_->first(); !subcategoryList_->eof(); subcategoryList_->next())
        subcategoryBar_->addButtonInFront(subcategoryList_->text(schema::bookmark::kSubcategory));
}

void LibraryView::showSubcategory()
{
    // Without a pressed button, the list is left as it was.
    QToolButton* pressed = subcategoryBar_->leftmostPressed();
    if (!pressed)
        return;
    bookmarkList_->close();
    bookmarkList_->setParameter(schema::bookmark::kUser, session_.currentUser());
    bookmarkList_->setParameter(schema::bookmark::kCategory, categoryTabs_->tabText(categoryTabs_->currentIndex()));
    bookmarkList_->setParameter(schema::bookmark::kSubcategory, subcategoryBar_->caption(pressed).trimmed());
    Check(bookmarkList_->open());

    bookmarkList_->disableControls();
    // The remembered place is used once. The row is located by title and address, with the first
    // row as the fallback. The category and subcategory are then cleared, so later calls start at
    // the first row.
    if (!remembered_.category.isEmpty()) {
        if (!bookmarkList_->locate({schema::bookmark::kTitle, schema::bookmark::kAddress},
                                   {remembered_.title, remembered_.address}))
            bookmarkList_->first();
        remembered_.category.clear();
        remembered_.subcategory.clear();
    } else {
        bookmarkList_->first();
    }
    bookmarkList_->enableControls();
    bookmarkGrid_->setFocus();
}

void LibraryView::renameSubcategory(QToolButton* button)
{
    // The subcategory being renamed is pressed and listed first, so the grid shows its bookmarks
    // while the dialog is open.
    subcategoryBar_->press(button);
    showSubcategory();
    const QString oldName = subcategoryBar_->caption(button).trimmed();
    nameDialog_->nameEdit->setText(oldName);
    nameDialog_->setWindowTitle(QStringLiteral("Rename Subcategory"));
    if (dialogs_.showModalDialog(nameDialog_) != QDialog::Accepted)
        return;
    const QString newName = nameDialog_->nameEdit->text().trimmed();
    // An empty name, or one differing only in letter case ("Work" to "work"), writes nothing. So a
    // change of case alone cannot be stored here.
    if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    Check(BookmarkStore(db_).renameSubcategory(
        session_.currentUser(), categoryTabs_->tabText(categoryTabs_->currentIndex()), oldName, newName));
    // The new caption gets the trailing space the bar's captions carry; readers trim it off.
    subcategoryBar_->setCaption(button, newName + u' ');
}

void LibraryView::closeSearchResult()
{
    const int result = resultTabIndex();
    // Without a result tab, nothing changes.
    if (result < 0)
        return;
    const bool wasSelected = result == categoryTabs_->currentIndex();
    {
        // Removed with signals blocked, so removing the current tab does not list whichever tab
        // slides into its place.
        const QSignalBlocker quiet(categoryTabs_);
        categoryTabs_->removeTab(result);
        if (wasSelected && categoryTabs_->count() > 0)
            categoryTabs_->setCurrentIndex(0);
    }
    // The first category is listed only if the result was on screen and a category tab remains;
    // otherwise the current tab keeps its list.
    if (wasSelected && categoryTabs_->count() > 0)
        showCategory();
}

void LibraryView::openResultView()
{
    BuildListQuery(*bookmarkList_, ViewModeFor(lastSearch_->kind), session_.currentUser(), sort_, lastSearch_->inputs);
    Check(bookmarkList_->open());
}

void LibraryView::bookmarkRowChanged()
{
    // A closed list counts as having no rows. The sink is told on every record change, before the
    // other checks.
    const bool hasRows = bookmarkList_->isOpen() && bookmarkList_->recordCount() > 0;
    if (rowsShownSink_)
        rowsShownSink_(hasRows);

    // The caption and hint change only while browsing tabs with rows, so a row being edited or
    // inserted keeps the last caption.
    if (hasRows && categoryTabs_->count() > 0 && bookmarkList_->state() == ResultSet::State::Browse) {
        const QString position =
            QString::number(bookmarkList_->recNo()) + u'/' + QString::number(bookmarkList_->recordCount());
        const QString where = resultTabSelected() ? QStringLiteral("SEARCH RESULT")
                                                  : asciiUpper(bookmarkList_->text(schema::bookmark::kSubcategory));
        setCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("  Current/Total: ") + position
                   + QStringLiteral(" in ") + where);

        const QString address = bookmarkList_->text(schema::bookmark::kAddress);
        if (view_.showNoteHint) {
            const QString description = bookmarkList_->text(schema::bookmark::kDescription).trimmed();
            const QVariant visits = bookmarkList_->value(schema::bookmark::kVisits);
            // Lines are separated by '\r'. An empty description drops its line, and a null visit
            // count leaves "NO:" bare.
            gridHint_ = address + u'\r' + (description.isEmpty() ? QString() : description + u'\r')
                        + QStringLiteral("Double-click it to browse, C/T:") + position + QStringLiteral(", NO:")
                        + (visits.isNull() ? QString() : visits.toString()) + u'\r'
                        + QStringLiteral("Ctrl+click to select multi-bookmraks");
        } else {
            gridHint_ = address;
        }
        // Only a copy gets '\n' for the tooltip; gridHint_ keeps its '\r' separators for
        // gridHint().
        QString shown = gridHint_;
        bookmarkGrid_->setToolTip(shown.replace(u'\r', u'\n'));
    }
}

void LibraryView::setSort(const QString& field, const QString& order)
{
    // The sort is stored even with no tabs; nothing is listed then.
    sort_.field = field;
    sort_.order = order;
    if (categoryTabs_->count() == 0)
        return;
    if (resultTabSelected()) {
        openResultView();
    } else {
        // BuildListQuery replaces the query, so the user, category and subcategory parameters are
        // set again before opening. Without a pressed button, the new query stays unopened and the
        // grid keeps its focus.
        BuildListQuery(*bookmarkList_, ViewMode::Subcategory, session_.currentUser(), sort_, lastSearch_->inputs);
        QToolButton* pressed = subcategoryBar_->leftmostPressed();
        if (!pressed)
            return;
        bookmarkList_->setParameter(schema::bookmark::kUser, session_.currentUser());
        bookmarkList_->setParameter(schema::bookmark::kCategory, categoryTabs_->tabText(categoryTabs_->currentIndex()));
        bookmarkList_->setParameter(schema::bookmark::kSubcategory, subcategoryBar_->caption(pressed).trimmed());
        Check(bookmarkList_->open());
    }
    bookmarkGrid_->setFocus();
}

int LibraryView::resultTabIndex() const
{
    // Linear scan of the tab data; -1 when there is no result tab.
    for (int i = 0; i < categoryTabs_->count(); ++i)
        if (categoryTabs_->tabData(i).toInt() == kResultTabMark)
            return i;
    return -1;
}

int LibraryView::addResultTab()
{
    // Calling this again returns the existing tab's index rather than adding a second result tab.
    int index = resultTabIndex();
    if (index < 0) {
        index = categoryTabs_->addTab(QString::fromLatin1(kResultTabCaption));
        categoryTabs_->setTabData(index, kResultTabMark);
        emptyHint_->hide();  // a result shows in the grid, whatever the collection holds
    }
    return index;
}

bool LibraryView::resultTabSelected() const
{
    const int result = resultTabIndex();
    // The result >= 0 test matters: with no tabs, both indexes are -1 and would otherwise match.
    return result >= 0 && result == categoryTabs_->currentIndex();
}

void LibraryView::clear()
{
    subcategoryBar_->hide();
    bookmarkGrid_->hide();
    emptyHint_->hide();
    {
        // Cleared with signals blocked, so no handler runs against an empty tab bar.
        const QSignalBlocker quiet(categoryTabs_);
        categoryTabs_->clear();
    }
    bookmarkList_->close();
}

bool LibraryView::showAfterLogin()
{
    // All four fields are cleared, so a login that shows no recent result lands on the first
    // category tab.
    remembered_.category.clear();
    remembered_.subcategory.clear();
    remembered_.title.clear();
    remembered_.address.clear();
    fillCategoryTabs();
    bool resultShown = false;
    if (lastSearch_->displayAfterLogin) {
        // The recent-visits kind replaces the last search kind before the list is opened.
        lastSearch_->kind = SearchKind::Recent;
        openResultView();
        // If no row was ever visited, no result tab is added. The list is then rebuilt for the
        // first category by selectRememberedCategory.
        if (HasVisitedRow(*bookmarkList_)) {
            const int result = addResultTab();
            {
                const QSignalBlocker quiet(categoryTabs_);
                // Blocked because the list is already open; showCategory would open the result
                // query a second time.
                categoryTabs_->setCurrentIndex(result);
            }
            subcategoryBar_->hide();
            bookmarkGrid_->show();
            bookmarkGrid_->setFocus();
            bookmarkRowChanged();  // the status line names the result now that its tab is selected
            resultShown = true;
        }
    }
    if (!resultShown)
        selectRememberedCategory();
    return resultShown;
}

}  // namespace varnelo
