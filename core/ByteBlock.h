#pragma once
// Bytes tested many at a time, for scanners that look at every byte of a
// file. A test on a 16-byte Block gives a Block whose bytes are 0xFF where
// the byte passed and 0 elsewhere; MaskOf turns it into one bit per byte.
// A Window is 64 bytes, whose marks fit one 64-bit mask.
//
// With GCC or Clang a Block is the compiler's vector extension (SSE2, NEON or
// plain code, as the target has it); elsewhere, or with MABRIN_PORTABLE
// defined, it is an array of bytes tested one by one, with the same results.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && !defined(MABRIN_PORTABLE)
#define MABRIN_VECTOR_BLOCKS 1
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// One bit per byte of marks, the first byte in the lowest bit.
inline std::uint32_t MaskOf(Block marks)
{
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
#else
    // The high bit of each byte, gathered eight at a time by a multiply
    // whose partial products never overlap.
    std::uint64_t half[2];
    std::memcpy(half, &marks, sizeof half);
    std::uint32_t mask = 0;
    for (int h = 0; h < 2; ++h) {
        std::uint64_t bits = half[h];
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        bits = __builtin_bswap64(bits);
#endif
        bits = (bits & 0x8080808080808080u) >> 7;
        mask |= static_cast<std::uint32_t>((bits * 0x0102040810204080u) >> 56) << (8 * h);
    }
    return mask;
#endif
}

inline int LowestBit(std::uint64_t mask) { return __builtin_ctzll(mask); }
inline int HighestBit(std::uint64_t mask) { return 63 - __builtin_clzll(mask); }

#else

struct Block {
    unsigned char Byte[16];
};

inline Block LoadBlock(const char* bytes)
{
    Block b;
    std::memcpy(b.Byte, bytes, sizeof b);
    return b;
}

template <class Test>
Block ByteMarks(Block b, Test test)
{
    Block marks;
    for (std::size_t i = 0; i < sizeof b; ++i) marks.Byte[i] = test(b.Byte[i]) ? 0xFF : 0;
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
    for (std::size_t i = 0; i < sizeof a; ++i) a.Byte[i] |= b.Byte[i];
    return a;
}

inline std::uint32_t MaskOf(Block marks)
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < sizeof marks; ++i) mask |= static_cast<std::uint32_t>(marks.Byte[i] >> 7) << i;
    return mask;
}

inline int LowestBit(std::uint64_t mask)
{
    int n = 0;
    for (; (mask & 1) == 0; mask >>= 1) ++n;
    return n;
}

inline int HighestBit(std::uint64_t mask)
{
    int n = 63;
    for (; (mask >> 63) == 0; mask <<= 1) --n;
    return n;
}

#endif

// Calls visit with the position of each set bit of mask, lowest first,
// until it returns false. Returns whether every bit was visited.
template <class Visit>
bool ForEachBit(std::uint64_t mask, Visit visit)
{
    for (; mask != 0; mask &= mask - 1)
        if (!visit(static_cast<std::size_t>(LowestBit(mask)))) return false;
    return true;
}

// One past the highest set bit of mask, or 0 when none is.
inline std::size_t PastHighestBit(std::uint64_t mask)
{
    return mask != 0 ? static_cast<std::size_t>(HighestBit(mask)) + 1 : 0;
}

// Sixty-four bytes as four Blocks.
class Window {
public:
    static constexpr std::size_t Size = 64;

    explicit Window(const char* bytes)
        : parts_{LoadBlock(bytes), LoadBlock(bytes + 16), LoadBlock(bytes + 32), LoadBlock(bytes + 48)}
    {}

    // The marks of a Block test as one bit per byte of the window.
    template <class Test>
    std::uint64_t Marks(Test test) const
    {
        return std::uint64_t{MaskOf(test(parts_[0]))} | std::uint64_t{MaskOf(test(parts_[1]))} << 16 |
               std::uint64_t{MaskOf(test(parts_[2]))} << 32 | std::uint64_t{MaskOf(test(parts_[3]))} << 48;
    }

private:
    Block parts_[4];
};

}  // namespace byteblock
