// 16 bytes a step with SSE2 where the compiler targets it (every x86-64 build), the plain loops
// otherwise and for the tail of each range. Loads are unaligned and never reach past the range.
#include "tarvo/byte_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo {

namespace {

bool is_word_separator(char x) noexcept { return x == ' ' || x == '\t' || x == '\n'; }

// Eight bytes c, and whether the 8 bytes at p are they (one compare of a word instead of eight).
inline std::uint64_t run_word(unsigned char c) noexcept { return 0x0101010101010101ULL * c; }
inline bool is_run_word(const char* p, std::uint64_t run) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word == run;
}

#if defined(__SSE2__)
inline __m128i load(const char* p) noexcept { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The byte counters of acc (each at most 255) added up.
inline std::size_t sum_bytes(__m128i acc) noexcept
{
    const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// Each step adds 0 or 1 to every byte counter, so 255 steps can pass before the counters are
// emptied into the total.
constexpr std::size_t kStepsPerSum = 255;
#endif

}  // namespace

std::size_t count_byte(std::string_view s, char c) noexcept
{
    const char* p = s.data();
    std::size_t n = s.size(), count = 0;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    while (n >= 16) {
        __m128i acc = _mm_setzero_si128();
        std::size_t steps = 0;
        for (; steps < kStepsPerSum && n >= 16; ++steps, p += 16, n -= 16)
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(load(p), needle));
        count += sum_bytes(acc);
    }
#endif
    for (; n; --n, ++p) count += *p == c;
    return count;
}

std::size_t count_word_starts(std::string_view s, bool& inside) noexcept
{
    const char* p = s.data();
    std::size_t n = s.size(), count = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), feed = _mm_set1_epi8('\n');
        // Byte 0 of `before`: all ones when the byte before the step is a separator.
        __m128i before = _mm_cvtsi32_si128(inside ? 0 : 0xFF);
        while (n >= 16) {
            __m128i acc = _mm_setzero_si128();
            std::size_t steps = 0;
            for (; steps < kStepsPerSum && n >= 16; ++steps, p += 16, n -= 16) {
                const __m128i x = load(p);
                const __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, tab)),
                                                 _mm_cmpeq_epi8(x, feed));
                const __m128i sep_before = _mm_or_si128(_mm_slli_si128(sep, 1), before);
                acc = _mm_sub_epi8(acc, _mm_andnot_si128(sep, sep_before));   // a word starts here
                before = _mm_srli_si128(sep, 15);
            }
            count += sum_bytes(acc);
        }
        inside = !is_word_separator(p[-1]);
    }
#endif
    for (; n; --n, ++p) {
        const bool sep = is_word_separator(*p);
        count += !sep && !inside;
        inside = !sep;
    }
    return count;
}

std::size_t ascii_prefix(std::string_view s) noexcept
{
    const char* const start = s.data();
    const char* p = start;
    std::size_t n = s.size();
#if defined(__SSE2__)
    for (; n >= 16; p += 16, n -= 16) {
        const int high = _mm_movemask_epi8(load(p));
        if (high) return static_cast<std::size_t>(p - start) + static_cast<std::size_t>(__builtin_ctz(high));
    }
#endif
    for (; n && static_cast<unsigned char>(*p) < 0x80; --n, ++p) {}
    return static_cast<std::size_t>(p - start);
}

void ascii_case(char* dest, const char* src, std::size_t n, bool to_upper) noexcept
{
    const char first = to_upper ? 'a' : 'A', last = to_upper ? 'z' : 'Z';
#if defined(__SSE2__)
    // ASCII bytes are positive as signed bytes, so the signed comparisons order them rightly.
    const __m128i below = _mm_set1_epi8(static_cast<char>(first - 1)), above = _mm_set1_epi8(static_cast<char>(last + 1));
    const __m128i flip = _mm_set1_epi8(0x20);
    for (; n >= 16; src += 16, dest += 16, n -= 16) {
        const __m128i x = load(src);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, above));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_xor_si128(x, _mm_and_si128(letter, flip)));
    }
#endif
    for (; n; --n, ++src, ++dest) {
        const char x = *src;
        *dest = x >= first && x <= last ? static_cast<char>(x ^ 0x20) : x;
    }
}

std::size_t skip_run_back(const char* s, std::size_t n, unsigned char c) noexcept
{
    const std::uint64_t run = run_word(c);
    while (n >= 8 && is_run_word(s + n - 8, run)) n -= 8;
    return n;
}

std::size_t skip_run(const char* s, std::size_t n, unsigned char c) noexcept
{
    const std::uint64_t run = run_word(c);
    std::size_t k = 0;
    while (n - k >= 8 && is_run_word(s + k, run)) k += 8;
    return k;
}

}  // namespace tarvo
