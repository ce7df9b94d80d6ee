// Single-byte (ISO 8859-1) text constants written as readable UTF-8 in the source.
//
// The single-byte functions hand the server Latin-1 bytes, one byte a character. L1(u8"März")
// turns the UTF-8 literal into its Latin-1 bytes at compile time; a character outside Latin-1
// stops the build instead of producing a wrong byte.
#pragma once

#include <array>
#include <cstddef>

namespace tarvo {

template <std::size_t N>
struct U8Literal {
    char8_t bytes[N];
    consteval U8Literal(const char8_t (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
    static constexpr std::size_t size = N;
};

template <U8Literal S>
struct Latin1Text {
    static constexpr std::array<char, decltype(S)::size> make()
    {
        std::array<char, decltype(S)::size> out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i < decltype(S)::size && S.bytes[i];) {
            const unsigned c = S.bytes[i];
            if (c < 0x80) {
                out[o++] = static_cast<char>(c);
                i += 1;
            } else if ((c & 0xE0) == 0xC0 && c <= 0xC3) {
                // Two-byte sequences up to U+00FF are the Latin-1 upper half.
                out[o++] = static_cast<char>(((c & 0x1F) << 6) | (S.bytes[i + 1] & 0x3F));
                i += 2;
            } else {
                throw "character outside ISO 8859-1";   // not a constant expression: compile error
            }
        }
        return out;
    }
    static constexpr std::array<char, decltype(S)::size> value = make();
};

}  // namespace tarvo

#define L1(literal) (::tarvo::Latin1Text<::tarvo::U8Literal(literal)>::value.data())
