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
#include <atomic>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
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

// Texts whose characters all lie in the Basic Multilingual Plane (every script of a modern
// language but a few historic ones and emoji) are mapped straight from UTF-8 to UTF-8 in the
// result block, without the round trip through UTF-16 and ICU, by a table of each character's
// mapping filled from ICU's own full mapping of that character alone. In the root locale a
// character's full mapping depends on its neighbours only for the capital sigma's lower case: 'ς'
// at the end of a word, 'σ' elsewhere, decided here as ICU decides it (final_sigma). Every other
// character maps alone, so every text gets exactly what mapping it whole gives ('ß' upper is 'SS',
// 'ÿ' upper is U+0178, 'İ' lower is 'i' and a combining dot). The differential tests hold every
// character of the plane to that, alone and among neighbours.
struct MappedChar {
    char bytes[7];
    unsigned char size : 4;   // 0: the character is left to the general path
    // What a capital sigma's lower case asks of the characters around it (ICU's Cased and
    // Case_Ignorable properties).
    unsigned char cased : 1, case_ignorable : 1;
};

// ICU's mapping of c alone, as UTF-8; size 0 when it does not fit (never expected) or fails.
MappedChar map_alone(UChar32 c, FullCaseMap map) noexcept
{
    MappedChar m{};
    UChar in[2];
    int32_t in_length = 0;
    U16_APPEND_UNSAFE(in, in_length, c);
    UChar out[8];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = map(out, 8, in, in_length, "", &err);
    int32_t bytes = 0;
    if (U_SUCCESS(err) && n > 0 && n <= 8) u_strToUTF8(m.bytes, static_cast<int32_t>(sizeof m.bytes), &bytes, out, n, &err);
    m.size = U_SUCCESS(err) && bytes > 0 && bytes <= static_cast<int32_t>(sizeof m.bytes) ? static_cast<unsigned char>(bytes) & 0xF : 0;
    m.cased = u_hasBinaryProperty(c, UCHAR_CASED) ? 1 : 0;
    m.case_ignorable = u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE) ? 1 : 0;
    return m;
}

// One direction's table. The characters of one and two UTF-8 bytes (U+0000-U+07FF: Latin, Greek,
// Cyrillic, Armenian, Hebrew, Arabic) are filled when the table is made; those of three bytes come
// in blocks of 64 (one lead byte and one continuation byte), each filled the first time a text
// needs it and then shared by every thread. A block is published with one atomic exchange: threads
// that fill the same block at once keep the first one published and drop their own. Blocks are
// never released, not even at exit, where a connection's thread may still be mapping a text while
// the process tears down its statics; all of them together hold 1 MB.
class CaseTable {
public:
    static constexpr std::size_t kDirect = 0x800;   // code points below this are filled at once
    static constexpr std::size_t kBlock = 64;
    using Block = std::array<MappedChar, kBlock>;

    explicit CaseTable(FullCaseMap map) noexcept : map_(map)
    {
        for (std::size_t c = 0; c < kDirect; ++c) direct_[c] = entry(static_cast<UChar32>(c));
        for (auto& b : blocks_) b.store(nullptr, std::memory_order_relaxed);
    }
    CaseTable(const CaseTable&) = delete;
    CaseTable& operator=(const CaseTable&) = delete;

    const MappedChar& direct(unsigned c) const noexcept { return direct_[c]; }
    // The block of code points c >> 6 (c at or above kDirect), or nullptr when no memory is left.
    const Block* block(unsigned index) noexcept
    {
        const Block* b = blocks_[index].load(std::memory_order_acquire);
        return b ? b : fill(index);
    }

private:
    [[gnu::noinline]] const Block* fill(unsigned index) noexcept
    {
        auto* mine = new (std::nothrow) Block;
        if (!mine) return nullptr;
        for (std::size_t i = 0; i < kBlock; ++i) (*mine)[i] = entry(static_cast<UChar32>(index * kBlock + i));
        const Block* expected = nullptr;
        if (blocks_[index].compare_exchange_strong(expected, mine, std::memory_order_acq_rel, std::memory_order_acquire))
            return mine;
        delete mine;
        return expected;
    }
    MappedChar entry(UChar32 c) const noexcept { return map_alone(c, map_); }
    FullCaseMap map_;
    std::array<MappedChar, kDirect> direct_;
    std::array<std::atomic<const Block*>, 0x10000 / kBlock> blocks_;
};

