/*
 * A table view over the open ResultSet through BookmarkTableModel, with headers hidden, whole-row
 * selection and no editing. The grid and the list follow each other: a change of the grid's
 * current row moves the list, and the list's recordChanged moves the grid, while following_ stops
 * the second from feeding back into the first. applySettings carries the look to the model, the
 * view and the delegate: fonts, row height, background, shown columns, widths and column lines. A
 * left-button drag takes the current record's address out as text, and double clicks and context
 * menus go out as signals.
 */
#include "gui/widgets/bookmarkgrid.h"

#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/widgets/pictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace varnelo {
namespace {

// Row lines always; column lines only while the grid asks for them.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by applySettings and read back by drawsColumnLines.
    bool columnLines = false;

protected:
    // A title in Arabic or Hebrew reads from the right: its paragraph runs right to left and
    // stands at the right of its cell, whatever the window's direction.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // isRightToLeft looks at the first character with a strong direction, so a title that
        // begins with Hebrew letters counts as right to left.
        if (option->text.isRightToLeft())
            option->direction = Qt::RightToLeft;
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell is painted first and the lines drawn over it; save and restore keep the pen
        // from reaching later painting.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (columnLines)
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

}  // namespace

BookmarkGrid::BookmarkGrid(ResultSet& list, QWidget* parent)
    : QTableView(parent), list_(list), model_(new BookmarkTableModel(list, this))
{
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows get a fixed height, set in applySettings as the grid font's pixel size plus 4; the
    // minimum of 8 allows rows as low as that.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last shown column (the title unless more are shown) takes the rest of the width, so a
    // wide window shows whole titles.
    horizontalHeader()->setStretchLastSection(true);
    setFrameShape(QFrame::NoFrame);
    // The built-in grid is off because the delegate draws its own lines.
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Skipped while following_ is set, since the change then came from the list, and when the
        // list is already on that row, so moveTo never runs for a row the list is on.
        if (!following_ && current.isValid() && current.row() != list_.currentRow())
            list_.moveTo(current.row());
    });
    connect(&list_, &ResultSet::recordChanged, this, &BookmarkGrid::followList);
    // Default settings give the grid a look before any user settings are applied.
    applySettings(ViewSettings());
}

// Keeps the grid's current row on the list's current row when code moves the list.
void BookmarkGrid::followList()
{
    const int row = list_.currentRow();
    // A closed list makes rowCount 0 and a list before its first row gives -1; both leave the grid
    // as it is.
    if (row < 0 || row >= model_->rowCount() || currentIndex().row() == row)
        return;
    following_ = true;
    // Keeps the column the cursor was in, or Title when there is none, so moving rows does not
    // move the cursor sideways.
    setCurrentIndex(model_->index(row, currentIndex().isValid() ? currentIndex().column() : BookmarkTableModel::Title));
    following_ = false;
}

void BookmarkGrid::applySettings(const ViewSettings& settings)
{
    model_->setSettings(settings);
    // The view's font is the title font at the grid's pixel size; per-column fonts come from the
    // model.
    QFont f = FontOf(settings.titleFont);
    f.setPixelSize(settings.gridFontPixels());
    setFont(f);
    // A 12-pixel font gives 16-pixel rows.
    verticalHeader()->setDefaultSectionSize(settings.gridFontPixels() + 4);
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorFromValue(settings.gridColour));
    setPalette(p);
    // The last column still shown stretches to the remaining width, so its width set below may not
    // be the one shown.
    setColumnHidden(BookmarkTableModel::Rating, !settings.ratingVisible);
    setColumnHidden(BookmarkTableModel::Content, !settings.contentVisible);
    setColumnHidden(BookmarkTableModel::Description, !settings.descriptionVisible);
    setColumnWidth(BookmarkTableModel::Rating, settings.ratingWidth);
    setColumnWidth(BookmarkTableModel::Title, settings.titleWidth);
    setColumnWidth(BookmarkTableModel::Content, settings.contentWidth);
    setColumnWidth(BookmarkTableModel::Description, settings.descriptionWidth);
    // The cast holds because the constructor installs a GridDelegate and this file installs no
    // other.
    static_cast<GridDelegate*>(itemDelegate())->columnLines = settings.columnLines();
    // A repaint is asked for so that lines and colours change at once.
    viewport()->update();
}

bool BookmarkGrid::drawsColumnLines() const
{
    return static_cast<const GridDelegate*>(itemDelegate())->columnLines;
}

QList<int> BookmarkGrid::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows gives rows in the order they were selected; Ctrl+clicking row 5 then row 2
    // returns [2, 5].
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BookmarkGrid::mousePressEvent(QMouseEvent* event)
{
    // Kept as the origin against which a drag's distance is measured.
    pressPoint_ = event->position().toPoint();
    QTableView::mousePressEvent(event);
}

void BookmarkGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Only the left button without modifiers can drag, so Shift or Ctrl drags still extend the
    // selection.
    if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        const QPoint moved = event->position().toPoint() - pressPoint_;
        // The address comes from the list's current record; the press has already moved the list
        // there through currentRowChanged.
        const QString address = list_.isOpen() ? list_.text(schema::bookmark::kAddress) : QString();
        // Each axis is checked alone: a move of (6, -10) starts a drag, while (9, 9) does not.
        if (!address.isEmpty() && (std::abs(moved.x()) >= kDragDistance || std::abs(moved.y()) >= kDragDistance)) {
            startDrag(address);
            // The base handler is skipped so the view does not go on selecting while the drag
            // runs.
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void BookmarkGrid::startDrag(const QString& address)
{
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the mime data it is given.
    auto* data = new QMimeData;
    data->setText(address);
    drag->setMimeData(data);
    drag->setPixmap(PicturePixmap(Picture::AddBookmark, 32));
    // The middle of the 32-pixel picture sits under the pointer.
    drag->setHotSpot(QPoint(16, 16));
    runDrag(drag, Qt::CopyAction);  // a bookmark is only ever copied out
}

void BookmarkGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first; the signal fires only for a double click on a cell, not on the
    // empty area below the rows.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit rowDoubleClicked();
}

void BookmarkGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The base handler is not called: the grid shows no menu itself and hands the screen position
    // to whoever shows one.
    emit contextMenuRequested(event->globalPos());
}

}  // namespace varnelo
