#pragma once
// The worked example of the tests, paid with the check boxes as the window
// starts (InitialDenominations): the two amounts 12,345 and 8,768 as list
// rows; the ten captions; a day for dated texts.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/Breakdown.h"

inline const std::vector<std::string> WorkedRows = {"         12,345", "          8,768"};

// The check boxes' captions as the window shows them, 10000 down to 1.
inline const std::array<std::string, 10> Captions = {"10000", " 5000", " 2000", " 1000", "  500",
                                                     "  100", "   50", "   10", "    5", "    1"};

inline std::tm Day(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
}
