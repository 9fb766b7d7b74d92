// Code page 932 into UTF-8 on POSIX systems: iconv.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "rtl/Cp932.h"

namespace rtl {

namespace {

// One converter per thread: opening one costs far more than a short text.
class Cp932Decoder {
public:
    Cp932Decoder()
        : cd_(::iconv_open("UTF-8", "CP932"))
    {
        // iconv_open fails with (iconv_t)-1.
        if (reinterpret_cast<std::intptr_t>(cd_) == -1)
            throw std::system_error(errno, std::generic_category(), "iconv CP932");
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;
    ~Cp932Decoder() { ::iconv_close(cd_); }

    std::string Decode(std::string_view bytes)
    {
        std::string out;
        char buffer[256];
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t done = ::iconv(cd_, &in, &inLeft, &to, &toLeft);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD";  // U+FFFD for the byte that stopped it
                ++in;
                --inLeft;
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes)
{
    thread_local Cp932Decoder decoder;
    return decoder.Decode(bytes);
}

}  // namespace rtl
