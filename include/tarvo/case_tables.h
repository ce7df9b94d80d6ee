// The Latin-1 case tables shared by the single-byte text and blob functions: 256-byte maps indexed
// by the unsigned byte, changing only ASCII and Latin-1 letters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

using ByteMap = std::array<unsigned char, 256>;

// a-z -> A-Z; 0xE0-0xEF, 0xF1-0xF6, 0xF8-0xFE -> minus 0x20 (ð, ÷ and ÿ stay).
inline constexpr ByteMap StringUpTab = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xEF) || (c >= 0xF1 && c <= 0xF6) ||
                            (c >= 0xF8 && c <= 0xFE);
        t[c] = static_cast<unsigned char>(letter ? c - 0x20 : c);
    }
    return t;
}();

// A-Z -> a-z; 0xC0-0xCF, 0xD1-0xD6, 0xD8-0xDE -> plus 0x20 (Ð, × and ß stay).
inline constexpr ByteMap StringLoTab = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) ||
                            (c >= 0xD8 && c <= 0xDE);
        t[c] = static_cast<unsigned char>(letter ? c + 0x20 : c);
    }
    return t;
}();

// Every byte of s through the map, into out (which may alias s's storage only when equal in size).
inline void map_bytes(const ByteMap& map, std::string_view s, char* out) noexcept
{
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(map[static_cast<unsigned char>(s[i])]);
}

inline std::string mapped(const ByteMap& map, std::string_view s)
{
    std::string out(s.size(), '\0');
    map_bytes(map, s, out.data());
    return out;
}

}  // namespace tarvo