CaseTable& case_table(bool to_upper) noexcept
{
    static CaseTable upper(&u_strToUpper), lower(&u_strToLower);
    return to_upper ? upper : lower;
}

// The mapping of the character that starts at p (not ASCII), with its length in bytes; no mapping
// when the bytes there are not well-formed UTF-8 of the BMP or the character is left to the
// general path. Reads no further than the terminator: a continuation byte is never 0.
struct CharAt {
    const MappedChar* mapped;
    unsigned length;
};

[[gnu::always_inline]] inline CharAt map_at(CaseTable& table, const unsigned char* p) noexcept
{
    const unsigned lead = p[0];
    auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!continuation(p[1])) return {nullptr, 0};
        const MappedChar& m = table.direct(((lead & 0x1F) << 6) | (p[1] & 0x3F));
        return {m.size ? &m : nullptr, 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned b1 = p[1];
        // Overlong forms (E0 80-9F) and the surrogates (ED A0-BF) are not UTF-8.
        if (!continuation(b1) || (lead == 0xE0 && b1 < 0xA0) || (lead == 0xED && b1 > 0x9F) || !continuation(p[2]))
            return {nullptr, 0};
        const CaseTable::Block* block = table.block(((lead & 0x0F) << 6) | (b1 & 0x3F));
        if (!block) return {nullptr, 0};
        const MappedChar& m = (*block)[p[2] & 0x3F];
        return {m.size ? &m : nullptr, 3};
    }
    return {nullptr, 0};   // a continuation byte, an overlong lead, a character beyond the BMP
}

// Eight bytes at a time: how many of them, from the first, are ASCII, and the ASCII letters of a
// word mapped to the other case (the high bits cleared first, so that no sum below carries into the
// next byte; the bytes past the ASCII ones come out as garbage, and are not kept).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighBits = 0x8080808080808080ULL;

inline std::size_t ascii_bytes(const unsigned char* p, std::uint64_t& w) noexcept
{
    std::memcpy(&w, p, 8);
    const std::uint64_t high = w & kHighBits;
    return high ? static_cast<std::size_t>(__builtin_ctzll(high)) / 8 : 8;   // little-endian
}

inline std::uint64_t ascii_word_case(std::uint64_t w, bool to_upper) noexcept
{
    const unsigned first = to_upper ? 'a' : 'A', last = to_upper ? 'z' : 'Z';
    w &= ~kHighBits;
    const std::uint64_t from_first = w + (0x80 - first) * kOnes;   // high bit: byte >= first
    const std::uint64_t past_last = w + (0x7F - last) * kOnes;     // high bit: byte > last
    return w ^ ((from_first & ~past_last & kHighBits) >> 2);        // 0x80 >> 2 is the case bit
}

inline char ascii_byte_case(unsigned char c, bool to_upper) noexcept
{
    const unsigned first = to_upper ? 'a' : 'A';
    return static_cast<char>(c - first <= 'z' - 'a' ? c ^ 0x20 : c);
}

// The entry of the character that starts at p in well-formed UTF-8 of the BMP, or nullptr when no
// memory is left for its block.
const MappedChar* entry_at(CaseTable& table, const unsigned char* p) noexcept
{
    if (p[0] < 0xE0) return &table.direct(p[0] < 0x80 ? p[0] : ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu));
    const CaseTable::Block* block = table.block(((p[0] & 0x0Fu) << 6) | (p[1] & 0x3Fu));
    return block ? &(*block)[p[2] & 0x3F] : nullptr;
}

