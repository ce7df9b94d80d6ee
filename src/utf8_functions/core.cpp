// The UTF-8 string core: length and unit codes, substrings, removal and insertion, reversal,
// collapsing runs, padding, two fixed no-break spaces and a euro amount. Every position and
// length counts UTF-16 code units.
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <unicode/ustdio.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

using tarvo::Units;
using tarvo::UnitsView;

namespace {

// The text of one unit; the unit 0 gives the empty text.
char* one_unit(unsigned value) noexcept
{
    const char16_t unit = static_cast<char16_t>(value & 0xFFFFu);
    if (unit == 0) return tarvo::uchar2utf8_result(UnitsView());
    return tarvo::uchar2utf8_result(UnitsView(&unit, 1));
}

char16_t first_unit(const Units& u) noexcept { return u.empty() ? char16_t(0) : u[0]; }

// Converts a text argument and hands it to body; ill-formed UTF-8 gives SQL NULL.
template <class F>
auto with_units(const char* s, F&& body, int max = -1)
{
    return tarvo::guarded([&]() -> decltype(body(std::declval<Units&>())) {
        auto u = tarvo::utf82uchar(s, max);
        if (!u) return nullptr;
        return body(*u);
    });
}

}  // namespace

// ICU counts the units without writing them (a conversion into no buffer), with the same check of
// the UTF-8 as every other conversion, so the count needs neither the heap nor a copy.
extern "C" TARVO_EXPORT int* u_stringlength(const char* s)
{
    if (!s) return nullptr;
    const std::size_t bytes = std::strlen(s);
    if (bytes > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    int32_t length = -1;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, s, static_cast<int32_t>(bytes), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR || err == U_STRING_NOT_TERMINATED_WARNING) err = U_ZERO_ERROR;
    if (U_FAILURE(err) || length < 0) return nullptr;   // ill-formed UTF-8
    return tarvo::int_result(static_cast<int>(length));
}

extern "C" TARVO_EXPORT int* u_ord(const char* s)
{
    if (!s) return nullptr;
    return with_units(s, [](Units& u) { return tarvo::int_result(first_unit(u)); });
}

extern "C" TARVO_EXPORT char* u_character(const int* n)
{
    if (!n) return nullptr;
    return one_unit(static_cast<unsigned>(*n));
}

extern "C" TARVO_EXPORT char* u_successor(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return with_units(s, [&](Units& u) { return one_unit(first_unit(u) + static_cast<unsigned>(*n)); });
}

extern "C" TARVO_EXPORT char* u_predecessor(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return with_units(s, [&](Units& u) { return one_unit(first_unit(u) - static_cast<unsigned>(*n)); });
}

extern "C" TARVO_EXPORT char* u_nbsp() { return tarvo::text_result("\xC2\xA0"); }
extern "C" TARVO_EXPORT char* u_nnbsp() { return tarvo::text_result("\xE2\x80\xAF"); }

extern "C" TARVO_EXPORT char* u_left(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return with_units(s, [](Units& u) { return tarvo::uchar2utf8_result(u); }, std::max(*n, 0));
}

extern "C" TARVO_EXPORT char* u_right(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return with_units(s, [&](Units& u) {
        const std::size_t k = std::min(static_cast<std::size_t>(std::max(*n, 0)), u.size());
        return tarvo::uchar2utf8_result(UnitsView(u).substr(u.size() - k));
    });
}

extern "C" TARVO_EXPORT char* u_mid(const char* s, const int* start, const int* count)
{
    if (tarvo::any_null(s, start, count)) return nullptr;
    return with_units(s, [&](Units& u) {
        if (*start < 0 || *count <= 0 || static_cast<std::size_t>(*start) >= u.size())
            return tarvo::uchar2utf8_result(UnitsView());
        return tarvo::uchar2utf8_result(UnitsView(u).substr(static_cast<std::size_t>(*start),
                                                            static_cast<std::size_t>(*count)));
    });
}

// Reverses the units, except that a surrogate pair stays in its order: reversed, its two halves
// would be two unpaired units without a UTF-8 form, and the character would be lost.
extern "C" TARVO_EXPORT char* u_reverse(const char* s)
{
    if (!s) return nullptr;
    return with_units(s, [](Units& u) {
        std::reverse(u.begin(), u.end());
        for (std::size_t i = 0; i + 1 < u.size(); ++i)
            if (U16_IS_TRAIL(u[i]) && U16_IS_LEAD(u[i + 1])) std::swap(u[i], u[i + 1]), ++i;
        return tarvo::uchar2utf8_result(u);
    });
}

