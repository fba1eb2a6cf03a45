#pragma once
// The rows of an open list, kept compactly: numbers as numbers and every text as UTF-8 in one
// block, turned into QString only when a cell is read. A bookmark costs a 16-byte cell per
// column plus its text, no object per value, so fetching is little more than the engine's work.
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace varnelo {

class RowTable {
public:
    RowTable() = default;
    explicit RowTable(QStringList columns) : columns_(std::move(columns)) {}

    const QStringList& columns() const { return columns_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return columns_.isEmpty() ? 0 : static_cast<int>(cells_.size() / columns_.size()); }
    bool isEmpty() const { return cells_.empty(); }

    // A null value reads as an invalid QVariant; integers as qlonglong; texts as QString.
    QVariant value(int row, int column) const;
    bool isNull(int row, int column) const;
    QVariantList row(int row) const;

    // Filling, one cell at a time in row order.
    void addNull() { cells_.push_back({}); }
    void addInteger(qint64 value);
    void addReal(double value);
    void addText(const char* utf8, qsizetype length);
    void addValue(const QVariant& value);
    void reserveRows(qsizetype rows) { cells_.reserve(static_cast<size_t>(rows * columns_.size())); }

    void appendRow(const QVariantList& values);
    void replaceRow(int row, const QVariantList& values);

    void clear();
    qsizetype memoryUsed() const;

private:
    enum class Kind : quint8 { Null, Integer, Real, Text };
    struct Cell {
        qint64 number = 0;   // integer value, bit pattern of a real, or offset of a text
        quint32 length = 0;  // bytes of a text
        Kind kind = Kind::Null;
    };
    Cell makeCell(const QVariant& value);
    const Cell& at(int row, int column) const { return cells_[static_cast<size_t>(row) * columns_.size() + column]; }

    QStringList columns_;
    std::vector<Cell> cells_;
    QByteArray text_;
};

}  // namespace varnelo
