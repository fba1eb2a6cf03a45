// The main window's views: category tabs, subcategory bar, the grid's record change, its
// context menu and sorting.
#include "core/store/resultset.h"
#include "core/store/sqltext.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/dialoghost.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

// Upper case for the letters a to z only, as the status line has always shown names.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace

void MainWindow::createGridMenu()
{
    gridMenu = new GridMenu(this);
    connect(gridMenu, &QMenu::aboutToShow, this, Guarded(this, &MainWindow::prepareGridMenu));
    connect(gridMenu->closeResultAction, &QAction::triggered, this, Guarded(this, &MainWindow::closeSearchResult));
    connect(closeResultAction, &QAction::triggered, this, Guarded(this, &MainWindow::closeSearchResult));
    connect(gridMenu->alwaysOnTopAction, &QAction::triggered, this, Guarded(this, &MainWindow::toggleAlwaysOnTop));
    for (QAction* item : {gridMenu->sortByRatingAction, gridMenu->sortByTitleAction, gridMenu->sortByVisitsAction,
                          gridMenu->ascendingAction, gridMenu->descendingAction})
        connect(item, &QAction::triggered, this, [this, item] { Guarded([this, item] { sortEntryChosen(item); })(); });
    connect(bookmarkGrid, &BookmarkGrid::contextMenuRequested, gridMenu,
            [this](const QPoint& at) { gridMenu->popup(at); });
}

void MainWindow::applyViewSettings()
{
    bookmarkGrid->applySettings(view);
    categoryTabs->applyFonts(view.activeTabFont, view.inactiveTabFont, ColorFromValue(colour::ActiveBorder));
    subcategoryBar->applyLook(ColorFromValue(view.barColour), view.barFont, view.barItalic);
    QPalette p = topPanel->palette();
    p.setColor(QPalette::Window, ColorFromValue(view.panelColour));
    topPanel->setPalette(p);
}

// --- tabs and bar ---------------------------------------------------------------------------

void MainWindow::fillCategoryTabs()
{
    categoryList->close();
    categoryList->setParameter(QStringLiteral("user"), session_->currentUser());
    Check(categoryList->open());
    subcategoryBar->hide();
    bookmarkGrid->hide();
    categoryTabs->clear();
    if (categoryList->isEmpty()) {
        setCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("    No bookmark"));
        return;
    }
    const QSignalBlocker quiet(categoryTabs);
    for (categoryList->first(); !categoryList->eof(); categoryList->next())
        categoryTabs->addTab(categoryList->text(QStringLiteral("main_name")).trimmed());
}

