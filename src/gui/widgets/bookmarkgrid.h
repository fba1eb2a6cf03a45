#pragma once
// The bookmark grid: a view straight over the open list. The model reads the list's rows where
// they are; nothing is copied, and scrolling loads nothing.
#include "gui/widgets/bookmarktablemodel.h"
#include "gui/widgets/viewlook.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QPoint>
#include <QTableView>
#include <functional>

namespace varnelo {

class ResultSet;

class BookmarkGrid : public QTableView {
    Q_OBJECT
public:
    explicit BookmarkGrid(ResultSet& list, QWidget* parent = nullptr);

    BookmarkTableModel* bookmarkModel() const { return model_; }
    void applySettings(const ViewSettings& settings);
    // Lines between the columns are drawn (only while the address or description column is shown).
    bool drawsColumnLines() const;
    // The rows chosen with Ctrl+click, in list order.
    QList<int> selectedRowNumbers() const;

    static constexpr int kDragDistance = 10;
    // Runs a drag that has been set up; tests replace it to see the drag without running one.
    std::function<Qt::DropAction(QDrag*, Qt::DropActions)> runDrag = [](QDrag* drag, Qt::DropActions allowed) {
        return drag->exec(allowed);
    };

signals:
    void rowDoubleClicked();
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followList();
    void startDrag(const QString& address);

    ResultSet& list_;
    BookmarkTableModel* model_;
    QPoint pressPoint_;
    bool following_ = false;
};

}  // namespace varnelo
