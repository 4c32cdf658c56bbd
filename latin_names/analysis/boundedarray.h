#pragma once

#include <QtGlobal>
#include <array>

namespace latin {

// A fixed array indexed within its declared bounds, as the host sees it (1 to 32, 1 to 6).
// An index outside the bounds is a fault of ours, never a property of the input: it stops the
// program rather than touching memory that is not the array's.
template <typename T, int Lower, int Upper> class BoundedArray {
public:
    static constexpr int lower = Lower;
    static constexpr int upper = Upper;
    static constexpr int count = Upper - Lower + 1;

    T &operator()(int i) { return m_values[slot(i)]; }
    const T &operator()(int i) const { return m_values[slot(i)]; }

    // The elements from the lower bound up.
    const std::array<T, count> &values() const { return m_values; }
    std::array<T, count> &values() { return m_values; }

private:
    static std::size_t slot(int i)
    {
        if (Q_UNLIKELY(i < Lower || i > Upper))
            qFatal("index %d outside %d to %d", i, Lower, Upper);
        return std::size_t(i - Lower);
    }
    std::array<T, count> m_values{};
};

// A two-dimensional fixed array with bounds per dimension, stored column after column: cell
// (row, column) is element (column - FirstColumn) * rows + (row - FirstRow), the order in
// which a host reading a copy walks it.
template <typename T, int FirstRow, int LastRow, int FirstColumn, int LastColumn>
class BoundedTable {
public:
    static constexpr int firstRow = FirstRow;
    static constexpr int lastRow = LastRow;
    static constexpr int firstColumn = FirstColumn;
    static constexpr int lastColumn = LastColumn;
    static constexpr int rows = LastRow - FirstRow + 1;
    static constexpr int columns = LastColumn - FirstColumn + 1;

    T &operator()(int row, int column) { return m_values[slot(row, column)]; }
    const T &operator()(int row, int column) const { return m_values[slot(row, column)]; }

    // The cells in storage order (column after column).
    const std::array<T, rows * columns> &values() const { return m_values; }
    std::array<T, rows * columns> &values() { return m_values; }

private:
    static std::size_t slot(int row, int column)
    {
        if (Q_UNLIKELY(row < FirstRow || row > LastRow || column < FirstColumn ||
                       column > LastColumn))
            qFatal("cell (%d, %d) outside the table", row, column);
        return std::size_t((column - FirstColumn) * rows + (row - FirstRow));
    }
    std::array<T, rows * columns> m_values{};
};

} // namespace latin
