// UTF-8 search and comparison in texts, words and line wrapping, case mapping, keeping and
// removing units, symbol translation and the Cyrillic-to-Latin transliteration. White space is
// ICU's u_isspace, letters and digits ICU's u_isalnum, each asked of a single UTF-16 unit.
#include "tarvo/byte_scan.h"
#include "tarvo/entry_points.h"
#include "tarvo/search.h"
#include "tarvo/utf8.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

using tarvo::Units;
using tarvo::UnitsView;

namespace tarvo {
namespace {

bool is_space(char16_t unit) noexcept { return u_isspace(unit); }

// Position of the first occurrence of pattern in text (an empty pattern is found at 0), or -1.
int find_first(const Units& text, const Units& pattern)
{
    const std::size_t hit = ExactUnitFinder(pattern).find(text);
    return hit == UnitsView::npos ? -1 : static_cast<int>(hit);
}

// Membership of units in a set of units: a plain scan for short sets, a bit per unit otherwise.
class UnitSet {
public:
    explicit UnitSet(UnitsView set) : set_(set)
    {
        if (set.size() > kScanLimit) {
            bits_ = std::make_unique<std::bitset<65536>>();
            for (const char16_t c : set) bits_->set(c);
        }
    }
    bool contains(char16_t c) const noexcept
    {
        return bits_ ? bits_->test(c) : set_.find(c) != UnitsView::npos;
    }

private:
    static constexpr std::size_t kScanLimit = 16;
    UnitsView set_;
    std::unique_ptr<std::bitset<65536>> bits_;
};

// Every unit from U+0400 to U+052F and its Latin replacement, in code-point order.
constexpr std::size_t kCyrillicFirst = 0x0400;
constexpr std::size_t kCyrillicCount = 304;

constexpr std::array<char16_t, kCyrillicCount> make_cyrillic_latin()
{
    std::array<char16_t, kCyrillicCount> t{};
    for (auto& c : t) c = u' ';   // every code point without a Latin letter of its own
    auto put = [&t](std::size_t first, std::u16string_view latin) {
        for (std::size_t i = 0; i < latin.size(); ++i) t[first - kCyrillicFirst + i] = latin[i];
    };
    // U+0400-U+040F: Ѐ Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ѝ Ў Џ
    put(0x0400, u" \u00CB\u0110 \u00CA \u00CC\u00CFJ\u01C8\u01CB\u0106   \u01C5");
    // U+0410-U+042F: А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
    put(0x0410, u"ABVGDE\u017DZIJKLMNOPRSTUFHC\u010C\u0160\u015C\u02BAY\u02B9\u00C8\u00DB\u00C2");
    // U+0430-U+044F: а … я
    put(0x0430, u"abvgde\u017Ezijklmnoprstufhc\u010D\u0161\u015D\u02BAy\u02B9\u00E8\u00FB\u00E2");
    // U+0450-U+045F: ѐ ё ђ ѓ є ѕ і ї ј љ њ ћ ќ ѝ ў џ
    put(0x0450, u" \u00EB\u0111 \u00EA \u00EC\u00EFj\u01C9\u01CC\u0107   \u01C6");
    // U+0490 Ґ, U+0491 ґ
    put(0x0490, u"Gg");
    return t;
}

}  // namespace

constexpr std::array<char16_t, kCyrillicCount> cyrillic_latin = make_cyrillic_latin();

}  // namespace tarvo

