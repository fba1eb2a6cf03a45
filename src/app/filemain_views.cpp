// The main window's views: category tabs, subcategory bar, the grid's record change, its
// context menu and sorting.
#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/gridmenu.h"
#include "app/subcategorybar.h"
#include "editing/diag.h"
#include "search/fiel_query.h"
#include "store/resultset.h"
#include "store/sqltext.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

// Upper case for the letters a to z only, as the status line has always shown names.
QString asciiUpper(const QString& text)
{
    QString out = text;
    // Only a to z move, by the 32 between the cases, so "news é" becomes "NEWS é".
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace

// Both close actions, the grid menu's and the window's own, run one handler. The five sort entries
// share ratingClick, which tells them apart by the tag GridMenu stored in each.
void Tjxqmr_main::CreateGridMenu()
{
    gridMenu = new GridMenu(this);
    connect(gridMenu, &QMenu::aboutToShow, this, Guarded(this, &Tjxqmr_main::gridMenuPopup));
    connect(gridMenu->CloseSearchResult1, &QAction::triggered, this,
            Guarded(this, &Tjxqmr_main::CloseSearchResulr1Click));
    connect(CloseSearchResulr1, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::CloseSearchResulr1Click));
    connect(gridMenu->grid_top, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::set_topClick));
    for (QAction* item : {gridMenu->rating, gridMenu->title, gridMenu->times, gridMenu->asc, gridMenu->desc})
        connect(item, &QAction::triggered, this, [this, item] { Guarded([this, item] { ratingClick(item); })(); });
    connect(myDBGrid, &BookmarkGrid::contextMenuRequested, gridMenu, [this](const QPoint& at) { gridMenu->popup(at); });
}

// Pushes the loaded view settings onto the grid, the tabs, the subcategory bar and the panel
// background.
void Tjxqmr_main::ApplyViewSettings()
{
    myDBGrid->applySettings(view);
    Tab95->applyFonts(view.activeTabFont, view.inactiveTabFont, ColorFromValue(colour::ActiveBorder));
    PageScroller1->applyLook(ColorFromValue(view.barColour), view.barFont, view.barItalic);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, ColorFromValue(view.panelColour));
    Panel1->setPalette(p);
}

// --- tabs and bar ---------------------------------------------------------------------------

void Tjxqmr_main::FillCategoryTabs()
{
    // Reopens the category list for the current user. Bar and grid are hidden until a category is
    // shown; with no categories they stay hidden and the caption says so.
    mainQuery->close();
    mainQuery->setParameter(QStringLiteral("user"), currentUser);
    Check(mainQuery->open());
    PageScroller1->hide();
    myDBGrid->hide();
    Tab95->clear();
    if (mainQuery->isEmpty()) {
        SetCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("    No bookmark"));
        return;
    }
    // Blocked so that adding tabs fires no tab-change signal.
    const QSignalBlocker quiet(Tab95);
    for (mainQuery->first(); !mainQuery->eof(); mainQuery->next())
        Tab95->addTab(mainQuery->text(QStringLiteral("main_name")).trimmed());
}

