/*
 * Takes the local time from the C library and expands a pattern from left to right, replacing
 * fixed tokens with zero-padded numbers.
 */
#include "rtl/DateTime.h"

#include <cstdio>

namespace rtl {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

std::string FormatDateTime(std::string_view pattern, const std::tm& time)
{
    struct Field {
        std::string_view Token;
        int Value;
        int Width;
    };
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 give 2024 and 03.
    const Field fields[] = {
        {"YYYY", time.tm_year + 1900, 4}, {"MM", time.tm_mon + 1, 2}, {"DD", time.tm_mday, 2},
        {"HH", time.tm_hour, 2},          {"NN", time.tm_min, 2},
    };
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Field& f : fields) {
            // Near the end substr gives a shorter piece, which cannot equal the token, so a lone
            // trailing M is copied as it is.
            if (pattern.substr(i, f.Token.size()) == f.Token) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%0*d", f.Width, f.Value);
                out += buf;
                i += f.Token.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

}  // namespace rtl
