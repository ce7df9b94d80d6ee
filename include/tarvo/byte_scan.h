// Scans over byte ranges that look at 16 bytes a step (SSE2, which every x86-64 has) or 8 (word
// tricks elsewhere) instead of one: counting a byte, counting the starts of words, finding the
// first byte at or above 0x80, mapping ASCII letters to the other case, and passing over a run of
// one byte at either end of a text. Each answers exactly what the plain byte loop in its comment
// answers; the blob counts, the UTF-8 case mapping and the trims run over them.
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

// n less the 8-byte words of byte c that end at n in s, so that the run of c ending at n is
// passed over 8 bytes a step (fewer than 8 of them may remain before the returned length):
//   while (n >= 8 && s[n - 8], ..., s[n - 1] are all c) n -= 8;
std::size_t skip_run_back(const char* s, std::size_t n, unsigned char c) noexcept;

// Its forward twin: the bytes of the 8-byte words of byte c that s starts with, among its first n:
//   k = 0; while (n - k >= 8 && s[k], ..., s[k + 7] are all c) k += 8; return k;
std::size_t skip_run(const char* s, std::size_t n, unsigned char c) noexcept;

namespace detail {

// How many bytes at one end of s (its end when from_end, else its start) are white space, a run of
// one repeated byte among them being passed over 8 bytes a step. k counts the bytes found, so the
// next byte looked at is s[n - 1 - k] from the end and s[k] from the start.
template <bool from_end, class IsSpace>
std::size_t space_at_end(std::string_view s, const IsSpace& is_space) noexcept
{
    const std::size_t n = s.size();
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(from_end ? s[n - 1 - k] : s[k]); };
    std::size_t k = 0;
    while (k < n) {
        const unsigned char c = at(k);
        if (!is_space(c)) break;
        ++k;
        if (n - k >= 8 && at(k) == c)
            k = from_end ? n - skip_run_back(s.data(), n - k, c) : k + skip_run(s.data() + k, n - k, c);
    }
    return k;
}

}  // namespace detail

// Length of s without its trailing bytes for which is_space(unsigned char) holds; a run of one
// repeated byte among them (a text padded with blanks) is passed over 8 bytes a step:
//   while (n > 0 && is_space(s[n - 1])) --n;
template <class IsSpace>
std::size_t trimmed_length(std::string_view s, const IsSpace& is_space) noexcept
{
    return s.size() - detail::space_at_end<true>(s, is_space);
}

// Length of the leading bytes of s for which is_space(unsigned char) holds, passed over as
// trimmed_length passes the trailing ones:
//   k = 0; while (k < s.size() && is_space(s[k])) ++k;
template <class IsSpace>
std::size_t leading_space_length(std::string_view s, const IsSpace& is_space) noexcept
{
    return detail::space_at_end<false>(s, is_space);
}

}  // namespace tarvo
