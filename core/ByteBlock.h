#pragma once
// Sixteen bytes tested at a time, for scanners that look at every byte of a
// file. A test gives a Block whose bytes are 0xFF where the byte passed and
// 0 elsewhere; MarkBits reads the marks back as positions.
//
// With GCC or Clang a Block is the compiler's vector extension (SSE2, NEON or
// plain code, as the target has it); elsewhere, or with MABRIN_PORTABLE
// defined, it is an array of bytes tested one by one, with the same results.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && !defined(MABRIN_PORTABLE)
#define MABRIN_VECTOR_BLOCKS 1
#endif

namespace byteblock {

#ifdef MABRIN_VECTOR_BLOCKS

typedef unsigned char Block __attribute__((vector_size(16)));

inline Block LoadBlock(const char* bytes)
{
    Block b;
    std::memcpy(&b, bytes, sizeof b);
    return b;
}

inline Block BytesEqual(Block b, char c) { return reinterpret_cast<Block>(b == static_cast<unsigned char>(c)); }

inline Block BytesFromTo(Block b, char lo, char hi)
{
    return reinterpret_cast<Block>(b - static_cast<unsigned char>(lo) <= static_cast<unsigned char>(hi - lo));
}

// The high bit of every byte of the eight bytes at `bytes`, the first byte in
// the lowest bits.
inline std::uint64_t HighBits(const unsigned char* bytes)
{
    std::uint64_t h;
    std::memcpy(&h, bytes, sizeof h);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    h = __builtin_bswap64(h);
#endif
    return h & 0x8080808080808080u;
}

inline int LowestBit(std::uint64_t h) { return __builtin_ctzll(h); }
inline int HighestBit(std::uint64_t h) { return 63 - __builtin_clzll(h); }

#else

struct Block {
    unsigned char byte[16];
};

inline Block LoadBlock(const char* bytes)
{
    Block b;
    std::memcpy(b.byte, bytes, sizeof b);
    return b;
}

template <class Test>
Block ByteMarks(Block b, Test test)
{
    Block marks;
    for (std::size_t i = 0; i < sizeof b; ++i) marks.byte[i] = test(b.byte[i]) ? 0xFF : 0;
    return marks;
}

inline Block BytesEqual(Block b, char c)
{
    return ByteMarks(b, [c](unsigned char x) { return x == static_cast<unsigned char>(c); });
}

inline Block BytesFromTo(Block b, char lo, char hi)
{
    return ByteMarks(b, [lo, hi](unsigned char x) {
        return x >= static_cast<unsigned char>(lo) && x <= static_cast<unsigned char>(hi);
    });
}

inline Block operator|(Block a, Block b)
{
    for (std::size_t i = 0; i < sizeof a; ++i) a.byte[i] |= b.byte[i];
    return a;
}

inline std::uint64_t HighBits(const unsigned char* bytes)
{
    std::uint64_t h = 0;
    for (int i = 0; i < 8; ++i) h |= std::uint64_t{bytes[i] & 0x80u} << (8 * i);
    return h;
}

inline int LowestBit(std::uint64_t h)
{
    int n = 0;
    for (; (h & 1) == 0; h >>= 1) ++n;
    return n;
}

inline int HighestBit(std::uint64_t h)
{
    int n = 63;
    for (; (h >> 63) == 0; h <<= 1) --n;
    return n;
}

#endif

// The marks of a Block as two 64-bit words, each with the high bit of every
// marked byte set, the first byte in the lowest bits of the first word.
struct MarkBits {
    std::uint64_t half[2];

    explicit MarkBits(Block marks)
    {
        unsigned char bytes[sizeof marks];
        std::memcpy(bytes, &marks, sizeof marks);
        half[0] = HighBits(bytes);
        half[1] = HighBits(bytes + 8);
    }

    bool Any() const { return (half[0] | half[1]) != 0; }

    // One past the last marked byte, or 0 when none is.
    std::size_t PastLast() const
    {
        const auto past = [](std::uint64_t h) { return static_cast<std::size_t>(HighestBit(h)) / 8 + 1; };
        return half[1] != 0 ? 8 + past(half[1]) : half[0] != 0 ? past(half[0]) : 0;
    }

    // Calls visit with the position of each marked byte in order, until it
    // returns false.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t h = 0; h < 2; ++h)
            for (std::uint64_t m = half[h]; m != 0; m &= m - 1)
                if (!visit(8 * h + static_cast<std::size_t>(LowestBit(m)) / 8)) return;
    }
};

}  // namespace byteblock
