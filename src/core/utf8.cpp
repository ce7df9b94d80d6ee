// UTF-8 <-> UTF-16 through ICU: the one place where the u_ functions change encoding, and where
// the texts that ICU reads as more than characters (locale IDs, date patterns) are checked first.
#include "tarvo/utf8.h"

#include <unicode/locid.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <climits>
#include <cstdlib>

namespace tarvo {

std::optional<Units> utf82uchar(std::string_view text, int max)
{
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    // A UTF-8 text never needs more UTF-16 units than it has bytes, so one conversion into a
    // buffer of that size suffices (no separate length query).
    Units out(text.size(), u'\0');
    int32_t length = -1;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &err);
    if (U_FAILURE(err) || length < 0) return std::nullopt;   // ill-formed UTF-8
    out.resize(static_cast<std::size_t>(length));
    if (max >= 0 && out.size() > static_cast<std::size_t>(max)) out.resize(static_cast<std::size_t>(max));
    return out;
}

std::size_t units_fitting(UnitsView u, std::size_t max_bytes) noexcept
{
    std::size_t bytes = 0, i = 0;
    while (i < u.size()) {
        const char16_t c = u[i];
        std::size_t width = 3, step = 1;   // the BMP above U+07FF, and U+FFFD for a lone surrogate
        if (c < 0x80) width = 1;
        else if (c < 0x800) width = 2;
        else if (U16_IS_LEAD(c) && i + 1 < u.size() && U16_IS_TRAIL(u[i + 1])) width = 4, step = 2;
        if (bytes + width > max_bytes) break;
        bytes += width;
        i += step;
    }
    return i;
}

namespace {
// Converts into dest (capacity bytes); returns the byte count, or -1 when it does not fit.
int32_t to_utf8(char* dest, int32_t capacity, UnitsView u) noexcept
{
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(dest, capacity, &length, u.data(), static_cast<int32_t>(u.size()), kReplacementChar,
                       nullptr, &err);
    if (U_FAILURE(err)) return -1;
    return length;
}
}  // namespace

std::string uchar2utf8(UnitsView u)
{
    // Three bytes a unit is the most any unit (or half a pair) needs.
    std::string out(u.size() * 3, '\0');
    const int32_t n = to_utf8(out.data(), static_cast<int32_t>(out.size()), u);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

char* uchar2utf8_result(UnitsView u, std::size_t max_bytes) noexcept
{
    char* block = static_cast<char*>(result_block());
    if (!block) return nullptr;
    const auto limit = static_cast<int32_t>(max_bytes < kMaxText ? max_bytes : kMaxText);
    int32_t n = to_utf8(block, limit, u);
    if (n < 0) {
        // Too long for the declaration: keep the whole characters that fit.
        n = to_utf8(block, limit, u.substr(0, units_fitting(u, static_cast<std::size_t>(limit))));
        if (n < 0) n = 0;
    }
    block[n] = '\0';
    return block;
}

namespace {
// True when ICU's default locale is one it can work with. ICU derives it once from the server's
// environment (LC_ALL, LC_MESSAGES, LANG), and a value such as LC_ALL=aaaaaaaaaaaaaaaa gives a
// bogus one.
bool default_locale_usable() noexcept { return !icu::Locale::getDefault().isBogus(); }
}  // namespace

std::optional<DateFormatInput> date_format_input(const char* pattern, const char* locale)
{
    // udat_open builds icu::Locale(locale) from the ID; the same construction here sees what it
    // will see.
    if (locale && icu::Locale(locale).isBogus()) return std::nullopt;
    auto units = utf82uchar(pattern);
    if (!units) return std::nullopt;
    if (!locale && !default_locale_usable()) locale = "";   // "" is ICU's root locale
    return DateFormatInput{std::move(*units), locale};
}

void append_capped(Units& out, UnitsView s)
{
    if (out.size() >= kMaxUnits) return;
    out.append(s.substr(0, kMaxUnits - out.size()));
}

void append_capped(Units& out, char16_t unit)
{
    if (out.size() < kMaxUnits) out.push_back(unit);
}

void append_cycled(Units& out, UnitsView pad, long long count)
{
    if (pad.empty() || count <= 0 || out.size() >= kMaxUnits) return;
    const std::size_t room = kMaxUnits - out.size();
    const std::size_t n = static_cast<unsigned long long>(count) < room ? static_cast<std::size_t>(count) : room;
    const std::size_t base = out.size();
    out.resize(base + n);
    // One copy of the pad, then the filled part doubled: every copy starts at a multiple of the
    // pad's length, so the repetition stays aligned.
    std::size_t filled = pad.size() < n ? pad.size() : n;
    pad.copy(out.data() + base, filled);
    while (filled < n) {
        const std::size_t chunk = filled < n - filled ? filled : n - filled;
        std::char_traits<char16_t>::copy(out.data() + base + filled, out.data() + base, chunk);
        filled += chunk;
    }
}

}  // namespace tarvo
