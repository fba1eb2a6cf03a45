#include "gui/commands/bookmarkcommands.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/commandguard.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>

namespace varnelo {
namespace {

bool HasRows(const ResultSet& list)
{
    return list.isOpen() && !list.isEmpty();
}

// Moving the list moves the grid's current row, and the grid then selects that row alone.
// The chosen rows are put back afterwards, so that the next command (say, undoing a mark)
// acts on the same choice.
class KeepSelection {
public:
    explicit KeepSelection(QItemSelectionModel* model) : model_(model), chosen_(model->selection()) {}
    ~KeepSelection()
    {
        QItemSelection still;
        for (const QItemSelectionRange& range : chosen_)
            if (range.isValid())
                still.append(range);
        model_->select(still, QItemSelectionModel::ClearAndSelect);
    }
    KeepSelection(const KeepSelection&) = delete;
    KeepSelection& operator=(const KeepSelection&) = delete;

private:
    QItemSelectionModel* model_;
    QItemSelection chosen_;
};

}  // namespace

QList<int> BookmarkCommands::actedOnRows() const
{
    const ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return {};
    const QList<int> selected = c_.library().bookmarkGrid()->selectedRowNumbers();
    if (selected.size() >= 2)
        return selected;
    return {list.currentRow()};
}

void BookmarkCommands::forEachActedOnRow(const std::function<bool()>& visit)
{
    const QList<int> rows = actedOnRows();
    if (rows.isEmpty())
        return;
    const KeepSelection keep(c_.library().bookmarkGrid()->selectionModel());
    for (int row : rows) {
        c_.library().bookmarkList()->moveTo(row);
        if (!visit())
            break;
    }
}

void BookmarkCommands::deleteChosen()
{
    ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return;  // nothing to ask about; the buttons are off then anyway
    const qsizetype count = std::max<qsizetype>(1, c_.library().bookmarkGrid()->selectedRowNumbers().size());
    QMessageBox::StandardButton answer;
    {
        const DialogHost::TopmostLifted lifted(c_.dialogs());
        c_.dialogs().beep();
        answer = c_.dialogs().showMessageAt(QStringLiteral("Do you want delete the ") + QString::number(count)
                                                + QStringLiteral(" bookmarks?"),
                                            MessageKind::Warning, -2, 70, QMessageBox::Yes | QMessageBox::No);
    }
    if (answer != QMessageBox::Yes)
        return;

    QList<qint64> ids;
    forEachActedOnRow([&] {
        ids << list.integer(schema::bookmark::kId);
        return true;
    });
    Check(BookmarkStore(c_.db()).remove(ids));

    // The list keeps its statement and parameters, so reopening shows what is left of it.
    list.close();
    Check(list.open());
    if (list.isEmpty()) {
        // The subcategory (or the whole search result) is gone: the tabs are built anew.
        c_.library().fillCategoryTabs();
        c_.library().selectRememberedCategory();
    }
    if (HasRows(*c_.library().bookmarkList()))
        c_.library().bookmarkGrid()->selectionModel()->clearSelection();
    c_.rebuildTray();
}

void BookmarkCommands::toggleFlag(BookmarkFlag flag)
{
    ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return;
    // Every chosen row takes the opposite of the current row's flag, whatever its own.
    const bool value = !list.boolean(BookmarkStore::FlagColumn(flag));
    BookmarkStore store(c_.db());
    forEachActedOnRow([&] {
        // A refused row is put back: the grid must not go on showing a value that was not stored.
        Check(store.setFlag(list, flag, value));
        return true;
    });
}

void BookmarkCommands::toggleMarked()
{
    toggleFlag(BookmarkFlag::Marked);
}

void BookmarkCommands::toggleSubscribed()
{
    toggleFlag(BookmarkFlag::Subscribed);
}

void BookmarkCommands::selectAll()
{
    ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return;
    BookmarkGrid* grid = c_.library().bookmarkGrid();
    const int current = list.currentRow();
    grid->setUpdatesEnabled(false);
    list.disableControls();
    const QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(
        QItemSelection(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.moveTo(current);
    list.enableControls();
    grid->setUpdatesEnabled(true);
}

}  // namespace varnelo
