#include "editing/bookmarkcommands.h"

#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/filemain.h"
#include "store/resultset.h"
#include "store/sqltext.h"

#include <QItemSelectionModel>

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

QList<int> BookmarkCommands::ActedOnRows() const
{
    const ResultSet& list = *w_.urlQuery;
    if (!HasRows(list))
        return {};
    const QList<int> selected = w_.myDBGrid->selectedRowNumbers();
    if (selected.size() >= 2)
        return selected;
    return {list.currentRow()};
}

void BookmarkCommands::ForEachActedOnRow(const std::function<bool()>& visit)
{
    const QList<int> rows = ActedOnRows();
    if (rows.isEmpty())
        return;
    const KeepSelection keep(w_.myDBGrid->selectionModel());
    for (int row : rows) {
        w_.urlQuery->moveTo(row);
        if (!visit())
            break;
    }
}

void BookmarkCommands::jxdelClick()
{
    ResultSet& list = *w_.urlQuery;
    if (!HasRows(list))
        return;  // nothing to ask about; the buttons are off then anyway
    const qsizetype count = std::max<qsizetype>(1, w_.myDBGrid->selectedRowNumbers().size());
    QMessageBox::StandardButton answer;
    {
        const Tjxqmr_main::TopmostLifted lifted(w_);
        w_.interaction().beep();
        answer = w_.ShowMessageAt(QStringLiteral("Do you want delete the ") + QString::number(count)
                                      + QStringLiteral(" bookmarks?"),
                                  MessageKind::Warning, -2, 70, QMessageBox::Yes | QMessageBox::No);
    }
    if (answer != QMessageBox::Yes)
        return;

    QList<qint64> ids;
    ForEachActedOnRow([&] {
        ids << list.integer(QStringLiteral("id"));
        return true;
    });
    Check(w_.A1.execute(sql::DeleteBookmarksStatement(ids)));

    // The list keeps its statement and parameters, so reopening shows what is left of it.
    list.close();
    Check(list.open());
    if (list.isEmpty()) {
        // The subcategory (or the whole search result) is gone: the tabs are built anew.
        w_.FillCategoryTabs();
        w_.SelectRememberedCategory();
    }
    if (HasRows(*w_.urlQuery))
        w_.myDBGrid->selectionModel()->clearSelection();
    w_.BuildTrayMenu();
}

void BookmarkCommands::ToggleFlag(const char* column)
{
    ResultSet& list = *w_.urlQuery;
    if (!HasRows(list))
        return;
    const QString name = QString::fromLatin1(column);
    // Every chosen row takes the opposite of the current row's flag, whatever its own.
    const bool value = !list.boolean(name);
    ForEachActedOnRow([&] {
        Check(list.edit());
        list.setValue(name, value);
        const Status stored = list.post();
        if (!stored.ok())
            list.cancel();  // the grid must not go on showing a value that was not stored
        Check(stored);
        return true;
    });
}

void BookmarkCommands::grid_markerClick()
{
    ToggleFlag("yncheck");
}

void BookmarkCommands::grid_dzClick()
{
    ToggleFlag("yndz");
}

void BookmarkCommands::SelectAll1Click()
{
    ResultSet& list = *w_.urlQuery;
    if (!HasRows(list))
        return;
    BookmarkGrid* grid = w_.myDBGrid;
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
