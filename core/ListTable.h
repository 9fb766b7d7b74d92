#pragma once
// The amount list as a table: per row its number, name, amount, the pieces of
// each denomination in use and what is left unpaid, and a 合計 line over all
// rows. A view may show the rows sorted by any column or only those a search
// finds; that order is the view's, never the list's. Texts are UTF-8.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Breakdown.h"

struct ListTableColumn {
    enum class Kind { Number, Name, Amount, Count, Remainder };
    Kind What;
    std::size_t Denomination = 0;  // the index into the denominations of a Count column
    std::string Heading;
};

class ListTable {
public:
    // Rows as the list holds them (code page 932), names one per row (UTF-8,
    // "" for none).
    ListTable(const std::vector<std::string>& Rows, const std::vector<std::string>& names, const DenomSet& Denoms);

    // No, 名前, 金額, one column per denomination in use, 余.
    const std::vector<ListTableColumn>& Columns() const { return columns_; }
    std::size_t RowCount() const { return rows_.size(); }

    // What a cell shows: "3", "山口 花子", "273,595", "27", "0".
    std::string CellText(std::size_t row, std::size_t columnIndex) const;
    // The 合計 line: "合計", "48件", the total, the pieces, the remainder.
    std::string TotalText(std::size_t columnIndex) const;
    // What a screen reader reads: "3 山口 花子 273,595円" for the row's
    // number, name and amount; "10000円 27枚" for a count, "余 0円".
    std::string RowReading(std::size_t row) const;
    std::string CellReading(std::size_t row, std::size_t columnIndex) const;
    std::string TotalReading(std::size_t columnIndex) const;

    // The rows a view shows, as indices into the list: those whose name
    // holds search, or whose amount holds its digits when search is an
    // amount ("273,595", "２７３５９５円"); all rows for an empty search.
    // Sorted by column, ties in the list's order.
    std::vector<std::size_t> ViewOrder(std::size_t columnIndex, bool descending, std::string_view search) const;

private:
    struct Line {
        std::string Shown;  // the row's text without its blanks
        std::string Digits;
        std::string Name;
        std::int64_t Amount = 0;
        std::int64_t Remainder = 0;
        std::array<std::int64_t, 10> Counts{};
    };

    // A number cell's value, for the sort; Name cells sort by their text.
    std::int64_t Figure(const Line& row, std::size_t index, const ListTableColumn& column) const;
    std::string CountReading(const ListTableColumn& column, std::int64_t count) const;

    std::vector<ListTableColumn> columns_;
    std::array<std::string, 10> denominationNames_;  // "10000円"
    std::vector<Line> rows_;
    Line total_;
};