namespace {

template <class F>
auto with_units(const char* s, F&& body)
{
    return tarvo::guarded([&]() -> decltype(body(std::declval<Units&>())) {
        auto u = tarvo::utf82uchar(s);
        if (!u) return nullptr;
        return body(*u);
    });
}

template <class F>
auto with_units(const char* a, const char* b, F&& body)
{
    return tarvo::guarded([&]() -> decltype(body(std::declval<Units&>(), std::declval<Units&>())) {
        auto ua = tarvo::utf82uchar(a);
        auto ub = tarvo::utf82uchar(b);
        if (!ua || !ub) return nullptr;
        return body(*ua, *ub);
    });
}

// Simple (one unit to one unit) case mapping; a mapping that would leave the unit's plane keeps
// the unit.
char16_t map_unit(char16_t c, UChar32 (*map)(UChar32)) noexcept
{
    const UChar32 m = map(c);
    return m >= 0 && m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

using FullCaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Full case mapping of the root locale; the mapped text may be longer than the original.
char* full_case(const char* s, FullCaseMap map)
{
    return with_units(s, [map](Units& u) -> char* {
        Units out(u.size() + 16, u'\0');
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = map(out.data(), static_cast<int32_t>(out.size()), u.data(), static_cast<int32_t>(u.size()), "",
                        &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(n), u'\0');
            err = U_ZERO_ERROR;
            n = map(out.data(), static_cast<int32_t>(out.size()), u.data(), static_cast<int32_t>(u.size()), "", &err);
        }
        if (U_FAILURE(err) || n < 0) return nullptr;
        out.resize(std::min(static_cast<std::size_t>(n), out.size()));
        return tarvo::uchar2utf8_result(out);
    });
}

// The common case of texts whose characters all lie in U+0000-U+00FF (ASCII and the Latin-1
// letters), mapped straight from UTF-8 to UTF-8 in the result block without the round trip through
// UTF-16. Each of these characters maps on its own in the root locale (no mapping among them looks
// at its neighbours), so the table, filled once from ICU's own full mapping of each character,
// gives exactly what mapping the whole text gives ('ß' upper is 'SS', 'ÿ' upper is U+0178).
struct MappedChar {
    char bytes[7];
    unsigned char size;
};
struct Latin1CaseTables {
    std::array<MappedChar, 256> upper, lower;
};

std::array<MappedChar, 256> latin1_table(FullCaseMap map) noexcept
{
    std::array<MappedChar, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const UChar in[1] = {static_cast<UChar>(c)};
        UChar out[8];
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = map(out, 8, in, 1, "", &err);
        int32_t bytes = 0;
        if (U_SUCCESS(err) && n > 0 && n <= 8)
            u_strToUTF8(t[c].bytes, static_cast<int32_t>(sizeof t[c].bytes), &bytes, out, n, &err);
        // A character ICU could not map here (never expected) is left to the general path.
        t[c].size = U_SUCCESS(err) && bytes > 0 && bytes <= static_cast<int32_t>(sizeof t[c].bytes)
                        ? static_cast<unsigned char>(bytes)
                        : 0;
    }
    return t;
}

const Latin1CaseTables& latin1_case_tables() noexcept
{
    static const Latin1CaseTables tables{latin1_table(&u_strToUpper), latin1_table(&u_strToLower)};
    return tables;
}

// The mapped text in a result block, or nullptr when s has a character beyond U+00FF, is not
// well-formed UTF-8 or maps to more than a u_ text result carries: the general path then decides
// (and cuts after the last whole character), so every answer is the one that path gives.
// Its two loops are short and hot; aligning the function keeps their speed from depending on
// where the code before it happens to end (measured: up to 10 % on Latin-1 text).
[[gnu::aligned(64)]] char* latin1_case(const char* s, const std::array<MappedChar, 256>& map) noexcept
{
    std::size_t need = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    for (const unsigned char* q = p; *q; ++q) {
        unsigned c = *q;
        if (c >= 0x80) {
            if ((c != 0xC2 && c != 0xC3) || (q[1] & 0xC0) != 0x80) return nullptr;
            c = ((c & 0x1F) << 6) | (q[1] & 0x3F);
            ++q;
        }
        if (!map[c].size) return nullptr;
        need += map[c].size;
        if (need > tarvo::kMaxUtf8Text) return nullptr;
    }
    auto* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    char* out = block;
    for (const unsigned char* q = p; *q; ++q) {
        unsigned c = *q;
        if (c >= 0x80) {
            c = ((c & 0x1F) << 6) | (q[1] & 0x3F);
            ++q;
        }
        const MappedChar& m = map[c];
        if (m.size == 1) {
            *out++ = m.bytes[0];
        } else {
            std::memcpy(out, m.bytes, m.size);
            out += m.size;
        }
    }
    *out = '\0';
    return block;
}

