// Integers in other notations (any base over a caller's alphabet, a base-33 notation without "0"
// and "O", Roman numerals, hexadecimal) and times of day as decimal and industrial hours.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/rounding.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

// ISC_TIME units (1/10000 s) in a day.
extern "C" TARVO_EXPORT const double msec_in_day;
const double msec_in_day = 864000000.0;

namespace {

// "1" stands for the digit value 0, "2" for 1, ...; "Z" (value 33) is never written in base 33.
constexpr std::string_view kBase33Alphabet = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
static_assert(kBase33Alphabet.size() == 34);

constexpr int ArabicTab[13] = {1, 4, 5, 9, 10, 40, 50, 90, 100, 400, 500, 900, 1000};
constexpr const char* RomanTab[13] = {"I", "IV", "V", "IX", "X", "XL", "L", "XC", "C", "CD", "D", "CM", "M"};
constexpr int kLargestRoman = 200000;   // above this the numeral would be a wall of "M"

// Digits of n in base, most significant first. An alphabet shorter than the base has no character
// for some digit values, so such a call is refused (NULL) instead of reading past the alphabet.
char* to_base(int n, int base, std::string_view alphabet) noexcept
{
    if (n < 0 || base < 2 || base > 60) return nullptr;
    if (alphabet.size() < static_cast<std::size_t>(base)) return nullptr;
    char digits[32];   // 31 binary digits for the largest INTEGER
    std::size_t count = 0;
    unsigned v = static_cast<unsigned>(n);
    do {
        digits[count++] = alphabet[v % static_cast<unsigned>(base)];
        v /= static_cast<unsigned>(base);
    } while (v != 0);
    char reversed[32];
    for (std::size_t i = 0; i < count; ++i) reversed[i] = digits[count - 1 - i];
    return tarvo::text_result({reversed, count});
}

// Nothing is checked: a character missing from the alphabet counts as the alphabet's length, and
// the accumulation wraps in 32-bit two's complement.
int from_base(std::string_view text, int base, std::string_view alphabet) noexcept
{
    std::uint32_t result = 0;
    for (char c : text) {
        std::uint32_t v = 0;
        if (!alphabet.empty() && c != alphabet.front()) {
            const std::size_t pos = alphabet.find(c);
            v = static_cast<std::uint32_t>(pos == std::string_view::npos ? alphabet.size() : pos);
        }
        result = result * static_cast<std::uint32_t>(base) + v;
    }
    return static_cast<int>(result);
}

int roman_value(char c) noexcept
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'I': return 1;
        case 'V': return 5;
        case 'X': return 10;
        case 'L': return 50;
        case 'C': return 100;
        case 'D': return 500;
        case 'M': return 1000;
        default: return -1;
    }
}

// A symbol followed by a greater one is subtracted; no other form is enforced ("IIX" is 10). The
// total stays far inside an INTEGER: a text of 32767 "M" is 32767000.
int from_roman(std::string_view text) noexcept
{
    int total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = roman_value(text[i]);
        if (v < 0) return -1;
        const int next = i + 1 < text.size() ? roman_value(text[i + 1]) : 0;
        total += next > v ? -v : v;
    }
    return total;
}

int hex_digit_value(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 0;
}

// A time of day from hours, minutes and seconds that may have carried to 60. The fields go to
// the encoder unnormalised, so 60 seconds make the next minute and 60 minutes the next hour; a
// result that has rounded up to 24:00:00 wraps to 00:00:00, as time-of-day arithmetic does.
ISC_TIME time_of_day(int h, int m, int s) noexcept
{
    std::tm f{};
    f.tm_hour = h;
    f.tm_min = m;
    f.tm_sec = s;
    ISC_TIME t = tarvo::encode_time(f);
    const auto day = static_cast<ISC_TIME>(msec_in_day);
    if (t >= day) t -= day;
    return t;
}

// Hours outside a day are no time of day: a TIME value must lie below 24:00:00.
bool within_day(double hours) noexcept { return hours >= 0 && hours < 24; }

}  // namespace

extern "C" TARVO_EXPORT char* converttobase(const int* n, const int* base, const char* alphabet)
{
    if (tarvo::any_null(n, base, alphabet)) return nullptr;
    return to_base(*n, *base, alphabet);
}

