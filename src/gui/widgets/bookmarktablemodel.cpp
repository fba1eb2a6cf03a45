/*
 * A read-only table model with four columns, rating, title, address and description, that reads
 * each cell straight from the ResultSet by row and column name. The ResultSet's signals drive the
 * views: opening or closing resets the model, an appended row becomes an insertion, and a changed
 * row is repainted across its whole width. Fonts and colours come from the ViewSettings copy that
 * setSettings stores.
 */
#include "gui/widgets/bookmarktablemodel.h"

#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/widgets/pictures.h"

#include <QBrush>
#include <QColor>

namespace varnelo {
namespace {

// data uses the view's column number as the index here, so this order is the column order.
const QLatin1StringView kColumnNames[] = {schema::bookmark::kRating, schema::bookmark::kTitle,
                                          schema::bookmark::kAddress, schema::bookmark::kDescription};

}  // namespace

BookmarkTableModel::BookmarkTableModel(ResultSet& list, QObject* parent) : QAbstractTableModel(parent), list_(list)
{
    setSettings(ViewSettings());
    connect(&list_, &ResultSet::opened, this, &BookmarkTableModel::reset);
    connect(&list_, &ResultSet::closed, this, &BookmarkTableModel::reset);
    connect(&list_, &ResultSet::rowAppended, this, [this](int row) {
        // Begin and end come back to back because the model holds no rows of its own; views only
        // learn that the count grew by one.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&list_, &ResultSet::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

void BookmarkTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

void BookmarkTableModel::setSettings(const ViewSettings& settings)
{
    settings_ = settings;
    ratingFont_ = FontOf(settings.ratingFont);
    titleFont_ = FontOf(settings.titleFont);
    otherFont_ = titleFont_;
    // max keeps the last row at 0 rather than -1 when the list is empty.
    emit dataChanged(index(0, 0), index(std::max(0, rowCount() - 1), ColumnCount - 1));
}

int BookmarkTableModel::rowCount(const QModelIndex& parent) const
{
    // A closed list shows no rows, whatever recordCount would return.
    return parent.isValid() || !list_.isOpen() ? 0 : list_.recordCount();
}

int BookmarkTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BookmarkTableModel::cell(int row, QLatin1StringView column) const
{
    // The column's position is looked up by name on every read.
    return list_.valueAt(row, list_.columnIndex(column));
}

bool BookmarkTableModel::rowMarked(int row) const
{
    // Any nonzero value counts as marked; a null field converts to 0.
    return cell(row, schema::bookmark::kMarked).toLongLong() != 0;
}

bool BookmarkTableModel::rowSubscribed(int row) const
{
    return cell(row, schema::bookmark::kSubscribed).toLongLong() != 0;
}

QVariant BookmarkTableModel::data(const QModelIndex& index, int role) const
{
    // A row at or past rowCount, which includes every row of a closed list, gives an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = cell(index.row(), kColumnNames[column]);
        return v.isNull() ? QString() : v.toString();
    }
    // Address and description share otherFont_, which is the title font.
    case Qt::FontRole: return column == Rating ? ratingFont_ : column == Title ? titleFont_ : otherFont_;
    case Qt::ForegroundRole:
        // Subscribed wins over marked; selection colours come from the view.
        if (rowSubscribed(index.row()))
            return ColorFromValue(settings_.subscribeColour);
        if (rowMarked(index.row()))
            return ColorFromValue(settings_.markColour);
        if (column == Rating)
            return ColorFromValue(settings_.ratingFont.colour);
        if (column == Title)
            return ColorFromValue(settings_.titleFont.colour);
        return QColor(Qt::black);
    default: return {};
    }
}

}  // namespace varnelo