// A text that is ASCII throughout, mapped 16 bytes a step into a result block; nullptr when s
// holds any byte at or above 0x80 (or is longer than a u_ text result carries), which leaves it to
// the paths above. ASCII letters map one to one in the root locale, so this gives what they give;
// only a whole text qualifies, since ICU's lower-casing of a capital sigma looks at the letters
// around it, ASCII ones included. A text that is not ASCII throughout pays only for the scan up to
// its first such byte: the text is measured a window at a time, so a long text whose first
// character is not ASCII is not measured in full for nothing.
[[gnu::noinline]] char* ascii_case_text(const char* s, bool to_upper) noexcept
{
    constexpr std::size_t kWindow = 256;
    std::size_t len = 0;
    for (;;) {
        const std::size_t n = strnlen(s + len, kWindow);
        if (tarvo::ascii_prefix({s + len, n}) != n) return nullptr;
        len += n;
        if (n < kWindow) break;
        if (len > tarvo::kMaxUtf8Text) return nullptr;
    }
    if (len > tarvo::kMaxUtf8Text) return nullptr;
    auto* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    tarvo::ascii_case(block, s, len, to_upper);
    block[len] = '\0';
    return block;
}

struct SymbolAt {
    char16_t unit;
    std::size_t pos;
};

char* strip(const char* s, const char* set, bool keep_members)
{
    return with_units(s, set, [keep_members](Units& u, Units& members) {
        const tarvo::UnitSet in_set(members);
        Units out;
        out.reserve(u.size());
        for (const char16_t c : u)
            if (in_set.contains(c) == keep_members) out.push_back(c);
        return tarvo::uchar2utf8_result(out);
    });
}

}  // namespace

extern "C" TARVO_EXPORT int* u_substr(const char* s, const char* pattern)
{
    if (tarvo::any_null(s, pattern)) return nullptr;
    return with_units(s, pattern, [](Units& u, Units& p) -> int* {
        const int pos = tarvo::find_first(u, p);
        return pos < 0 ? nullptr : tarvo::int_result(pos);
    });
}

extern "C" TARVO_EXPORT int* u_rstrcmp(const char* a, const char* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return with_units(a, b, [](Units& ua, Units& ub) {
        return tarvo::int_result(u_strcmpCodePointOrder(ua.c_str(), ub.c_str()));
    });
}

extern "C" TARVO_EXPORT char* u_findword(const char* s, const int* pos)
{
    if (tarvo::any_null(s, pos)) return nullptr;
    return with_units(s, [&](Units& u) -> char* {
        std::size_t i = static_cast<std::size_t>(std::max(*pos, 0));
        if (i >= u.size()) return nullptr;
        while (i < u.size() && tarvo::is_space(u[i])) ++i;
        std::size_t end = i;
        while (end < u.size() && !tarvo::is_space(u[end])) ++end;
        return tarvo::uchar2utf8_result(UnitsView(u).substr(i, end - i));
    });
}

// One line of at most width units from start. When more text follows, the line ends before the
// last white-space unit of the window or the unit right after it; a word longer than the window
// is broken hard.
extern "C" TARVO_EXPORT char* u_linewrap(const char* s, const int* start, const int* width)
{
    if (tarvo::any_null(s, start, width)) return nullptr;
    return with_units(s, [&](Units& u) {
        const std::size_t len = u.size();
        const std::size_t from = std::min(static_cast<std::size_t>(std::max(*start, 0)), len);
        const std::size_t n = std::min(static_cast<std::size_t>(std::max(*width, 0)), len - from);
        const std::size_t e = from + n;
        const UnitsView text(u);
        if (e == len || n == 0) return tarvo::uchar2utf8_result(text.substr(from, n));
        for (std::size_t b = e; b > from; --b)
            if (tarvo::is_space(u[b])) return tarvo::uchar2utf8_result(text.substr(from, b - from));
        return tarvo::uchar2utf8_result(text.substr(from, n));
    });
}

