// Code page 932 into UTF-8 on POSIX systems: iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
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
        out.reserve(bytes.size() + bytes.size() / 2);
        char* in = const_cast<char*>(bytes.data());
        const char* const end = bytes.data() + bytes.size();
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (in < end) {
            // A piece at a time into room for its longest result: an iconv
            // that runs out of room converts what it was given again on
            // every call, which made a sheet's text twenty times slower.
            std::size_t inLeft = std::min(static_cast<std::size_t>(end - in), Piece);
            const bool last = in + inLeft == end;
            char* to = buffer_.get();
            std::size_t toLeft = BufferSize;
            const bool stopped = ::iconv(cd_, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1);
            out.append(buffer_.get(), static_cast<std::size_t>(to - buffer_.get()));
            // A character cut by the piece's end is read with the next piece;
            // a byte that starts none (or a lead byte at the very end) is U+FFFD.
            if (stopped && (errno != EINVAL || last)) {
                out += "\xEF\xBF\xBD";
                ++in;
            }
        }
        return out;
    }

private:
    static constexpr std::size_t Piece = std::size_t{64} * 1024;
    static constexpr std::size_t BufferSize = 3 * Piece;  // a byte becomes at most three of UTF-8

    iconv_t cd_;
    std::unique_ptr<char[]> buffer_{new char[BufferSize]};  // left unwritten until used
};

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes)
{
    thread_local Cp932Decoder decoder;
    return decoder.Decode(bytes);
}

}  // namespace rtl
