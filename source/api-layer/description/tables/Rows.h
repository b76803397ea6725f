#pragma once

#include <array>
#include <cstddef>
#include <vector>

/// A read-only run of table rows that someone else owns.
template <typename Row>
class CRows
{
public:
    constexpr CRows() = default;
    constexpr CRows(const Row* first, const Row* last) : m_pFirst(first), m_pLast(last) {}

    template <std::size_t Size>
    constexpr CRows(const Row (&rows)[Size]) : CRows(rows, rows + Size)
    {
    }

    template <std::size_t Size>
    constexpr CRows(const std::array<Row, Size>& rows) : CRows(rows.data(), rows.data() + Size)
    {
    }

    explicit CRows(const std::vector<Row>& rows) : CRows(rows.data(), rows.data() + rows.size()) {}

    constexpr const Row* begin() const { return m_pFirst; }
    constexpr const Row* end() const { return m_pLast; }
    constexpr std::size_t size() const { return static_cast<std::size_t>(m_pLast - m_pFirst); }

private:
    const Row* m_pFirst = nullptr;
    const Row* m_pLast = nullptr;
};

/// The rows in front of the first one that `isEnd` accepts; all of them when there is none.
template <typename Row, std::size_t Size, typename Predicate>
constexpr CRows<Row> RowsUntil(const Row (&rows)[Size], Predicate isEnd)
{
    std::size_t count = 0;
    while (count < Size && !isEnd(rows[count]))
        ++count;
    return {rows, rows + count};
}
