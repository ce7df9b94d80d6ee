// Scans over byte ranges that look at 16 bytes a step (SSE2, which every x86-64 has) or 8 (word
// tricks elsewhere) instead of one: counting a byte, counting the starts of words, finding the
// first byte at or above 0x80, and mapping ASCII letters to the other case. Each answers exactly
// what the plain byte loop in its comment answers; the blob counts and the UTF-8 case mapping run
// over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

// How often c occurs in s: for (char x : s) n += x == c.
std::size_t count_byte(std::string_view s, char c) noexcept;

// Words of s that begin in s, a word being a maximal run of bytes other than space, horizontal
// tab and line feed. inside says whether the byte before s belonged to a word (false at the start
// of a text); it is updated to say the same of s's last byte, so a text may come in any pieces:
//   for (char x : s) { bool sep = x == ' ' || x == '\t' || x == '\n'; n += !sep && !inside; inside = !sep; }
std::size_t count_word_starts(std::string_view s, bool& inside) noexcept;

// Length of the leading part of s that is ASCII (every byte below 0x80).
std::size_t ascii_prefix(std::string_view s) noexcept;

// Copies the first n bytes of src, all ASCII, to dest with a-z made A-Z (to_upper) or A-Z made a-z;
// every other byte stays.
void ascii_case(char* dest, const char* src, std::size_t n, bool to_upper) noexcept;

}  // namespace tarvo