// Whether the capital sigma at text + at is lower-cased to the final 'ς': a cased letter comes
// before it and none after it, case-ignorable characters (marks, apostrophes, periods) passed over
// on both sides, the way ICU's root-locale mapping decides it. The text is well-formed UTF-8 of
// the BMP, its characters' entries those of table. Each side stops at its first character that is
// not case-ignorable, so a run of such characters is passed over at most once from each end and
// all the sigmas of a text cost a pass over it at most. nullopt when no memory is left.
std::optional<bool> final_sigma(CaseTable& table, const unsigned char* text, std::size_t length, std::size_t at) noexcept
{
    bool preceded = false;
    for (std::size_t i = at; i > 0;) {
        do --i;
        while ((text[i] & 0xC0) == 0x80);
        const MappedChar* m = entry_at(table, text + i);
        if (!m) return std::nullopt;
        if (m->case_ignorable) continue;
        preceded = m->cased;
        break;
    }
    if (!preceded) return false;
    for (std::size_t i = at + 2; i < length;) {
        const MappedChar* m = entry_at(table, text + i);
        if (!m) return std::nullopt;
        if (!m->case_ignorable) return !m->cased;
        i += text[i] < 0x80 ? 1 : text[i] < 0xE0 ? 2 : 3;
    }
    return true;
}

// The mapped text in a result block, or nullptr when s has a character beyond the BMP (or one ICU
// could not map alone), is not well-formed UTF-8 or maps to more than a u_ text result carries: the
// general path then decides (and cuts after the last whole character), so every answer is the one
// that path gives. ASCII letters map one to one, runs of ASCII eight bytes a step. Two passes: a
// result block once obtained cannot be given back, so the text is known to qualify before one is
// taken.
template <bool to_upper>
char* table_case(const char* s) noexcept
{
    CaseTable& table = case_table(to_upper);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const std::size_t n = std::strlen(s);
    std::size_t need = 0;
    std::uint64_t w;
    std::size_t k;
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            // A lone ASCII byte (a blank between words of another script) goes on its own.
            k = p[i + 1] < 0x80 && i + 8 <= n ? ascii_bytes(p + i, w) : 1;
            i += k;
            need += k;
        } else {
            const CharAt c = map_at(table, p + i);
            if (!c.mapped) return nullptr;
            need += c.mapped->size;
            i += c.length;
        }
    }
    if (need > tarvo::kMaxUtf8Text) return nullptr;
    auto* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    char* out = block;
    // Eight bytes are stored where k of them are kept while they fit into the block (the bytes of
    // the text after the k may map to fewer than they are).
    char* const room_for_word = block + tarvo::kResultSize - 8;
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            if (p[i + 1] < 0x80 && i + 8 <= n && out <= room_for_word) {
                k = ascii_bytes(p + i, w);
                w = ascii_word_case(w, to_upper);
                std::memcpy(out, &w, 8);
                out += k;
                i += k;
            } else {
                *out++ = ascii_byte_case(p[i++], to_upper);
            }
        } else {
            const CharAt c = map_at(table, p + i);
            // All seven bytes of the entry are copied, the mapping's size of them kept, while
            // they fit into the block; near its end only the mapping's own.
            const MappedChar& m = *c.mapped;
            // A capital sigma's neighbours are characters of this text, so the first pass filled
            // their blocks: the answer is never missing here.
            if (!to_upper && p[i] == 0xCE && p[i + 1] == 0xA3 && final_sigma(table, p, n, i).value_or(false)) {
                *out++ = '\xCF';   // U+03C2, of the same length as the 'σ' of the table
                *out++ = '\x82';
                i += c.length;
                continue;
            }
            if (out + sizeof m.bytes <= block + tarvo::kResultSize)
                std::memcpy(out, m.bytes, sizeof m.bytes);
            else
                std::memcpy(out, m.bytes, m.size);
            out += m.size;
            i += c.length;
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
    if (char* r = table_case<true>(s)) return r;
    return full_case(s, &u_strToUpper);
}

extern "C" TARVO_EXPORT char* u_lower(const char* s)
{
    if (!s) return nullptr;
    if (char* r = ascii_case_text(s, false)) return r;
    if (char* r = table_case<false>(s)) return r;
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