extern "C" TARVO_EXPORT char* u_strrm(const char* s, const int* pos)
{
    if (tarvo::any_null(s, pos)) return nullptr;
    return with_units(s, [&](Units& u) -> char* {
        if (u.empty()) return nullptr;
        if (*pos >= 0 && static_cast<std::size_t>(*pos) < u.size()) u.erase(static_cast<std::size_t>(*pos), 1);
        return tarvo::uchar2utf8_result(u);
    });
}

// The first k units (k = start - 1 within the text), all of ins, then the text from k + count.
// A negative count repeats units before the insertion point after ins; a count so negative that
// the tail would begin before the text starts the tail at the first unit.
extern "C" TARVO_EXPORT char* u_strstuff(const char* s, const int* start, const int* count, const char* ins)
{
    if (tarvo::any_null(s, start, count, ins)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const auto u = tarvo::utf82uchar(s);
        const auto i = tarvo::utf82uchar(ins);
        if (!u || !i) return nullptr;
        const long long len = static_cast<long long>(u->size());
        const long long k = std::clamp(static_cast<long long>(*start) - 1, 0LL, len);
        const long long tail = std::max(0LL, std::min(len, k + *count));
        Units out;
        tarvo::append_capped(out, UnitsView(*u).substr(0, static_cast<std::size_t>(k)));
        tarvo::append_capped(out, *i);
        tarvo::append_capped(out, UnitsView(*u).substr(static_cast<std::size_t>(tail)));
        return tarvo::uchar2utf8_result(out);
    });
}

extern "C" TARVO_EXPORT char* u_repeattrim(const char* s, const char* c)
{
    if (tarvo::any_null(s, c)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const auto u = tarvo::utf82uchar(s);
        const auto cu = tarvo::utf82uchar(c);
        if (!u || !cu || cu->empty()) return nullptr;
        const char16_t run = (*cu)[0];
        Units out;
        out.reserve(u->size());
        for (const char16_t unit : *u)
            if (unit != run || out.empty() || out.back() != run) out.push_back(unit);
        return tarvo::uchar2utf8_result(out);
    });
}

namespace {

enum class Side { left, right, center };

char* pad(const char* s, const char* pad_text, int width, Side side)
{
    return tarvo::guarded([&]() -> char* {
        const auto u = tarvo::utf82uchar(s);
        const auto p = tarvo::utf82uchar(pad_text);
        if (!u || !p) return nullptr;
        const long long d = static_cast<long long>(width) - static_cast<long long>(u->size());
        if (d <= 0 || p->empty()) return tarvo::uchar2utf8_result(*u);
        // Each side is filled from the pad's first unit and cut at the side's far end (next to
        // the text on the left, at the edge on the right).
        const long long before = side == Side::right ? 0 : side == Side::left ? d : (d + 1) / 2;
        const long long after = d - before;
        Units out;
        tarvo::append_cycled(out, *p, before);
        tarvo::append_capped(out, *u);
        tarvo::append_cycled(out, *p, after);
        return tarvo::uchar2utf8_result(out);
    });
}

}  // namespace

extern "C" TARVO_EXPORT char* u_padleft(const char* s, const char* p, const int* width)
{
    if (tarvo::any_null(s, p, width)) return nullptr;
    return pad(s, p, *width, Side::left);
}

extern "C" TARVO_EXPORT char* u_padright(const char* s, const char* p, const int* width)
{
    if (tarvo::any_null(s, p, width)) return nullptr;
    return pad(s, p, *width, Side::right);
}

extern "C" TARVO_EXPORT char* u_padcenter(const char* s, const char* p, const int* width)
{
    if (tarvo::any_null(s, p, width)) return nullptr;
    return pad(s, p, *width, Side::center);
}

// Two decimals with a full stop, a space and the euro sign. The buffer holds the longest text a
// double can give in this form (about 310 digits), so a large amount is never cut off before
// its sign.
extern "C" TARVO_EXPORT char* u_euroval(const double* amount)
{
    if (!amount) return nullptr;
    UChar buf[400];
    const int32_t n = u_snprintf(buf, 399, "%.2f %C", *amount, static_cast<UChar>(0x20AC));
    if (n < 0) return nullptr;
    return tarvo::uchar2utf8_result(UnitsView(buf, static_cast<std::size_t>(std::min(n, 399))));
}
