// Check digits of article and document numbers. The functions never reject input: they pick the
// decimal digits out of the text (every other byte is skipped), keep the data digits of the kind
// and compute the check digit of those. A complete number that still carries its check digit
// therefore gives the same data digits as the number without it.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {
namespace {

// Interleaved 2 of 5 has no fixed length: every digit counts, up to the longest digit string whose
// text form (digits and one check digit) still fits in a result block. Later digits are ignored
// like the surplus digits of the fixed-length kinds.
constexpr std::size_t kMaxAnyDigits = kMaxText - 1;

// The data digits of text: the first n - 1 digit bytes for a kind of full length n, every digit
// (up to kMaxAnyDigits) for n == 0.
std::string data_digits(const char* text, std::size_t n)
{
    const std::size_t limit = n == 0 ? kMaxAnyDigits : n - 1;
    std::string digits;
    for (const char* p = text; *p && digits.size() < limit; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    return digits;
}

// Weights 3, 1, 3, ... from the rightmost digit found.
int modulus10(std::string_view digits) noexcept
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight) sum += (*it - '0') * weight;
    return (10 - sum % 10) % 10;
}

// Weights 2, 3, 4, ... from the rightmost digit found; the check value is 0 to 10.
int modulus11(std::string_view digits) noexcept
{
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++weight) sum += (*it - '0') * weight;
    return (11 - sum % 11) % 11;
}

}  // namespace

// Writes the data digits of the kind of full length n into out and returns their modulus-10 check
// digit; n == 0 takes every digit of the text.
int intern_gtincheck(const char* text, std::size_t n, std::string& out)
{
    out = data_digits(text, n);
    return modulus10(out);
}

// The same with the modulus-11 check value (0 to 10) of ISBN-10 and ISSN; n must be the full
// length of the kind.
int intern_isbn10(const char* text, std::size_t n, std::string& out)
{
    out = data_digits(text, n == 0 ? 1 : n);
    return modulus11(out);
}

namespace {

// Fills a template of fixed hyphens with the digits from the left; with too few digits the text
// ends at the first digit position that has none left, the hyphens before it included.
std::string fill_template(std::string_view pattern, std::string_view digits)
{
    std::string out;
    std::size_t next = 0;
    for (char c : pattern) {
        if (c == '-') {
            out.push_back('-');
        } else {
            if (next == digits.size()) break;
            out.push_back(digits[next++]);
        }
    }
    return out;
}

// The check value of a modulus-11 number as ISBN-10 and ISSN print it: 10 is the letter X.
char mod11_text(int check) noexcept { return check == 10 ? 'X' : static_cast<char>('0' + check); }

// A modulus-10 check digit (0 to 9) as its character.
char digit_char(int check) noexcept { return static_cast<char>('0' + check); }

char* gtin_text(const char* text, std::size_t n)
{
    return guarded([&] {
        std::string digits;
        const int check = intern_gtincheck(text, n, digits);
        return text_result(digits + digit_char(check));
    });
}

int* gtin_check(const char* text, std::size_t n)
{
    return guarded([&] {
        std::string digits;
        return int_result(intern_gtincheck(text, n, digits));
    });
}

int* mod11_check(const char* text, std::size_t n)
{
    return guarded([&] {
        std::string digits;
        return int_result(intern_isbn10(text, n, digits));
    });
}

}  // namespace
}  // namespace tarvo

#define TARVO_GTIN_PAIR(name, length)                                                        \
    extern "C" TARVO_EXPORT int* name##check(const char* text)                               \
    {                                                                                        \
        if (!text) return nullptr;                                                           \
        return tarvo::gtin_check(text, length);                                              \
    }                                                                                        \
    extern "C" TARVO_EXPORT char* name(const char* text)                                     \
    {                                                                                        \
        if (!text) return nullptr;                                                           \
        return tarvo::gtin_text(text, length);                                               \
    }

TARVO_GTIN_PAIR(gtin8, 8)
TARVO_GTIN_PAIR(upc12, 12)
TARVO_GTIN_PAIR(gtin13, 13)
TARVO_GTIN_PAIR(gtin14, 14)
TARVO_GTIN_PAIR(nve18, 18)
TARVO_GTIN_PAIR(twooffive, 0)

#undef TARVO_GTIN_PAIR

extern "C" TARVO_EXPORT int* isbn13check(const char* text)
{
    if (!text) return nullptr;
    return tarvo::gtin_check(text, 13);
}

// ddd-d-ddddd-ddd-c
extern "C" TARVO_EXPORT char* isbn13(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string digits;
        const int check = tarvo::intern_gtincheck(text, 13, digits);
        return tarvo::text_result(tarvo::fill_template("ddd-d-ddddd-ddd", digits) + '-' + tarvo::digit_char(check));
    });
}

extern "C" TARVO_EXPORT int* isbn10check(const char* text)
{
    if (!text) return nullptr;
    return tarvo::mod11_check(text, 10);
}

// d-ddddd-ddd-c, a check value of 10 written as X
extern "C" TARVO_EXPORT char* isbn10(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string digits;
        const int check = tarvo::intern_isbn10(text, 10, digits);
        return tarvo::text_result(tarvo::fill_template("d-ddddd-ddd", digits) + '-' + tarvo::mod11_text(check));
    });
}

extern "C" TARVO_EXPORT int* issn8check(const char* text)
{
    if (!text) return nullptr;
    return tarvo::mod11_check(text, 8);
}

// dddd-dddc, a check value of 10 written as X
extern "C" TARVO_EXPORT char* issn8(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string digits;
        const int check = tarvo::intern_isbn10(text, 8, digits);
        return tarvo::text_result(tarvo::fill_template("dddd-ddd", digits) + tarvo::mod11_text(check));
    });
}
