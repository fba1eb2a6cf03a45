/*
 * Keeps a result table compactly in row-major order: cell (r, c) is at r × columnCount + c in one
 * vector. Integers sit in a cell's number field, reals as their bit pattern there, and texts as an
 * offset and length into one UTF-8 block. Filling goes one cell at a time through the add
 * functions or a row at a time through appendRow. rowCount divides cells by columns, so a partly
 * filled last row is not counted. Reading builds a QVariant, and for text a fresh QString, each
 * time.
 */
#include "core/store/rowtable.h"

#include <cstring>

namespace varnelo {

QVariant RowTable::value(int row, int column) const
{
    // A cell out of range reads the same as a null cell: an invalid QVariant.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const Cell& c = at(row, column);
    switch (c.kind) {
    case Kind::Null: return {};
    case Kind::Integer: return QVariant(static_cast<qlonglong>(c.number));
    case Kind::Real: {
        double d;
        // The bits are copied, not converted; a cast would read the pattern as an integer value.
        std::memcpy(&d, &c.number, sizeof d);
        return QVariant(d);
    }
    // number is the byte offset into text_ and length its byte count, decoded anew on each read.
    case Kind::Text: return QVariant(QString::fromUtf8(text_.constData() + c.number, c.length));
    }
    return {};
}

bool RowTable::isNull(int row, int column) const
{
    // Out of range counts as null.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return true;
    return at(row, column).kind == Kind::Null;
}

QVariantList RowTable::row(int row) const
{
    QVariantList out;
    // An out-of-range row gives one invalid QVariant per column, not an empty list.
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out << value(row, c);
    return out;
}

void RowTable::addInteger(qint64 value)
{
    cells_.push_back({value, 0, Kind::Integer});
}

void RowTable::addReal(double value)
{
    Cell c;
    std::memcpy(&c.number, &value, sizeof value);
    c.kind = Kind::Real;
    cells_.push_back(c);
}

void RowTable::addText(const char* utf8, qsizetype length)
{
    // The offset is taken before the append so it points at the new bytes: with 10 bytes stored,
    // "abc" gets offset 10 and length 3.
    cells_.push_back({text_.size(), static_cast<quint32>(length), Kind::Text});
    text_.append(utf8, length);
}

RowTable::Cell RowTable::makeCell(const QVariant& value)
{
    // A null QVariant becomes the default cell, kind Null.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A bool is kept as 0 or 1 and reads back as qlonglong.
    case QMetaType::Bool: return {value.toLongLong(), 0, Kind::Integer};
    case QMetaType::Double:
    case QMetaType::Float: {
        Cell c;
        const double d = value.toDouble();
        std::memcpy(&c.number, &d, sizeof d);
        c.kind = Kind::Real;
        return c;
    }
    // Any other type is kept as its toString() text.
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        Cell c{text_.size(), static_cast<quint32>(utf8.size()), Kind::Text};
        text_.append(utf8);
        return c;
    }
    }
}

void RowTable::addValue(const QVariant& value)
{
    cells_.push_back(makeCell(value));
}

void RowTable::appendRow(const QVariantList& values)
{
    // QVariantList::value gives an invalid QVariant past the end, so a short list pads with null
    // cells and extra values are ignored, keeping every row columnCount wide.
    for (int c = 0; c < columnCount(); ++c)
        addValue(values.value(c));
}

void RowTable::replaceRow(int row, const QVariantList& values)
{
    if (row < 0 || row >= rowCount())
        return;
    // The old texts stay in the block unused; edits are few against the rows of a list.
    for (int c = 0; c < columnCount(); ++c)
        cells_[static_cast<size_t>(row) * columns_.size() + c] = makeCell(values.value(c));
}

void RowTable::clear()
{
    cells_.clear();
    // Releasing the capacity is what makes memoryUsed drop after a clear.
    cells_.shrink_to_fit();
    text_.clear();
    text_.squeeze();
}

qsizetype RowTable::memoryUsed() const
{
    // Counts reserved capacity, not only the cells and bytes in use.
    return static_cast<qsizetype>(cells_.capacity() * sizeof(Cell)) + text_.capacity();
}

}  // namespace varnelo
