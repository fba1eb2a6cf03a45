#pragma once
// The grid's model straight over the open list: it reads the list's rows where they are, so
// nothing is copied and scrolling loads nothing.
#include "gui/widgets/viewlook.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QLatin1StringView>

namespace varnelo {

class ResultSet;

class BookmarkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Rating = 0, Title = 1, Content = 2, Description = 3, ColumnCount = 4 };

    explicit BookmarkTableModel(ResultSet& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setSettings(const ViewSettings& settings);
    bool rowMarked(int row) const;
    bool rowSubscribed(int row) const;

private:
    void reset();
    QVariant cell(int row, QLatin1StringView column) const;

    ResultSet& list_;
    ViewSettings settings_;
    QFont ratingFont_, titleFont_, otherFont_;
};

}  // namespace varnelo
