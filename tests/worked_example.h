#pragma once
// The worked example of the tests, paid with the check boxes as the window
// starts (InitialDenominations): the two amounts 12,345 and 8,768 as list
// rows; a day for dated texts.
#include <ctime>
#include <string>
#include <vector>

#include "core/Breakdown.h"

inline const std::vector<std::string> WorkedRows = {"         12,345", "          8,768"};

inline std::tm Day(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
}