// Picks the tab whose text equals the remembered category ignoring case, never the search-result
// tab, else tab 0. The index is set with signals blocked and ShowCategory is called by hand, so
// the category is shown exactly once, even when the index did not change.
void Tjxqmr_main::SelectRememberedCategory()
{
    if (Tab95->count() == 0)
        return;
    int index = 0;
    const QString remembered = rememberedCategory.trimmed();
    if (!remembered.isEmpty()) {
        for (int i = 0; i < Tab95->count(); ++i) {
            if (i != ResultTabIndex() && Tab95->tabText(i).compare(remembered, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
    }
    {
        const QSignalBlocker quiet(Tab95);
        Tab95->setCurrentIndex(index);
    }
    ShowCategory();
}

// The search-result tab shows the search list without a bar. Any other tab rebuilds the list
// statement with the current sort, loads the category's subcategories into the bar and presses the
// remembered one (exact text after trimming) or else the first; with no subcategories it stops at
// an empty bar.
void Tjxqmr_main::ShowCategory()
{
    if (ResultTabSelected()) {
        OpenResultView();
        PageScroller1->hide();
        myDBGrid->show();
        myDBGrid->setFocus();
        return;
    }
    const QString category = Tab95->tabText(Tab95->currentIndex());
    BuildListQuery(*urlQuery, ViewMode::Subcategory, currentUser, sort, myquery->inputs);
    childquery->close();
    childquery->setParameter(QStringLiteral("user"), currentUser);
    childquery->setParameter(QStringLiteral("main_name"), category);
    Check(childquery->open());
    PageScroller1->clear();
    if (childquery->isEmpty())
        return;
    BuildSubcategoryButtons();
    PageScroller1->show();
    myDBGrid->show();

    QToolButton* pressed = PageScroller1->button(0);
    const QString remembered = rememberedSubcategory.trimmed();
    if (!remembered.isEmpty()) {
        for (int i = 0; i < PageScroller1->count(); ++i) {
            if (PageScroller1->caption(PageScroller1->button(i)).trimmed() == remembered) {
                pressed = PageScroller1->button(i);
                break;
            }
        }
    }
    PageScroller1->press(pressed);
    ShowSubcategory();
}

// The list comes newest name first; each button goes in front, so the bar reads A to Z.
void Tjxqmr_main::BuildSubcategoryButtons()
{
    for (childquery->first(); !childquery->eof(); childquery->next())
        PageScroller1->addButtonInFront(childquery->text(QStringLiteral("child_name")));
}

// Opens the list for the pressed button of the current tab. The remembered row, matched on title
// and address, is restored only while rememberedCategory is set; clearing it here makes later
// calls start on the first row and SelectRememberedCategory fall back to tab 0.
void Tjxqmr_main::ShowSubcategory()
{
    QToolButton* pressed = PageScroller1->leftmostPressed();
    if (!pressed)
        return;
    urlQuery->close();
    urlQuery->setParameter(QStringLiteral("user"), currentUser);
    urlQuery->setParameter(QStringLiteral("main_name"), Tab95->tabText(Tab95->currentIndex()));
    urlQuery->setParameter(QStringLiteral("child_name"), PageScroller1->caption(pressed).trimmed());
    Check(urlQuery->open());

    urlQuery->disableControls();
    if (!rememberedCategory.isEmpty()) {
        if (!urlQuery->locate({QStringLiteral("name"), QStringLiteral("address")},
                              {rememberedTitle, rememberedAddress}))
            urlQuery->first();
        rememberedCategory.clear();
        rememberedSubcategory.clear();
    } else {
        urlQuery->first();
    }
    urlQuery->enableControls();
    myDBGrid->setFocus();
}

// Shows the button's list first, so the grid matches what is renamed. A cancelled dialog, an empty
// name or one differing only in case ("News" to "news") changes nothing.
void Tjxqmr_main::RenameSubcategory(QToolButton* button)
{
    PageScroller1->press(button);
    ShowSubcategory();
    const QString oldName = PageScroller1->caption(button).trimmed();
    mydiag->Edit1->setText(oldName);
    mydiag->setWindowTitle(QStringLiteral("Rename Subcategory"));
    if (ShowModalDialog(mydiag) != QDialog::Accepted)
        return;
    const QString newName = mydiag->Edit1->text().trimmed();
    if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    Check(A1.execute(
        sql::RenameSubcategoryStatement(currentUser, Tab95->tabText(Tab95->currentIndex()), oldName, newName)));
    // Captions are always trimmed when read, so the trailing space never reaches a query.
    PageScroller1->setCaption(button, newName + u' ');
}

// Signals are blocked while the tab goes away; if the result tab was current, tab 0 is selected
// and shown once by hand, and removing it while another tab is current leaves the view as it is.
void Tjxqmr_main::CloseSearchResulr1Click()
{
    const int result = ResultTabIndex();
    if (result < 0)
        return;
    const bool wasSelected = result == Tab95->currentIndex();
    {
        const QSignalBlocker quiet(Tab95);
        Tab95->removeTab(result);
        if (wasSelected && Tab95->count() > 0)
            Tab95->setCurrentIndex(0);
    }
    if (wasSelected && Tab95->count() > 0)
        ShowCategory();
}

void Tjxqmr_main::OpenResultView()
{
    BuildListQuery(*urlQuery, ViewModeFor(myquery->searchKind), currentUser, sort, myquery->inputs);
    Check(urlQuery->open());
}

// --- the grid -----------------------------------------------------------------------------------

void Tjxqmr_main::urlDataSourceDataChange()
{
    const bool hasRows = urlQuery->isOpen() && urlQuery->recordCount() > 0;
    for (QToolButton* b : {jxdel, jxedit, jxquery})
        b->setEnabled(hasRows);
    gridMenu->grid_dz->setEnabled(hasRows);
    fl_menu->setEnabled(hasRows);

    // Caption and hint change only while browsing a list with rows; otherwise they keep their last
    // text.
    if (hasRows && Tab95->count() > 0 && urlQuery->state() == ResultSet::State::Browse) {
        // Row number over the total, for example "3/12".
        const QString position = QString::number(urlQuery->recNo()) + u'/' + QString::number(urlQuery->recordCount());
        const QString where = ResultTabSelected() ? QStringLiteral("SEARCH RESULT")
                                                  : asciiUpper(urlQuery->text(QStringLiteral("child_name")));
        SetCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("  Current/Total: ") + position
                   + QStringLiteral(" in ") + where);

        const QString address = urlQuery->text(QStringLiteral("address"));
        if (view.showNoteHint) {
            const QString description = urlQuery->text(QStringLiteral("bz")).trimmed();
            const QVariant visits = urlQuery->value(QStringLiteral("number"));
            // Lines are joined with carriage returns and a blank description adds no line; for row
            // 3 of 12 visited 5 times the third line reads "Double-click it to browse, C/T:3/12,
            // NO:5".
            gridHint = address + u'\r' + (description.isEmpty() ? QString() : description + u'\r')
                       + QStringLiteral("Double-click it to browse, C/T:") + position + QStringLiteral(", NO:")
                       + (visits.isNull() ? QString() : visits.toString()) + u'\r'
                       + QStringLiteral("Ctrl+click to select multi-bookmraks");
        } else {
            gridHint = address;
        }
        // gridHint keeps the carriage returns; only the tooltip copy gets newlines.
        QString shown = gridHint;
        myDBGrid->setToolTip(shown.replace(u'\r', u'\n'));
    }
    // Set after the toolbar buttons above, so the menu copies their state from this call.
    gridMenu->grid_add->setEnabled(jxadd->isEnabled());
    gridMenu->grid_del->setEnabled(jxdel->isEnabled());
    gridMenu->grid_edit->setEnabled(jxedit->isEnabled());
}

// Labels follow the current row's flags, and fill-form mode swaps the browse and cut, copy and
// paste entries for Always On Top.
void Tjxqmr_main::gridMenuPopup()
{
    GridMenu& m = *gridMenu;
    const bool hasRow = urlQuery->isOpen() && urlQuery->recordCount() > 0;
    m.grid_dz->setText(hasRow && urlQuery->boolean(QStringLiteral("yndz")) ? QStringLiteral("U&nsubscribe to Sites")
                                                                           : QStringLiteral("Sub&scribe to Sites"));
    m.grid_marker->setText(hasRow && urlQuery->boolean(QStringLiteral("yncheck"))
                               ? QStringLiteral("Und&o Mark Bookmarks")
                               : QStringLiteral("&Mark Bookmarks"));
    m.fill_menu->setText(fillFormMode ? QStringLiteral("Restore Noraml Window") : QStringLiteral("Fill Form Window"));
    m.menu_import->setEnabled(!fillFormMode && !ResultTabSelected());
    m.grid_Browse->setVisible(!fillFormMode);
    m.CutBookmark1->setVisible(!fillFormMode);
    m.grid_top->setVisible(fillFormMode);
    m.CloseSearchResult1->setVisible(ResultTabIndex() >= 0);
    m.CopyBookmark1->setVisible(m.CutBookmark1->isVisible());
    m.PasteBookmark1->setVisible(m.CutBookmark1->isVisible());
    m.PasteBookmark1->setEnabled(!pasteBuffer.isEmpty());

    // Field "name" checks Title, "number" checks Times and any other value Rating; order "asc"
    // checks Ascending, anything else Descending.
    QAction* field = sort.field == u"name" ? m.title : sort.field == u"number" ? m.times : m.rating;
    m.SetSortChecks(field, sort.order == u"asc" ? m.asc : m.desc);
}

// Tags 31 to 33 set only the field and 34 and 35 only the order, so a sort changes one half at a
// time; an unknown tag changes nothing. The new sort is kept even when no tab exists to show it.
void Tjxqmr_main::ratingClick(QAction* item)
{
    switch (item->data().toInt()) {
    case 31: sort.field = QStringLiteral("mylevel"); break;
    case 32: sort.field = QStringLiteral("name"); break;
    case 33: sort.field = QStringLiteral("number"); break;
    case 34: sort.order = QStringLiteral("asc"); break;
    case 35: sort.order = QStringLiteral("desc"); break;
    default: return;
    }
    if (Tab95->count() == 0)
        return;
    if (ResultTabSelected()) {
        OpenResultView();
    } else {
        BuildListQuery(*urlQuery, ViewMode::Subcategory, currentUser, sort, myquery->inputs);
        // The statement already carries the new sort; with no pressed button it is left unopened.
        QToolButton* pressed = PageScroller1->leftmostPressed();
        if (!pressed)
            return;
        urlQuery->setParameter(QStringLiteral("user"), currentUser);
        urlQuery->setParameter(QStringLiteral("main_name"), Tab95->tabText(Tab95->currentIndex()));
        urlQuery->setParameter(QStringLiteral("child_name"), PageScroller1->caption(pressed).trimmed());
        Check(urlQuery->open());
    }
    myDBGrid->setFocus();
}

}  // namespace varnelo
