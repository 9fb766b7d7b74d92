#pragma once
// The worked example of the tests: the check boxes as the window starts and
// the two amounts 12,345 and 8,768 as list rows; a day for dated texts.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "mainwindow/MabrinLogic.h"

// The check boxes as the window starts: all in use but " 2000".
inline std::array<DenomEntry, 10> StartDenoms()
{
    return {{{"10000", true},
             {" 5000", true},
             {" 2000", false},
             {" 1000", true},
             {"  500", true},
             {"  100", true},
             {"   50", true},
             {"   10", true},
             {"    5", true},
             {"    1", true}}};
}

inline const std::vector<std::string> WorkedRows = {"         12,345", "          8,768"};

inline std::tm Day(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
}
