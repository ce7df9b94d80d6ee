// Numbers as text with a format from the query, and structured pieces of texts: digits, masked
// telephone numbers, the domain of a mail address.
//
// The formats of inttostr and floattostr come from SQL, so they are checked before the C library's
// formatter sees them. A format is accepted when it is literal text and '%%' around exactly one
// conversion: '%', flags from "+- #0", a width of digits, optionally '.' and a precision of digits,
// and one conversion character of the kinds the function takes. floattostr also takes a format
// without any conversion. Any other format (a second conversion, '*', a length modifier, %s, %n,
// %p, a format that ends inside a conversion) never reaches the formatter: the result is NULL.
// A width or precision above 32767 counts as 32767, and the formatted text is cut at 32767 bytes.
#include "tarvo/entry_points.h"
#include "tarvo/strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using tarvo::text_of;

namespace tarvo {
namespace {

enum class Conversion { Integer, Unsigned, Char, Floating };

struct ParsedFormat {
    std::string safe;       // the format as it goes to the formatter, width and precision held
    bool has_conversion = false;
    Conversion kind = Conversion::Integer;
};

// A width or precision above kMaxText counts as kMaxText: the result cannot hold more, and the
// formatter is never asked to pad or expand a field to millions of bytes.
constexpr unsigned long kMaxField = kMaxText;

// Reads a run of digits as a number, held at cap; false when there is no digit.
bool read_number(std::string_view f, std::size_t& i, unsigned long cap, unsigned long& value) noexcept
{
    value = 0;
    const std::size_t begin = i;
    while (i < f.size() && is_digit(f[i])) {
        if (value < cap) value = value * 10 + static_cast<unsigned long>(f[i] - '0');
        ++i;
    }
    if (value > cap) value = cap;
    return i > begin;
}

// Decimal digits of a held width or precision. (std::to_string would drag a weak digit table of the
// C++ library into the module's exported symbols.)
void append_number(std::string& out, unsigned long v)
{
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) out.push_back(digits[--n]);
}

std::optional<ParsedFormat> parse_format(std::string_view f, std::string_view conversions)
{
    ParsedFormat out;
    out.safe.reserve(f.size() + 16);
    for (std::size_t i = 0; i < f.size();) {
        if (f[i] != '%') {
            out.safe.push_back(f[i++]);
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out.safe.append("%%");
            i += 2;
            continue;
        }
        if (out.has_conversion) return std::nullopt;   // a second conversion would read a missing argument
        out.safe.push_back(f[i++]);
        while (i < f.size() && f[i] && std::strchr("+- #0", f[i])) out.safe.push_back(f[i++]);
        unsigned long number = 0;
        if (read_number(f, i, kMaxField, number)) append_number(out.safe, number);
        if (i < f.size() && f[i] == '.') {
            ++i;
            read_number(f, i, kMaxField, number);   // '.' alone is precision 0
            out.safe.push_back('.');
            append_number(out.safe, number);
        }
        if (i >= f.size() || !f[i] || conversions.find(f[i]) == std::string_view::npos) return std::nullopt;
        const char c = f[i];
        out.kind = std::strchr("di", c)       ? Conversion::Integer
                   : std::strchr("ouxX", c)   ? Conversion::Unsigned
                   : c == 'c'                 ? Conversion::Char
                                              : Conversion::Floating;
        out.has_conversion = true;
        out.safe.push_back(f[i++]);
    }
    return out;
}

// Formats into a result block; the formatter writes at most kMaxText bytes and the terminator.
template <class T>
char* formatted(const std::string& format, T value) noexcept
{
    auto* block = static_cast<char*>(result_block());
    if (!block) return nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(block, kResultSize, format.c_str(), value);
#pragma GCC diagnostic pop
    // The checked formats leave the C library no way to fail; should it all the same, the block
    // (which cannot be handed back to the server's allocator) carries an empty text.
    if (n < 0) block[0] = '\0';
    return block;
}

char* format_int(const ParsedFormat& f, int n) noexcept
{
    if (f.kind == Conversion::Unsigned) return formatted(f.safe, static_cast<unsigned>(n));
    return formatted(f.safe, n);
}

// The integer that "%.0f" would print (nearest, halves to even), held within the INTEGER range;
// NaN has no nearest integer and counts as 0.
int rounded_to_int(double x) noexcept
{
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace
}  // namespace tarvo

extern "C" TARVO_EXPORT char* inttostr(const int* n, const char* format)
{
    if (tarvo::any_null(n, format)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const auto f = tarvo::parse_format(text_of(format), "diouxXc");
        if (!f || !f->has_conversion) return nullptr;
        return tarvo::format_int(*f, *n);
    });
}

extern "C" TARVO_EXPORT char* floattostr(const double* x, const char* format)
{
    if (tarvo::any_null(x, format)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        if (!std::strchr(format, '%')) return tarvo::text_result(text_of(format));
        const auto f = tarvo::parse_format(text_of(format), "diouxXeEfFgG");
        if (!f) return nullptr;
        if (!f->has_conversion) return tarvo::formatted(f->safe, 0);
        if (f->kind == tarvo::Conversion::Floating) return tarvo::formatted(f->safe, *x);
        return tarvo::format_int(*f, tarvo::rounded_to_int(*x));
    });
}

extern "C" TARVO_EXPORT char* digits(const char* s)
{
    if (!s) return nullptr;
    tarvo::ByteWriter out;
    for (const char* p = s; *p; ++p)
        if (tarvo::is_digit(*p)) out.push(*p);
    return out.release();
}

// Digits, and a plus sign only as the very first kept byte; then the last n kept bytes become
// asterisks, or n asterisks when fewer were kept. A negative n masks nothing.
extern "C" TARVO_EXPORT char* telefonnr(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    tarvo::TextBuilder out;
    for (const char* p = s; *p; ++p)
        if (tarvo::is_digit(*p) || (*p == '+' && out.size() == 0)) out.append(*p);
    const std::size_t masked = *n > 0 ? static_cast<std::size_t>(*n) : 0;
    if (masked > out.size()) {
        out.truncate(0);
        out.append(masked, '*');
    } else if (masked > 0) {
        const std::size_t keep = out.size() - masked;
        out.truncate(keep);
        out.append(masked, '*');
    }
    return out.release();
}

extern "C" TARVO_EXPORT char* domainfromemail(const char* s)
{
    if (!s) return nullptr;
    const char* at = std::strchr(s, '@');
    if (!at) return tarvo::text_result({});
    std::string_view domain = text_of(at + 1);
    while (!domain.empty() && tarvo::is_space(domain.back())) domain.remove_suffix(1);
    return tarvo::text_result(domain);
}