extern "C" TARVO_EXPORT int* convertfrombase(const char* text, const int* base, const char* alphabet)
{
    if (tarvo::any_null(text, base, alphabet)) return nullptr;
    return tarvo::int_result(from_base(text, *base, alphabet));
}

extern "C" TARVO_EXPORT char* convertto33(const int* n)
{
    if (!n) return nullptr;
    return to_base(*n, 33, kBase33Alphabet);
}

extern "C" TARVO_EXPORT int* convertfrom33(const char* text)
{
    if (!text) return nullptr;
    return tarvo::int_result(from_base(text, 33, kBase33Alphabet));
}

// Empty for n <= 0 and for n above 200000; 4000 and more give a run of "M".
extern "C" TARVO_EXPORT char* arabic2roman(const int* n)
{
    if (!n) return nullptr;
    tarvo::TextBuilder out;
    if (!out.ok()) return nullptr;
    int rest = *n;
    if (rest <= kLargestRoman) {
        for (int i = 12; i >= 0; --i) {
            while (rest >= ArabicTab[i]) {
                out.append(RomanTab[i]);
                rest -= ArabicTab[i];
            }
        }
    }
    return out.release();
}

// -1 when any character is not a Roman digit (blanks included); the empty text is 0.
extern "C" TARVO_EXPORT int* roman2arabic(const char* text)
{
    if (!text) return nullptr;
    return tarvo::int_result(from_roman(text));
}

// Lower-case hexadecimal of the 32-bit pattern in at least |width| characters, padded with "0":
// on the left for a positive width, on the right for a negative one (the C library left-aligns,
// and its trailing blanks become "0" too: 255 with width -4 is "ff00"). A width whose text could
// not fit a text result is refused with NULL.
extern "C" TARVO_EXPORT char* inttohex(const int* n, const int* width)
{
    if (tarvo::any_null(n, width)) return nullptr;
    const long long w = *width;
    if (w > static_cast<long long>(tarvo::kMaxText) || -w > static_cast<long long>(tarvo::kMaxText)) return nullptr;
    char* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    std::snprintf(block, tarvo::kResultSize, "%*x", *width, static_cast<unsigned>(*n));
    for (char* p = block; *p; ++p)
        if (*p == ' ') *p = '0';
    return block;
}

// Only the last eight digits survive; letters up to "Z" count 10 to 35, anything else 0.
extern "C" TARVO_EXPORT int* hextoint(const char* text)
{
    if (!text) return nullptr;
    std::uint32_t v = 0;
    for (const char* p = text; *p; ++p) v = (v << 4) + static_cast<std::uint32_t>(hex_digit_value(*p));
    return tarvo::int_result(static_cast<int>(v));
}

extern "C" TARVO_EXPORT double* time2dectime(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::double_result(ts->timestamp_time / msec_in_day * 24);
}

// Decimal hours to a time of day: 12.345 is 12:20:42. Hours outside 0 <= x < 24 give NULL.
extern "C" TARVO_EXPORT ISC_TIME* dectime2time(const double* x)
{
    if (!x || !within_day(*x)) return nullptr;
    const double h = std::trunc(*x);
    const double m_raw = (*x - h) * 60;
    const double m = std::trunc(m_raw);
    const long double seconds = ((static_cast<long double>(*x) - h) * 60 - m) * 60;
    const double s = intern_zahlrunden(static_cast<double>(seconds), 0);
    return tarvo::time_result(time_of_day(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s)));
}

// Industrial hours: the minutes as hundredths of an hour, half a minute and more counting as the
// next minute; 8:31:00 is 8.51 and 23:59:30 is 24.0.
extern "C" TARVO_EXPORT double* time2indtime(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    const std::tm f = tarvo::decode(*ts);
    int minutes = f.tm_min;
    if (f.tm_sec > 29) ++minutes;
    const double u = std::trunc(minutes / 0.6);
    return tarvo::double_result(intern_zahlrunden(f.tm_hour + u / 100, 2));
}

// Industrial hours back to a time of day, whole minutes: 8.51 is 08:31:00. Hours outside
// 0 <= x < 24 give NULL.
extern "C" TARVO_EXPORT ISC_TIME* indtime2time(const double* x)
{
    if (!x || !within_day(*x)) return nullptr;
    const double h = std::trunc(*x);
    const double product = (*x - h) * 60;
    const double m = intern_zahlrunden(product, 0);
    return tarvo::time_result(time_of_day(static_cast<int>(h), static_cast<int>(m), 0));
}
