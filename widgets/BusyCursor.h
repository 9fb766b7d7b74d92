#pragma once
// The application-wide busy cursor for the life of a scope; restored on every
// way out, exceptions included.

namespace rtl {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace rtl
