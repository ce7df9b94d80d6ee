// Numbers as text: fixed point, fixed point with chosen separators, currency amounts, a value with
// its unit, and a number spelled digit by digit in words.
//
// Every number is formatted by the C library in the C locale (the library never sets a locale, so
// the decimal point is '.'), into working texts large enough for any double: no place count or
// magnitude can make a text run past its buffer. A result that would not fit the 32767 bytes of a
// text result is refused with SQL NULL rather than cut, so that no caller reads a number whose
// digits are silently missing.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/languages.h"
#include "tarvo/rounding.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// "%.*f" of x: the whole text, however long, or nothing when it would not fit a text result.
bool format_fixed(std::string& out, double x, int places)
{
    // Every decimal is one character: a larger place count cannot fit, and is not handed to the
    // C library, which would size its own work space by it.
    if (places > static_cast<int>(tarvo::kMaxText)) return false;
    char small[512];
    const int n = std::snprintf(small, sizeof small, "%.*f", places, x);
    if (n < 0 || static_cast<std::size_t>(n) > tarvo::kMaxText) return false;
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
        return true;
    }
    out.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), "%.*f", places, x);
    out.resize(static_cast<std::size_t>(n));
    return true;
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Copies the formatted number, the decimal point replaced by the whole dec text and the thousands
// text after every integer digit that still has a positive multiple of three integer digits
// after it. The sign is not a digit and never gets a separator.
char* decorate(std::string_view number, std::string_view dec, std::string_view thou)
{
    std::size_t integer_digits = 0;
    for (char c : number) {
        if (c == '.' || c == ',') break;
        if (is_digit(c)) ++integer_digits;
    }
    std::string out;
    out.reserve(number.size() + dec.size() + (integer_digits / 3) * thou.size());
    std::size_t seen = 0;
    bool in_fraction = false;
    for (char c : number) {
        if (c == '.' || c == ',') {
            out.append(dec);
            in_fraction = true;
            continue;
        }
        out.push_back(c);
        if (!in_fraction && is_digit(c)) {
            ++seen;
            const std::size_t after = integer_digits - seen;
            if (!thou.empty() && after > 0 && after % 3 == 0) out.append(thou);
        }
    }
    if (out.size() > tarvo::kMaxText) return nullptr;
    return tarvo::text_result(out);
}

// A bounded format straight into a result block; the formats used here cannot exceed it (a
// double prints at most 309 integer digits).
template <class... A>
char* formatted(std::size_t limit, const char* format, A... args) noexcept
{
    char* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    std::snprintf(block, limit, format, args...);
    return block;
}

}  // namespace

// The C library rounds the binary value (2.675 gives "2.67"); a negative place count behaves as an
// omitted precision (six decimals).
extern "C" TARVO_EXPORT char* fixedpoint(const double* x, const int* places)
{
    if (tarvo::any_null(x, places)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        std::string text;
        if (!format_fixed(text, *x, *places)) return nullptr;
        return tarvo::text_result(text);
    });
}

// Rounded commercially first (so 2.675 with 2 places gives "2,68"); a negative place count rounds
// to tens, hundreds and so on and prints no decimals.
extern "C" TARVO_EXPORT char* fixedpointlang(const double* x, const int* places, const char* dec, const char* thou)
{
    if (tarvo::any_null(x, places, dec, thou)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const double v = intern_zahlrunden(*x, *places);
        std::string text;
        if (!format_fixed(text, v, *places < 0 ? 0 : *places)) return nullptr;
        return decorate(text, dec, thou);
    });
}

extern "C" TARVO_EXPORT char* euroval(const double* x)
{
    if (!x) return nullptr;
    return formatted(tarvo::kResultSize, "%.2f EUR", *x);
}

extern "C" TARVO_EXPORT char* dollarval(const double* x)
{
    if (!x) return nullptr;
    return formatted(tarvo::kResultSize, "$%.2f", *x);
}

// The number, one blank and the unit, cut at 33 characters.
extern "C" TARVO_EXPORT char* inputval(const double* x, const char* unit)
{
    if (tarvo::any_null(x, unit)) return nullptr;
    return formatted(34, "%.2f %s", *x, unit);
}

// The digits of x one by one in words of the language, the decimal point as that language's word
// for it, joined by "-" and framed by "***": 12.5 with 1 place in "uk" is
// "***one-two-dot-five***". Decimals beyond the place count (clamped to 0 ... 10) are cut, not
// rounded. The digit words have no word for a minus sign, and an amount spelled without its sign
// would state the wrong amount, so a negative x gives SQL NULL; -0.0 is spelled as zero.
extern "C" TARVO_EXPORT char* numinwords(const double* x, const int* places, const char* lang)
{
    if (tarvo::any_null(x, places, lang)) return nullptr;
    const int p = *places < 0 ? 0 : (*places > 10 ? 10 : *places);
    const int language = decode_language(lang);
    if (language < 0) return tarvo::text_result(tarvo::kUnknownLanguage);
    if (*x < 0) return nullptr;

    // Any double with ten decimals fits: at most 309 integer digits, the point and 10 decimals.
    char text[400];
    const double value = *x == 0 ? 0.0 : *x;
    int n = std::snprintf(text, sizeof text, "%.10f", value);
    if (n < 0) return nullptr;
    if (static_cast<std::size_t>(n) >= sizeof text) n = static_cast<int>(sizeof text) - 1;
    std::string_view cut(text, static_cast<std::size_t>(n));
    const std::size_t point = cut.find_first_of(".,");
    if (point != std::string_view::npos) cut = cut.substr(0, p == 0 ? point : point + 1 + p);

    // At most 321 characters of at most 12 bytes each: far below the 32767 of the result.
    tarvo::TextBuilder out;
    if (!out.ok()) return nullptr;
    out.append("***");
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const char c = cut[i];
        if (is_digit(c)) out.append(tarvo::digit_word(language, c));
        else if (c == '.' || c == ',') out.append(tarvo::decimal_word(language));
        if (i + 1 < cut.size()) out.append('-');
    }
    out.append("***");
    return out.release();
}
