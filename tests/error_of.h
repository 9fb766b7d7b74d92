#pragma once
// The error a piece of work throws, for tests that compare error codes.
#include <system_error>

// The code of the std::system_error that work throws; an empty code for none.
template <class Work>
std::error_code ErrorOf(Work work)
{
    try {
        work();
    } catch (const std::system_error& e) {
        return e.code();
    }
    return {};
}