extern "C" TARVO_EXPORT char* u_propercase(const char* s)
{
    if (!s) return nullptr;
    return with_units(s, [](Units& u) {
        bool word_start = true;
        for (char16_t& c : u) {
            if (c < 0x80) {   // ASCII, the bulk of most texts, without a call into ICU
                const bool upper = c >= u'A' && c <= u'Z', lower = c >= u'a' && c <= u'z';
                if (upper || lower || (c >= u'0' && c <= u'9')) {
                    if (word_start ? lower : upper) c ^= 0x20;
                    word_start = false;
                } else {
                    word_start = true;
                }
            } else if (u_isalnum(c)) {
                c = map_unit(c, word_start ? &u_toupper : &u_tolower);
                word_start = false;
            } else {
                word_start = true;
            }
        }
        return tarvo::uchar2utf8_result(u);
    });
}

extern "C" TARVO_EXPORT char* u_upper(const char* s)
{
    if (!s) return nullptr;
    if (char* r = ascii_case_text(s, true)) return r;
    if (char* r = latin1_case(s, latin1_case_tables().upper)) return r;
    return full_case(s, &u_strToUpper);
}

extern "C" TARVO_EXPORT char* u_lower(const char* s)
{
    if (!s) return nullptr;
    if (char* r = ascii_case_text(s, false)) return r;
    if (char* r = latin1_case(s, latin1_case_tables().lower)) return r;
    return full_case(s, &u_strToLower);
}

extern "C" TARVO_EXPORT char* u_stripstring(const char* s, const char* set)
{
    if (tarvo::any_null(s, set)) return nullptr;
    return strip(s, set, false);
}

extern "C" TARVO_EXPORT char* u_stripstringhold(const char* s, const char* set)
{
    if (tarvo::any_null(s, set)) return nullptr;
    return strip(s, set, true);
}

// Each unit found in from becomes the unit at the same position in to (its first occurrence in
// from counts). Surrogate units never match: from holds them only as parts of pairs, and ICU's
// u_strchr finds a surrogate only where it stands alone.
extern "C" TARVO_EXPORT char* u_convertsymbols(const char* s, const char* from, const char* to)
{
    if (tarvo::any_null(s, from, to)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        auto u = tarvo::utf82uchar(s);
        const auto f = tarvo::utf82uchar(from);
        const auto t = tarvo::utf82uchar(to);
        if (!u || !f || !t || t->size() < f->size()) return nullptr;
        if (f->size() <= 16) {
            for (char16_t& c : *u)
                if (const UChar* hit = u_strchr(f->c_str(), c)) c = (*t)[static_cast<std::size_t>(hit - f->c_str())];
        } else {
            // A table of (unit, position) sorted by unit, then position, for a long from: the
            // first entry of a unit is its first occurrence.
            std::vector<SymbolAt> table;
            table.reserve(f->size());
            for (std::size_t k = 0; k < f->size(); ++k)
                if (!U16_IS_SURROGATE((*f)[k])) table.push_back({(*f)[k], k});
            std::sort(table.begin(), table.end(), [](const SymbolAt& a, const SymbolAt& b) {
                return a.unit != b.unit ? a.unit < b.unit : a.pos < b.pos;
            });
            for (char16_t& c : *u) {
                const auto it = std::lower_bound(table.begin(), table.end(), c,
                                                 [](const SymbolAt& e, char16_t v) { return e.unit < v; });
                if (it != table.end() && it->unit == c) c = (*t)[it->pos];
            }
        }
        return tarvo::uchar2utf8_result(*u);
    });
}

extern "C" TARVO_EXPORT char* u_cyrillic_latin(const char* s)
{
    if (!s) return nullptr;
    return with_units(s, [](Units& u) {
        for (char16_t& c : u)
            if (c >= tarvo::kCyrillicFirst && c < tarvo::kCyrillicFirst + tarvo::kCyrillicCount)
                c = tarvo::cyrillic_latin[c - tarvo::kCyrillicFirst];
        return tarvo::uchar2utf8_result(u);
    });
}
