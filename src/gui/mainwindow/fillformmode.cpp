#include "gui/mainwindow/fillformmode.h"

#include "gui/dialogs/bookmarkdialog.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/bookmarktablemodel.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

namespace varnelo {

FillFormMode::FillFormMode(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts))
{
    parts_.window->installEventFilter(this);
    parts_.library->subcategoryBar()->installEventFilter(this);
}

void FillFormMode::toggle()
{
    if (on_)
        leave();
    else
        enter();
}

void FillFormMode::enter()
{
    if (on_)
        return;
    CategoryTabs* tabs = parts_.library->categoryTabs();
    BookmarkGrid* grid = parts_.library->bookmarkGrid();
    selectedTab_ = tabs->currentIndex();
    tabCaptions_.clear();
    tabMarks_.clear();
    for (int i = 0; i < tabs->count(); ++i) {
        tabCaptions_ << tabs->tabText(i);
        tabMarks_ << tabs->tabData(i);
    }
    {
        // The grid keeps the rows it shows: no tab change may list anything.
        const QSignalBlocker quiet(tabs);
        tabs->clear();
    }
    tabs->hide();  // also when a command fills the tabs anew while the narrow window is up
    parts_.library->subcategoryBar()->hide();
    parts_.toolBar->hide();
    ratingShown_ = !grid->isColumnHidden(BookmarkTableModel::Rating);
    grid->setColumnHidden(BookmarkTableModel::Rating, true);
    normalSize_ = parts_.window->size();
    on_ = true;
    // The hidden tool bar must stop holding the window wide before it narrows.
    if (QLayout* layout = parts_.window->layout())
        layout->activate();
    parts_.window->resize(int(parts_.formWindowWidth()), normalSize_.height());
    parts_.setAlwaysOnTop(true);
    enableCategoryChoosers(false);
}

void FillFormMode::leave()
{
    if (!on_)
        return;
    on_ = false;
    CategoryTabs* tabs = parts_.library->categoryTabs();
    // Tabs a command filled anew meanwhile (an edit, a paste) are newer than the remembered ones.
    if (tabs->count() == 0) {
        const QSignalBlocker quiet(tabs);
        for (int i = 0; i < tabCaptions_.size(); ++i) {
            const int index = tabs->addTab(tabCaptions_.at(i));
            tabs->setTabData(index, tabMarks_.value(i));
        }
        tabs->setCurrentIndex(selectedTab_);
    }
    tabs->show();
    parts_.window->resize(normalSize_);
    if (!parts_.library->resultTabSelected())
        parts_.library->subcategoryBar()->show();
    parts_.toolBar->show();
    if (ratingShown_)
        parts_.library->bookmarkGrid()->setColumnHidden(BookmarkTableModel::Rating, false);
    enableCategoryChoosers(true);
}

bool FillFormMode::eventFilter(QObject* watched, QEvent* event)
{
    // The width the person gives the narrow window is the next one's width.
    if (on_ && watched == parts_.window && event->type() == QEvent::Resize)
        parts_.formWindowWidth() = parts_.window->width();
    // A command that shows a category anew shows the bar too; the narrow window has none.
    QWidget* bar = parts_.library->subcategoryBar();
    if (on_ && watched == bar && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(bar, &QWidget::hide, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void FillFormMode::enableCategoryChoosers(bool on)
{
    // A bookmark added from the narrow window goes where the grid is.
    BookmarkDialog* dialog = parts_.bookmarkDialog ? parts_.bookmarkDialog() : nullptr;
    if (!dialog)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{dialog->categoryBox, dialog->subcategoryBox,
                                                      dialog->addCategoryButton, dialog->addSubcategoryButton})
        w->setEnabled(on);
}

}  // namespace varnelo