void MainWindow::selectRememberedCategory()
{
    if (categoryTabs->count() == 0)
        return;
    int index = 0;
    const QString remembered = rememberedCategory.trimmed();
    if (!remembered.isEmpty()) {
        for (int i = 0; i < categoryTabs->count(); ++i) {
            if (i != resultTabIndex() && categoryTabs->tabText(i).compare(remembered, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
    }
    {
        const QSignalBlocker quiet(categoryTabs);
        categoryTabs->setCurrentIndex(index);
    }
    showCategory();
}

void MainWindow::showCategory()
{
    if (resultTabSelected()) {
        openResultView();
        subcategoryBar->hide();
        bookmarkGrid->show();
        bookmarkGrid->setFocus();
        return;
    }
    const QString category = categoryTabs->tabText(categoryTabs->currentIndex());
    BuildListQuery(*bookmarkList, ViewMode::Subcategory, session_->currentUser(), sort, searchDialog->inputs);
    subcategoryList->close();
    subcategoryList->setParameter(QStringLiteral("user"), session_->currentUser());
    subcategoryList->setParameter(QStringLiteral("main_name"), category);
    Check(subcategoryList->open());
    subcategoryBar->clear();
    if (subcategoryList->isEmpty())
        return;
    buildSubcategoryButtons();
    subcategoryBar->show();
    bookmarkGrid->show();

    QToolButton* pressed = subcategoryBar->button(0);
    const QString remembered = rememberedSubcategory.trimmed();
    if (!remembered.isEmpty()) {
        for (int i = 0; i < subcategoryBar->count(); ++i) {
            if (subcategoryBar->caption(subcategoryBar->button(i)).trimmed() == remembered) {
                pressed = subcategoryBar->button(i);
                break;
            }
        }
    }
    subcategoryBar->press(pressed);
    showSubcategory();
}

// The list comes newest name first; each button goes in front, so the bar reads A to Z.
void MainWindow::buildSubcategoryButtons()
{
    for (subcategoryList->first(); !subcategoryList->eof(); subcategoryList->next())
        subcategoryBar->addButtonInFront(subcategoryList->text(QStringLiteral("child_name")));
}

void MainWindow::showSubcategory()
{
    QToolButton* pressed = subcategoryBar->leftmostPressed();
    if (!pressed)
        return;
    bookmarkList->close();
    bookmarkList->setParameter(QStringLiteral("user"), session_->currentUser());
    bookmarkList->setParameter(QStringLiteral("main_name"), categoryTabs->tabText(categoryTabs->currentIndex()));
    bookmarkList->setParameter(QStringLiteral("child_name"), subcategoryBar->caption(pressed).trimmed());
    Check(bookmarkList->open());

    bookmarkList->disableControls();
    if (!rememberedCategory.isEmpty()) {
        if (!bookmarkList->locate({QStringLiteral("name"), QStringLiteral("address")},
                                  {rememberedTitle, rememberedAddress}))
            bookmarkList->first();
        rememberedCategory.clear();
        rememberedSubcategory.clear();
    } else {
        bookmarkList->first();
    }
    bookmarkList->enableControls();
    bookmarkGrid->setFocus();
}

void MainWindow::renameSubcategory(QToolButton* button)
{
    subcategoryBar->press(button);
    showSubcategory();
    const QString oldName = subcategoryBar->caption(button).trimmed();
    nameDialog->nameEdit->setText(oldName);
    nameDialog->setWindowTitle(QStringLiteral("Rename Subcategory"));
    if (dialogs_->showModalDialog(nameDialog) != QDialog::Accepted)
        return;
    const QString newName = nameDialog->nameEdit->text().trimmed();
    if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    Check(db.execute(sql::RenameSubcategoryStatement(session_->currentUser(), categoryTabs->tabText(categoryTabs->currentIndex()),
                                                     oldName, newName)));
    subcategoryBar->setCaption(button, newName + u' ');
}

void MainWindow::closeSearchResult()
{
    const int result = resultTabIndex();
    if (result < 0)
        return;
    const bool wasSelected = result == categoryTabs->currentIndex();
    {
        const QSignalBlocker quiet(categoryTabs);
        categoryTabs->removeTab(result);
        if (wasSelected && categoryTabs->count() > 0)
            categoryTabs->setCurrentIndex(0);
    }
    if (wasSelected && categoryTabs->count() > 0)
        showCategory();
}

void MainWindow::openResultView()
{
    BuildListQuery(*bookmarkList, ViewModeFor(searchDialog->searchKind), session_->currentUser(), sort, searchDialog->inputs);
    Check(bookmarkList->open());
}

// --- the grid -----------------------------------------------------------------------------------

void MainWindow::bookmarkRowChanged()
{
    const bool hasRows = bookmarkList->isOpen() && bookmarkList->recordCount() > 0;
    for (QToolButton* b : {deleteButton, editButton, searchButton})
        b->setEnabled(hasRows);
    gridMenu->subscribeAction->setEnabled(hasRows);
    categoryEditorAction->setEnabled(hasRows);

    if (hasRows && categoryTabs->count() > 0 && bookmarkList->state() == ResultSet::State::Browse) {
        const QString position =
            QString::number(bookmarkList->recNo()) + u'/' + QString::number(bookmarkList->recordCount());
        const QString where = resultTabSelected() ? QStringLiteral("SEARCH RESULT")
                                                  : asciiUpper(bookmarkList->text(QStringLiteral("child_name")));
        setCaption(QString::fromLatin1(kVersionLabel) + QStringLiteral("  Current/Total: ") + position
                   + QStringLiteral(" in ") + where);

        const QString address = bookmarkList->text(QStringLiteral("address"));
        if (view.showNoteHint) {
            const QString description = bookmarkList->text(QStringLiteral("bz")).trimmed();
            const QVariant visits = bookmarkList->value(QStringLiteral("number"));
            gridHint = address + u'\r' + (description.isEmpty() ? QString() : description + u'\r')
                       + QStringLiteral("Double-click it to browse, C/T:") + position + QStringLiteral(", NO:")
                       + (visits.isNull() ? QString() : visits.toString()) + u'\r'
                       + QStringLiteral("Ctrl+click to select multi-bookmraks");
        } else {
            gridHint = address;
        }
        QString shown = gridHint;
        bookmarkGrid->setToolTip(shown.replace(u'\r', u'\n'));
    }
    gridMenu->addBookmarkAction->setEnabled(addButton->isEnabled());
    gridMenu->deleteAction->setEnabled(deleteButton->isEnabled());
    gridMenu->editAction->setEnabled(editButton->isEnabled());
}

void MainWindow::prepareGridMenu()
{
    GridMenu& m = *gridMenu;
    const bool hasRow = bookmarkList->isOpen() && bookmarkList->recordCount() > 0;
    m.subscribeAction->setText(hasRow && bookmarkList->boolean(QStringLiteral("yndz"))
                                   ? QStringLiteral("U&nsubscribe to Sites")
                                   : QStringLiteral("Sub&scribe to Sites"));
    m.markAction->setText(hasRow && bookmarkList->boolean(QStringLiteral("yncheck"))
                              ? QStringLiteral("Und&o Mark Bookmarks")
                              : QStringLiteral("&Mark Bookmarks"));
    m.fillFormAction->setText(fillFormMode ? QStringLiteral("Restore Noraml Window")
                                           : QStringLiteral("Fill Form Window"));
    m.importTextHereAction->setEnabled(!fillFormMode && !resultTabSelected());
    m.browseMenuAction->setVisible(!fillFormMode);
    m.cutAction->setVisible(!fillFormMode);
    m.alwaysOnTopAction->setVisible(fillFormMode);
    m.closeResultAction->setVisible(resultTabIndex() >= 0);
    m.copyAction->setVisible(m.cutAction->isVisible());
    m.pasteAction->setVisible(m.cutAction->isVisible());
    m.pasteAction->setEnabled(!pasteBuffer.isEmpty());

    QAction* field = sort.field == u"name"     ? m.sortByTitleAction
                     : sort.field == u"number" ? m.sortByVisitsAction
                                               : m.sortByRatingAction;
    m.setSortChecks(field, sort.order == u"asc" ? m.ascendingAction : m.descendingAction);
}

void MainWindow::sortEntryChosen(QAction* item)
{
    switch (item->data().toInt()) {
    case 31: sort.field = QStringLiteral("mylevel"); break;
    case 32: sort.field = QStringLiteral("name"); break;
    case 33: sort.field = QStringLiteral("number"); break;
    case 34: sort.order = QStringLiteral("asc"); break;
    case 35: sort.order = QStringLiteral("desc"); break;
    default: return;
    }
    if (categoryTabs->count() == 0)
        return;
    if (resultTabSelected()) {
        openResultView();
    } else {
        BuildListQuery(*bookmarkList, ViewMode::Subcategory, session_->currentUser(), sort, searchDialog->inputs);
        QToolButton* pressed = subcategoryBar->leftmostPressed();
        if (!pressed)
            return;
        bookmarkList->setParameter(QStringLiteral("user"), session_->currentUser());
        bookmarkList->setParameter(QStringLiteral("main_name"), categoryTabs->tabText(categoryTabs->currentIndex()));
        bookmarkList->setParameter(QStringLiteral("child_name"), subcategoryBar->caption(pressed).trimmed());
        Check(bookmarkList->open());
    }
    bookmarkGrid->setFocus();
}

}  // namespace varnelo
